// zephrakon.json as a user writes it: the file read from a project folder by the service and by the
// shim, its check, and the two kinds of edit the system makes, whose results must load again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/projects/project_file.h"
#include "core/projects/project_file_edits.h"
#include "core/projects/project_settings_check.h"
#include "core/runtimes/tool_resolution.h"
#include "core/settings/app_config.h"
#include "fuzz/support/fuzz_check.h"
#include "service/projects/project_loader.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace zephrakon;

// `temp` has to come before `folder`: the folder is created inside it on the first call, and
// statics are destroyed in reverse order.
const std::filesystem::path& project_folder()
{
    static test::TempFolder temp;
    static const std::filesystem::path folder = [] {
        std::filesystem::create_directory(temp / "project");
        return temp / "project";
    }();
    return folder;
}

// The stream is closed on return, so whoever opens the file next finds the whole text, with
// nothing left of a longer one before it.
void write_file(const std::filesystem::path& file, std::string_view text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    ZEPHRAKON_FUZZ_CHECK(out.good(), "zephrakon.json can't be written");
}

// Builds a fresh project for each call with only a name and a path set, so no state is carried
// from one load to the next.
core::ConfigResult load(const std::filesystem::path& folder)
{
    core::Project project;
    project.name = "fuzz";
    project.path = folder;
    return service::load_project_folder(project);
}

// An edit that answered success left a file that loads, within the size the readers take.
void check_after_edit(const std::filesystem::path& folder)
{
    std::error_code error;
    // With the error code a missing file fails the check below with its message instead of
    // throwing.
    const auto size = std::filesystem::file_size(folder / "zephrakon.json", error);
    ZEPHRAKON_FUZZ_CHECK(!error && size <= core::ProjectFileLimit, "an edit wrote a file too large to read");
    ZEPHRAKON_FUZZ_CHECK(load(folder).settings.has_value(), "an edit wrote a file that doesn't load");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& folder = project_folder();
    write_file(folder / "zephrakon.json", text);

    // Checked straight from memory, which gives the result that the load through the file is held
    // against.
    const core::ConfigResult checked = core::check_project_settings(text);
    ZEPHRAKON_FUZZ_CHECK(checked.settings.has_value() == checked.errors.empty(), "settings and errors disagree");
    const core::ConfigResult loaded = load(folder);
    // A file of exactly the limit must still load; one byte more must be refused, whatever the
    // check of its text said.
    if (size <= core::ProjectFileLimit)
        ZEPHRAKON_FUZZ_CHECK(loaded.settings == checked.settings, "the loaded file differs from its check");
    else
        ZEPHRAKON_FUZZ_CHECK(!loaded.settings, "a file past the limit was loaded");
    // Only success is compared, not the versions: both readers must accept and refuse the same
    // files.
    const auto versions = core::project_versions(folder);
    ZEPHRAKON_FUZZ_CHECK(versions.ok() == loaded.settings.has_value(), "the shim and the service disagree");

    // An edit may refuse the file; only one that reports success has to leave a file that loads.
    if (core::set_project_setting(folder, core::RuntimeKey::php, "php", std::string("8.3")))
        check_after_edit(folder);
    // Puts the input back, so the second edit starts from the same text and not from the first
    // edit's result.
    write_file(folder / "zephrakon.json", text);
    const core::ExtensionChanges extensions{{"intl", std::string("on")}, {"xdebug", std::nullopt}};
    const core::PhpIniChanges php_ini{{"memory_limit", std::string("256M")}};
    if (core::set_project_php(folder, extensions, php_ini))
        check_after_edit(folder);
    return 0;
}
