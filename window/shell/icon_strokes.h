#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace zephrakon::window {

// One stroke of a built-in icon on its 16 × 16 grid (centre (8, 8), y downwards).
struct IconStroke {
    std::uint8_t kind = 0;  // 0 line from (x1, y1) to (x2, y2); 1 ellipse outline at (x1, y1) with radii x2, y2
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};

// The built-in icons; any other value has no strokes.
enum class IconKind : std::uint8_t {
    globe = 0,
    folder = 1,
    terminal = 2,
    code = 3,
    layers = 4,
    copy = 5,
    power = 6,
    bin = 7,
    download = 8,
    check = 9,
};

using IconPoint = std::pair<float, float>;

// The strokes of one icon in drawing order; empty for a kind above 9.
[[nodiscard]] std::vector<IconStroke> icon_strokes(std::uint8_t kind);

// Appends one line stroke per pair of neighbouring points; fewer than two points add nothing.
void polyline_strokes(const std::vector<IconPoint>& points, std::vector<IconStroke>& strokes);

}  // namespace zephrakon::window
