/*
 * Parses the mark's two SVG paths into figures of cubic curves, finds the square around them, and
 * draws them at a given place, size and angle. The parser walks the text with one cursor, each
 * command adding to its figures; lines become cubics as well, so the drawing code meets a single
 * kind of segment. The built-in mark is parsed once and then shared. A mark that fails to parse
 * stays invalid and is not drawn.
 */
#include "setup/brand_mark.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace zephrakon::setup {

namespace {

using platform::CurvePoint;

// A disc, and over it a Z with a dot at its foot, in the art's own space.
constexpr std::string_view LightArt = "M500 40c254 0 460 206 460 460s-206 460-460 460-460-206-460-460 206-460 460-460z";
// The second M starts a new figure, so the dot is separate from the letter.
constexpr std::string_view WhiteArt = "M300 290h400v90l-270 250h270v90h-400v-90l270-250h-270z"
                                      "M760 690c22 0 40 18 40 40s-18 40-40 40-40-18-40-40 18-40 40-40z";

constexpr std::uint32_t LightColour = 0xB3E5FF;
constexpr std::uint32_t WhiteColour = 0xFFFFFF;

bool is_separator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ',';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool starts_number(char c)
{
    return c == '+' || c == '-' || c == '.' || is_digit(c);
}

bool is_command(char c)
{
    // The letter e is left out because it belongs to a number's exponent.
    return ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && c != 'e' && c != 'E';
}

void skip_separators(std::string_view text, std::size_t& position)
{
    while (position < text.size() && is_separator(text[position]))
        ++position;
}

// The parser's place in the path.
struct PathCursor {
    std::vector<PathFigure> figures;
    CurvePoint current;
    // Where the current figure began; Z returns here.
    CurvePoint start;
    // Set by lines too, since they are stored as cubics, so it is of use to S only when `last` is
    // a curve command.
    CurvePoint last_control;
    // The last command with its case kept, which decides what a bare number repeats; '\0' before
    // the first.
    char last = '\0';
    bool figure_open = false;  // a drawing command may extend figures.back()
};

// A figure holds its start point and then three points for each segment, so four segments make 13
// points. After a Z no figure is open, and drawing on starts a new one at the current point.
void add_cubic(PathCursor& cursor, CurvePoint first, CurvePoint second, CurvePoint end)
{
    if (!cursor.figure_open) {
        cursor.figures.push_back({{cursor.current}, false});
        cursor.figure_open = true;
    }
    auto& points = cursor.figures.back().points;
    points.insert(points.end(), {first, second, end});
    cursor.last_control = second;
    cursor.current = end;
}

void add_line(PathCursor& cursor, CurvePoint to)
{
    const CurvePoint from = cursor.current;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // Control points at one and two thirds make the cubic a straight line: from (0, 0) to (3, 0)
    // they are (1, 0) and (2, 0).
    add_cubic(cursor, {from.x + dx / 3, from.y + dy / 3}, {from.x + 2 * dx / 3, from.y + 2 * dy / 3}, to);
}

// Reads `count` numbers into `values`.
bool read_numbers(std::string_view text, std::size_t& position, double* values, int count)
{
    for (int index = 0; index < count; ++index) {
        const auto number = read_path_number(text, position);
        if (!number)
            return false;
        values[index] = *number;
    }
    return true;
}

// One command's numbers and effect; false when the parse fails.
bool apply_command(PathCursor& cursor, char command, std::string_view text, std::size_t& position)
{
    const bool relative = command >= 'a' && command <= 'z';
    const char upper = static_cast<char>(relative ? command - 'a' + 'A' : command);
    // Every point of a relative command is measured from where the command began, not from the
    // point before it.
    const CurvePoint origin = relative ? cursor.current : CurvePoint{0, 0};
    double v[6] = {};
    // Drawing before the first M fails. After a Z it is allowed, because `figures` is no longer
    // empty.
    if (upper != 'Z' && upper != 'M' && !cursor.figure_open && cursor.figures.empty())
        return false;
    switch (upper) {
    case 'M':
        if (!read_numbers(text, position, v, 2))
            return false;
        cursor.current = cursor.start = {origin.x + v[0], origin.y + v[1]};
        cursor.figures.push_back({{cursor.current}, false});
        cursor.figure_open = true;
        return true;
    case 'L':
        if (!read_numbers(text, position, v, 2))
            return false;
        add_line(cursor, {origin.x + v[0], origin.y + v[1]});
        return true;
    case 'H':
        if (!read_numbers(text, position, v, 1))
            return false;
        add_line(cursor, {origin.x + v[0], cursor.current.y});
        return true;
    case 'V':
        if (!read_numbers(text, position, v, 1))
            return false;
        add_line(cursor, {cursor.current.x, (relative ? cursor.current.y : 0) + v[0]});
        return true;
    case 'C':
        if (!read_numbers(text, position, v, 6))
            return false;
        add_cubic(cursor, {origin.x + v[0], origin.y + v[1]}, {origin.x + v[2], origin.y + v[3]},
                  {origin.x + v[4], origin.y + v[5]});
        return true;
    case 'S': {
        if (!read_numbers(text, position, v, 4))
            return false;
        // S mirrors the previous curve's second control point through the current point: at (960,
        // 500) with the last control at (960, 246), the first control becomes (960, 754). After
        // any other command it is the current point itself.
        const char previous = cursor.last;
        const bool smooth = previous == 'C' || previous == 'c' || previous == 'S' || previous == 's';
        const CurvePoint first = smooth
            ? CurvePoint{2 * cursor.current.x - cursor.last_control.x, 2 * cursor.current.y - cursor.last_control.y}
            : cursor.current;
        add_cubic(cursor, first, {origin.x + v[0], origin.y + v[1]}, {origin.x + v[2], origin.y + v[3]});
        return true;
    }
    case 'Z':
        if (cursor.figure_open && !cursor.figures.empty())
            cursor.figures.back().closed = true;
        cursor.figure_open = false;
        cursor.current = cursor.start;
        return true;
    // Other letters, such as Q or A, fail the whole parse.
    default:
        return false;
    }
}

// The command that a number without a letter repeats.
char repeated_command(char last)
{
    // Further pairs after a move are lines: "M0 0 10 0" moves to (0, 0) and draws to (10, 0).
    if (last == 'M')
        return 'L';
    if (last == 'm')
        return 'l';
    return last;
}

}  // namespace

std::optional<double> read_path_number(std::string_view text, std::size_t& position)
{
    skip_separators(text, position);
    std::size_t end = position;
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
        ++end;
    bool dot = false;
    int digits = 0;
    // A second dot or a sign ends the number, so "1.5.5" gives 1.5 and .5, and "460-460" gives 460
    // and -460 with no separator between them.
    while (end < text.size() && (is_digit(text[end]) || (text[end] == '.' && !dot))) {
        dot = dot || text[end] == '.';
        digits += is_digit(text[end]) ? 1 : 0;
        ++end;
    }
    if (digits == 0)
        return std::nullopt;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        // The exponent is taken only when a digit follows; otherwise the number ends before the e.
        if (exponent < text.size() && is_digit(text[exponent])) {
            while (exponent < text.size() && is_digit(text[exponent]))
                ++exponent;
            end = exponent;
        }
    }
    // from_chars doesn't accept a leading plus sign, so it is stepped over.
    const std::size_t begin = text[position] == '+' ? position + 1 : position;
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (error != std::errc() || stop != text.data() + end)
        return std::nullopt;
    position = end;
    return value;
}

std::optional<std::vector<PathFigure>> parse_svg_path(std::string_view text)
{
    PathCursor cursor;
    std::size_t position = 0;
    while (true) {
        skip_separators(text, position);
        if (position >= text.size())
            break;
        char command = text[position];
        if (is_command(command)) {
            ++position;
        } else if (starts_number(command) && cursor.last != '\0' && cursor.last != 'Z' && cursor.last != 'z') {
            // `position` stays on the number for apply_command to read. Nothing can be repeated at
            // the start or after a Z.
            command = repeated_command(cursor.last);
        } else {
            return std::nullopt;
        }
        if (!apply_command(cursor, command, text, position))
            return std::nullopt;
        cursor.last = command;
    }
    if (cursor.figures.empty())
        return std::nullopt;
    return std::move(cursor.figures);
}

BrandMark build_brand_mark(std::string_view light, std::string_view white)
{
    BrandMark mark;
    auto first = parse_svg_path(light);
    auto second = parse_svg_path(white);
    if (!first || !second)
        return mark;
    mark.light = std::move(*first);
    mark.white = std::move(*second);
    // The box is taken over control points as well; a cubic never leaves the hull of its four
    // points, so the whole curve is inside.
    double low_x = INFINITY, low_y = INFINITY, high_x = -INFINITY, high_y = -INFINITY;
    for (const auto* figures : {&mark.light, &mark.white})
        for (const PathFigure& figure : *figures)
            for (const CurvePoint& point : figure.points) {
                low_x = std::min(low_x, point.x);
                low_y = std::min(low_y, point.y);
                high_x = std::max(high_x, point.x);
                high_y = std::max(high_y, point.y);
            }
    const double width = high_x - low_x;
    const double height = high_y - low_y;
    // The shorter side is centred in the square: a box of 200 by 100 gets side 200 and a top 50
    // above its own. The built-in art spans 40 to 960 both ways, giving side 920 with left and top
    // at 40.
    mark.side = std::max(width, height);
    mark.left = low_x - (mark.side - width) / 2;
    mark.top = low_y - (mark.side - height) / 2;
    // A box without size stays invalid, because placing the figures divides by `side`.
    mark.valid = mark.side > 0;
    return mark;
}

const BrandMark& brand_mark()
{
    static const BrandMark mark = build_brand_mark(LightArt, WhiteArt);
    return mark;
}

namespace {

// The figures moved into the square: scaled, centred on the origin, rotated, then placed.
std::vector<platform::CurveFigure> placed(const std::vector<PathFigure>& figures, const BrandMark& mark, double x,
                                          double y, double size, double angle)
{
    const double scale = size / mark.side;
    const double radians = angle * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    std::vector<platform::CurveFigure> result;
    for (const PathFigure& figure : figures) {
        platform::CurveFigure moved{{}, figure.closed};
        for (const CurvePoint& point : figure.points) {
            // Coordinates are taken from the square's centre so that the rotation turns about it.
            // With side 920, left and top 40, size 92 and x and y 0, the point (500, 40) becomes
            // (0, -46) here; it lands on (46, 0) at angle 0 and on (92, 46) at angle 90.
            const double px = (point.x - mark.left) * scale - size / 2;
            const double py = (point.y - mark.top) * scale - size / 2;
            moved.points.push_back({x + size / 2 + px * cosine - py * sine, y + size / 2 + px * sine + py * cosine});
        }
        result.push_back(std::move(moved));
    }
    return result;
}

}  // namespace

void draw_brand_mark(platform::DrawingSurface& surface, const std::optional<platform::SurfaceRect>& clip,
                     const BrandMark& mark, double x, double y, double size, double opacity, double angle)
{
    if (!mark.valid)
        return;
    // The light shape goes first, since the white one is painted over it. Both use the same
    // square, which keeps them aligned.
    surface.fill_curves(clip, placed(mark.light, mark, x, y, size, angle), LightColour, opacity);
    surface.fill_curves(clip, placed(mark.white, mark, x, y, size, angle), WhiteColour, opacity);
}

}  // namespace zephrakon::setup
