#pragma once

#include "tests/support/BindMount.h"

#include <QFile>
#include <QString>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <utility>

// A folder mounted a second time at `at` (made when missing), read-only
// there, as a read-only medium holds its files: nothing under `at` can be
// written, made or deleted, by root neither, while the folder itself stays
// writable. Until destroyed. Needs the right to mount: Mounted() is false
// where the system refuses.
class ReadOnlyMount {
public:
    ReadOnlyMount(const QString& folder, const QString& at)
        : m_bound(folder, at) {
        if (!m_bound.Mounted())
            return;
        const QByteArray path = QFile::encodeName(at);
        // A bind mount takes the read-only flag only when mounted again, and
        // keeps the flags it has.
        struct statvfs info {};
        if (::statvfs(path.constData(), &info) != 0)
            return;
        unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
        const std::pair<unsigned long, unsigned long> kept[] = {
            {ST_NOSUID, MS_NOSUID},   {ST_NODEV, MS_NODEV},           {ST_NOEXEC, MS_NOEXEC},
            {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
        for (const auto& [has, keep] : kept)
            if (info.f_flag & has)
                flags |= keep;
        m_mounted = ::mount(nullptr, path.constData(), nullptr, flags, nullptr) == 0;
    }

    bool Mounted() const { return m_mounted; }

private:
    BindMount m_bound;
    bool m_mounted = false;
};
