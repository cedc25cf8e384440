/*
 * Writes files the user chose through a folder descriptor that is opened once, so the name is
 * never resolved from its text again. ChosenFile holds that descriptor and the last name. NewFile
 * makes a temporary in the same folder, either without a name (O_TMPFILE) or under TemporaryPrefix
 * plus six random characters. PutInPlace syncs the temporary, names it if it has no name, checks
 * that the name still holds it, and renames it over the chosen name. The needed order is:
 * ChosenFile, check Reached, NewFile, write through Descriptor, PutInPlace. A NewFile refers to
 * its ChosenFile, so the ChosenFile must outlive it.
 */
#include "exchange/core/ChosenFile.h"

#include "platform/core/Database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest file name a folder takes, in bytes.
constexpr int kNameMax = 255;
// TemporaryPrefix leaves room for these six characters.
constexpr int kRandomLength = 6;

// The size less one leaves out the literal's terminating NUL, so each character is one of the 62
// letters and digits.
QByteArray randomLetters() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray letters(kRandomLength, Qt::Uninitialized);
    for (char& letter : letters)
        letter = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return letters;
}

// The same device and inode mean the same file, whatever names point to it.
bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

} // namespace

// This path exists only where /proc is mounted; NewFile tests it with access before relying on it.
QByteArray DescriptorPath(int fd) {
    return "/proc/self/fd/" + QByteArray::number(fd);
}

bool SyncToDisk(int fd) {
    if (::fsync(fd) == 0)
        return true;
    // EINVAL, EROFS and ENOTSUP mean that syncing is not supported, so they count as success; any
    // other error fails.
    return errno == EINVAL || errno == EROFS || errno == ENOTSUP;
}

ChosenFile::ChosenFile(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    // lastIndexOf gives -1 when there is no folder, so mid(0) keeps the whole text as the name.
    const qsizetype slash = bytes.lastIndexOf('/');
    m_name = bytes.mid(slash + 1);
    // A path ending in "/" gives an empty name. That name, ".", or ".." leaves m_folder at -1, so
    // Reached is false.
    if (m_name.isEmpty() || m_name == "." || m_name == "..")
        return;
    // The folder as the system resolves its text, once. Opened for reading
    // where it can be, so that it can be listed and synced.
    const QByteArray folder = slash < 0 ? QByteArray(".") : bytes.left(qMax<qsizetype>(slash, 1));
    // For "/x" the slash is at 0; qMax keeps "/" so that the root is opened, not an empty path.
    m_folder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be read is still opened with O_PATH, which serves the *at calls but
    // cannot be listed.
    if (m_folder < 0 && errno == EACCES)
        m_folder = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

ChosenFile::~ChosenFile() {
    if (m_folder >= 0)
        ::close(m_folder);
}

bool ChosenFile::IsDatabaseOf(const Connection& live) const {
    return Reached() && live.OwnsFileAt(m_folder, m_name);
}

QByteArray ChosenFile::LogBeside() const {
    for (const char* side : {"-wal", "-journal"}) {
        const QByteArray log = m_name + side;
        struct stat info {};
        // With AT_SYMLINK_NOFOLLOW, a link found here counts even when its target is missing.
        if (Reached() && ::fstatat(m_folder, log.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
            return log;
    }
    return {};
}

mode_t ChosenFile::Permissions() const {
    struct stat info {};
    if (Reached() && ::fstatat(m_folder, m_name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode))
        return info.st_mode & 0777;
    // The umask can only be read by setting it, so it is put back at once. With a mask of 022,
    // this gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

QByteArray TemporaryPrefix(const QByteArray& name, const char* mark) {
    const QByteArray marked(mark);
    // The 1 is the leading dot. When the dot, the name, the mark and six characters fit within 255
    // bytes, the name is used whole.
    if (1 + name.size() + marked.size() + kRandomLength <= kNameMax)
        return '.' + name + marked;
    // A tilde and 16 hex digits, 17 bytes in all.
    const QByteArray digest =
        '~' + QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(16);
    QString cut = QFile::decodeName(name);
    QByteArray part = name;
    while (!cut.isEmpty() &&
           1 + part.size() + digest.size() + marked.size() + kRandomLength > kNameMax) {
        // Two units are chopped when the last is a low surrogate, so a pair is never split. The
        // text is then encoded again to measure its bytes. With a 4-byte mark, the part may keep
        // at most 227 bytes.
        cut.chop(cut.size() >= 2 && cut.back().isLowSurrogate() ? 2 : 1);
        part = QFile::encodeName(cut);
    }
    return '.' + part + digest + marked;
}

NewFile::NewFile(const ChosenFile& chosen, const QByteArray& prefix, mode_t permissions,
                 QByteArrayView start, bool namedAtOnce)
    : m_chosen(chosen)
    , m_prefix(prefix) {
    // An unreached folder leaves m_fd at -1, so Made is false.
    if (!chosen.Reached())
        return;
    const int folder = chosen.Folder();
    const auto started = [&](int fd) {
        return ::fchmod(fd, permissions) == 0 &&
               ::pwrite(fd, start.data(), size_t(start.size()), 0) == start.size();
    };
    // Without a name no other process can reach it; one is given through
    // /proc, so only where that is there.
    m_fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // If an unnamed file cannot take its permissions or start, construction ends with Made false;
    // the named route is not tried.
    if (m_fd >= 0 && !started(m_fd)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // When the /proc path is missing, or an immediate name cannot be given, the unnamed file is
    // dropped for the named route below.
    if (m_fd >= 0 &&
        (::access(DescriptorPath(m_fd).constData(), F_OK) != 0 || (namedAtOnce && !giveName()))) {
        ::close(m_fd); // cannot be named: made the other way
        m_fd = -1;
    }
    // Up to 100 random names are tried. EEXIST tries again; any other error ends with Made false.
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        const QByteArray name = prefix + randomLetters();
        const int fd = ::openat(folder, name.constData(),
                                O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                return;
            continue;
        }
        m_fd = fd;
        m_name = name;
        // If the new file cannot be started, the name just made is removed again.
        if (!started(fd)) {
            ::unlinkat(folder, name.constData(), 0);
            ::close(fd);
            m_fd = -1;
            m_name.clear();
            return;
        }
    }
}

NewFile::~NewFile() {
    if (m_fd < 0)
        return;
    // Removed while still held: once let go, it is for others to judge.
    if (!m_placed && !m_name.isEmpty() && holdsName(m_name))
        ::unlinkat(m_chosen.Folder(), m_name.constData(), 0);
    ::close(m_fd);
}

// Compares the file that the name now points to with the one held by the descriptor.
bool NewFile::holdsName(const QByteArray& name) const {
    struct stat named {};
    struct stat held {};
    return ::fstatat(m_chosen.Folder(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(m_fd, &held) == 0 && sameFile(named, held);
}

// Links the unnamed file into the folder through its /proc path, trying up to 100 random names.
bool NewFile::giveName() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = m_prefix + randomLetters();
        if (::linkat(AT_FDCWD, DescriptorPath(m_fd).constData(), m_chosen.Folder(),
                     name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_name = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool NewFile::PutInPlace() {
    // The file is synced before it is named or renamed, so its content is on disk before it takes
    // the chosen name. The holdsName check stops a rename of a file that another process has put
    // under that name.
    if (m_fd < 0 || m_placed || !SyncToDisk(m_fd) || (m_name.isEmpty() && !giveName()) ||
        !holdsName(m_name))
        return false;
    const int folder = m_chosen.Folder();
    if (::renameat(folder, m_name.constData(), folder, m_chosen.Name().constData()) != 0)
        return false;
    // Set before the folder sync so that the destructor never removes the placed file. The folder
    // sync's result is not checked.
    m_placed = true;
    // The change of names lasts through a power cut.
    ::fsync(folder);
    return true;
}
