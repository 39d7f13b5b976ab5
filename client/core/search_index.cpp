#include "core/search_index.h"

#include <algorithm>
#include <iterator>

namespace {

// A control character no one types into a search field; taken out of every key.
constexpr QChar separator(0x1F);
constexpr int buckets = 1 << 16;

void append(QString& text, QStringView key, bool fold) {
    text += separator;
    if (fold)
        text += key.toString().toLower().remove(separator);
    else if (key.contains(separator))
        text += key.toString().remove(separator);
    else
        text += key;
}

// Latin pairs each have a bucket of their own; others share, and the records found are checked anyway.
int bucketOf(QChar first, QChar second) {
    return ((first.unicode() & 0xFF) << 8) | (second.unicode() & 0xFF);
}

} // namespace

void SearchIndex::clear() {
    m_text.clear();
    m_ends.clear();
    m_exactStarts.clear();
    m_hasExactKeys = false;
    m_pairsIndexed = false;
    m_pairStarts.clear();
    m_pairRecords.clear();
}

void SearchIndex::reserve(qsizetype records) {
    m_ends.reserve(records);
    m_exactStarts.reserve(records);
    // About a name and a mobile number per record; the text grows past this when keys are longer.
    m_text.reserve(records * 28);
}

void SearchIndex::add(std::initializer_list<QStringView> caseless, std::initializer_list<QStringView> exact) {
    for (QStringView key : caseless)
        append(m_text, key, true);
    m_exactStarts << m_text.size();
    for (QStringView key : exact)
        append(m_text, key, false);
    m_hasExactKeys = m_hasExactKeys || exact.size() > 0;
    m_ends << m_text.size();
    m_pairsIndexed = false;
}

QStringView SearchIndex::caselessKeys(int record) const {
    const qsizetype begin = record > 0 ? m_ends[record - 1] : 0;
    return QStringView(m_text).sliced(begin, m_exactStarts[record] - begin);
}

QStringView SearchIndex::exactKeys(int record) const {
    return QStringView(m_text).sliced(m_exactStarts[record], m_ends[record] - m_exactStarts[record]);
}

// Two passes over the text (count, then place), each record counted once per bucket, so the index is a
// flat list built in about the time of one search.
void SearchIndex::indexPairs() const {
    QList<int> last(buckets, -1);
    m_pairStarts.fill(0, buckets + 1);
    const auto forEachPair = [&](auto&& visit) {
        const QChar* text = m_text.constData();
        qsizetype at = 0;
        for (int record = 0; record < int(m_ends.size()); ++record) {
            for (const qsizetype end = m_ends[record]; at + 1 < end; ++at) {
                if (text[at] == separator || text[at + 1] == separator)
                    continue;
                const int bucket = bucketOf(text[at], text[at + 1]);
                if (last[bucket] != record) {
                    last[bucket] = record;
                    visit(bucket, record);
                }
            }
            at = m_ends[record];
        }
    };
    forEachPair([&](int bucket, int) { ++m_pairStarts[bucket + 1]; });
    for (int b = 0; b < buckets; ++b)
        m_pairStarts[b + 1] += m_pairStarts[b];
    m_pairRecords.resize(m_pairStarts[buckets]);
    QList<int> next = m_pairStarts;
    last.fill(-1);
    forEachPair([&](int bucket, int record) { m_pairRecords[next[bucket]++] = record; });
    m_pairsIndexed = true;
}

const int* SearchIndex::pairRecords(QStringView needle, qsizetype* count) const {
    int rarest = bucketOf(needle[0], needle[1]);
    for (qsizetype i = 1; i + 1 < needle.size(); ++i) {
        const int bucket = bucketOf(needle[i], needle[i + 1]);
        if (m_pairStarts[bucket + 1] - m_pairStarts[bucket] < m_pairStarts[rarest + 1] - m_pairStarts[rarest])
            rarest = bucket;
    }
    *count = m_pairStarts[rarest + 1] - m_pairStarts[rarest];
    return m_pairRecords.constData() + m_pairStarts[rarest];
}

QList<int> SearchIndex::scan(QChar c, Part part) const {
    QList<int> found;
    const QStringView text(m_text);
    qsizetype record = 0;
    for (qsizetype at = text.indexOf(c); at >= 0;) {
        while (m_ends[record] <= at)
            ++record;
        const bool inExact = at >= m_exactStarts[record];
        if (part == Part::Any || (part == Part::Exact) == inExact) {
            found << int(record);
            at = text.indexOf(c, m_ends[record]);
        } else {
            // A hit in the other part: a caseless search has nothing left in this record, an exact one
            // goes on where the exact keys begin.
            at = text.indexOf(c, inExact ? m_ends[record] : m_exactStarts[record]);
        }
    }
    return found;
}

QList<int> SearchIndex::matches(const QString& query) const {
    QList<int> found;
    if (query.isEmpty()) {
        if (m_emptyQuery == EmptyQuery::MatchesAll) {
            found.resize(m_ends.size());
            for (qsizetype i = 0; i < found.size(); ++i)
                found[i] = int(i);
        }
        return found;
    }
    if (query.contains(separator) || m_text.isEmpty())
        return found;
    const QString lower = query.toLower();
    // A query without capitals reads the same folded or as typed: one search through all keys.
    const bool folded = lower == query || !m_hasExactKeys;
    if (lower.size() < 2 || query.size() < 2) {
        if (folded)
            return scan(lower.front(), Part::Any);
        const QList<int> caseless = scan(lower.front(), Part::Caseless);
        const QList<int> exact = scan(query.front(), Part::Exact);
        std::set_union(caseless.begin(), caseless.end(), exact.begin(), exact.end(),
                       std::back_inserter(found));
        return found;
    }
    // Worked out at the first query that needs it rather than at each load: opening a list or
    // reloading it pays nothing for a search that may never come.
    if (!m_pairsIndexed)
        indexPairs();
    qsizetype count = 0;
    const int* candidates = pairRecords(lower, &count);
    if (folded) {
        for (const int* record = candidates; record != candidates + count; ++record) {
            const qsizetype begin = *record > 0 ? m_ends[*record - 1] : 0;
            if (QStringView(m_text).sliced(begin, m_ends[*record] - begin).contains(lower))
                found << *record;
        }
        return found;
    }
    // With capitals: the names hold the folded query or the exact keys hold it as typed.
    qsizetype exactCount = 0;
    const int* exactCandidates = pairRecords(query, &exactCount);
    QList<int> either;
    either.reserve(count + exactCount);
    std::set_union(candidates, candidates + count, exactCandidates, exactCandidates + exactCount,
                   std::back_inserter(either));
    for (int record : either)
        if (caselessKeys(record).contains(lower) || exactKeys(record).contains(query))
            found << record;
    return found;
}
