#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"

// The passwords and keys the service makes for its local servers. Made once at start-up from the
// secrets folder and handed to the database and phpMyAdmin side. Each secret is one file of its
// own in that folder, readable by this user alone (folder 0700, files 0600), replaced atomically.
// No lock: callers hold their own service's lock around a read-then-write of one name.
namespace zephrakon::core {

class SecretStore {
public:
    // `folder` is `secrets_dir` of the data folder; it is created 0700 by the first write.
    explicit SecretStore(std::filesystem::path folder)
        : folder_(std::move(folder))
    {
    }

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

    // The secret's bytes. No value for a bad name, a missing secret, a folder or file that isn't
    // this user's own, or a failed read; no message. The caller wipes the copy when done.
    [[nodiscard]] std::optional<std::string> read_secret(std::string_view name) const;

    // Stores or replaces the secret. Refused with "bad secret name", or "the secret store refused
    // to save it (<errno>)" (the errno as cause); the message never names the secret.
    [[nodiscard]] base::Result<void> write_secret(std::string_view name, std::string_view value) const;

    // True when the secret is gone afterwards (also when there was none); false for a bad name or
    // a failed removal.
    [[nodiscard]] bool delete_secret(std::string_view name) const;

private:
    std::filesystem::path folder_;  // the secrets folder of the data folder
};

}  // namespace zephrakon::core
