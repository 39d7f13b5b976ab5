#pragma once

#include <QString>

#include <optional>

// The logged-in party's identity ("user_id", "role", "mobile", "name"), kept across restarts.
// Each read opens the store afresh so every screen sees the latest login; nothing removes values.
class SessionStore {
public:
    static inline const QString partyIdKey = QStringLiteral("user_id");

    std::optional<QString> read(const QString& key) const;
    // The logged-in party's id ("user_id"); nothing before the first login. Each screen chooses what
    // it sends without one.
    std::optional<QString> partyId() const { return read(partyIdKey); }
    QString readOr(const QString& key, const QString& placeholder) const;
    void write(const QString& key, const QString& value);
};
