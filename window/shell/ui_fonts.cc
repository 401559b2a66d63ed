/*
 * Fills the window's font set for one DPI, choosing families by what is installed. One text family
 * serves all nine text fonts; the monospaced one is looked up apart, and each falls back to a
 * generic name.
 */
#include "window/shell/ui_fonts.h"

#include <string>

#include "window/shell/dpi_scale.h"

namespace zephrakon::window {
namespace {

constexpr int Regular = 400;
constexpr int Semibold = 600;

// With both faces installed, an Arabic window gets "Noto Sans Arabic UI, Noto Sans" and a Latin
// one the reverse.
std::string text_family(FontScript script, const FontLookup& installed)
{
    const bool latin_face = installed("Noto Sans");
    const bool arabic_face = installed("Noto Sans Arabic UI");
    std::string latin = latin_face ? "Noto Sans" : "Sans";
    if (!arabic_face) {
        return latin;
    }
    // Pango takes the first face of the list that has a letter, so the order sets which face
    // the digits and Latin runs of an Arabic window come from.
    return script == FontScript::arabic ? "Noto Sans Arabic UI, " + latin : latin + ", Noto Sans Arabic UI";
}

std::string mono_family(const FontLookup& installed)
{
    for (const char* family : {"Noto Sans Mono", "DejaVu Sans Mono"}) {
        if (installed(family)) {
            return family;
        }
    }
    return "Monospace";
}

}  // namespace

void make_fonts(UiFonts& fonts, std::int32_t dpi, FontScript script, const FontLookup& installed)
{
    const std::string family = text_family(script, installed);
    // Sizes are pixels at 96 DPI: 14 becomes 21 at 144.
    const auto text_font = [&](std::int32_t size, int weight) { return Font{family, mul_div(size, dpi, 96), weight}; };
    fonts.semibold20 = text_font(20, Semibold);
    fonts.semibold24 = text_font(24, Semibold);
    fonts.semibold18 = text_font(18, Semibold);
    fonts.regular14 = text_font(14, Regular);
    fonts.semibold14 = text_font(14, Semibold);
    fonts.regular12 = text_font(12, Regular);
    fonts.semibold12 = text_font(12, Semibold);
    fonts.regular13 = text_font(13, Regular);
    fonts.semibold13 = text_font(13, Semibold);
    fonts.icons = Font{};
    // 23 over 192 keeps the half pixel in integer arithmetic: 23 px at 192 DPI, where 12 over 96
    // would give 24.
    fonts.mono = Font{mono_family(installed), mul_div(23, dpi, 192), Regular};
}

}  // namespace zephrakon::window
