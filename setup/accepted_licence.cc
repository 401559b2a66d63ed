#include "setup/accepted_licence.h"

#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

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
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return std::filesystem::path(config) / "zephrakon" / "setup.json";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return std::nullopt;
    return std::filesystem::path(home) / ".config" / "zephrakon" / "setup.json";
}

std::string read_accepted_licence()
{
    const nlohmann::json settings = read_settings();
    const auto found = settings.find(AcceptedKey);
    return found != settings.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool write_accepted_licence(const std::string& hash)
{
    const auto path = setup_settings_path();
    if (!path)
        return false;
    nlohmann::json settings = read_settings();
    settings[AcceptedKey] = hash;
    std::error_code made;
    std::filesystem::create_directories(path->parent_path(), made);
    return platform::write_file_atomically(*path, settings.dump(2) + "\n", 0644).ok();
}

}  // namespace zephrakon::setup
