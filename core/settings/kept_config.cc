#include "core/settings/kept_config.h"

#include "core/files/file_io.h"
#include "core/settings/config_file.h"

namespace zephrakon::core {

KeptConfig::KeptConfig(Parser parse)
    : parse_(parse ? std::move(parse) : Parser(load_config))
{
}

base::Result<AppConfig> KeptConfig::read(const std::filesystem::path& file)
{
    ZEPH_TRY(Shared settings, read_shared(file));
    return *settings;
}

base::Result<KeptConfig::Shared> KeptConfig::read_shared(const std::filesystem::path& file)
{
    // Looked at before the read: a change between the two leaves a version that differs next time.
    const std::optional<platform::FileVersion> version = platform::file_version(file);
    if (version && kept_ && kept_->first == *version)
        return kept_->second;
    const bool settled = version && platform::settled_before(version, platform::file_clock_now_ns());
    // Read before the parse and compared after it: the text kept is the one the settings came from.
    std::optional<std::string> text = version && !settled ? read_file_limited(file, MaxConfigBytes) : std::nullopt;
    if (text && fresh_ && fresh_->version == *version && fresh_->text == *text)
        return fresh_->settings;
    fresh_.reset();
    base::Result<AppConfig> parsed = parse_(file);
    if (!parsed) {
        kept_.reset();
        return std::move(parsed).refusal();
    }
    Shared settings = std::make_shared<const AppConfig>(std::move(*parsed));
    if (settled) {
        kept_.emplace(*version, settings);
        return settings;
    }
    kept_.reset();
    if (text && platform::file_version(file) == version && read_file_limited(file, MaxConfigBytes) == text)
        fresh_ = Fresh{*version, std::move(*text), settings};
    return settings;
}

std::optional<platform::FileVersion> KeptConfig::kept_version() const
{
    return kept_ ? std::optional(kept_->first) : std::nullopt;
}

ConfigReader own_config_reader(std::filesystem::path file)
{
    return [kept = std::make_shared<KeptConfig>(), file = std::move(file)] { return kept->read_shared(file); };
}

}  // namespace zephrakon::core
