#include "core/animation/Animation.h"

#include <algorithm>

#include "core/PlotTypes.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

ExactDecimal::Reading ExactDecimal::Read(std::string_view text, ExactDecimal& into) {
    text = Trimmed(text);
    if (text.empty()) return Reading::Empty;
    ExactDecimal d;
    if (text[0] == '-' || text[0] == '+') {
        d.negative_ = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) return Reading::NotNumber;
    for (const std::string_view part : {whole, fraction})
        if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return Reading::NotNumber;
    // The digits that count: from the first that is not 0, or from the point.
    const std::string_view significant =
        whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    if (std::max(significant.size(), fraction.size()) > kMaxAnimationDigits)
        return Reading::TooManyDigits;
    for (std::size_t i = 0; i < significant.size(); ++i)
        d.digits_[std::size_t(kPlaces) + significant.size() - 1 - i] =
            std::uint8_t(significant[i] - '0');
    for (std::size_t i = 0; i < fraction.size(); ++i)
        d.digits_[std::size_t(kPlaces) - 1 - i] = std::uint8_t(fraction[i] - '0');
    d.negative_ = d.negative_ && !d.IsZero();
    into = d;
    return Reading::Number;
}

bool ExactDecimal::IsZero() const {
    return std::all_of(digits_.begin(), digits_.end(), [](std::uint8_t d) { return d == 0; });
}

ExactDecimal ExactDecimal::operator-() const {
    ExactDecimal d = *this;
    d.negative_ = !negative_ && !IsZero();
    return d;
}

int ExactDecimal::CompareMagnitude(const ExactDecimal& a, const ExactDecimal& b) {
    for (std::size_t i = kSize; i-- > 0;)
        if (a.digits_[i] != b.digits_[i]) return a.digits_[i] < b.digits_[i] ? -1 : 1;
    return 0;
}

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b) {
    ExactDecimal sum;
    if (a.negative_ == b.negative_) {
        int carry = 0;
        for (std::size_t i = 0; i < ExactDecimal::kSize; ++i) {
            const int d = a.digits_[i] + b.digits_[i] + carry;
            sum.digits_[i] = std::uint8_t(d % 10);
            carry = d / 10;
        }
        sum.negative_ = a.negative_;
    } else {
        const bool aLarger = ExactDecimal::CompareMagnitude(a, b) >= 0;
        const ExactDecimal& big = aLarger ? a : b;
        const ExactDecimal& small = aLarger ? b : a;
        int borrow = 0;
        for (std::size_t i = 0; i < ExactDecimal::kSize; ++i) {
            int d = big.digits_[i] - small.digits_[i] - borrow;
            borrow = d < 0;
            sum.digits_[i] = std::uint8_t(d + 10 * borrow);
        }
        sum.negative_ = big.negative_;
    }
    sum.negative_ = sum.negative_ && !sum.IsZero();
    return sum;
}

ExactDecimal ExactDecimal::Times(std::uint32_t k) const {
    ExactDecimal product;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < kSize; ++i) {
        const std::uint64_t d = std::uint64_t(digits_[i]) * k + carry;
        product.digits_[i] = std::uint8_t(d % 10);
        carry = d / 10;
    }
    product.negative_ = negative_ && !product.IsZero();
    return product;
}

std::string ExactDecimal::Text() const {
    std::size_t top = kSize - 1; // the highest digit written: at least the one before the point
    while (top > std::size_t(kPlaces) && digits_[top] == 0)
        --top;
    std::size_t last = 0; // the lowest digit written
    while (last < std::size_t(kPlaces) && digits_[last] == 0)
        ++last;
    std::string text;
    if (negative_) text += '-';
    for (std::size_t i = top + 1; i-- > last;) {
        text += char('0' + digits_[i]);
        if (i == std::size_t(kPlaces) && i != last) text += '.';
    }
    return text;
}

std::string_view ModeName(AnimationMode mode) {
    switch (mode) {
    case AnimationMode::Once:
        return "once";
    case AnimationMode::Bounce:
        return "bounce";
    case AnimationMode::Loop:
        break;
    }
    return "loop";
}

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
        quoted = ShortenedText(Trimmed(texts[i]), kMaxQuotedCharacters);
        return problem;
    }
    const auto& [from, to, step] = numbers;
    if (step.IsZero()) return Message::TableZeroStep;
    const ExactDecimal span = to - from;
    if (!span.IsZero() && span.Negative() != step.Negative()) return Message::TableStepSign;
    // The frames k = 0 .. floor(span / step): the largest k with k * |step| <= |span|, found
    // by halving, as the quotient of two long decimals.
    if (ExactDecimal::CompareMagnitude(step.Times(std::uint32_t(kMaxAnimationFrames)), span) <= 0)
        return Message::AnimationTooLong;
    std::uint32_t low = 0, high = std::uint32_t(kMaxAnimationFrames); // low fits, high does not
    while (high - low > 1) {
        const std::uint32_t mid = low + (high - low) / 2;
        (ExactDecimal::CompareMagnitude(step.Times(mid), span) <= 0 ? low : high) = mid;
    }
    track.index = letter.index;
    track.from = from;
    track.step = step;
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
    return mode == AnimationMode::Bounce && frames > 2 ? 2 * frames - 2 : frames;
}

std::size_t FileFrameAt(std::size_t i, std::size_t frames, AnimationMode mode) {
    if (mode != AnimationMode::Bounce || i < frames) return i;
    return 2 * frames - 2 - i;
}

FrameSchedule::FrameSchedule(std::size_t frames, AnimationMode mode)
    : frames_(std::max<std::size_t>(frames, 1)), mode_(mode) {}

bool FrameSchedule::Advance() {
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
