#pragma once

#include <QString>

#include <optional>

// The logged-in party's identity ("user_id", "role", "mobile", "name"), kept across restarts.
// Each read opens the store afresh so every screen sees the latest login; nothing removes values.
class SessionStore {
public:
    std::optional<QString> read(const QString& key) const;
    QString readOr(const QString& key, const QString& placeholder) const;
    void write(const QString& key, const QString& value);
};
