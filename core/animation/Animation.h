// Playing the parameters: each animated letter's value at every frame, exact in decimal, and
// the order in which frames are played and written to a file. Frame k of a letter is
// From + k * Step computed from From and k alone, so no frame inherits the rounding of the one
// before it and the last frame is To itself whenever a whole number of steps reaches it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Languages.h"
#include "core/PlotTypes.h"
#include "core/calculator/ExactDecimal.h"

// The longest animation: 0 to 10000 by 1, as long as the table of values.
inline constexpr std::size_t kMaxAnimationFrames = 10001;

// What the user set for one letter: its index (0..9 for A..K) and the typed texts.
struct AnimatedLetter {
    std::size_t index = 0;
    std::string from = "0", to = "1", step = "0.1";
    bool operator==(const AnimatedLetter&) const = default;
};

enum class AnimationMode { Once, Loop, Bounce };
// "once", "loop", "bounce"; and back.
std::string_view ModeName(AnimationMode mode);
std::optional<AnimationMode> ModeNamed(std::string_view name);

// The speeds a GIF file plays exactly: its delays are whole hundredths of a second, and
// players hold each frame at least 0.02 s.
inline constexpr std::array<int, 8> kAnimationSpeeds = {1, 2, 4, 5, 10, 20, 25, 50};
inline constexpr int kDefaultAnimationSpeed = 25;
bool IsAnimationSpeed(int fps);
// A frame's delay in a GIF file, in hundredths of a second, for one of kAnimationSpeeds.
constexpr int DelayCentiseconds(int fps) {
    return 100 / fps;
}

// Everything the parameters panel's "Animate..." sets, kept in plot files.
struct AnimationSettings {
    std::vector<AnimatedLetter> letters;
    AnimationMode mode = AnimationMode::Loop;
    int fps = kDefaultAnimationSpeed;
    bool operator==(const AnimationSettings&) const = default;
};

// One animated letter's frames.
struct AnimationTrack {
    std::size_t index = 0;
    ExactDecimal from, step;
    std::size_t frames = 1; // its own count; after its last it stays at its last value
    bool reachesTo = true;  // its last value is To (a whole number of steps)
    std::string last;       // its last value's text
};

// The letters' tracks played in lock-step: frame k moves every letter to its k-th value (a
// shorter track stays at its last). Or why there are none: a message and the text it quotes.
struct AnimationPlan {
    std::vector<AnimationTrack> tracks;
    std::size_t frames = 0; // the longest track's count
    std::optional<Message> message;
    std::string quoted;
    std::optional<std::size_t> letter; // whose settings were refused

    bool Refused() const { return message.has_value(); }
    // Track `track`'s value at frame `frame`, exactly, and as its value box shows it.
    ExactDecimal Value(std::size_t track, std::size_t frame) const;
    std::string ValueText(std::size_t track, std::size_t frame) const {
        return Value(track, frame).Text();
    }
};

// Reads each letter's From, To and Step strictly. Refuses an empty or unreadable text, one of
// too many digits, a Step of 0 or one leading away from To, a letter given twice, no letter,
// and more than kMaxAnimationFrames frames.
AnimationPlan PlanAnimation(std::span<const AnimatedLetter> letters);

// Only the letters the curves use now (the present parameters): a file's or the dialog's
// settings may name others.
void KeepPresentLetters(std::vector<AnimatedLetter>& letters, const Parameters& parameters);
// A refused plan's message in `language`, with the text it quotes.
std::string PlanMessage(const AnimationPlan& plan, Language language);

// The order of frames a file holds: once and loop play 0 .. N-1; bounce adds N-2 .. 1, so a
// looping file comes back to its start without showing an end twice.
std::size_t FileFrameCount(std::size_t frames, AnimationMode mode);
std::size_t FileFrameAt(std::size_t i, std::size_t frames, AnimationMode mode);

// The frame a play shows, and where the next tick and the step keys take it.
class FrameSchedule {
public:
    FrameSchedule(std::size_t frames = 1, AnimationMode mode = AnimationMode::Loop);
    std::size_t Frame() const { return frame_; }
    std::size_t Frames() const { return frames_; }
    AnimationMode Mode() const { return mode_; }
    // The next frame of a play: false, the frame unchanged, when a play once has ended.
    bool Advance();
    // One frame on or back, by the user: around the end in a loop, held at the ends otherwise.
    void StepForward();
    void StepBack();
    // The first frame, playing forwards.
    void Rewind();
    // A play once that has shown its last frame.
    bool AtEnd() const { return mode_ == AnimationMode::Once && frame_ + 1 == frames_; }

private:
    std::size_t frames_;
    AnimationMode mode_;
    std::size_t frame_ = 0;
    bool backwards_ = false; // bounce, on its way back
};
