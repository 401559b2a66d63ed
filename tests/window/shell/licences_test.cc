/*
 * Checks the licences text: the list of built-in libraries, the list of installed runtimes and the
 * wording when there are none. Runtime rows start as a JSON reply, pass through
 * read_runtime_listing and runtime_licences, and become text through licence_line. The full text
 * is compared with one put together from the same library rows, so the test does not depend on
 * their exact versions.
 */
#include "window/shell/licences.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "window/shell/runtime_display_name.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// Turning rows into their printed lines lets a failed comparison show readable text and checks
// order and wording together.
std::vector<std::string> lines_of(const std::vector<LicenceRow>& rows)
{
    std::vector<std::string> lines;
    for (const LicenceRow& row : rows)
        lines.push_back(licence_line(row));
    return lines;
}

TEST(Licences, NaturalGreater)
{
    // Runs of digits compare as numbers, so 8.10.1 beats 8.9.3 and "010" beats "9". A text that
    // continues past the other's end is greater, which puts 8.3.0RC1 above 8.3.0. Letters keep
    // their case, so "a" is above "B". Equal texts give false, as a sort's comparison must.
    const struct {
        const char* a;
        const char* b;
        bool expected;
    } rows[] = {
        {"8.10.1", "8.9.3", true},
        {"8.9.3", "8.10.1", false},
        {"11.4.2", "11.4", true},
        {"11.4", "11.4.2", false},
        {"8.3.0RC1", "8.3.0", true},
        {"8.3.0", "8.3.0", false},
        {"", "", false},
        {"", "1", false},
        {"1", "", true},
        {"010", "9", true},
        {"a", "B", true},
        {"1a", "1", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " > " + row.b);
        EXPECT_EQ(natural_greater(row.a, row.b), row.expected);
    }
}

TEST(Licences, RuntimeRows)
{
    const json reply = json::parse(R"({"installed": [
        {"name": "php", "version": "8.4.1", "license": "PHP-3.01"},
        {"name": "phpmyadmin", "version": "5.2.1", "license": "GPL-2.0"},
        {"name": "php", "version": "8.3.9", "license": "PHP-3.01"},
        {"name": "node", "version": "22.1.0"},
        {"name": "php", "version": "8.10.0", "license": "PHP-3.01"},
        {"name": "python", "version": "3.12.1", "license": "PSF-2.0"},
        {"name": "mariadb", "version": "11.4.2", "license": "GPL-2.0"},
        {"name": "mariadb", "version": "11.4.2", "license": "GPL-2.0"},
        {"name": "mariadb", "version": "11.4.2", "license": "LGPL"},
        {"name": "nginx", "license": "BSD-2-Clause"},
        {"version": "1.0"},
        "not an object",
        {"name": 5, "version": "1.0"}
    ]})");
    // Names sort by their displayed spelling with capitals first, which puts phpMyAdmin after
    // Python, and versions of one runtime run from newest to oldest. The repeated MariaDB row
    // appears once, but the one with another licence stays. A missing licence prints as "?",
    // whereas entries without a version or a proper name, and entries that are not objects, are
    // left out.
    EXPECT_EQ(lines_of(runtime_licences(client::read_runtime_listing(reply).installed)),
              (std::vector<std::string>{
                  "  MariaDB 11.4.2 \u2014 GPL-2.0",
                  "  MariaDB 11.4.2 \u2014 LGPL",
                  "  Node.js 22.1.0 \u2014 ?",
                  "  PHP 8.10.0 \u2014 PHP-3.01",
                  "  PHP 8.4.1 \u2014 PHP-3.01",
                  "  PHP 8.3.9 \u2014 PHP-3.01",
                  "  Python 3.12.1 \u2014 PSF-2.0",
                  "  phpMyAdmin 5.2.1 \u2014 GPL-2.0",
              }));
    // A list of the wrong type, or a reply that is not an object, reads as no runtimes and does
    // not fail.
    EXPECT_TRUE(runtime_licences(client::read_runtime_listing(json::parse(R"({"installed": {}})")).installed).empty());
    EXPECT_TRUE(runtime_licences(client::read_runtime_listing(json::array()).installed).empty());
}

TEST(Licences, DisplayNames)
{
    EXPECT_EQ(runtime_display_name("mariadb"), "MariaDB");
    EXPECT_EQ(runtime_display_name("phpmyadmin"), "phpMyAdmin");
    EXPECT_EQ(runtime_display_name("nginx"), "nginx");
    // The lookup is case-sensitive: "node" is shown as Node.js above, but "Node" comes back
    // unchanged, as an unlisted name does.
    EXPECT_EQ(runtime_display_name("Node"), "Node");
}

TEST(Licences, Text)
{
    const std::vector<LicenceRow> libraries = library_licences();
    ASSERT_FALSE(libraries.empty());
    // Built from the rows themselves because some versions are only known at run time; these lines
    // become the middle of the expected text below.
    std::string library_lines;
    for (const LicenceRow& row : libraries) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.version.empty());
        library_lines += licence_line(row) + (row.tests_only ? "  (tests only, not shipped)" : "") + "\n";
    }
    EXPECT_EQ(libraries.back().name, "GoogleTest");
    EXPECT_TRUE(libraries.back().tests_only);
    // GTK's row carries the version of the library loaded now.
    const auto gtk =
        std::find_if(libraries.begin(), libraries.end(), [](const LicenceRow& row) { return row.name == "GTK"; });
    // Stops the test before the iterator is used if there is no GTK row.
    ASSERT_NE(gtk, libraries.end());
    EXPECT_TRUE(gtk->version.starts_with("3.")) << gtk->version;
    // The text searched for is 34 characters long, two spaces included, so finding it at size - 34
    // means the line ends with it.
    EXPECT_EQ(licence_line(libraries.front()).rfind("  https://github.com/nlohmann/json"),
              licence_line(libraries.front()).size() - 34);

    const std::string head =
        "Zephrakon 0.1.0: licences\n\nMade by the Zephrakon developers (https://zephrakon.example)\n\n"
        "Libraries built into Zephrakon:\n" +
        library_lines + "\nRuntimes installed on this computer:\n";
    // A null reply means the runtimes have not been read yet, which gets its own message; an empty
    // list and a reply without a list both say that there are none.
    EXPECT_EQ(licences_text(UiLanguage::english, "0.1.0", nullptr),
              head + "  Not read yet: open Licences again in a moment.\n");
    const json empty = json::parse(R"({"installed": []})");
    EXPECT_EQ(licences_text(UiLanguage::english, "0.1.0", &empty), head + "  None yet.\n");
    const json missing = json::object();
    EXPECT_EQ(licences_text(UiLanguage::english, "0.1.0", &missing), head + "  None yet.\n");
    const json one = json::parse(R"({"installed": [{"name": "php", "version": "8.3.9", "license": "PHP-3.01"}]})");
    EXPECT_EQ(licences_text(UiLanguage::english, "0.1.0", &one), head + "  PHP 8.3.9 \u2014 PHP-3.01\n");
}

TEST(Licences, RightToLeftTextsCarryNoMarks)
{
    for (const UiLanguage language : {UiLanguage::arabic, UiLanguage::central_kurdish}) {
        SCOPED_TRACE(static_cast<int>(language));
        const std::string text = licences_text(language, "0.1.0", nullptr);
        // These are Unicode's left-to-right and right-to-left embedding marks and the mark that
        // ends them.
        for (const std::string_view mark : {"\u202A", "\u202B", "\u202C"})
            EXPECT_EQ(text.find(mark), std::string::npos);
        EXPECT_NE(text.find("Zephrakon"), std::string::npos);
        EXPECT_NE(text.find("0.1.0"), std::string::npos);
    }
}

}  // namespace
}  // namespace zephrakon::window
