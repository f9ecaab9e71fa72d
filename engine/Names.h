// How a run of capitals becomes names: the one rule the engine reads texts by and the pages'
// checks reason with. FunctionNames (engine/Tokens.h) are found entry by entry in table order,
// each from the left; a found name splits the run, and the pieces between are searched with the
// later entries only, since a replacement never holds a capital.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "engine/Tokens.h"

namespace engine_names {

constexpr std::uint32_t LetterMask(std::string_view s) {
    std::uint32_t m = 0;
    for (char c : s)
        if (c >= 'A' && c <= 'Z') m |= 1u << (c - 'A');
    return m;
}

// Up to four capitals packed into one number, for comparing a run with every name at once.
constexpr std::uint32_t PackName(std::string_view s) {
    std::uint32_t key = 0;
    for (char c : s)
        key = key << 8 | static_cast<unsigned char>(c);
    return key;
}

// No name contains a name that is replaced before it, so a run that is exactly one name, the
// usual case, is that name without the general search.
constexpr bool NoNameContainsAnEarlierOne() {
    for (std::size_t i = 0; i < std::size(FunctionNames); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (FunctionNames[i].name.find(FunctionNames[j].name) != std::string_view::npos)
                return false;
    return true;
}
static_assert(NoNameContainsAnEarlierOne());

inline constexpr std::size_t kLongestName = 4;

// The entry whose name the whole run is, if any.
constexpr std::optional<std::size_t> WholeName(std::string_view run) {
    constexpr auto kKeys = [] {
        std::array<std::uint32_t, std::size(FunctionNames)> keys{};
        for (std::size_t i = 0; i < keys.size(); ++i)
            keys[i] = PackName(FunctionNames[i].name);
        return keys;
    }();
    if (run.size() > kLongestName) return std::nullopt;
    const std::uint32_t key = PackName(run);
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i] == key) return i; // capitals only, so equal keys mean equal names
    return std::nullopt;
}

// A constant's entry (PI, E): its replacement is a number text.
constexpr bool IsConstant(std::size_t entry) {
    const char c = FunctionNames[entry].replacement[0];
    return c >= '0' && c <= '9';
}

// Walks `run` (capitals only, whose letters are all in `mask`) from the left: `name(entry,
// position)` for each name found with entries `entry`.. , `other(position)` for each capital
// that is part of none.
template <class Name, class Other>
void SplitNames(std::string_view run, std::size_t offset, std::size_t entry, std::uint32_t mask,
                Name&& name, Other&& other) {
    static constexpr auto kMasks = [] {
        std::array<std::uint32_t, std::size(FunctionNames)> m{};
        for (std::size_t i = 0; i < m.size(); ++i)
            m[i] = LetterMask(FunctionNames[i].name);
        return m;
    }();
    for (; entry < std::size(FunctionNames); ++entry) {
        if ((kMasks[entry] & mask) != kMasks[entry]) continue;
        const std::string_view found = FunctionNames[entry].name;
        std::size_t pos = run.find(found);
        if (pos == std::string_view::npos) continue;
        std::size_t start = 0;
        while (pos != std::string_view::npos) {
            SplitNames(run.substr(start, pos - start), offset + start, entry + 1, mask, name,
                       other);
            name(entry, offset + pos);
            start = pos + found.size();
            pos = run.find(found, start);
        }
        SplitNames(run.substr(start), offset + start, entry + 1, mask, name, other);
        return;
    }
    for (std::size_t i = 0; i < run.size(); ++i)
        other(offset + i);
}

} // namespace engine_names
