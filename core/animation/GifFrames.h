// What a GIF file of the plot's frames holds, apart from its encoding: the colours as palette
// indices, and each frame cut to the rectangle that changed, its unchanged pixels transparent.
// A plot has a few dozen colours (white, the grid, the curves' pens, the labels' ink), so one
// palette holds them all and no frame is dithered: a decoded frame is the picture itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

// Pixels are 0xAARRGGBB words, as a 32-bit image stores them; only red, green and blue count.
constexpr std::uint32_t RgbOf(std::uint32_t pixel) {
    return pixel & 0xFFFFFFu;
}

// Palette indices in the order colours first appear, so the same frames give the same file.
// Index 0 is kept for the transparent pixels of a frame that leaves them as they were.
class GifPalette {
public:
    static constexpr std::uint8_t kTransparent = 0;
    static constexpr std::size_t kCapacity = 255; // indices 1..255

    // The colour's index, added when new; 0 when the palette is full (or frozen) and lacks it.
    std::uint8_t IndexOf(std::uint32_t rgb);
    // No colour is added from now on.
    void Freeze() { frozen_ = true; }
    // The index of the colour nearest `rgb` (by the sum of squared differences); 0 when empty.
    std::uint8_t NearestIndex(std::uint32_t rgb) const;
    // Colour of index i + 1 at i.
    std::span<const std::uint32_t> Colours() const { return {colours_.data(), count_}; }
    std::size_t Size() const { return count_; }

private:
    std::array<std::uint32_t, kCapacity> colours_{};
    std::size_t count_ = 0;
    bool frozen_ = false;
    // Open addressing: each slot's colour + 1 (0 empty) and its index.
    static constexpr std::size_t kSlots = 1024;
    std::array<std::uint32_t, kSlots> keys_{};
    std::array<std::uint8_t, kSlots> indices_{};
};

struct PixelRows;
struct FrameRect;

// How often each colour appears over frames: a picture with more colours than a palette holds
// (a legend's smoothed letters) keeps the most frequent exactly, and only the rarer pixels
// take the nearest colour kept, which the palette keeps near each of them.
class ColourCounts {
public:
    void Add(const PixelRows& rows, const FrameRect& rect);
    std::size_t Distinct() const { return counts_.size(); }
    // Every colour, most frequent first (equal counts: the lower colour first), so the same
    // frames give the same palette. Past its capacity: the most frequent half, then each time
    // the colour farthest from those taken (of equally far, the more frequent).
    GifPalette Palette() const;

private:
    std::unordered_map<std::uint32_t, std::uint64_t> counts_;
};

// Rows of pixels: `stride` pixels from the start of one row to the next.
struct PixelRows {
    const std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0, height = 0;
    const std::uint32_t* Row(int y) const { return pixels + stride * y; }
};

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const FrameRect&) const = default;
};

// The smallest rectangle holding every pixel whose colour differs between the two pictures
// (of one size); empty when none does.
FrameRect ChangedRect(const PixelRows& previous, const PixelRows& current);

// The pixels of `rect` of `current` as indices of `palette`, row by row, into `out`. With
// `previous`, a pixel of the colour it had there is transparent. False when the palette had
// no room for a colour: `out` is then incomplete, unless `nearest`, which takes the nearest
// colour the palette has instead.
bool IndexPixels(GifPalette& palette, const PixelRows& current, const PixelRows* previous,
                 FrameRect rect, bool nearest, std::vector<std::uint8_t>& out);
