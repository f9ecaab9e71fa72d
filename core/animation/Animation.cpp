/*
 * Turns the typed From, To and Step texts of animated letters into exact decimal tracks, and works
 * out which frame comes next on screen and in a file. PlanAnimation passes the letters one by one
 * through Track and stops at the first refusal, leaving a message in the plan in place of tracks;
 * PlanMessage later words it. FrameSchedule keeps just a position and a direction over a frame
 * count, so it knows nothing of the tracks.
 */
#include "core/animation/Animation.h"

#include <algorithm>

#include "core/PlotTypes.h"

std::string_view ModeName(AnimationMode mode) {
    switch (mode) {
    case AnimationMode::Once:
        return "once";
    case AnimationMode::Bounce:
        return "bounce";
    // Leaves the switch for the return below, which also names a value outside the enum.
    case AnimationMode::Loop:
        break;
    }
    return "loop";
}

// Compares with ModeName's own spellings, so the two cannot drift apart; the match is exact, and
// "Loop" gives nothing.
std::optional<AnimationMode> ModeNamed(std::string_view name) {
    for (AnimationMode mode : {AnimationMode::Once, AnimationMode::Loop, AnimationMode::Bounce})
        if (ModeName(mode) == name) return mode;
    return std::nullopt;
}

bool IsAnimationSpeed(int fps) {
    return std::find(kAnimationSpeeds.begin(), kAnimationSpeeds.end(), fps) !=
           kAnimationSpeeds.end();
}

ExactDecimal AnimationPlan::Value(std::size_t track, std::size_t frame) const {
    const AnimationTrack& t = tracks[track];
    // The clamp is what holds a shorter track at its last value. A track has at least one frame,
    // so the subtraction cannot wrap.
    return t.from + t.step.Times(std::uint32_t(std::min(frame, t.frames - 1)));
}

namespace {

// The letter's track, or the message that refuses it (with its quoted text in `quoted`).
std::optional<Message> Track(const AnimatedLetter& letter, AnimationTrack& track,
                             std::string& quoted) {
    ExactDecimal numbers[3];
    const std::string_view texts[3] = {letter.from, letter.to, letter.step};
    for (int i = 0; i < 3; ++i) {
        std::optional<Message> problem;
        switch (ExactDecimal::Read(texts[i], numbers[i])) {
        case ExactDecimal::Reading::Number:
            continue;
        case ExactDecimal::Reading::Empty:
            problem = Message::TableNoNumber;
            break;
        case ExactDecimal::Reading::NotNumber:
            problem = Message::TableNotNumber;
            break;
        case ExactDecimal::Reading::TooManyDigits:
            problem = Message::TableLongNumber;
            break;
        }
        // The first bad text in the order From, To, Step is the one quoted; the refusals further
        // down quote nothing.
        quoted = ShortenedText(TrimBlanks(texts[i]), kMaxQuotedCharacters);
        return problem;
    }
    const auto& [from, to, step] = numbers;
    if (step.IsZero()) return Message::TableZeroStep;
    const ExactDecimal span = to - from;
    // A zero span passes with a step of either sign and gives a single frame.
    if (!span.IsZero() && span.Negative() != step.Negative()) return Message::TableStepSign;
    // The frames k = 0 .. floor(span / step): the largest k with k * |step| <= |span|, found
    // by halving, as the quotient of two long decimals.
    if (ExactDecimal::CompareMagnitude(step.Times(std::uint32_t(kMaxAnimationFrames)), span) <= 0)
        return Message::AnimationTooLong;
    // Zero steps always fit, and the test above showed that the maximum does not, so the halving
    // starts with both bounds true. From 0 to 1 by 0.3 it ends with low = 3, as 0.9 fits and 1.2
    // does not.
    std::uint32_t low = 0, high = std::uint32_t(kMaxAnimationFrames); // low fits, high does not
    while (high - low > 1) {
        const std::uint32_t mid = low + (high - low) / 2;
        (ExactDecimal::CompareMagnitude(step.Times(mid), span) <= 0 ? low : high) = mid;
    }
    track.index = letter.index;
    track.from = from;
    track.step = step;
    // Frame 0 is From itself, hence one more than the steps: 0 to 1 by 0.3 has 4 frames, ends at
    // 0.9 and does not reach To.
    track.frames = std::size_t(low) + 1;
    const ExactDecimal last = from + step.Times(low);
    track.reachesTo = last == to;
    track.last = last.Text();
    return std::nullopt;
}

} // namespace

AnimationPlan PlanAnimation(std::span<const AnimatedLetter> letters) {
    AnimationPlan plan;
    if (letters.empty()) {
        plan.message = Message::AnimationNoLetter;
        return plan;
    }
    for (const AnimatedLetter& letter : letters) {
        const bool twice =
            std::any_of(plan.tracks.begin(), plan.tracks.end(),
                        [&](const AnimationTrack& t) { return t.index == letter.index; });
        // The range check also protects PlanMessage, which indexes kParameterLetters by the
        // refused letter. Here plan.letter stays unset, so the message gets no letter in front.
        if (letter.index >= kParameterCount || twice) {
            plan.message = Message::AnimationNoLetter;
            plan.tracks.clear();
            return plan;
        }
        AnimationTrack track;
        if (auto problem = Track(letter, track, plan.quoted)) {
            plan.message = problem;
            plan.letter = letter.index;
            plan.tracks.clear();
            return plan;
        }
        plan.frames = std::max(plan.frames, track.frames);
        plan.tracks.push_back(std::move(track));
    }
    return plan;
}

std::string PlanMessage(const AnimationPlan& plan, Language language) {
    if (!plan.message) return {};
    std::string text = FilledText(MessageText(language, *plan.message), plan.quoted);
    // Which letter's settings, when several are animated.
    if (plan.letter) text = std::string(1, kParameterLetters[*plan.letter]) + ": " + text;
    return text;
}

std::size_t FileFrameCount(std::size_t frames, AnimationMode mode) {
    // Four frames give 6: 0 1 2 3 2 1. Without the guard, one frame would give 0 and none would
    // wrap around.
    return mode == AnimationMode::Bounce && frames > 2 ? 2 * frames - 2 : frames;
}

std::size_t FileFrameAt(std::size_t i, std::size_t frames, AnimationMode mode) {
    if (mode != AnimationMode::Bounce || i < frames) return i;
    // With 4 frames, i = 4 gives 2 and i = 5 gives 1; i must stay below FileFrameCount.
    return 2 * frames - 2 - i;
}

// A count of 0 becomes 1, since Loop would otherwise take a remainder by zero.
FrameSchedule::FrameSchedule(std::size_t frames, AnimationMode mode)
    : frames_(std::max<std::size_t>(frames, 1)), mode_(mode) {}

bool FrameSchedule::Advance() {
    // Must come before the switch: with one frame, Bounce would turn round and step below 0.
    if (frames_ == 1) return mode_ != AnimationMode::Once;
    switch (mode_) {
    case AnimationMode::Once:
        if (frame_ + 1 == frames_) return false;
        ++frame_;
        return true;
    case AnimationMode::Loop:
        frame_ = (frame_ + 1) % frames_;
        return true;
    case AnimationMode::Bounce:
        // Turns before moving, so an end frame shows once: 3 frames play 0 1 2 1 0 1.
        if (backwards_ ? frame_ == 0 : frame_ + 1 == frames_) backwards_ = !backwards_;
        frame_ = backwards_ ? frame_ - 1 : frame_ + 1;
        return true;
    }
    return false;
}

void FrameSchedule::StepForward() {
    if (frame_ + 1 < frames_)
        ++frame_;
    else if (mode_ == AnimationMode::Loop)
        frame_ = 0;
}

void FrameSchedule::StepBack() {
    if (frame_ > 0)
        --frame_;
    else if (mode_ == AnimationMode::Loop)
        frame_ = frames_ - 1;
}

void FrameSchedule::Rewind() {
    frame_ = 0;
    backwards_ = false;
}

void KeepPresentLetters(std::vector<AnimatedLetter>& letters, const Parameters& parameters) {
    // The index is used unchecked, so it must already be in range here.
    std::erase_if(letters, [&](const AnimatedLetter& a) { return !parameters[a.index].Present; });
}
