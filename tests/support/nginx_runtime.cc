/*
 * Assembles a runtime folder around the system's nginx and describes it in a marker file. The
 * version in the marker and in the return value is the one the program itself reports.
 */
#include "tests/support/nginx_runtime.h"

#include <fstream>
#include <system_error>

#include "tests/support/shell_command.h"

namespace zephrakon::test {

std::string make_nginx_runtime(const std::filesystem::path& folder)
{
    std::error_code code;
    if (!std::filesystem::is_regular_file("/usr/sbin/nginx", code))
        return {};
    std::filesystem::create_directories(folder / "conf", code);
    std::filesystem::create_symlink("/usr/sbin/nginx", folder / "nginx", code);
    std::filesystem::copy_file("/etc/nginx/mime.types", folder / "conf" / "mime.types", code);
    std::filesystem::copy_file("/etc/nginx/fastcgi_params", folder / "conf" / "fastcgi_params", code);
    // nginx prints its version to standard error, hence the redirection.
    const CommandResult version = run_shell_command("/usr/sbin/nginx -v 2>&1");
    std::string text = version.output;
    const std::size_t slash = text.find('/');
    // "nginx version: nginx/1.2.3" and its newline become "1.2.3" once the loop below has trimmed
    // the end; without a slash the text is empty.
    text = slash == std::string::npos ? std::string() : text.substr(slash + 1);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    std::ofstream(folder / ".zephrakon-runtime.json")
        << "{\"schema\": 1, \"name\": \"nginx\", \"version\": \"" << text << "\", \"platform\": \"linux-x64\"}\n";
    return text;
}

}  // namespace zephrakon::test
