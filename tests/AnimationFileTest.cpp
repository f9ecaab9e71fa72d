// Animations written to files: plotvane-plot --animate as a user runs it, its GIF decoded by
// giflib frame by frame against the PNG frames of the same animation, and the library's export
// cancelled and failing.
#include <gif_lib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Shell.h"
#include "core/model/PlotFunction.h"
#include "core/model/PlotSession.h"
#include "image/AnimationFile.h"

namespace {

struct PlotRun {
    int status;
    std::string err;
};

PlotRun Plot(const QTemporaryDir& dir, const std::vector<std::string>& args) {
    const std::string err = dir.filePath(QStringLiteral("err")).toStdString();
    std::string cmd = "env -u LC_ALL -u LC_MESSAGES -u LANG " + Quote(PLOTVANE_PLOT);
    for (const std::string& a : args)
        cmd += " " + Quote(a);
    cmd += " 2>" + Quote(err);
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(err)};
}

// Every frame of a GIF as a player shows it: each drawn over the one before (the file leaves
// every frame in place), its transparent pixels showing what was there.
std::vector<QImage> DecodedFrames(const QString& path, int* loops = nullptr) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (!gif) return {};
    std::vector<QImage> frames;
    if (DGifSlurp(gif) == GIF_OK) {
        QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        if (loops) *loops = -1; // no loop block: played once
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            for (int e = 0; loops && e + 1 < image.ExtensionBlockCount; ++e)
                if (image.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE &&
                    image.ExtensionBlocks[e].ByteCount == 11 &&
                    std::string(reinterpret_cast<char*>(image.ExtensionBlocks[e].Bytes), 11) ==
                        "NETSCAPE2.0")
                    *loops = image.ExtensionBlocks[e + 1].Bytes[1];
            GraphicsControlBlock control{};
            DGifSavedExtensionToGCB(gif, i, &control);
            EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
            EXPECT_GE(control.DelayTime, 2);
            const ColorMapObject* map =
                image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            const GifImageDesc& d = image.ImageDesc;
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int index = image.RasterBits[y * d.Width + x];
                    if (index == control.TransparentColor) continue;
                    const GifColorType c = map->Colors[index];
                    canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
                }
            frames.push_back(canvas.copy());
        }
    }
    DGifCloseFile(gif, &error);
    return frames;
}

const std::vector<std::string> kCurves = {"Sin(X+A)*3@Red", "Cos(X*B)*2@Blue@3",
                                          "A*X/B@Green@1@points", "Sin(X*B)*A@Navy@2"};

std::vector<std::string> With(std::vector<std::string> args) {
    args.insert(args.end(), kCurves.begin(), kCurves.end());
    return args;
}

} // namespace

// What the command line says of an animation's end, and the frames it writes: a last step short
// of To is named, an exact one is not; letters with other steps play in lock-step.
TEST(AnimationCli, FramesAndTheirEnd) {
    QTemporaryDir dir;
    struct Case {
        std::vector<std::string> animate;
        std::size_t frames;
        std::string note;
    } cases[] = {
        {{"--animate", "A", "0", "6.2831853072", "0.1"},
         63,
         "plotvane-plot: A ends at 6.2, the last step before its To\n"},
        {{"--animate", "A", "0", "1", "0.1"}, 11, ""},
        {{"--animate", "B", "1", "2", "0.25", "--animate", "A", "0", "-1", "-0.3"},
         5,
         "plotvane-plot: A ends at -0.9, the last step before its To\n"},
    };
    for (const Case& c : cases) {
        const QString pattern = dir.filePath(QStringLiteral("f%d.png"));
        std::vector<std::string> args = c.animate;
        args.insert(args.end(),
                    {"--size", "200", "120", "-o", pattern.toStdString(), "Sin(X*A)*B"});
        const PlotRun run = Plot(dir, args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.note);
        const QStringList written = QDir(dir.path()).entryList({QStringLiteral("f*.png")});
        EXPECT_EQ(std::size_t(written.size()), c.frames) << written.join(' ').toStdString();
        for (const QString& name : written)
            QFile::remove(dir.filePath(name));
    }
}

TEST(AnimationCli, UsageErrors) {
    QTemporaryDir dir;
    const std::string gif = dir.filePath(QStringLiteral("never.gif")).toStdString();
    const std::vector<std::vector<std::string>> cases = {
        {"--animate", "J", "0", "1", "1", "-o", gif, "X"},
        {"--animate", "A", "0", "1", "-o", gif, "X"},
        {"--animate", "A", "0", "1", "1", "--animate", "A", "0", "2", "1", "-o", gif, "X"},
        {"--animate", "A", "0", "1", "1", "--fps", "30", "-o", gif, "X"},
        {"--animate", "A", "0", "1", "1", "--mode", "sideways", "-o", gif, "X"},
        {"--animate", "A", "0", "1", "1", "-o", dir.filePath("x.png").toStdString(), "X"},
        {"--animate", "A", "0", "1", "1", "-o", dir.filePath("f%d%d.png").toStdString(), "X"},
        {"--fps", "25", "-o", dir.filePath("x.png").toStdString(), "X"},
    };
    for (const auto& args : cases) {
        const PlotRun run = Plot(dir, args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("Usage: plotvane-plot"), std::string::npos) << run.err;
    }
    // Settings read but refused: status 1, the message, no file.
    for (const char* step : {"0", "-0.1", "0,1", "0.00001"}) {
        const PlotRun run = Plot(dir, {"--animate", "A", "0", "1", step, "-o", gif, "X*A"});
        EXPECT_EQ(run.status, 1) << step;
        EXPECT_EQ(run.err.rfind("plotvane-plot: A: ", 0), 0u) << run.err;
    }
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.gif")}).isEmpty());
}

// The GIF's frames, decoded, are the PNG frames of the same animation pixel for pixel, in the
// order the mode plays them; two runs give the same bytes. With the legend, whose smoothed
// letters bring the picture past the 255 colours a GIF holds, only the rarer of its pixels
// may take a near colour, a level off at most.
TEST(AnimationCli, GifFramesArePngFrames) {
    QTemporaryDir dir;
    struct Case {
        const char* mode;
        std::size_t frames;
        int loops; // -1: played once
        bool legend;
    } cases[] = {{"bounce", 8, 0, false}, {"once", 5, -1, false}, {"loop", 5, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.legend ? " legend" : ""));
        std::vector<std::string> animate = {
            "--animate", "A",      "0.5",  "2.5",   "0.5", "--animate", "B",   "1",  "2",
            "0.5",       "--mode", c.mode, "--fps", "50",  "--size",    "400", "240"};
        if (c.legend) animate.insert(animate.end(), {"--legend", "top-right"});
        const QString gif = dir.filePath(QStringLiteral("a.gif"));
        const QString again = dir.filePath(QStringLiteral("b.gif"));
        const QString pattern = dir.filePath(QStringLiteral("frame-%04d.png"));
        for (const QString& out : {gif, again, pattern}) {
            std::vector<std::string> args = animate;
            args.insert(args.end(), {"-o", out.toStdString()});
            const PlotRun run = Plot(dir, With(args));
            ASSERT_EQ(run.status, 0) << run.err;
        }
        QFile a(gif), b(again);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll() == b.readAll());
        int loops = 0;
        const std::vector<QImage> decoded = DecodedFrames(gif, &loops);
        EXPECT_EQ(loops, c.loops);
        ASSERT_EQ(decoded.size(), c.frames);
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            const QImage png =
                QImage(FrameFileName(pattern, i + 1)).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(png.size(), decoded[i].size()) << i;
            int differing = 0, farthest = 0; // pixels, and levels of a channel
            for (int y = 0; y < png.height(); ++y)
                for (int x = 0; x < png.width(); ++x) {
                    const QRgb a = png.pixel(x, y), b = decoded[i].pixel(x, y);
                    differing += (a & 0xFFFFFF) != (b & 0xFFFFFF);
                    farthest =
                        std::max({farthest, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                }
            if (c.legend) {
                EXPECT_LT(differing, png.width() * png.height() / 500) << "frame " << i;
                EXPECT_LE(farthest, 1) << "frame " << i;
            } else {
                EXPECT_EQ(differing, 0) << "frame " << i;
            }
            if (i > 0 && i < c.frames / 2) {
                EXPECT_FALSE(decoded[i] == decoded[i - 1]) << i;
            }
        }
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
    }
}

// A plot file keeps its animation: a GIF asked of it without --animate plays the file's
// letters, mode and speed (the same bytes as the command that saved it), --mode changes the
// mode; a PNG name is still one picture, and a file with nothing to play says so.
TEST(AnimationCli, APlotFilePlaysItsAnimation) {
    QTemporaryDir dir;
    const std::string plot = dir.filePath(QStringLiteral("a.plotvane")).toStdString();
    const std::string plain = dir.filePath(QStringLiteral("plain.plotvane")).toStdString();
    const std::string unused = dir.filePath(QStringLiteral("unused.plotvane")).toStdString();
    const std::string saved = dir.filePath(QStringLiteral("saved.gif")).toStdString();
    const std::string played = dir.filePath(QStringLiteral("played.gif")).toStdString();
    const std::string once = dir.filePath(QStringLiteral("once.gif")).toStdString();
    const std::vector<std::string> size = {"--size", "200", "120"};
    auto run = [&](std::vector<std::string> args, bool curves) {
        args.insert(args.end(), size.begin(), size.end());
        return Plot(dir, curves ? With(args) : args);
    };
    ASSERT_EQ(run({"--animate", "B", "1", "2", "0.25", "--mode", "bounce", "--fps", "10", "-o",
                   saved, "--save-plot", plot},
                  true)
                  .status,
              0);
    ASSERT_EQ(run({"--save-plot", plain}, true).status, 0);
    // B animated where no curve uses it and it is not present (as after its curves went).
    ASSERT_EQ(run({"--animate", "B", "1", "2", "0.25", "-o", once, "--save-plot", unused, "Sin(X)"},
                  false)
                  .status,
              0);
    std::string text = ReadFile(unused);
    const std::size_t b = text.find("\"present\": true", text.find("\"B\": {"));
    ASSERT_NE(b, std::string::npos) << text;
    text.replace(b, 15, "\"present\": false");
    QFile file(QString::fromStdString(unused));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
    file.close();

    PlotRun r = run({"--plot", plot, "-o", played}, false);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(played), ReadFile(saved));
    EXPECT_EQ(DecodedFrames(QString::fromStdString(played)).size(), 8u);
    r = run({"--plot", plot, "--mode", "once", "-o", once}, false);
    ASSERT_EQ(r.status, 0) << r.err;
    int loops = 0;
    EXPECT_EQ(DecodedFrames(QString::fromStdString(once), &loops).size(), 5u);
    EXPECT_EQ(loops, -1);

    // What a command did before plot files kept an animation, it still does.
    const QString png = dir.filePath(QStringLiteral("one.png"));
    const QString pattern = dir.filePath(QStringLiteral("f%d.png"));
    for (const QString& out : {png, pattern}) {
        r = run({"--plot", plot, "-o", out.toStdString()}, false);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(QImage(out).isNull()) << out.toStdString();
    }
    EXPECT_EQ(run({"-o", played, "X"}, false).status, 2);
    EXPECT_EQ(run({"--plot", plain, "--fps", "10", "-o", png.toStdString()}, false).status, 2);

    // Nothing to play: a file never animated, or whose letter no function uses any more.
    for (const std::string& file : {plain, unused}) {
        const std::string never = dir.filePath(QStringLiteral("never.gif")).toStdString();
        r = run({"--plot", file, "-o", never}, false);
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_NE(r.err.find("plays no parameter"), std::string::npos) << r.err;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(never)));
    }
}

namespace {

PlotSession SceneWithCurves() {
    PlotSession session;
    ViewReset(session.View, 300, 200);
    for (const char* text : {"SIN(X*A)", "A*X"})
        AddFunction(session, text, CheckPlotFunction(text), {0x0000FF, 2, true}, false, 300);
    return session;
}

} // namespace

// A cancelled export leaves no file of its own, and a file already there byte for byte; a
// failed one says why and leaves nothing either.
TEST(AnimationExport, CancelAndFailureLeaveNoFile) {
    QTemporaryDir dir;
    const PlotSession scene = SceneWithCurves();
    const AnimatedLetter letters[] = {{0, "1", "3", "0.25"}};
    const AnimationPlan plan = PlanAnimation(letters);
    ASSERT_FALSE(plan.Refused());
    for (const QString& name : {QStringLiteral("a.gif"), QStringLiteral("f%03d.png")}) {
        AnimationRequest request;
        request.path = dir.filePath(name);
        request.width = 300, request.height = 200;
        std::size_t lastDone = 0, lastTotal = 0;
        bool cancelled = false;
        const QString reason = WriteAnimation(
            request, scene, plan,
            [&](std::size_t done, std::size_t total) {
                lastDone = done, lastTotal = total;
                return done < 3; // 0 while a GIF's colours are read
            },
            &cancelled);
        EXPECT_TRUE(reason.isEmpty());
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(lastTotal, plan.frames);
        EXPECT_EQ(lastDone, 3u);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

        // A file already at the name stays as it was.
        const QString kept =
            IsFramePattern(request.path) ? FrameFileName(request.path, 1) : request.path;
        QFile old(kept);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        WriteAnimation(
            request, scene, plan, [](std::size_t done, std::size_t) { return done < 2; },
            &cancelled);
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(ReadFile(kept.toStdString()), "old");
        QFile::remove(kept);

        // A place that cannot be written: the reason, and nothing anywhere.
        request.path = dir.filePath(QStringLiteral("missing/") + name);
        EXPECT_FALSE(WriteAnimation(request, scene, plan, {}, &cancelled).isEmpty());
        EXPECT_FALSE(cancelled);
        EXPECT_TRUE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST(AnimationExport, FramePatterns) {
    EXPECT_TRUE(IsFramePattern(QStringLiteral("/tmp/f-%04d.png")));
    EXPECT_TRUE(IsFramePattern(QStringLiteral("f%d.png")));
    EXPECT_FALSE(IsFramePattern(QStringLiteral("f.gif")));
    EXPECT_FALSE(IsFramePattern(QStringLiteral("f%d-%d.png")));
    EXPECT_FALSE(IsFramePattern(QStringLiteral("100%-%d.png")));
    EXPECT_EQ(FrameFileName(QStringLiteral("f-%04d.png"), 7), QStringLiteral("f-0007.png"));
    EXPECT_EQ(FrameFileName(QStringLiteral("f%d.png"), 12), QStringLiteral("f12.png"));
}

int main(int argc, char** argv) {
    // The legend's fonts need an application; no display, also while the tests are listed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
