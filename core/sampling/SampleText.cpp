#include "core/sampling/SampleText.h"

#include <algorithm>

#include "core/sampling/Substitution.h"

#include "engine/Ascii.h"
#include "engine/CompiledExpression.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"

namespace {
constexpr int kValueWidth = 20;
constexpr int kValueDigits = 10;

// The engine skips spaces, so they are dropped once here instead of at every sample. A run of
// spaces between two letters stays as one space: it keeps the letters apart, which decides
// which letters are free.
std::string WithoutSpaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != ' ') {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] == ' ')
            ++end;
        if (!out.empty() && IsAsciiCapital(out.back()) && end < text.size() &&
            IsAsciiCapital(text[end]))
            out += ' ';
        i = end;
    }
    return out;
}
} // namespace

SampleText::SampleText(std::string_view functionText, const Parameters& parameters)
    : parameters_(parameters) {
    upper_ = WithoutSpaces(AsciiUpper(functionText));
    for (std::size_t i = 0; i < 10; ++i) {
        if (!parameters[i].Present) continue;
        char buffer[kFixedTextCapacity];
        values_[i].assign(buffer,
                          FormatFixed(buffer, parameters[i].ParamValue, kValueWidth, kValueDigits));
        // A value of 10^36 or more is written with an "E", which the literal substitution of a
        // later parameter E would then replace: keep that behaviour on a slow path.
        for (char c : values_[i])
            literal_ |= IsAsciiCapital(AsciiUpper(c));
    }
    for (std::size_t i = 0; i < upper_.size(); ++i) {
        if (!IsFreeLetterAt(upper_, i)) continue;
        const int slot = SlotOf(upper_[i]);
        if (slot != kNone) slots_.push_back({i, slot});
    }
}

std::string_view SampleText::For(long double x) {
    char number[kFixedTextCapacity];
    const std::size_t xLength = FormatFixed(number, x, kValueWidth, kValueDigits);
    return ForXText(std::string_view(number, xLength));
}

std::string_view SampleText::ForXText(std::string_view x) {
    if (literal_) return Literal(x);
    text_.clear();
    Substitute(text_, x);
    return text_;
}

void SampleText::Substitute(std::string& out, std::string_view x) const {
    std::size_t from = 0;
    for (const Slot& s : slots_) {
        out.append(upper_, from, s.position - from);
        out.append(s.slot == kX ? x : std::string_view(values_[std::size_t(s.slot)]));
        from = s.position + 1;
    }
    out.append(upper_, from, std::string::npos);
}

std::array<std::optional<CompiledExpression>, 2> SampleText::Programs() const {
    std::array<std::optional<CompiledExpression>, 2> programs;
    if (literal_ || upper_.find(kXMarker) != std::string::npos) return programs;
    constexpr char kPositive[] = {kXMarker, 0}, kNegative[] = {'-', kXMarker, 0};
    for (int negative = 0; negative < 2; ++negative) {
        std::string source;
        Substitute(source, negative ? kNegative : kPositive);
        CompiledExpression program;
        if (CompileExpression(source, program)) programs[negative] = std::move(program);
    }
    return programs;
}

std::array<std::optional<std::size_t>, 2> SampleText::AddTo(ExpressionBatch& batch) const {
    std::array<std::optional<std::size_t>, 2> added;
    const auto programs = Programs();
    for (std::size_t k = 0; k < 2; ++k)
        if (programs[k]) added[k] = batch.Add(*programs[k]);
    return added;
}

std::string SampleText::Key() const {
    std::string key = upper_;
    // The texts of the parameters in the function's free places; every present one when the
    // substitution is literal, since a value's "E" may then take the next parameter's text.
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const bool used = literal_ ? parameters_[i].Present
                                   : std::any_of(slots_.begin(), slots_.end(),
                                                 [&](const Slot& s) { return s.slot == int(i); });
        if (!used) continue;
        key += '\0';
        key += kParameterLetters[i];
        key += values_[i];
    }
    return key;
}

int SampleText::SlotOf(char c) const {
    if (c == 'X') return kX;
    const std::size_t k = ParameterIndex(c);
    return k < kParameterCount && parameters_[k].Present ? int(k) : kNone;
}

std::string_view SampleText::Literal(std::string_view x) {
    text_ = SubstituteVariable(upper_, x, 'X');
    for (std::size_t i = 0; i < 10; ++i)
        if (parameters_[i].Present)
            text_ = SubstituteVariable(text_, values_[i], kParameterLetters[i]);
    return text_;
}
