// Playing the parameters: exact frame values, the frame order of a play and of a file, and the
// GIF's palette and changed rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/animation/Animation.h"
#include "core/animation/GifFrames.h"
#include "core/model/PlotSession.h"

namespace {

AnimatedLetter Letter(char letter, std::string from, std::string to, std::string step) {
    return {ParameterIndex(letter), std::move(from), std::move(to), std::move(step)};
}

std::vector<std::string> Values(const AnimationPlan& plan, std::size_t track) {
    std::vector<std::string> values;
    for (std::size_t k = 0; k < plan.frames; ++k)
        values.push_back(plan.ValueText(track, k));
    return values;
}

} // namespace

// Each frame is From + k * Step in decimal: never a sum of rounded steps, so 0.1 steps give
// 0.3, and the end is To when a whole number of steps reaches it, else the last step before.
TEST(AnimationPlan, FramesAreExactDecimals) {
    struct Case {
        const char *from, *to, *step;
        std::size_t frames;
        const char* last;
        bool reachesTo;
    } cases[] = {
        {"0", "1", "0.1", 11, "1", true},
        {"0", "6.2831853072", "0.1", 63, "6.2", false},
        {"1", "0", "-0.25", 5, "0", true},
        {"-1", "1", "0.3", 7, "0.8", false},
        {"2.5", "2.5", "1", 1, "2.5", true},
        {"0", "10000", "1", 10001, "10000", true},
        // Thirty places on either side stay exact.
        {"0.000000000000000000000000000001", "0.000000000000000000000000000003",
         "0.000000000000000000000000000001", 3, "0.000000000000000000000000000003", true},
        {"999999999999999999999999999998", "999999999999999999999999999999", "0.5", 3,
         "999999999999999999999999999999", true},
        {" +.5 ", "3.", "1", 3, "2.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.step);
        const AnimatedLetter letters[] = {Letter('A', c.from, c.to, c.step)};
        const AnimationPlan plan = PlanAnimation(letters);
        ASSERT_FALSE(plan.Refused()) << PlanMessage(plan, Language::English);
        EXPECT_EQ(plan.frames, c.frames);
        ASSERT_EQ(plan.tracks.size(), 1u);
        EXPECT_EQ(plan.tracks[0].last, c.last);
        EXPECT_EQ(plan.tracks[0].reachesTo, c.reachesTo);
        EXPECT_EQ(plan.ValueText(0, plan.frames - 1), c.last);
    }
    const AnimatedLetter tenths[] = {Letter('A', "0", "1", "0.1")};
    EXPECT_EQ(Values(PlanAnimation(tenths), 0),
              (std::vector<std::string>{"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8",
                                        "0.9", "1"}));
    const AnimatedLetter down[] = {Letter('A', "0.5", "-0.5", "-0.25")};
    EXPECT_EQ(Values(PlanAnimation(down), 0),
              (std::vector<std::string>{"0.5", "0.25", "0", "-0.25", "-0.5"}));
}

// Letters move in lock-step, each by its own step; a shorter one stays at its last value.
TEST(AnimationPlan, LettersMoveInLockStep) {
    const AnimatedLetter letters[] = {Letter('C', "0", "1", "0.1"), Letter('A', "10", "0", "-2.5")};
    const AnimationPlan plan = PlanAnimation(letters);
    ASSERT_FALSE(plan.Refused());
    EXPECT_EQ(plan.frames, 11u);
    EXPECT_EQ(plan.tracks[0].index, ParameterIndex('C'));
    EXPECT_EQ(plan.tracks[1].index, ParameterIndex('A'));
    EXPECT_EQ(Values(plan, 1), (std::vector<std::string>{"10", "7.5", "5", "2.5", "0", "0", "0",
                                                         "0", "0", "0", "0"}));
    EXPECT_EQ(plan.ValueText(0, 4), "0.4");
}

// Every refusal names its reason, and the letter whose settings it is.
TEST(AnimationPlan, RefusesWhatCannotBePlayed) {
    struct Case {
        const char *from, *to, *step;
        Message message;
        const char* quoted;
    } cases[] = {
        {"", "1", "0.1", Message::TableNoNumber, ""},
        {"0", "1,5", "0.1", Message::TableNotNumber, "1,5"},
        {"0", "1e3", "1", Message::TableNotNumber, "1e3"},
        {"0", "1", ".", Message::TableNotNumber, "."},
        {"0", "1", "--1", Message::TableNotNumber, "--1"},
        {"0", "1234567890123456789012345678901", "1", Message::TableLongNumber,
         "1234567890123456789012345678901"},
        {"0", "1", "0", Message::TableZeroStep, ""},
        {"0", "1", "-0.1", Message::TableStepSign, ""},
        {"0", "10001", "1", Message::AnimationTooLong, ""},
        {"0", "1", "0.00001", Message::AnimationTooLong, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.step);
        const AnimatedLetter letters[] = {Letter('B', "0", "1", "1"),
                                          Letter('D', c.from, c.to, c.step)};
        const AnimationPlan plan = PlanAnimation(letters);
        ASSERT_TRUE(plan.Refused());
        EXPECT_EQ(*plan.message, c.message);
        EXPECT_EQ(plan.quoted, c.quoted);
        EXPECT_TRUE(plan.tracks.empty());
        EXPECT_EQ(PlanMessage(plan, Language::English).substr(0, 3), "D: ");
    }
    EXPECT_EQ(PlanAnimation({}).message, Message::AnimationNoLetter);
    const AnimatedLetter twice[] = {Letter('A', "0", "1", "1"), Letter('A', "0", "2", "1")};
    EXPECT_TRUE(PlanAnimation(twice).Refused());
}

// A play's ticks: once stops at the end, loop starts again, bounce turns at either end; the step
// keys hold at the ends except in a loop.
TEST(FrameSchedule, TicksAndSteps) {
    auto ticks = [](std::size_t frames, AnimationMode mode, int count) {
        FrameSchedule schedule(frames, mode);
        std::string shown = std::to_string(schedule.Frame());
        for (int i = 0; i < count; ++i)
            shown += schedule.Advance() ? std::to_string(schedule.Frame()) : "|";
        return shown;
    };
    EXPECT_EQ(ticks(3, AnimationMode::Once, 4), "012||");
    EXPECT_EQ(ticks(3, AnimationMode::Loop, 6), "0120120");
    EXPECT_EQ(ticks(4, AnimationMode::Bounce, 9), "0123210123");
    EXPECT_EQ(ticks(2, AnimationMode::Bounce, 4), "01010");
    EXPECT_EQ(ticks(1, AnimationMode::Bounce, 2), "000");
    EXPECT_EQ(ticks(1, AnimationMode::Once, 1), "0|");

    for (AnimationMode mode : {AnimationMode::Once, AnimationMode::Bounce, AnimationMode::Loop}) {
        FrameSchedule schedule(3, mode);
        const bool loop = mode == AnimationMode::Loop;
        schedule.StepBack();
        EXPECT_EQ(schedule.Frame(), loop ? 2u : 0u);
        schedule.Rewind();
        schedule.StepForward();
        schedule.StepForward();
        EXPECT_EQ(schedule.Frame(), 2u);
        EXPECT_EQ(schedule.AtEnd(), mode == AnimationMode::Once);
        schedule.StepForward();
        EXPECT_EQ(schedule.Frame(), loop ? 0u : 2u);
        schedule.Rewind();
        EXPECT_EQ(schedule.Frame(), 0u);
    }
    // A bounce rewound plays forwards again.
    FrameSchedule bounce(3, AnimationMode::Bounce);
    bounce.Advance(), bounce.Advance(), bounce.Advance(); // 1 2 1: on its way back
    bounce.Rewind();
    bounce.Advance();
    EXPECT_EQ(bounce.Frame(), 1u);
}

// A file holds each frame of one pass; a bounce's way back without repeating either end.
TEST(FrameSchedule, FileOrder) {
    auto order = [](std::size_t frames, AnimationMode mode) {
        std::string shown;
        for (std::size_t i = 0; i < FileFrameCount(frames, mode); ++i)
            shown += std::to_string(FileFrameAt(i, frames, mode));
        return shown;
    };
    EXPECT_EQ(order(4, AnimationMode::Once), "0123");
    EXPECT_EQ(order(4, AnimationMode::Loop), "0123");
    EXPECT_EQ(order(4, AnimationMode::Bounce), "012321");
    EXPECT_EQ(order(2, AnimationMode::Bounce), "01");
    EXPECT_EQ(order(1, AnimationMode::Bounce), "0");
}

TEST(AnimationSettings, ModesAndSpeeds) {
    for (AnimationMode mode : {AnimationMode::Once, AnimationMode::Loop, AnimationMode::Bounce})
        EXPECT_EQ(ModeNamed(ModeName(mode)), mode);
    EXPECT_FALSE(ModeNamed("Loop"));
    for (int fps : kAnimationSpeeds) {
        EXPECT_TRUE(IsAnimationSpeed(fps));
        EXPECT_EQ(DelayCentiseconds(fps) * fps, 100) << fps; // whole hundredths
        EXPECT_GE(DelayCentiseconds(fps), 2) << fps;
    }
    EXPECT_FALSE(IsAnimationSpeed(30));
    EXPECT_FALSE(IsAnimationSpeed(60));
}

// Indices in the order colours appear, 0 kept for transparency, alpha ignored; a full palette
// says so, and the nearest colour stands in only when asked.
TEST(GifPalette, IndicesInOrderOfAppearance) {
    GifPalette palette;
    EXPECT_EQ(palette.IndexOf(0xFFFFFFFF), 1);
    EXPECT_EQ(palette.IndexOf(0xFF000080), 2);
    EXPECT_EQ(palette.IndexOf(0x00FFFFFF), 1);
    EXPECT_EQ(palette.Size(), 2u);
    EXPECT_EQ(palette.Colours()[1], 0x000080u);
    GifPalette full;
    for (std::uint32_t c = 0; c < GifPalette::kCapacity; ++c)
        EXPECT_EQ(full.IndexOf(c * 0x010101u), c + 1);
    EXPECT_EQ(full.IndexOf(0x123456), GifPalette::kTransparent);
    EXPECT_EQ(full.IndexOf(0xFEFEFE), 255);     // already there
    EXPECT_EQ(full.NearestIndex(0x0B0A0A), 11); // 0x0A0A0A is index 11
}

namespace {

struct Picture {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Picture(int w, int h, std::uint32_t fill)
        : width(w), height(h), pixels(std::size_t(w * h), fill) {}
    std::uint32_t& At(int x, int y) { return pixels[std::size_t(y * width + x)]; }
    PixelRows Rows() const { return {pixels.data(), width, width, height}; }
};

} // namespace

// A palette of the most frequent colours, in the order of their counts, equal counts by colour.
TEST(GifFrames, MostFrequentColours) {
    Picture picture(300, 2, 0xFFFFFFFF);
    for (int x = 0; x < 300; ++x)
        picture.At(x, 1) = std::uint32_t(x); // 300 colours once each on the second row
    picture.At(0, 0) = 0xFF00FF00, picture.At(1, 0) = 0xFF00FF00;
    ColourCounts counts;
    counts.Add(picture.Rows(), {0, 0, 300, 2});
    EXPECT_EQ(counts.Distinct(), 302u);
    const GifPalette palette = counts.Palette();
    ASSERT_EQ(palette.Size(), GifPalette::kCapacity);
    EXPECT_EQ(palette.Colours()[0], 0xFFFFFFu); // 298 times
    EXPECT_EQ(palette.Colours()[1], 0x00FF00u); // twice
    EXPECT_EQ(palette.Colours()[2], 0u);        // then the lowest of those seen once
    EXPECT_EQ(palette.Colours()[126], 124u);    // the most frequent half
}

// Past the palette's capacity, every colour seen has one within a level of it in each channel:
// the smoothed letters of a legend (every grey a few times beside the plot's colours), and
// colours that all appear once. The most frequent are kept exactly.
TEST(GifFrames, ColoursPastThePaletteStayNearOne) {
    Picture greys(356, 3, 0xFFFFFFFF), once(300, 1, 0);
    for (int v = 0; v < 256; ++v)
        greys.At(v, 0) = 0xFF000000u | std::uint32_t(v * 0x010101);
    for (int k = 0; k < 100; ++k) // the plot: 100 colours, each many times
        for (int y = 1; y < 3; ++y)
            greys.At(256 + k, y) = greys.At(k, y) =
                0xFF000000u | std::uint32_t(0x3000 + k * 0x20005);
    for (int x = 0; x < 300; ++x)
        once.At(x, 0) = std::uint32_t(x);
    for (const Picture* picture : {&greys, &once}) {
        ColourCounts counts;
        counts.Add(picture->Rows(), {0, 0, picture->width, picture->height});
        ASSERT_GT(counts.Distinct(), GifPalette::kCapacity);
        const GifPalette palette = counts.Palette();
        ASSERT_EQ(palette.Size(), GifPalette::kCapacity);
        int farthest = 0;
        for (std::uint32_t pixel : picture->pixels) {
            const std::uint32_t near = palette.Colours()[palette.NearestIndex(RgbOf(pixel)) - 1];
            for (int shift : {0, 8, 16})
                farthest = std::max(
                    farthest, std::abs(int((pixel >> shift) & 0xFF) - int((near >> shift) & 0xFF)));
        }
        EXPECT_LE(farthest, 1) << picture->width;
    }
    GifPalette plot;
    {
        ColourCounts counts;
        counts.Add(greys.Rows(), {0, 0, greys.width, greys.height});
        plot = counts.Palette();
    }
    for (int k = 0; k < 100; ++k) {
        const std::uint32_t colour = RgbOf(greys.At(k, 1));
        const std::uint32_t kept = plot.Colours()[plot.NearestIndex(colour) - 1];
        EXPECT_EQ(kept, colour) << k;
    }
}

// The changed rectangle holds exactly the pixels whose colour differs.
TEST(GifFrames, ChangedRectangle) {
    struct Case {
        std::vector<std::pair<int, int>> changed;
        FrameRect rect;
    } cases[] = {
        {{}, {}},
        {{{3, 2}}, {3, 2, 1, 1}},
        {{{0, 0}, {7, 4}}, {0, 0, 8, 5}},
        {{{5, 1}, {2, 3}, {6, 3}}, {2, 1, 5, 3}},
    };
    for (const Case& c : cases) {
        Picture before(8, 5, 0xFFFFFFFF), after(8, 5, 0xFFFFFFFF);
        for (auto [x, y] : c.changed)
            after.At(x, y) = 0xFF0000FF;
        EXPECT_EQ(ChangedRect(before.Rows(), after.Rows()), c.rect);
    }
    Picture opaque(4, 4, 0xFF102030), clear(4, 4, 0x00102030);
    EXPECT_TRUE(ChangedRect(opaque.Rows(), clear.Rows()).Empty()); // alpha is no colour
}

// Inside the rectangle a pixel that kept its colour is transparent, every other its colour's
// index; without a previous picture none is transparent.
TEST(GifFrames, IndexedPixels) {
    Picture before(4, 3, 0xFFFFFFFF), after(4, 3, 0xFFFFFFFF);
    after.At(1, 1) = 0xFFFF0000;
    after.At(2, 2) = 0xFF00FF00;
    GifPalette palette;
    palette.IndexOf(0xFFFFFF);
    const PixelRows previous = before.Rows();
    const FrameRect rect = ChangedRect(previous, after.Rows());
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(IndexPixels(palette, after.Rows(), &previous, rect, false, out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{2, 0, 0, 3}));
    ASSERT_TRUE(IndexPixels(palette, after.Rows(), nullptr, rect, false, out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{2, 1, 1, 3}));

    GifPalette full;
    for (std::uint32_t c = 0; c < GifPalette::kCapacity; ++c)
        full.IndexOf(c);
    EXPECT_FALSE(IndexPixels(full, after.Rows(), nullptr, rect, false, out));
    ASSERT_TRUE(IndexPixels(full, after.Rows(), nullptr, rect, true, out));
    EXPECT_EQ(out.size(), 4u);
}

// A pixel that kept its colour goes on with that colour where the pixel before it has it
// (a longer run compresses better), on the next row too; transparent otherwise. A colour only
// near one of the palette's is never carried on, since the frame before showed it exactly.
TEST(GifFrames, KeptPixelsGoOnWithTheirRun) {
    constexpr std::uint32_t W = 0xFFFFFFFF, R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF;
    const struct {
        const char* name;
        std::vector<std::uint32_t> before, after;
        std::vector<std::uint8_t> indices; // W 1, R 2, G 3, B 4
        bool full;
    } cases[] = {
        {"a run goes on", {W, R, R, W, W, W}, {R, R, R, W, W, G}, {2, 2, 2, 0, 0, 3}, false},
        {"not after transparent",
         {W, W, R, R, W, W},
         {R, W, R, R, W, G},
         {2, 0, 0, 0, 0, 3},
         false},
        {"onto the next row", {W, W, W, R, R, W}, {R, W, R, R, R, G}, {2, 0, 2, 2, 2, 3}, false},
        {"not a stand-in", {W, B, W, W, W, W}, {B, B, W, W, W, R}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture before(3, 2, 0), after(3, 2, 0);
        before.pixels = c.before, after.pixels = c.after;
        GifPalette palette;
        for (std::uint32_t colour : {W, R, G, B})
            palette.IndexOf(RgbOf(colour));
        if (c.full) { // blue is past it: its pixels take the nearest colour
            palette = GifPalette();
            for (std::uint32_t colour : {W, R, G})
                palette.IndexOf(RgbOf(colour));
            for (std::uint32_t k = 1; palette.Size() < GifPalette::kCapacity; ++k)
                palette.IndexOf(0x808000u + k);
        }
        const PixelRows previous = before.Rows();
        const FrameRect rect = ChangedRect(previous, after.Rows());
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(IndexPixels(palette, after.Rows(), &previous, rect, c.full, out));
        if (c.full) {
            const std::uint8_t near = palette.NearestIndex(RgbOf(B));
            EXPECT_EQ(out, (std::vector<std::uint8_t>{near, 0, 0, 0, 0, 2})) << int(near);
        } else {
            EXPECT_EQ(out, c.indices);
        }
    }
}
