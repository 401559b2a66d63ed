/*
 * Builds the light and dark palettes at compile time and hands out a reference to one of them, so
 * a change of theme copies no colours.
 */
#include "window/shell/theme_palette.h"

namespace zephrakon::ui {
namespace {

// FIXME: the entries the project pages use are still 0; they come with those pages.
constexpr Palette make_palette(bool dark)
{
    // Value-initialisation zeroes all 64 entries, so a role without a line below holds 0 in both
    // themes.
    Palette palette{};
    palette[0] = dark ? 0x202020 : 0xF3F3F3;
    palette[1] = dark ? 0xF3F3F3 : 0x1B1B1B;
    palette[2] = dark ? 0xB4B4B4 : 0x5F5F5F;
    palette[3] = dark ? 0x2B2B2B : 0xFFFFFF;
    palette[4] = dark ? 0x3A3A3A : 0xE1E1E1;
    palette[6] = dark ? 0x333333 : 0xF7F7F7;
    palette[18] = dark ? 0x9A9A9A : 0x8A8A8A;
    palette[32] = dark ? 0x3A3A3A : 0xE6E6E6;
    palette[50] = dark ? 0xFF99A4 : 0xA4262C;
    palette[55] = dark ? 0x442726 : 0xFDE7E9;
    palette[56] = dark ? 0xFF99A4 : 0xA4262C;
    return palette;
}

constexpr Palette LightPalette = make_palette(false);
constexpr Palette DarkPalette = make_palette(true);

}  // namespace

const Palette& theme_palette(bool dark)
{
    return dark ? DarkPalette : LightPalette;
}

}  // namespace zephrakon::ui
