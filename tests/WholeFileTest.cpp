// Files written whole or not at all: on a full file system (a small tmpfs where the tests may
// mount one, and a file size limit everywhere) saving a plot file, a PNG or an SVG over an old
// file fails with the system's reason and leaves the old file byte for byte, with nothing
// partial beside it. And reading never blocks on what is not a regular file.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/model/PlotDocument.h"
#include "image/ImageCanvas.h"
#include "image/PlotFile.h"
#include "image/WholeFile.h"

namespace {

QByteArray Bytes(const std::string& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

QByteArray ReadAll(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return Bytes(std::string(std::istreambuf_iterator<char>(in), {}));
}

QStringList Names(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The three kinds of file the plot window saves, each a few kilobytes, as the window makes
// them: a plot file is always smaller than the 16 KiB a buffered writer holds back.
struct Output {
    const char* name;
    QByteArray bytes;
};
std::vector<Output> Outputs() {
    PlotSession session;
    ViewReset(session.View, 400, 300);
    PlotFunctionCheck check = CheckPlotFunction("Sin(X)");
    AddFunction(session, "Sin(X)", check, CurveStyle{clRed, 2, true}, false, 400);
    std::array<std::string, kParameterCount> boxes;
    boxes.fill("0");
    QImage image(400, 300, QImage::Format_RGB32);
    ImageCanvas canvas(image);
    canvas.SetFillColor(clWhite);
    canvas.FillRect(0, 0, 400, 300);
    const IntervalTexts interval{session.IntervalFrom, session.IntervalTo};
    RedrawPlot(canvas, session.View, session.Functions(), session.Parameters, interval);
    return {
        {"scene.plotvane", Bytes(WritePlotDocument(DocumentOf(session, 400, 300, boxes, "1")))},
        {"plot.png", PngBytes(image)},
        {"plot.svg", SvgBytes(400, 300, session.View, session.Functions(), session.Parameters,
                              interval, nullptr)},
    };
}

// Saves over an old copy of each output on a file system that can take no more, by `full`,
// and checks that each save fails with `reason` and leaves the folder as it was.
void ExpectOldFilesKept(const QString& dir, const std::function<void()>& fill,
                        const std::function<void()>& unfill, const char* reason) {
    const std::vector<Output> outputs = Outputs();
    for (const Output& o : outputs) {
        ASSERT_GT(o.bytes.size(), 300) << o.name;
        // The old file: an earlier, shorter save (under the limit below).
        const QString path = dir + QLatin1Char('/') + QLatin1String(o.name);
        ASSERT_EQ(WriteWhole(path, o.bytes.left(200)), QString()) << o.name;
    }
    const QStringList before = Names(dir);
    fill();
    for (const Output& o : outputs) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(o.name);
        const QString got = WriteWhole(path, o.bytes);
        EXPECT_EQ(got, QString::fromLatin1(reason)) << o.name;
        EXPECT_EQ(ReadAll(path), o.bytes.left(200)) << o.name;
    }
    unfill();
    EXPECT_EQ(Names(dir), before);
    // With room again, the same saves go through whole.
    for (const Output& o : outputs) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(o.name);
        EXPECT_EQ(WriteWhole(path, o.bytes), QString()) << o.name;
        EXPECT_EQ(ReadAll(path), o.bytes) << o.name;
    }
}

TEST(WholeFile, AFullFileSystemKeepsTheOldFile) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    QTemporaryDir top;
    const QString dir = top.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkdir(dir));
    const QByteArray native = QFile::encodeName(dir);
    if (mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs here: " << std::strerror(errno);
    const QString filler = dir + QStringLiteral("/filler");
    ExpectOldFilesKept(
        dir,
        [&] {
            // Every block taken, as dd would leave it.
            const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT, 0644);
            const std::string block(4096, 'x');
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            ::close(fd);
        },
        [&] { QFile::remove(filler); }, "No space left on device");
    umount(native.constData());
}

TEST(WholeFile, AFileSizeLimitKeepsTheOldFile) {
    // Where nothing can be mounted, a process's file size limit makes the same short write.
    QTemporaryDir dir;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ExpectOldFilesKept(
        dir.path(),
        [&] {
            rlimit low = old;
            low.rlim_cur = 300;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
        },
        [&] { setrlimit(RLIMIT_FSIZE, &old); }, "File too large");
    std::signal(SIGXFSZ, previous);
}

// A replaced file keeps its permissions; a link keeps being a link, to the new content.
TEST(WholeFile, ReplacingKeepsModeAndLinks) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.svg"));
    const QString link = dir.filePath(QStringLiteral("link.svg"));
    ASSERT_EQ(WriteWhole(file, "old"), QString());
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_EQ(symlink("a.svg", QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(WriteWhole(link, "new"), QString());
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(link).constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadAll(file), "new");
    EXPECT_EQ(Names(dir.path()), (QStringList{"a.svg", "link.svg"}));
    // A folder is never replaced, nor a file in a folder that does not exist created.
    EXPECT_EQ(WriteWhole(dir.path(), "x"), QStringLiteral("Is a directory"));
    EXPECT_EQ(WriteWhole(dir.filePath(QStringLiteral("no/such.png")), "x"),
              QStringLiteral("No such file or directory"));
}

// A file its owner may not write keeps that protection, though the folder would let a rename
// replace it. Run as a user without root's rights (in a child, when the tests run as root).
TEST(WholeFile, AReadOnlyFileIsNotReplaced) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept.plotvane"));
    ASSERT_EQ(WriteWhole(file, "old"), QString());
    const QByteArray native = QFile::encodeName(file);
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(chmod(native.constData(), 0444), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (chown(native.constData(), 65534, 65534) != 0 || setgid(65534) != 0 ||
                               setuid(65534) != 0))
            _exit(3);
        _exit(WriteWhole(file, "new") == QStringLiteral("Permission denied") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_EQ(Names(dir.path()), QStringList{"kept.plotvane"});
}

// A pipe is written into, never replaced: the window refuses one nobody reads at once, the
// command line waits for its reader.
TEST(WholeFile, PipesAreWrittenIntoNeverReplaced) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    const QByteArray native = QFile::encodeName(fifo);
    ASSERT_EQ(mkfifo(native.constData(), 0600), 0);
    EXPECT_EQ(WriteWhole(fifo, "x", SpecialFile::RefuseWithoutReader),
              QStringLiteral("No such device or address"));

    QByteArray got;
    std::thread reader([&] {
        const int fd = ::open(native.constData(), O_RDONLY);
        char buffer[256];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            got.append(buffer, qsizetype(n));
        ::close(fd);
    });
    EXPECT_EQ(WriteWhole(fifo, "through the pipe", SpecialFile::WaitForReader), QString());
    reader.join();
    EXPECT_EQ(got, "through the pipe");
    struct stat st {};
    ASSERT_EQ(lstat(native.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Reading takes a regular file's bytes up to one past the limit, and refuses everything else
// at once: a pipe with no writer would otherwise block for good, a device never end.
TEST(WholeFile, ReadingNeverBlocks) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = dir.filePath(QStringLiteral("long"));
    ASSERT_EQ(WriteWhole(file, QByteArray(5000, 'a')), QString());
    const struct {
        QString path;
        qint64 limit;
        QString reason;
        qsizetype size;
    } cases[] = {
        {fifo, 100, QString::fromLatin1(kNotRegularFile), 0},
        {QStringLiteral("/dev/zero"), 100, QString::fromLatin1(kNotRegularFile), 0},
        {dir.path(), 100, QStringLiteral("Is a directory"), 0},
        {dir.filePath(QStringLiteral("missing")), 100, QStringLiteral("No such file or directory"),
         0},
        {file, 10000, QString(), 5000},
        {file, 5000, QString(), 5000},
        {file, 4999, QString(), 5000}, // one past the limit tells a file that is too long
        {file, 100, QString(), 101},
    };
    for (const auto& c : cases) {
        const SmallFile got = ReadSmallFile(c.path, c.limit);
        EXPECT_EQ(got.reason, c.reason) << c.path.toStdString();
        EXPECT_EQ(got.bytes.size(), c.size) << c.path.toStdString();
    }
}

} // namespace
