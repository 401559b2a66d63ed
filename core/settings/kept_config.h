#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/result/result.h"
#include "core/settings/app_config.h"
#include "platform/fs/folder_identity.h"

// config.json's settings kept beside the version of the file (inode, size, change times) they were
// parsed from, so that readers that look every few seconds (the projects list, the web front's and
// the database side's rechecks, all through the service's registry) parse an unchanged file once
// while an edit by hand is still seen at the next read. A file modified in the last second may
// change again within one step of the file system's clock and keep its version, so until it has
// settled each read reads its text and parses it again unless the text is the one parsed last.
// Not locked: its owner serialises the reads.
namespace zephrakon::core {

class KeptConfig {
public:
    using Parser = std::function<base::Result<AppConfig>(const std::filesystem::path& file)>;
    using Shared = std::shared_ptr<const AppConfig>;

    // Parses with `parse` (load_config by default).
    explicit KeptConfig(Parser parse = {});

    // The settings in `file` as it is now; load_config's refusal when it can't be used.
    [[nodiscard]] base::Result<AppConfig> read(const std::filesystem::path& file);
    // The same without a copy, for a reader that only looks: what is kept is never changed.
    [[nodiscard]] base::Result<Shared> read_shared(const std::filesystem::path& file);

    // The version whose settings the last read kept: read again, it gives the same settings. None
    // when that read kept nothing (a file changed in the last second, or one that couldn't be used).
    [[nodiscard]] std::optional<platform::FileVersion> kept_version() const;

    // Drops what is kept (the owner is about to write the file).
    void forget()
    {
        kept_.reset();
        fresh_.reset();
    }

private:
    Parser parse_;                                                  // reads the file's text
    std::optional<std::pair<platform::FileVersion, Shared>> kept_;  // the last settled settings
    // The last settings of a file that hadn't settled, with the text they were parsed from.
    struct Fresh {
        platform::FileVersion version;
        std::string text;
        Shared settings;
    };
    std::optional<Fresh> fresh_;
};

// config.json's settings as one owner keeps them, for readers that only look: the service's
// registry hands its own kept read to the web front and the database side, so that the file is
// parsed once per change and held once. The refusal is the owner's.
using ConfigReader = std::function<base::Result<KeptConfig::Shared>()>;

// A reader of `file` that keeps a read of its own, for a part run without the registry (its
// tests). Not locked: the caller serialises its calls.
[[nodiscard]] ConfigReader own_config_reader(std::filesystem::path file);

}  // namespace zephrakon::core
