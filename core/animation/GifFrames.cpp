#include "core/animation/GifFrames.h"

#include <algorithm>
#include <limits>

namespace {

std::size_t SlotOf(std::uint32_t rgb) {
    return std::size_t((rgb * 2654435761u) >> 22) & 1023u;
}

long Distance(std::uint32_t a, std::uint32_t b) {
    long sum = 0;
    for (int shift : {0, 8, 16}) {
        const long d = long((a >> shift) & 0xFF) - long((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

} // namespace

std::uint8_t GifPalette::IndexOf(std::uint32_t rgb) {
    rgb = RgbOf(rgb);
    for (std::size_t slot = SlotOf(rgb);; slot = (slot + 1) % kSlots) {
        if (keys_[slot] == rgb + 1) return indices_[slot];
        if (keys_[slot] != 0) continue;
        if (count_ == kCapacity || frozen_) return kTransparent;
        colours_[count_++] = rgb;
        keys_[slot] = rgb + 1;
        indices_[slot] = std::uint8_t(count_);
        return indices_[slot];
    }
}

std::uint8_t GifPalette::NearestIndex(std::uint32_t rgb) const {
    std::uint8_t best = kTransparent;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < count_; ++i) {
        const long distance = Distance(rgb, colours_[i]);
        if (distance < bestDistance) bestDistance = distance, best = std::uint8_t(i + 1);
    }
    return best;
}

FrameRect ChangedRect(const PixelRows& previous, const PixelRows& current) {
    int top = -1, bottom = -1, left = current.width, right = -1;
    for (int y = 0; y < current.height; ++y) {
        const std::uint32_t* a = previous.Row(y);
        const std::uint32_t* b = current.Row(y);
        int x = 0;
        while (x < current.width && RgbOf(a[x]) == RgbOf(b[x]))
            ++x;
        if (x == current.width) continue;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x);
        int last = current.width - 1;
        while (last > right && RgbOf(a[last]) == RgbOf(b[last]))
            --last;
        right = std::max(right, last);
    }
    if (top < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

bool IndexPixels(GifPalette& palette, const PixelRows& current, const PixelRows* previous,
                 FrameRect rect, bool nearest, std::vector<std::uint8_t>& out) {
    out.resize(std::size_t(rect.width) * std::size_t(rect.height));
    std::uint8_t* to = out.data();
    // A run of one colour is common (white, the grid): look each run up once.
    std::uint32_t lastColour = 0;
    std::uint8_t lastIndex = GifPalette::kTransparent;
    bool haveLast = false, lastExact = false;
    std::uint8_t written = GifPalette::kTransparent; // the index before this pixel's
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::uint32_t* row = current.Row(y) + rect.x;
        const std::uint32_t* before = previous ? previous->Row(y) + rect.x : nullptr;
        for (int x = 0; x < rect.width; ++x) {
            const std::uint32_t rgb = RgbOf(row[x]);
            if (before && RgbOf(before[x]) == rgb) {
                // Either index shows it; its own colour where it goes on a run of that colour
                // (the compressor's codes grow along runs), else transparent. Only an exact
                // colour: a stand-in would change what the frame before showed.
                const bool onRun =
                    haveLast && lastExact && lastColour == rgb && written == lastIndex;
                written = onRun ? lastIndex : GifPalette::kTransparent;
                *to++ = written;
                continue;
            }
            if (!haveLast || rgb != lastColour) {
                std::uint8_t index = palette.IndexOf(rgb);
                lastExact = index != GifPalette::kTransparent;
                if (!lastExact) {
                    if (!nearest) return false;
                    index = palette.NearestIndex(rgb);
                }
                lastColour = rgb, lastIndex = index, haveLast = true;
            }
            written = lastIndex;
            *to++ = lastIndex;
        }
    }
    return true;
}

void ColourCounts::Add(const PixelRows& rows, const FrameRect& rect) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::uint32_t* row = rows.Row(y);
        // By runs: most of a plot is runs of white and of the grid.
        for (int x = rect.x; x < rect.x + rect.width;) {
            const std::uint32_t rgb = RgbOf(row[x]);
            int end = x + 1;
            while (end < rect.x + rect.width && RgbOf(row[end]) == rgb)
                ++end;
            counts_[rgb] += std::uint64_t(end - x);
            x = end;
        }
    }
}

GifPalette ColourCounts::Palette() const {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byCount;
    byCount.reserve(counts_.size());
    for (const auto& [rgb, count] : counts_)
        byCount.emplace_back(count, rgb);
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    GifPalette palette;
    if (byCount.size() <= GifPalette::kCapacity) {
        for (const auto& [count, rgb] : byCount)
            palette.IndexOf(rgb);
        return palette;
    }
    // Too many colours (a legend's smoothed letters: every shade of grey a few times): the
    // most frequent half exactly, the plot's own colours among them; the other half spread
    // over the rest, each time the colour farthest from all taken, so that no pixel's nearest
    // colour is far from its own (the most frequent alone left some 40 levels off).
    constexpr std::size_t kFrequent = GifPalette::kCapacity / 2;
    for (std::size_t i = 0; i < kFrequent; ++i)
        palette.IndexOf(byCount[i].second);
    std::vector<std::pair<long, std::uint32_t>> rest; // each one's distance to the palette
    rest.reserve(byCount.size() - kFrequent);
    for (std::size_t i = kFrequent; i < byCount.size(); ++i) {
        long nearest = std::numeric_limits<long>::max();
        for (std::uint32_t taken : palette.Colours())
            nearest = std::min(nearest, Distance(taken, byCount[i].second));
        rest.emplace_back(nearest, byCount[i].second);
    }
    while (palette.Size() < GifPalette::kCapacity) {
        // The farthest; of equally far, the more frequent (earlier in `rest`).
        std::size_t far = 0;
        for (std::size_t i = 1; i < rest.size(); ++i)
            if (rest[i].first > rest[far].first) far = i;
        const std::uint32_t taken = rest[far].second;
        palette.IndexOf(taken);
        for (auto& [nearest, rgb] : rest)
            nearest = std::min(nearest, Distance(taken, rgb));
    }
    return palette;
}
