// A canvas that records what is drawn, so tests can assert exact segments, dots and texts.
#pragma once

#include <string>
#include <vector>

#include "core/Canvas.h"

// Keeps a current point, pen, fill and font as a drawing surface would, but appends lines,
// rectangles and texts to public lists instead of painting. Line and text calls copy the style set
// at that moment, so later style changes leave earlier entries alone. Nothing clears the lists, so
// they grow in drawing order for the object's whole life.
struct Segment {
    int x1, y1, x2, y2;
    ColorValue color;
    int width;
    bool operator==(const Segment&) const = default;
};

// Holds corners only; the fill colour in force is not kept with it.
struct Dot {
    int x1, y1, x2, y2;
    bool operator==(const Dot&) const = default;
};

struct Text {
    int x, y;
    std::string text;
    ColorValue color;
    bool bold;
    int points;
    bool operator==(const Text&) const = default;
};

class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(int width, int height) : width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPen(ColorValue color, int width) override { pen_ = color, penWidth_ = width; }
    void SetFillColor(ColorValue color) override { fill = color; }
    void SetFont(ColorValue color, bool bold, int points) override {
        fontColor_ = color, bold_ = bold, points_ = points;
    }
    void MoveTo(int x, int y) override { x_ = x, y_ = y; }
    void LineTo(int x, int y) override {
        segments.push_back({x_, y_, x, y, pen_, penWidth_});
        // The end becomes the next start: MoveTo(0, 0), LineTo(5, 0), LineTo(5, 5) records
        // (0,0)-(5,0), then (5,0)-(5,5).
        x_ = x, y_ = y;
    }
    void Rectangle(int x1, int y1, int x2, int y2) override { dots.push_back({x1, y1, x2, y2}); }
    void TextOut(int x, int y, std::string_view text) override {
        // Copies the characters, since a view may not outlive the call.
        texts.push_back({x, y, std::string(text), fontColor_, bold_, points_});
    }
    void FillRect(int, int, int, int) override { ++fills; }

    // Segments drawn in one colour (curves are told apart from grid and axes by it).
    std::vector<Segment> InColor(ColorValue color) const {
        std::vector<Segment> out;
        for (const Segment& s : segments)
            if (s.color == color) out.push_back(s);
        return out;
    }

    std::vector<Segment> segments;
    std::vector<Dot> dots;
    std::vector<Text> texts;
    // Holds just the latest colour set.
    ColorValue fill = 0;
    int fills = 0;

private:
    int width_, height_;
    ColorValue pen_ = 0, fontColor_ = 0;
    int penWidth_ = 1, x_ = 0, y_ = 0, points_ = 0;
    bool bold_ = false;
};
