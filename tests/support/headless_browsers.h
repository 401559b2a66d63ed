#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/child_process.h"

// Headless Chromium and Firefox ESR driven the way a user's browser would meet a project: with the
// HOME (and XDG_CONFIG_HOME) whose certificate databases they read, and *.localhost on loopback.
namespace zephrakon::test {

// The page as Chromium's --dump-dom gives it, with a fresh profile folder under `home`; empty
// when it didn't load (a certificate error included).
[[nodiscard]] std::string chromium_page(const std::filesystem::path& home, const std::filesystem::path& profile,
                                        const std::string& url);

[[nodiscard]] bool have_firefox();

// firefox-esr --createprofile: `name` at `folder`, listed in HOME's profiles.ini, with its
// certificate database made (certutil -N, no password) as Firefox's first start would.
[[nodiscard]] bool make_firefox_profile(const std::filesystem::path& home, const std::string& name,
                                        const std::filesystem::path& folder, std::string& error);

// A headless Firefox on `folder` showing `url` (the whole process group ends with the object).
[[nodiscard]] std::unique_ptr<core::ChildProcess> start_firefox(const std::filesystem::path& home,
                                                                const std::filesystem::path& folder,
                                                                const std::string& url, std::string& error);

// A Firefox that takes a screenshot of `url` into `screenshot` and ends: it ends only once the page
// has loaded, and never on a certificate error page, which waits for the user.
class FirefoxShot {
public:
    FirefoxShot(const std::filesystem::path& home, const std::filesystem::path& folder, const std::string& url,
                std::filesystem::path screenshot);
    // Whether the page loaded within `limit` of the start; the process group is ended either way.
    [[nodiscard]] bool loaded(std::chrono::milliseconds limit);

private:
    std::chrono::steady_clock::time_point started_;
    std::filesystem::path screenshot_;
    std::unique_ptr<core::ChildProcess> firefox_;
};

}  // namespace zephrakon::test
