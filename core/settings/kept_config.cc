#include "core/settings/kept_config.h"

#include <chrono>

#include "core/settings/config_file.h"

namespace zephrakon::core {

KeptConfig::KeptConfig(Parser parse)
    : parse_(parse ? std::move(parse) : Parser(load_config))
{
}

Result<AppConfig> KeptConfig::read(const std::filesystem::path& file)
{
    // Looked at before the read: a change between the two leaves a version that differs next time.
    const std::optional<platform::FileVersion> version = platform::file_version(file);
    if (version && kept_ && kept_->first == *version)
        return kept_->second;
    Result<AppConfig> settings = parse_(file);
    const auto now_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (settings && version &&
        now_ns - version->modified_ns > std::chrono::nanoseconds(std::chrono::seconds(1)).count())
        kept_.emplace(*version, *settings);
    else
        kept_.reset();
    return settings;
}

std::optional<platform::FileVersion> KeptConfig::kept_version() const
{
    return kept_ ? std::optional(kept_->first) : std::nullopt;
}

}  // namespace zephrakon::core
