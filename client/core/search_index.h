#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>

// Which records a list's search shows. Each record's keys are worked out once per load, so a keystroke
// reads only the records that can hold the query. Keys are compared ignoring case unless a screen adds
// them as exact (a mobile number is matched as typed).
class SearchIndex {
public:
    enum class EmptyQuery { MatchesAll, MatchesNone };

    explicit SearchIndex(EmptyQuery emptyQuery = EmptyQuery::MatchesAll)
        : m_emptyQuery(emptyQuery) {}

    void clear();
    void reserve(qsizetype records);
    // The next record's keys, in the list's order.
    void add(std::initializer_list<QStringView> caseless, std::initializer_list<QStringView> exact = {});
    qsizetype size() const { return m_ends.size(); }

    // Record numbers whose keys contain the query, in order. The first query of two characters or more
    // after adding records finishes the index (about a tenth of a second per million records).
    QList<int> matches(const QString& query) const;

private:
    enum class Part { Any, Caseless, Exact };
    // One-character queries: records with a key of `part` holding `c`, in order.
    QList<int> scan(QChar c, Part part) const;
    // Records that hold every pair of neighbouring characters of `needle` (and a few more), in order.
    const int* pairRecords(QStringView needle, qsizetype* count) const;
    void indexPairs() const;
    QStringView caselessKeys(int record) const;
    QStringView exactKeys(int record) const;

    EmptyQuery m_emptyQuery;
    bool m_hasExactKeys = false;
    // Every key of every record in one text, record after record: per record the lower-cased caseless
    // keys, then the exact ones, each key behind a separator that no key holds, so no query can match
    // across two keys or two records.
    QString m_text;
    // Per record: where its text ends, and where its exact keys begin.
    QList<qsizetype> m_ends;
    QList<qsizetype> m_exactStarts;
    // Per pair of neighbouring characters in a key (folded into one of 65,536 buckets), the records that
    // hold it, in order: bucket b's records stand in m_pairRecords from m_pairStarts[b] to
    // m_pairStarts[b + 1]. A query of two or more characters then reads only the records of its rarest
    // pair instead of every record.
    mutable bool m_pairsIndexed = false;
    mutable QList<int> m_pairStarts;
    mutable QList<int> m_pairRecords;
};
