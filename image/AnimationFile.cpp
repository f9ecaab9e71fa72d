#include "image/AnimationFile.h"

#include <QFile>
#include <QRegularExpression>
#include <utility>
#include <vector>

#include "core/drawing/KeptPlot.h"
#include "core/sampling/Workers.h"
#include "image/GifFile.h"
#include "image/ImageCanvas.h"
#include "image/PlotFile.h"

AnimationPictures::AnimationPictures(const PlotSession& scene, int width, int height,
                                     const AnimationPlan& plan, Language language, Workers* workers,
                                     FrameLines lines)
    : scene_(scene), plan_(plan), language_(language), workers_(workers),
      image_(width, height, QImage::Format_RGB32), kept_(std::make_unique<KeptPlot>()),
      lines_(std::move(lines)) {}

AnimationPictures::~AnimationPictures() = default;

const QImage& AnimationPictures::Draw(std::size_t frame) {
    ShowAnimationFrame(scene_, plan_, frame);
    ImageCanvas canvas(image_);
    const IntervalTexts interval{scene_.IntervalFrom, scene_.IntervalTo};
    if (lines_) lines_(scene_, geometry_);
    // The legend over the picture where it stays, as the window draws it.
    const std::optional<ShownLegend> legend = LegendToShow(scene_, language_);
    const LegendLayout layout =
        legend ? LegendLayoutOf(&*legend, image_.width(), image_.height()) : LegendLayout{};
    std::optional<KeptPlot::Cover> cover;
    if (!layout.Empty()) cover = KeptPlot::Cover{layout.left, layout.right};
    kept_->Redraw(canvas, scene_.View, scene_.Functions(), scene_.Parameters, interval, workers_,
                  cover, geometry_);
    DrawLegend(canvas, layout);
    // The file's frame in the picture's order; the next frame goes on from it.
    canvas.Settle();
    return image_;
}

namespace {

const QRegularExpression& FramePattern() {
    static const QRegularExpression pattern(QStringLiteral("%(0[1-9])?d"));
    return pattern;
}

} // namespace

bool IsFramePattern(const QString& path) {
    const qsizetype found = path.count(FramePattern());
    return found == 1 && path.count(QLatin1Char('%')) == 1;
}

QString FrameFileName(const QString& pattern, std::size_t number) {
    const QRegularExpressionMatch match = FramePattern().match(pattern);
    const int width = match.captured(1).isEmpty() ? 0 : match.captured(1).mid(1).toInt();
    QString name = pattern;
    name.replace(match.capturedStart(), match.capturedLength(),
                 QStringLiteral("%1").arg(qulonglong(number), width, 10, QLatin1Char('0')));
    return name;
}

QString WriteAnimation(const AnimationRequest& request, const PlotSession& scene,
                       const AnimationPlan& plan, const AnimationProgress& progress,
                       bool* cancelled, Workers* workers) {
    if (cancelled) *cancelled = false;
    const std::size_t total = FileFrameCount(plan.frames, request.mode);
    AnimationPictures pictures(scene, request.width, request.height, plan, request.language,
                               workers, request.lines);
    const bool png = IsFramePattern(request.path);
    // A GIF's colours first, from one pass over the frames: its table is then no larger than
    // they need. Cancel is asked after each frame of it too, with none written yet.
    ColourCounts counts;
    if (!png) {
        for (std::size_t k = 0; k < plan.frames; ++k) {
            const QImage& picture = pictures.Draw(k);
            const PixelRows rows{reinterpret_cast<const std::uint32_t*>(picture.constBits()),
                                 std::ptrdiff_t(picture.bytesPerLine() / 4), picture.width(),
                                 picture.height()};
            counts.Add(rows, {0, 0, rows.width, rows.height});
            if (progress && !progress(0, total)) {
                if (cancelled) *cancelled = true;
                return {};
            }
        }
    }
    GifWriter gif(request.width, request.height, DelayCentiseconds(request.fps),
                  request.mode != AnimationMode::Once, counts.Palette());
    std::vector<QByteArray> frames; // PNG frames, written once all are made
    for (std::size_t i = 0; i < total; ++i) {
        const QImage& picture = pictures.Draw(FileFrameAt(i, plan.frames, request.mode));
        if (png) {
            frames.push_back(PngBytes(picture));
            if (frames.back().isEmpty()) return QStringLiteral("PNG encoding failed");
        } else if (!gif.Add(picture)) {
            break; // Finish gives the reason
        }
        if (progress && !progress(i + 1, total)) {
            if (cancelled) *cancelled = true;
            return {};
        }
    }
    if (!png) {
        QString reason;
        const QByteArray bytes = gif.Finish(reason);
        if (bytes.isEmpty()) return reason;
        return WriteWhole(request.path, bytes, request.special);
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QString reason =
            WriteWhole(FrameFileName(request.path, i + 1), frames[i], request.special);
        if (reason.isEmpty()) continue;
        for (std::size_t j = 0; j < i; ++j)
            QFile::remove(FrameFileName(request.path, j + 1));
        return reason;
    }
    return {};
}
