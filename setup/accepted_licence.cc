/*
 * Stores the hash of the accepted licence as one member of a small JSON settings file. Writing and
 * forgetting both read the whole file, change that member and replace the file in one step, so
 * other members are kept.
 */
#include "setup/accepted_licence.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "platform/desktop/known_folders.h"
#include "platform/fs/files.h"
#include "platform/installer/install_links.h"
#include "platform/installer/sha256_stream.h"

namespace zephrakon::setup {

namespace {

constexpr const char* AcceptedKey = "accepted_licence";

nlohmann::json read_settings()
{
    const auto path = setup_settings_path();
    const auto text = path ? platform::read_whole_file(*path, 1 << 20) : std::nullopt;
    // With exceptions off, bad JSON gives a discarded value, which isn't an object, so the next
    // line turns it into an empty one. A later write then replaces the bad file.
    nlohmann::json settings = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
    return settings.is_object() ? settings : nlohmann::json::object();
}

}  // namespace

std::string licence_sha256_hex(std::span<const unsigned char> bytes)
{
    platform::Sha256Stream digest;
    digest.add(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    return digest.finish_hex();
}

std::optional<std::filesystem::path> setup_settings_path()
{
    if (const auto config = platform::absolute_variable("XDG_CONFIG_HOME"))
        return *config / "zephrakon" / "setup.json";
    const auto home = platform::absolute_variable("HOME");
    if (!home)
        return std::nullopt;
    return *home / ".config" / "zephrakon" / "setup.json";
}

std::string read_accepted_licence()
{
    return base::text_or_empty(read_settings(), AcceptedKey);
}

bool write_accepted_licence(const std::string& hash)
{
    const auto path = setup_settings_path();
    if (!path)
        return false;
    nlohmann::json settings = read_settings();
    settings[AcceptedKey] = hash;
    std::error_code made;
    // The error isn't looked at here: if the folder can't be made, the write below fails and gives
    // false.
    std::filesystem::create_directories(path->parent_path(), made);
    return platform::write_file_atomically(*path, settings.dump(2) + "\n", 0644).ok();
}

bool forget_accepted_licence()
{
    const auto path = setup_settings_path();
    // Without a path nothing can have been stored, so there is nothing left to forget.
    if (!path)
        return true;
    nlohmann::json settings = read_settings();
    settings.erase(std::string(AcceptedKey));
    std::error_code error;
    // remove gives false without an error when the file doesn't exist, and that counts as success
    // too.
    if (settings.empty())
        return std::filesystem::remove(*path, error) || !error;
    return platform::write_file_atomically(*path, settings.dump(2) + "\n", 0644).ok();
}

}  // namespace zephrakon::setup
