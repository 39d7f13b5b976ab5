/*
 * Wraps a keychain read job in a coroutine, with any error turned into an empty text.
 */
#include "platform/credential_store.h"

#include <QCoroSignal>

#include <memory>

#include <qt6keychain/keychain.h>

namespace credentialStore {

QCoro::Task<QString> read(QString service, QString key) {
    const std::unique_ptr<QKeychain::ReadPasswordJob, void (*)(QObject*)> job(
        new QKeychain::ReadPasswordJob(service), [](QObject* o) { o->deleteLater(); });
    // The job must outlive its finishing, since error() and textData() are read after the wait.
    job->setAutoDelete(false);
    job->setKey(key);
    auto finished = qCoro(job.get(), &QKeychain::Job::finished);
    job->start();
    co_await finished;
    co_return job->error() == QKeychain::NoError ? job->textData() : QString();
}

} // namespace credentialStore
