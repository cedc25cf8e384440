#include "platform/core/DatabaseLock.h"

#include <QFileInfo>
#include <QLockFile>

DatabaseLock::DatabaseLock() = default;

DatabaseLock::~DatabaseLock() = default;

QString DatabaseLock::LockFileFor(const QString& databaseFile) {
    const QFileInfo file(databaseFile);
    const QString canonical = file.canonicalFilePath();
    return (canonical.isEmpty() ? file.absoluteFilePath() : canonical) + QStringLiteral(".lock");
}

DatabaseLock::Result DatabaseLock::Take(const QString& databaseFile) {
    const QString lockFile = LockFileFor(databaseFile);
    if (m_lock && m_lock->fileName() == lockFile && m_lock->isLocked())
        return Result::Taken;
    Release();

    auto lock = std::make_unique<QLockFile>(lockFile);
    // A copy may run for days: only a lock whose owner is gone is stale, never
    // one that is merely old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return Result::Taken;
    }
    return lock->error() == QLockFile::LockFailedError ? Result::HeldByAnotherCopy : Result::Failed;
}

void DatabaseLock::Release() {
    m_lock.reset();
}
