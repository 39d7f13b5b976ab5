#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>

// Which records a list's search shows. Each record's keys are worked out once per load, so a keystroke
// is one substring test per record. Keys are compared ignoring case unless a screen adds them as exact
// (a mobile number is matched as typed).
class SearchIndex {
public:
    enum class EmptyQuery { MatchesAll, MatchesNone };

    explicit SearchIndex(EmptyQuery emptyQuery = EmptyQuery::MatchesAll)
        : m_emptyQuery(emptyQuery) {}

    void clear();
    void reserve(qsizetype records);
    // The next record's keys, in the list's order.
    void add(std::initializer_list<QStringView> caseless, std::initializer_list<QStringView> exact = {});
    qsizetype size() const { return m_keys.size(); }

    // Record numbers whose keys contain the query, in order.
    QList<int> matches(const QString& query) const;

private:
    EmptyQuery m_emptyQuery;
    bool m_hasExactKeys = false;
    // Per record: the lower-cased caseless keys, then the exact ones, joined by a separator that no key
    // holds, so no query can match across two keys.
    QList<QString> m_keys;
    QList<qsizetype> m_caselessLengths;
};
