// An animation of the parameters written to a file: a GIF, or one PNG per frame. Every frame is
// the kept redraw of the scene with the animated letters at that frame's values, so the file's
// frames are the played ones and plotvane-plot's, pixel for pixel.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Languages.h"
#include "core/drawing/PinnedLineDrawing.h"
#include "core/model/PlotSession.h"
#include "image/WholeFile.h"

class KeptPlot;
class Workers;

// The lines pinned to the curves as a frame's parameters place them (worked out above this
// layer, by the questions asked of the curves), refilling `out`.
using FrameLines = std::function<void(const PlotSession& frame, std::vector<LineGeometry>& out)>;

// The pictures of an animation, one at a time, in one image.
class AnimationPictures {
public:
    // `scene` as the window holds it, drawn `width` x `height`, with the lines `lines` gives
    // over the curves (none without it).
    AnimationPictures(const PlotSession& scene, int width, int height, const AnimationPlan& plan,
                      Language language, Workers* workers = nullptr, FrameLines lines = {});
    ~AnimationPictures();
    // Frame `frame` drawn; the image holds it until the next call.
    const QImage& Draw(std::size_t frame);

private:
    PlotSession scene_;
    const AnimationPlan& plan_;
    Language language_;
    Workers* workers_;
    QImage image_;
    std::unique_ptr<KeptPlot> kept_;
    FrameLines lines_;
    std::vector<LineGeometry> geometry_;
};

// A name with one "%d" or "%0Nd" (N from 1 to 9) in it asks for PNG frames, the frame's number
// from 1 in its place; any other "%" is no pattern.
bool IsFramePattern(const QString& path);
// The name of frame `number` (from 1) of a pattern.
QString FrameFileName(const QString& pattern, std::size_t number);

struct AnimationRequest {
    QString path; // a GIF, or a frame pattern
    int width = 0, height = 0;
    AnimationMode mode = AnimationMode::Loop;
    int fps = kDefaultAnimationSpeed;
    Language language = Language::English;
    SpecialFile special = SpecialFile::RefuseWithoutReader;
    FrameLines lines; // the pinned lines, as the window draws them
};

// Called after each frame with how many of how many are done; false cancels.
using AnimationProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Writes the animation; the empty string when the file (every frame's file) was written
// whole, else the reason. A cancelled or failed export leaves no file of its own behind:
// a GIF is written by WriteWhole once complete, PNG frames only when all are encoded (and those
// already written are removed when a later one fails). `cancelled` says whether it was.
QString WriteAnimation(const AnimationRequest& request, const PlotSession& scene,
                       const AnimationPlan& plan, const AnimationProgress& progress = {},
                       bool* cancelled = nullptr, Workers* workers = nullptr);
