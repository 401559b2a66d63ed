/*
 * Checks the note under the licence text, comparing whole strings so that a change to the wording,
 * a separator or an invisible direction mark fails.
 */
#include "setup/setup_window.h"

#include <string>

#include <gtest/gtest.h>

namespace zephrakon::setup {
namespace {

TEST(SetupWindowTexts, TheLicenceNotesSizeAndFolderReadLeftToRightInEveryLanguage)
{
    const struct {
        const char* name;
        SetupLanguage language;
        // In bytes: 41'943'040 / 1'048'576 is 40, shown as 40.0 MB. With 0 the size is left out
        // together with its separator.
        std::uint64_t size;
        // The right-to-left notes put U+2066 and U+2069 around the size and the path, which keeps
        // each in left-to-right order; English has no marks.
        std::string note;
    } rows[] = {
        {"English", SetupLanguage::english, 41'943'040,
         "For you only, no administrator rights · 40.0 MB · /home/user/.local/lib/zephrakon. Runtimes are downloaded "
         "when Zephrakon first opens."},
        {"English without a size", SetupLanguage::english, 0,
         "For you only, no administrator rights · /home/user/.local/lib/zephrakon. Runtimes are downloaded when "
         "Zephrakon first opens."},
        {"Arabic", SetupLanguage::arabic, 41'943'040,
         "لك وحدك، دون صلاحيات المدير · \u206640.0 MB\u2069 · \u2066/home/user/.local/lib/zephrakon\u2069. تُنزَّل "
         "بيئات التشغيل عند أول فتح لـ Zephrakon."},
        {"Central Kurdish", SetupLanguage::central_kurdish, 0,
         "تەنها بۆ تۆ، بێ مافی بەڕێوەبەر · \u2066/home/user/.local/lib/zephrakon\u2069. ڕەنتایمەکان کاتێک Zephrakon "
         "بۆ یەکەم جار دەکرێتەوە دادەبەزێنرێن."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(licence_note(row.language, row.size, "/home/user/.local/lib/zephrakon"), row.note);
    }
}

}  // namespace
}  // namespace zephrakon::setup
