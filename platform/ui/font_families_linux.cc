/*
 * Asks fontconfig to list the fonts that carry the family. Listing, unlike matching, substitutes
 * no nearest font, so an unknown family yields an empty set.
 */
#include "platform/ui/font_families.h"

#include <string>

#include <fontconfig/fontconfig.h>

namespace zephrakon::platform {

bool font_installed(std::string_view family)
{
    if (family.empty()) {
        return false;
    }
    // The view need not end in a NUL, which fontconfig's string call relies on.
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace zephrakon::platform
