/*
 * Recognises a ZephCMS project by its composer.json, looks for the editor's program and starts it
 * on a folder. The steps share no state: the caller hands the path that the search returned, with
 * the project folder, on to the start. Each file read has a size limit, and a file that can't be
 * read or used counts as no match.
 */
#include "client/cms_studio.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "client/service_control.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace fs = std::filesystem;

namespace {

namespace keys = core::protocol::keys;

constexpr std::size_t ComposerFileLimit = 1048576;
constexpr std::string_view CmsPackage = "tollvane/zephcms";
constexpr std::string_view CmsCorePackage = "tollvane/zephcms-core";
constexpr std::string_view StudioDesktopEntry = "zephcms-studio.desktop";
constexpr std::string_view ProgramName = "zephcms-studio";

// Only the key's presence counts, so any version constraint will do.
bool requires_core(const nlohmann::json& composer, std::string_view section)
{
    const nlohmann::json* member = base::object_member(composer, section);
    return member != nullptr && member->contains(CmsCorePackage);
}

// An existing regular file itself, not a link or folder.
bool plain_program(const fs::path& path)
{
    // The error_code overload reports a failed lookup through the type instead of throwing, so a
    // missing file gives false.
    std::error_code error;
    return path.is_absolute() && fs::symlink_status(path, error).type() == fs::file_type::regular;
}

}  // namespace

bool is_cms_project(const fs::path& folder)
{
    const auto text = core::read_file_limited(folder / "composer.json", ComposerFileLimit);
    if (!text)
        return false;
    // With exceptions off, broken JSON becomes a discarded value, which is no object and so gives
    // false below.
    const nlohmann::json composer = nlohmann::json::parse(*text, nullptr, false);
    if (!composer.is_object())
        return false;
    if (base::text_or_empty(composer, keys::Name) == CmsPackage)
        return true;
    return requires_core(composer, keys::Require) || requires_core(composer, keys::RequireDev);
}

std::optional<fs::path> find_cms_studio(const core::ProgramSearch& search)
{
    for (const fs::path& folder : search.application_folders) {
        const auto entry = core::read_file_limited(folder / StudioDesktopEntry, ComposerFileLimit);
        if (!entry)
            continue;
        const std::string program = core::desktop_entry_program(*entry);
        // An entry without a usable program doesn't end the search; the next folder is tried.
        if (program.empty() || !core::is_valid_utf8(program))
            continue;
        const fs::path path = core::utf8_to_path(program);
        if (plain_program(path))
            return path;
    }
    return core::find_program(search.program_folders, ProgramName);
}

base::Result<void> open_in_cms_studio(const fs::path& program, const fs::path& folder)
{
    return start_exe(program, {"--open", core::path_to_utf8(folder)}, {});
}

}  // namespace zephrakon::client
