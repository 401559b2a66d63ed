/*
 * Opens phpMyAdmin through a small local page that forwards the browser to the sign-on address.
 * hand_over_signon() checks the address, writes the page and passes the page's file location to
 * the opener. The opener therefore never receives the address itself.
 */
#include "window/panel/phpmyadmin_page.h"

#include "core/encodings/html_text.h"
#include "core/files/file_io.h"

namespace zephrakon::window {

namespace {

constexpr std::string_view PageName = "phpmyadmin-signon.html";

// True for empty text as well, so the caller tests for that separately.
bool all_digits(std::string_view text)
{
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

}  // namespace

bool is_phpmyadmin_address(std::string_view text)
{
    for (std::string_view scheme : {"https://", "http://"}) {
        if (!text.starts_with(scheme))
            continue;
        auto rest = text.substr(scheme.size());
        constexpr std::string_view Host = "phpmyadmin.localhost";
        if (!rest.starts_with(Host))
            return false;
        rest.remove_prefix(Host.size());
        if (rest.starts_with(":")) {
            auto end = rest.find('/');
            // For ":8080/x" the slash is at 5, so four characters from position 1 give "8080".
            auto port = rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
            // At most five digits reach std::stoul, so it can neither throw nor overflow; 0 and
            // 99999 fail the range test below.
            if (port.empty() || port.size() > 5 || !all_digits(port))
                return false;
            auto value = std::stoul(std::string(port));
            if (value < 1 || value > 65535)
                return false;
            rest.remove_prefix(1 + port.size());
        }
        // Only a path or the end may follow, which turns down a longer host name that merely
        // begins with the expected one.
        return rest.empty() || rest.front() == '/';
    }
    return false;
}

std::string signon_page_text(std::string_view address)
{
    // The address stands inside quoted attributes twice, so a quote in it must not end them.
    auto attribute = core::escape_html(address);
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
           "<meta name=\"referrer\" content=\"no-referrer\">\n"
           "<meta http-equiv=\"refresh\" content=\"0; url=" +
        attribute +
        "\">\n<title>phpMyAdmin</title></head>\n"
        "<body><a href=\"" +
        attribute + "\">phpMyAdmin</a></body></html>\n";
}

base::Result<std::filesystem::path> write_signon_page(const std::filesystem::path& folder, std::string_view address)
{
    auto page = folder / PageName;
    ZEPH_TRY_VOID(core::write_sensitive_file(page, signon_page_text(address)));
    return page;
}

base::Result<void> hand_over_signon(std::string_view address, const std::filesystem::path& folder,
                                    const AddressOpener& open)
{
    // Checked before anything is written, so a refused address leaves no page behind.
    if (!is_phpmyadmin_address(address))
        return base::failed("the service gave no phpMyAdmin address");
    ZEPH_TRY(const auto page, write_signon_page(folder, address));
    return open("file://" + page.string());
}

}  // namespace zephrakon::window
