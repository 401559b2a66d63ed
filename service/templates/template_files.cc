/*
 * Fills a new project's folder and its WordPress settings. copy_template_files walks the source
 * and hands each entry to copy_entry, with one error code shared between them that ends the walk.
 * fill_wp_config works on a copy of the sample through replace_first and gives it back only when
 * every kind of placeholder was found.
 */
#include "service/templates/template_files.h"

#include <system_error>

#include "core/secrets/random_password.h"
#include "platform/system_error.h"

namespace zephrakon::service {
using namespace core;

namespace fs = std::filesystem;

namespace {

// The runtime's marker at the top of its folder is the install's, not the project's.
constexpr std::string_view RuntimeMarker = ".zephrakon-runtime.json";
// Characters in the random phrase made for each salt.
constexpr std::size_t SaltLength = 64;

bool copy_entry(const fs::directory_entry& entry, const fs::path& source, const fs::path& target,
                std::error_code& error)
{
    const fs::path relative = entry.path().lexically_relative(source);
    // The marker is compared with the whole relative path, so a file of that name in a subfolder
    // is still copied.
    if (relative == fs::path(RuntimeMarker) || entry.is_symlink(error))
        return !error;
    const fs::path destination = target / relative;
    if (entry.is_directory(error)) {
        fs::create_directories(destination, error);
        return !error;
    }
    // Entries such as sockets or devices are passed over as a success, while an error from the
    // status call ends the copy.
    if (error || !entry.is_regular_file(error))
        return !error;
    fs::create_directories(destination.parent_path(), error);
    if (!error)
        fs::copy_file(entry.path(), destination, fs::copy_options::overwrite_existing, error);
    return !error;
}

}  // namespace

base::Result<void> copy_template_files(const fs::path& source, const fs::path& target)
{
    std::error_code failure;
    // If the source can't be opened, the walk equals the end and the loop is skipped, but the
    // failure is still reported below.
    fs::recursive_directory_iterator walk(source, failure);
    for (const fs::recursive_directory_iterator end; !failure && walk != end; walk.increment(failure)) {
        if (!copy_entry(*walk, source, target, failure))
            break;
    }
    if (failure)
        return base::failed("couldn't copy the files: " + platform::system_error_text(failure));
    return base::succeeded();
}

std::optional<std::string> fill_wp_config(std::string_view sample, const DatabaseLogin& login)
{
    std::string text(sample);
    // The chain stops at the first missing placeholder. The host's needle includes 'DB_HOST', so
    // another 'localhost' in the text isn't touched.
    if (!replace_first(text, "'database_name_here'", "'" + login.database + "'") ||
        !replace_first(text, "'username_here'", "'" + login.user + "'") ||
        !replace_first(text, "'password_here'", "'" + login.password + "'") ||
        !replace_first(text, "'DB_HOST', 'localhost'", "'DB_HOST', '127.0.0.1:" + std::to_string(login.port) + "'"))
        return std::nullopt;
    bool salted = false;
    while (text.find("'put your unique phrase here'") != std::string::npos) {
        const auto phrase = random_password(SaltLength);
        if (!phrase)
            return std::nullopt;
        // One placeholder is replaced per turn, giving each salt its own phrase. The call must
        // stay left of ||: after the first turn it would otherwise be skipped and the loop would
        // never end.
        salted = replace_first(text, "'put your unique phrase here'", "'" + *phrase + "'") || salted;
    }
    if (!salted)
        return std::nullopt;
    return text;
}

std::string titled_runtime(std::string_view kind, std::string_view version)
{
    static constexpr std::pair<std::string_view, std::string_view> titles[] = {
        {"php", "PHP"},           {"mariadb", "MariaDB"}, {"node", "Node.js"},        {"python", "Python"},
        {"composer", "Composer"}, {"apache", "Apache"},   {"wordpress", "WordPress"},
    };
    // An unlisted kind keeps its own name, and an empty version adds no space: "node" with "22"
    // gives "Node.js 22".
    std::string text(kind);
    for (const auto& [name, title] : titles)
        if (name == kind)
            text = title;
    if (!version.empty())
        text += " " + std::string(version);
    return text;
}

bool replace_first(std::string& text, std::string_view needle, std::string_view replacement)
{
    const std::size_t at = text.find(needle);
    if (at == std::string::npos)
        return false;
    text.replace(at, needle.size(), replacement);
    return true;
}

}  // namespace zephrakon::service
