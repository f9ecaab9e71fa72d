// A plot as a file (".plotvane", JSON): the functions with their styles, the interval fields,
// the parameters, the step, the view and the calculator's precision, so that a saved plot opens
// to the same picture and the same next slider step. Reading checks everything before anything
// is used: a file is taken whole or not at all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Languages.h"
#include "core/animation/Animation.h"
#include "core/model/PlotSession.h"

inline constexpr std::string_view kPlotFormat = "plotvane-plot";
inline constexpr int kPlotFormatVersion = 1;
// Far beyond any real plot (200 functions of a few hundred characters); a reader never takes more.
inline constexpr std::size_t kMaxPlotFileBytes = 4 << 20;
// A plot file nests three levels (the functions' list, a function); a few more are allowed for
// fields to come, anything deeper is refused before it is parsed.
inline constexpr std::size_t kMaxPlotFileDepth = 8;
// An offset from the centre reaches past the origin's range by up to half an image this wide.
inline constexpr std::int32_t kMaxImageSide = 1 << 16;

struct PlotDocument {
    struct Function {
        std::string text; // as typed
        std::uint32_t color = 0;
        std::int32_t penWidth = 1;
        bool lines = true; // as drawn: functions that jump are always points
        bool onInterval = false;
        bool hidden = false;
        std::vector<PinnedLine> pinned; // files from before pinned lines have none
        // A derived curve: the order of its derivative and its source's place in the list
        // (earlier, a function). Files from before derived curves have none; a reader that
        // knows none draws the source's function again.
        int order = 0; // kAntiderivative for an antiderivative, through (anchor, value)
        int source = -1;
        long double anchor = 0, value = 0;
    };
    struct Parameter {
        bool present = false;
        std::string box = "0"; // the value box's text
        long double value = 0; // the exact value the curves use
    };
    std::vector<Function> functions;
    std::string intervalFrom = "-5";
    std::string intervalTo = "5";
    std::array<Parameter, kParameterCount> parameters{};
    std::string step = "1";
    std::int32_t pixelsPerUnit = kDefaultPixelsPerUnit;
    // The origin's offset from the image centre, so the plot opens right on another screen.
    std::int32_t originFromCentreX = 0;
    std::int32_t originFromCentreY = 0;
    int precision = 2;
    // The picture's size when it was saved: plotvane-plot draws at it unless told another; the
    // window fills its screen whatever it says. Files from before it have none.
    std::optional<std::pair<int, int>> imageSize;
    // Files from before the legend have none shown.
    LegendSettings legend;
    // What "Animate..." set; files from before it have the default, no letter.
    AnimationSettings animation;
};

// The document of a session (whose image is `width` x `height`) and the windows' texts.
PlotDocument DocumentOf(const PlotSession& session, int width, int height,
                        const std::array<std::string, kParameterCount>& boxes,
                        std::string_view step);

// The session as the document holds it, on an image `width` x `height`: functions added as
// Execute adds them, the parameters present with their exact values, the view and precision.
void ApplyDocument(const PlotDocument& document, PlotSession& session, int width, int height);

std::string WritePlotDocument(const PlotDocument& document);

// Why a file was not taken: one of the messages, with a detail (a field's place in the file,
// a function's text) where the message has "%1".
struct PlotFileProblem {
    Message message;
    std::string detail;
    std::optional<Message> functionMessage; // for a refused function: the check's message
};

// The document in `bytes`, or the first problem. Every function passes the plot page's checks.
struct PlotDocumentReading {
    std::optional<PlotDocument> document;
    std::optional<PlotFileProblem> problem;
};
PlotDocumentReading ReadPlotDocument(std::string_view bytes);

// The problem as the user reads it, in `language`.
std::string ProblemText(Language language, const PlotFileProblem& problem);
