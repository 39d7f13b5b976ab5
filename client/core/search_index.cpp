#include "core/search_index.h"

namespace {

// A control character no one types into a search field; taken out of every key.
constexpr QChar separator(0x1F);

void append(QString& joined, QStringView key, bool fold) {
    if (!joined.isEmpty())
        joined += separator;
    QString text = fold ? key.toString().toLower() : key.toString();
    joined += text.remove(separator);
}

} // namespace

void SearchIndex::clear() {
    m_keys.clear();
    m_caselessLengths.clear();
    m_hasExactKeys = false;
}

void SearchIndex::reserve(qsizetype records) {
    m_keys.reserve(records);
    m_caselessLengths.reserve(records);
}

void SearchIndex::add(std::initializer_list<QStringView> caseless, std::initializer_list<QStringView> exact) {
    QString joined;
    for (QStringView key : caseless)
        append(joined, key, true);
    m_caselessLengths << joined.size();
    for (QStringView key : exact)
        append(joined, key, false);
    m_hasExactKeys = m_hasExactKeys || exact.size() > 0;
    m_keys << std::move(joined);
}

QList<int> SearchIndex::matches(const QString& query) const {
    QList<int> found;
    if (query.isEmpty()) {
        if (m_emptyQuery == EmptyQuery::MatchesAll) {
            found.resize(m_keys.size());
            for (qsizetype i = 0; i < found.size(); ++i)
                found[i] = int(i);
        }
        return found;
    }
    if (query.contains(separator))
        return found;
    const QString lower = query.toLower();
    // A query without capitals reads the same folded or as typed: one test over the whole key.
    if (lower == query || !m_hasExactKeys) {
        for (qsizetype i = 0; i < m_keys.size(); ++i)
            if (m_keys[i].contains(lower))
                found << int(i);
        return found;
    }
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const QStringView key(m_keys[i]);
        const qsizetype split = m_caselessLengths[i];
        if (key.first(split).contains(lower) || key.sliced(split).contains(query))
            found << int(i);
    }
    return found;
}
