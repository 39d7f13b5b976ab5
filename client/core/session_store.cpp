#include "core/session_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {
// Its own scope, apart from the program's settings, so tests isolate it through XDG_CONFIG_HOME.
std::unique_ptr<QSettings> openStore() {
    return std::make_unique<QSettings>(QSettings::defaultFormat(), QSettings::UserScope,
                                       QStringLiteral("PartyFranchise"), QStringLiteral("session"));
}
// Who is logged in is nobody else's business on a shared computer: the store's file is its owner's
// alone. It is made so before the first write, because QSettings writes a temporary file that takes
// the permissions of the file it replaces (0644 for a new one) and renames it over the old; a file
// left 0644 by an earlier version is narrowed before it is written again. On Windows the registry
// key is under the user's own hive and nothing is needed.
void keepOwnerOnly(const QSettings& store) {
#ifdef Q_OS_WIN
    Q_UNUSED(store);
#else
    const QString path = store.fileName();
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QFile file(path);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            file.close();
    } else if (file.permissions() & others) {
        file.setPermissions(ownerOnly);
    }
#endif
}

} // namespace

std::optional<QString> SessionStore::read(const QString& key) const {
    const QVariant value = openStore()->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

QString SessionStore::readOr(const QString& key, const QString& placeholder) const {
    return read(key).value_or(placeholder);
}

void SessionStore::write(const QString& key, const QString& value) {
    const auto store = openStore();
    keepOwnerOnly(*store);
    store->setValue(key, value);
    store->sync();
}
