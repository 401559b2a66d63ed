#include "window/shell/icon_strokes.h"

#include <cmath>

namespace zephrakon::window {
namespace {

void line(std::vector<IconStroke>& strokes, float x1, float y1, float x2, float y2)
{
    strokes.push_back({0, x1, y1, x2, y2});
}

void ellipse(std::vector<IconStroke>& strokes, float cx, float cy, float rx, float ry)
{
    strokes.push_back({1, cx, cy, rx, ry});
}

// The power sign's ring: 14 pieces around (8, 8.75), open at the top.
void power_arc(std::vector<IconStroke>& strokes)
{
    constexpr float Turn = 4.7831855f;
    constexpr float Start = 0.8207964f;
    constexpr float Radius = 5.75f;
    for (int i = 0; i < 14; ++i) {
        const float a = static_cast<float>(i) * Turn / 14.0f - Start;
        const float b = static_cast<float>(i + 1) * Turn / 14.0f - Start;
        line(strokes, 8.0f + Radius * std::cos(a), 8.75f + Radius * std::sin(a), 8.0f + Radius * std::cos(b),
             8.75f + Radius * std::sin(b));
    }
}

}  // namespace

void polyline_strokes(const std::vector<IconPoint>& points, std::vector<IconStroke>& strokes)
{
    for (std::size_t i = 1; i < points.size(); ++i) {
        line(strokes, points[i - 1].first, points[i - 1].second, points[i].first, points[i].second);
    }
}

std::vector<IconStroke> icon_strokes(std::uint8_t kind)
{
    std::vector<IconStroke> strokes;
    strokes.reserve(24);
    switch (static_cast<IconKind>(kind)) {
    case IconKind::globe:
        ellipse(strokes, 8, 8, 6.5f, 6.5f);
        ellipse(strokes, 8, 8, 2.9f, 6.5f);
        line(strokes, 1.5f, 8, 14.5f, 8);
        break;
    case IconKind::folder:
        polyline_strokes({{1.5f, 13}, {1.5f, 3}, {6, 3}, {7.5f, 4.75f}, {14.5f, 4.75f}, {14.5f, 13}, {1.5f, 13}},
                         strokes);
        line(strokes, 1.5f, 6.75f, 14.5f, 6.75f);
        break;
    case IconKind::terminal:
        polyline_strokes({{2.5f, 4}, {6.5f, 8}, {2.5f, 12}}, strokes);
        line(strokes, 8.5f, 12.5f, 13.5f, 12.5f);
        break;
    case IconKind::code:
        polyline_strokes({{5, 4}, {1.5f, 8}, {5, 12}}, strokes);
        polyline_strokes({{11, 4}, {14.5f, 8}, {11, 12}}, strokes);
        line(strokes, 9.5f, 2.5f, 6.5f, 13.5f);
        break;
    case IconKind::layers:
        polyline_strokes({{8, 2}, {14.5f, 5.5f}, {8, 9}, {1.5f, 5.5f}, {8, 2}}, strokes);
        polyline_strokes({{1.5f, 9}, {8, 12.5f}, {14.5f, 9}}, strokes);
        break;
    case IconKind::copy:
        polyline_strokes({{3, 10.5f}, {3, 2.5f}, {10.5f, 2.5f}}, strokes);
        polyline_strokes({{5.5f, 5}, {13.5f, 5}, {13.5f, 13.5f}, {5.5f, 13.5f}, {5.5f, 5}}, strokes);
        break;
    case IconKind::power:
        power_arc(strokes);
        line(strokes, 8, 1.5f, 8, 8);
        break;
    case IconKind::bin:
        line(strokes, 2.5f, 4, 13.5f, 4);
        polyline_strokes({{6, 4}, {6.5f, 2}, {9.5f, 2}, {10, 4}}, strokes);
        polyline_strokes({{4, 4}, {5, 14}, {11, 14}, {12, 4}}, strokes);
        line(strokes, 7, 6.5f, 7, 11.5f);
        line(strokes, 9, 6.5f, 9, 11.5f);
        break;
    case IconKind::download:
        line(strokes, 8, 1.5f, 8, 10);
        polyline_strokes({{4.5f, 6.75f}, {8, 10.25f}, {11.5f, 6.75f}}, strokes);
        polyline_strokes({{2, 10.5f}, {2, 14}, {14, 14}, {14, 10.5f}}, strokes);
        break;
    case IconKind::check:
        polyline_strokes({{2.5f, 8.5f}, {6.25f, 12.25f}, {13.5f, 4}}, strokes);
        break;
    }
    return strokes;
}

}  // namespace zephrakon::window
