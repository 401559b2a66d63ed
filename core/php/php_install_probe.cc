#include "core/php/php_install_probe.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/encodings/text_paths.h"
#include "core/file_io.h"
#include "core/php/php_ini_text.h"
#include "core/php/php_settings.h"
#include "core/processes/child_process.h"
#include "platform/process/own_process_id.h"
#include "platform/process/run_with_timeout.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t ListLimit = 524'288;
constexpr const char* Script = "file_put_contents($argv[1], json_encode(array_keys(ini_get_all(null, false))));";

bool never_probed(const std::string& name)
{
    const auto& defaults = default_php_extensions();
    return name.starts_with("oci8") || name == "pdo_oci" || name == "pdo_firebird" || name == "interbase" ||
        name == "opcache" || std::find(defaults.begin(), defaults.end(), name) != defaults.end();
}

struct ProbeFiles {
    fs::path ini, out, log;
};

ProbeFiles probe_files(const fs::path& cache_file)
{
    static std::atomic<unsigned> counter = 0;
    std::string stem =
        cache_file.stem().native() + "." + std::to_string(platform::own_process_id()) + "-" + std::to_string(counter++);
    fs::path folder = cache_file.parent_path();
    return {folder / (stem + ".ini"), folder / (stem + ".out"), folder / (stem + ".log")};
}

std::optional<std::vector<std::string>> run_once(const fs::path& php_folder, const fs::path& php,
                                                 const PhpIniSettings& settings, const ProbeFiles& files,
                                                 std::uint32_t timeout_ms, std::string& error, bool& timed_out)
{
    std::optional<std::vector<std::string>> names;
    PhpIniText ini = write_pool_php_ini(php_folder, settings, files.log);
    if (write_text_file(files.ini, ini.text, error)) {
        std::vector<std::string> args = {"-c", path_to_utf8(files.ini), "-r", Script, path_to_utf8(files.out)};
        bool this_timed_out = false;
        // The pools' environment, so the names are those of the pools' PHP, not of the host's conf.d.
        PhpEnvironmentChanges changes = php_ini_only_environment();
        std::vector<std::string> environment = build_environment_block(changes.set, changes.unset);
        (void)platform::run_with_timeout(php, args, timeout_ms, error, &this_timed_out, &environment);
        timed_out = timed_out || this_timed_out;
        if (auto text = read_file_limited(files.out, ListLimit))
            names = parse_setting_names(*text);
    }
    std::error_code ignored;
    fs::remove(files.ini, ignored);
    fs::remove(files.out, ignored);
    fs::remove(files.log, ignored);
    return names;
}

void remove_other_caches(const fs::path& cache_file)
{
    std::error_code error;
    std::vector<fs::path> old;
    for (fs::directory_iterator entries(cache_file.parent_path(), error); !error && entries != fs::directory_iterator();
         entries.increment(error)) {
        std::string name = entries->path().filename().native();
        if (name.starts_with("known-ini-") && name.ends_with(".json") && entries->path() != cache_file)
            old.push_back(entries->path());
    }
    for (const fs::path& path : old)
        fs::remove(path, error);
}

}  // namespace

std::optional<std::vector<std::string>> parse_setting_names(const std::string& text)
{
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array() || list.empty())
        return std::nullopt;
    std::vector<std::string> names;
    for (const auto& item : list) {
        if (item.is_string())
            names.push_back(item.get<std::string>());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<std::vector<std::string>> probe_php_install(const fs::path& php_folder, const fs::path& cache_file,
                                                          std::string& error, bool& timed_out, std::uint32_t timeout_ms)
{
    timed_out = false;
    if (auto cached = read_file_limited(cache_file, ListLimit)) {
        if (auto names = parse_setting_names(*cached))
            return names;
    }
    auto php = find_php_exe(php_folder);
    if (!php) {
        error = "this PHP has no php program";
        return std::nullopt;
    }
    std::error_code ignored;
    fs::create_directories(cache_file.parent_path(), ignored);
    ProbeFiles files = probe_files(cache_file);

    std::string run_error;
    PhpIniSettings everything;
    for (const std::string& name : list_php_extensions(php_folder)) {
        if (!never_probed(name))
            everything.added_extensions.push_back(name);
    }
    auto names = run_once(php_folder, *php, everything, files, timeout_ms, run_error, timed_out);
    if (!names && !timed_out)
        names = run_once(php_folder, *php, PhpIniSettings{}, files, timeout_ms, run_error, timed_out);
    if (!names) {
        error = run_error.empty() ? "php didn't list its settings" : run_error;
        return std::nullopt;
    }
    remove_other_caches(cache_file);
    std::string write_error;
    (void)write_text_file(cache_file, nlohmann::json(*names).dump(), write_error);
    return names;
}

}  // namespace zephrakon::core
