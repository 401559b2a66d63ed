/*
 * Keeps each secret in a private file. Reading, writing and deleting take the same steps in the
 * same order: check the name, prepare the folder, then act on the file named by the secret's hex
 * form.
 */
#include "core/secrets/secret_store.h"

#include "core/secrets/secret_names.h"
#include "platform/secrets/private_folder.h"

namespace zephrakon::core {
namespace {

// Far above any password or key the service makes; a larger file is not one of ours.
constexpr std::size_t MaxSecretBytes = 65536;

}  // namespace

std::optional<std::string> SecretStore::read_secret(std::string_view name) const
{
    if (!check_secret_name(name))
        return std::nullopt;
    if (!platform::prepare_private_folder(folder_, platform::WhenMissing::fail))
        return std::nullopt;
    return platform::read_private_file(folder_, secret_file_name(name), MaxSecretBytes);
}

base::Result<void> SecretStore::write_secret(std::string_view name, std::string_view value) const
{
    if (!check_secret_name(name))
        return base::failed("bad secret name");
    // Only a write may create the folder; reading and deleting ask for a failure when it is
    // missing.
    auto written = platform::prepare_private_folder(folder_, platform::WhenMissing::create);
    if (written)
        written = platform::write_private_file(folder_, secret_file_name(name), value);
    if (!written) {
        // The message is built afresh from the error number alone, so the platform's own text goes
        // no further. A full disk (ENOSPC) shows as "(28)" on Linux.
        const std::error_code cause = written.refusal().cause;
        return base::Refusal{std::string(),
                             "the secret store refused to save it (" +
                                 std::to_string(static_cast<unsigned>(cause.value())) + ")",
                             cause};
    }
    return base::succeeded();
}

bool SecretStore::delete_secret(std::string_view name) const
{
    if (!check_secret_name(name))
        return false;
    // Without a folder there is no secret left to delete, which counts as success; any other
    // refusal leaves that unknown and gives false.
    if (auto prepared = platform::prepare_private_folder(folder_, platform::WhenMissing::fail); !prepared)
        return prepared.refusal().cause == std::errc::no_such_file_or_directory;
    return platform::remove_private_file(folder_, secret_file_name(name)).ok();
}

}  // namespace zephrakon::core
