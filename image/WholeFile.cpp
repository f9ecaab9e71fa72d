#include "image/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "core/calculator/CommandLine.h"

namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO));
}

bool WriteAll(int fd, const QByteArray& bytes) {
    return ::WriteAll(fd, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Why a file of this kind is not read: empty for a regular file.
QString RefusalOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return {};
    return S_ISDIR(st.st_mode) ? Reason(EISDIR) : QString::fromLatin1(kNotRegularFile);
}

QString WriteInto(const QByteArray& native, const QByteArray& bytes, SpecialFile special) {
    // Opening a pipe for writing waits for a reader; without O_NONBLOCK the window would freeze.
    const int nonBlocking = special == SpecialFile::RefuseWithoutReader ? O_NONBLOCK : 0;
    const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | nonBlocking);
    if (fd < 0) return Reason(errno);
    if (nonBlocking) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool written = WriteAll(fd, bytes);
    const int error = errno;
    if (::close(fd) != 0 && written) return Reason(errno);
    return written ? QString() : Reason(error);
}

// A copy beside the file, synced, then renamed over it: the rename is the only step that
// changes what the name holds, and it either happens whole or not at all.
QString Replace(const QByteArray& native, const struct stat* old, const QByteArray& bytes) {
    const QFileInfo info(QFile::decodeName(native));
    const QByteArray stem =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".";
    // A new name of our own, created with the usual mode so the system applies the umask (the
    // process-wide umask is never changed, which would race with other threads).
    std::random_device random;
    QByteArray pattern;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        pattern = stem + QByteArray::number(quint64(random()) << 32 | random(), 36);
        fd = ::open(pattern.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) return Reason(errno);
    }
    if (fd < 0) return Reason(EEXIST);
    int error = 0;
    auto fail = [&](int e) {
        error = e;
        return false;
    };
    // A replacement gets the old file's owner (where we may give it) and mode; a new file keeps
    // the mode it was created with.
    if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
        // Only the owner or root may keep another owner: a copy owned by us is the best left,
        // as any editor would leave it.
    }
    const bool ok = (!old || ::fchmod(fd, old->st_mode & 07777) == 0 || fail(errno)) &&
                    (WriteAll(fd, bytes) || fail(errno)) && (::fsync(fd) == 0 || fail(errno));
    if (::close(fd) != 0 && ok && error == 0) error = errno;
    if (ok && error == 0 && ::rename(pattern.constData(), native.constData()) != 0) error = errno;
    if (!ok || error != 0) {
        ::unlink(pattern.constData());
        return Reason(error);
    }
    // The rename itself reaches the disk with the folder; a folder that cannot be synced
    // (some file systems refuse) still holds the complete new file.
    const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace

QString WriteWhole(const QString& path, const QByteArray& bytes, SpecialFile special) {
    if (path.isEmpty()) return Reason(ENOENT);
    QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno != ENOENT) return Reason(errno);
        struct stat link {};
        // A dangling link: write what it names rather than replace the link.
        if (::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            const QString target = QFileInfo(path).symLinkTarget();
            if (target.isEmpty()) return Reason(ENOENT);
            native = QFile::encodeName(target);
        }
        return Replace(native, nullptr, bytes);
    }
    if (S_ISDIR(st.st_mode)) return Reason(EISDIR);
    if (!S_ISREG(st.st_mode)) return WriteInto(native, bytes, special);
    // A file the user may not write keeps that protection: the folder's permission alone would
    // let the rename replace it.
    if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) return Reason(errno);
    // A link to a regular file: replace the file, keep the link.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty()) native = QFile::encodeName(canonical);
    return Replace(native, &st, bytes);
}

SmallFile ReadSmallFile(const QString& path, qint64 limit) {
    SmallFile file;
    // Refused before it is even opened: opening some devices does something by itself.
    struct stat named {};
    if (::stat(QFile::encodeName(path).constData(), &named) == 0) {
        file.reason = RefusalOf(named);
        if (!file.reason.isEmpty()) return file;
    }
    // Non-blocking, so that opening a pipe with no writer returns at once; refused below.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.reason = Reason(errno);
        return file;
    }
    // Again on what was opened: the name may have been given to something else meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) file.reason = Reason(errno);
    if (file.reason.isEmpty()) file.reason = RefusalOf(st);
    if (file.reason.isEmpty()) {
        file.bytes.resize(qsizetype(std::min<qint64>(limit + 1, st.st_size + 1)));
        qint64 got = 0;
        while (got <= limit) {
            if (got == file.bytes.size())
                file.bytes.resize(qsizetype(std::min(got * 2, limit + 1)));
            const ssize_t n =
                ::read(fd, file.bytes.data() + got, std::size_t(file.bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                file.reason = Reason(errno);
                break;
            }
            if (n == 0) break;
            got += n;
        }
        file.bytes.resize(qsizetype(got));
    }
    ::close(fd);
    if (!file.reason.isEmpty()) file.bytes.clear();
    return file;
}
