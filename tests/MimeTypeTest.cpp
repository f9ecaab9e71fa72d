// The plot files' type as a desktop sees it: the type's description built into a MIME database
// of its own (as the system's triggers build it), then asked about a saved plot file with its
// extension, without it, and about other JSON.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(MimeType, PlotFilesAreTheirOwnTypeWithOrWithoutTheirName) {
    const QByteArray plot = "{\n  \"format\": \"plotvane-plot\",\n  \"version\": 1\n}\n";
    QTemporaryDir files;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* type;
    } cases[] = {
        {"scene.plotvane", plot, "application/x-plotvane"},
        {"scene", plot, "application/x-plotvane"}, // by its first line alone
        {"other.json", "{\"format\": \"other\"}\n", "application/json"},
    };
    const QMimeDatabase types;
    for (const auto& c : cases) {
        const QString path = files.filePath(QLatin1String(c.name));
        Write(path, c.bytes);
        const QMimeType type = types.mimeTypeForFile(path);
        EXPECT_EQ(type.name().toStdString(), c.type) << c.name;
    }
    const QMimeType plotType = types.mimeTypeForName(QStringLiteral("application/x-plotvane"));
    ASSERT_TRUE(plotType.isValid());
    EXPECT_TRUE(plotType.inherits(QStringLiteral("application/json")));
    EXPECT_EQ(plotType.suffixes(), QStringList{QStringLiteral("plotvane")});
}

} // namespace

int main(int argc, char** argv) {
    // The database is read once, on first use: it is built and named before anything asks.
    QTemporaryDir dir;
    const QString packages = dir.filePath(QStringLiteral("mime/packages"));
    QDir().mkpath(packages);
    QFile::copy(QStringLiteral(PLOTVANE_MIME_XML), packages + QStringLiteral("/plotvane.xml"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.path()) + ":/usr/share");
    const QByteArray build =
        "update-mime-database '" + QFile::encodeName(dir.filePath(QStringLiteral("mime"))) + "'";
    if (std::system(build.constData()) != 0) return 1; // a description the tool refuses fails
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
