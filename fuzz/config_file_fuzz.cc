// config.json as the user or another program may leave it in the data folder: loaded and checked,
// and whatever loads must save and load again to the same configuration.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/settings/config_file.h"
#include "fuzz/support/fuzz_check.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace zephrakon;

// Made on the first call and kept until the process exits, so the inputs share one folder and each
// overwrites the config.json of the one before.
const test::TempFolder& data_folder()
{
    static test::TempFolder temp;
    return temp;
}

bool same_config(const core::AppConfig& a, const core::AppConfig& b)
{
    // Settling the sizes first lets the loop use a's indices on b. Projects are compared by
    // position, so the same two in swapped order count as different.
    if (a.projects_dir != b.projects_dir || a.other != b.other || a.projects.size() != b.projects.size())
        return false;
    for (std::size_t i = 0; i < a.projects.size(); ++i) {
        const core::Project& x = a.projects[i];
        const core::Project& y = b.projects[i];
        if (x.name != y.name || x.path != y.path || x.on != y.on || x.keep_running != y.keep_running ||
            x.extra != y.extra || x.database_name != y.database_name)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = core::config_path(data_folder().path());
    {
        // trunc drops what an earlier input left here, and the stream closes at the end of this
        // block, so the bytes are flushed before load_config opens the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        ZEPHRAKON_FUZZ_CHECK(out.good(), "config.json can't be written");
    }
    const auto config = core::load_config(file);
    if (!config) {
        ZEPHRAKON_FUZZ_CHECK(!config.error().empty(), "a refused config.json without a message");
        return 0;
    }
    // The save goes to the same path, so the second load reads what save_config wrote and not the
    // raw input.
    ZEPHRAKON_FUZZ_CHECK(core::save_config(file, *config).ok(), "a loaded configuration can't be saved");
    const auto again = core::load_config(file);
    ZEPHRAKON_FUZZ_CHECK(again.ok(), "a saved configuration doesn't load");
    ZEPHRAKON_FUZZ_CHECK(same_config(*config, *again), "a saved configuration loads differently");
    return 0;
}
