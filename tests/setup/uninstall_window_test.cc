/*
 * Checks the whole message shown after a failed removal, word for word and line breaks included.
 * Each row passes the same reason to removal_failure_text in another language and compares the
 * result with a fixed body.
 */
#include "setup/uninstall_window.h"

#include <string>

#include <gtest/gtest.h>

namespace zephrakon::setup {
namespace {

TEST(UninstallWindowTexts, AFailedRemovalsPathReadsLeftToRightInEveryLanguage)
{
    // The path starts with a slash, which has no strong direction of its own and would move in a
    // right-to-left paragraph. The Arabic and Central Kurdish rows therefore expect the reason
    // between U+202A and U+202C, a left-to-right embedding and its end.
    const std::string reason = "/home/user/.local/share/zephrakon/lib/zeph can't be removed";
    const struct {
        const char* name;
        SetupLanguage language;
        std::string body;
    } rows[] = {
        {"English", SetupLanguage::english,
         "/home/user/.local/share/zephrakon/lib/zeph can't be removed\n\nWhat you chose to delete is gone; the program "
         "itself is still installed. Try again with zephrakon-setup --remove."},
        {"Arabic", SetupLanguage::arabic,
         "\u202A/home/user/.local/share/zephrakon/lib/zeph can't be removed\u202C\n\nحُذف ما اخترت حذفه، لكن البرنامج "
         "نفسه ما زال مثبّتًا. حاول من جديد بالأمر zephrakon-setup --remove."},
        {"Central Kurdish", SetupLanguage::central_kurdish,
         "\u202A/home/user/.local/share/zephrakon/lib/zeph can't be removed\u202C\n\nئەوەی هەڵتبژارد بسڕدرێتەوە "
         "سڕایەوە، بەڵام خودی بەرنامەکە هێشتا دامەزراوە. دووبارە بە zephrakon-setup --remove هەوڵ بدەرەوە."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(removal_failure_text(row.language, reason), row.body);
    }
}

}  // namespace
}  // namespace zephrakon::setup
