/*
 * Checks the reading of Firefox's profiles.ini, the texts that name browsers and their databases,
 * and the search of a home for those databases. The first two tests work on fixed text and
 * hand-made values. The last builds a home in a temporary folder and compares what is found, in
 * order. Its database files are empty, since a file named cert9.db is enough to be found.
 */
#include "core/trust/browser_databases.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

TEST(FirefoxProfiles, ReadsEveryProfileSectionFromItsFolder)
{
    struct Row {
        const char* name;
        const char* ini;
        std::vector<std::pair<std::string, std::string>> expected;  // name, folder
    };
    // A relative Path is joined to the folder passed in, and a missing IsRelative counts as
    // relative; with IsRelative=0 the Path is used as it is. Blanks around keys and values and a
    // carriage return at the line's end are dropped, so "  Name = spaced \r" gives "spaced". A
    // section counts only if it is a profile's and has a Path.
    const Row rows[] = {
        {"relative and absolute",
         "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default-esr\nIsRelative=1\n"
         "Path=ab12.default-esr\nDefault=1\n\n[Profile1]\nName=work\nIsRelative=0\nPath=/srv/work profile\n",
         {{"default-esr", "/home/u/.mozilla/firefox/ab12.default-esr"}, {"work", "/srv/work profile"}}},
        {"a relative path without IsRelative still starts from the folder",
         "[Profile0]\nName=plain\nPath=p.plain\n",
         {{"plain", "/home/u/.mozilla/firefox/p.plain"}}},
        {"line ends, blanks and a section that isn't a profile",
         "[Install4F96D1932A9F858E]\r\nDefault=x.default\r\n[Profile3]\r\n  Name = spaced \r\nPath= s.spaced\r\n",
         {{"spaced", "/home/u/.mozilla/firefox/s.spaced"}}},
        {"no Path, no profile", "[Profile0]\nName=empty\n[BackgroundTasksProfiles]\nPath=x\n", {}},
        {"nothing", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<std::string, std::string>> found;
        // Turned into pairs so that whole lists can be compared, order included.
        for (const FirefoxProfile& profile : firefox_profiles(row.ini, "/home/u/.mozilla/firefox"))
            found.emplace_back(profile.name, profile.folder.string());
        EXPECT_EQ(found, row.expected);
    }
}

TEST(BrowsersText, NamesTheBrowsersAndCountsFirefoxProfiles)
{
    // Chromium's databases have no profile name, so that field stays empty.
    const BrowserDatabase chromium{"Chromium", {}, "/h/.pki/nssdb"};
    const BrowserDatabase snap{"Chromium", {}, "/h/snap/chromium/current/.pki/nssdb"};
    const BrowserDatabase one{"Firefox", "one", "/h/one"};
    const BrowserDatabase two{"Firefox", "two", "/h/two"};
    // Each browser is named once, in the order first met. Only Firefox gets a count, and only from
    // two profiles up: two Chromium databases below still give plain "Chromium".
    EXPECT_EQ(browsers_text({chromium, one, two}), "Chromium, Firefox (2 profiles)");
    EXPECT_EQ(browsers_text({chromium, snap, one}), "Chromium, Firefox");
    EXPECT_EQ(browsers_text({chromium}), "Chromium");
    EXPECT_EQ(browsers_text({two, one}), "Firefox (2 profiles)");
    // The profile is quoted in the label only when there is one.
    EXPECT_EQ(database_label(one), "Firefox profile \"one\" (/h/one)");
    EXPECT_EQ(database_label(chromium), "Chromium (/h/.pki/nssdb)");
}

TEST(BrowserDatabases, FindsEveryHomeThatHoldsADatabase)
{
    test::TempFolder home;
    // Deliberately not ".config", so the xdg profile is found only if the folder passed in is the
    // one searched.
    const std::filesystem::path config = home / "xdg-config";
    (void)home.write("snap/chromium/current/.pki/nssdb/cert9.db", "");
    (void)home.write(".var/app/org.chromium.Chromium/.pki/nssdb/key4.db", "");  // no cert9.db: no database
    (void)home.write(".mozilla/firefox/profiles.ini",
                     "[Profile0]\nName=esr\nIsRelative=1\nPath=a.esr\n[Profile1]\nName=unused\nPath=b.unused\n"
                     "[Profile2]\nName=again\nIsRelative=0\nPath=" +
                         (home / ".mozilla/firefox/a.esr").string() + "\n");
    (void)home.write(".mozilla/firefox/a.esr/cert9.db", "");
    (void)home.write("xdg-config/mozilla/firefox/profiles.ini", "[Profile0]\nName=xdg\nPath=x.xdg\n");
    (void)home.write("xdg-config/mozilla/firefox/x.xdg/cert9.db", "");
    (void)home.write("snap/firefox/common/.mozilla/firefox/profiles.ini", "[Profile0]\nName=snap\nPath=s\n");
    (void)home.write("snap/firefox/common/.mozilla/firefox/s/cert9.db", "");
    (void)home.write(".var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini", "[Profile0]\nName=flat\nPath=f\n");
    (void)home.write(".var/app/org.mozilla.firefox/.mozilla/firefox/f/cert9.db", "");

    std::vector<std::string> found;
    for (const BrowserDatabase& database : browser_databases(home.path(), config))
        found.push_back(database.browser + " " + database.profile + " " +
                        database.folder.lexically_relative(home.path()).string());
    // The home's own .pki/nssdb is expected although nothing above creates it: it is listed even
    // while missing. The profile "unused" has no cert9.db and is left out, and "again" names the
    // folder of "esr", which is listed once under the first name. The two blanks after Chromium
    // surround its empty profile name.
    const std::vector<std::string> expected = {
        "Chromium  .pki/nssdb",
        "Chromium  snap/chromium/current/.pki/nssdb",
        "Firefox esr .mozilla/firefox/a.esr",
        "Firefox xdg xdg-config/mozilla/firefox/x.xdg",
        "Firefox snap snap/firefox/common/.mozilla/firefox/s",
        "Firefox flat .var/app/org.mozilla.firefox/.mozilla/firefox/f",
    };
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace zephrakon::core
