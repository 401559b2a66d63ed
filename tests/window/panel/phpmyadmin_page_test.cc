// phpMyAdmin's sign-on reaches the browser through a page of the user's own: only a phpMyAdmin
// address with a port of 1 to 65535 is taken, and the page is 0600 and forwards to it.
#include "window/panel/phpmyadmin_page.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::window {
namespace {

// The rows walk the edges of the port rule: 1 and 65535 are taken, 0 and 65536 refused. Length
// counts as well as value, since 000443 would read as 443 yet is refused for its six digits. The
// host must end where the port, the path or the text does, so a longer name that merely starts
// with phpmyadmin.localhost fails.
TEST(PhpmyadminPage, OnlyAPhpmyadminAddressWithAPortInRangeIsTaken)
{
    struct Row {
        const char* name;
        const char* address;
        bool expected;
    };
    const Row rows[] = {
        {"https with a path", "https://phpmyadmin.localhost:8443/zephrakon-signon.php?token=a", true},
        {"http without a port", "http://phpmyadmin.localhost/", true},
        {"the host alone", "https://phpmyadmin.localhost", true},
        {"port 1", "https://phpmyadmin.localhost:1/", true},
        {"port 65535", "https://phpmyadmin.localhost:65535/", true},
        {"port 0", "https://phpmyadmin.localhost:0/", false},
        {"port 65536", "https://phpmyadmin.localhost:65536/", false},
        {"port 99999", "https://phpmyadmin.localhost:99999/", false},
        {"six digits", "https://phpmyadmin.localhost:000443/", false},
        {"an empty port", "https://phpmyadmin.localhost:/", false},
        {"letters in the port", "https://phpmyadmin.localhost:84a3/", false},
        {"another host after it", "https://phpmyadmin.localhost.example.com/", false},
        {"a longer name", "https://phpmyadmin.localhostx/", false},
        {"a project's host", "https://shop.localhost/", false},
        {"another scheme", "file://phpmyadmin.localhost/", false},
        {"empty", "", false},
    };
    for (const auto& row : rows) {
        // Names the row in a failure message, since the expectation below is one line shared by
        // them all.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_phpmyadmin_address(row.address), row.expected);
    }
}

// Writes twice to one folder that doesn't exist beforehand: the second page must take the first
// one's place at the same path.
TEST(PhpmyadminPage, ThePageIsTheUsersOwnAndForwardsToTheAddress)
{
    test::TempFolder temp;
    auto page = write_signon_page(temp.path() / "run", "https://phpmyadmin.localhost:8443/s.php?token=t1&lang=en");
    ASSERT_TRUE(page) << page.error();
    struct stat status { };
    ASSERT_EQ(::stat(page->c_str(), &status), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits before they are
    // compared with 0600.
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    auto text = test::read_text(*page);
    // The ampersand between the two parameters must come out as its HTML entity, because the
    // address stands inside an attribute.
    EXPECT_NE(text.find("<meta http-equiv=\"refresh\" content=\"0; url=https://phpmyadmin.localhost:8443/"
                        "s.php?token=t1&amp;lang=en\">"),
              std::string::npos)
        << text;
    // The next sign-on replaces it: no older token stays behind.
    auto again = write_signon_page(temp.path() / "run", "https://phpmyadmin.localhost:8443/s.php?token=t2");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *page);
    EXPECT_EQ(test::read_text(*page).find("t1"), std::string::npos);
    // Quotes and angle brackets can't end the attribute.
    EXPECT_EQ(signon_page_text("https://phpmyadmin.localhost/\"><script>").find("\"><script>"), std::string::npos);
}

// hand_over_signon takes the opener as a parameter, so the test can record the address it is given
// or make it fail. The token goes into the page's text, while the opener sees just the page's file
// address.
TEST(PhpmyadminPage, TheBrowserIsHandedThePageNeverTheToken)
{
    test::TempFolder temp;
    std::vector<std::string> opened;
    // Captures the list by reference, so opened must be declared first and outlive the calls that
    // use this opener.
    auto open = [&](std::string_view address) -> base::Result<void> {
        opened.emplace_back(address);
        return base::succeeded();
    };
    const std::string address = "https://phpmyadmin.localhost:8443/zephrakon-signon.php?token=SECRET123&lang=en";
    const base::Result<void> handed = hand_over_signon(address, temp.path() / "run", open);
    ASSERT_TRUE(handed) << handed.error();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0], "file://" + (temp.path() / "run" / "phpmyadmin-signon.html").string());
    EXPECT_EQ(opened[0].find("SECRET123"), std::string::npos);
    EXPECT_NE(test::read_text(temp.path() / "run" / "phpmyadmin-signon.html").find("token=SECRET123"),
              std::string::npos);
    // An address with a port out of range is neither written nor opened.
    opened.clear();
    // A folder not used before is needed here: run already exists from the first call and couldn't
    // show that nothing was written.
    const base::Result<void> out_of_range = hand_over_signon(
        "https://phpmyadmin.localhost:99999/zephrakon-signon.php?token=SECRET123", temp.path() / "other", open);
    ASSERT_FALSE(out_of_range);
    EXPECT_EQ(out_of_range.error(), "the service gave no phpMyAdmin address");
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "other"));
    auto refuse = [](std::string_view) -> base::Result<void> { return base::failed("xdg-open wasn't found"); };
    // The address is the one that worked above, so the error that comes back is the opener's own,
    // passed on unchanged.
    const base::Result<void> refused = hand_over_signon(address, temp.path() / "run", refuse);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "xdg-open wasn't found");
}

}  // namespace
}  // namespace zephrakon::window
