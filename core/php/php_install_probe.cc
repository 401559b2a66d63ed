#include "core/php/php_install_probe.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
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
constexpr const char* BuiltinScript =
    "file_put_contents($argv[1], json_encode(array_map('strtolower', get_loaded_extensions())));";

bool never_probed(const std::string& name)
{
    const auto& defaults = default_php_extensions();
    return name.starts_with("oci8") || name == "pdo_oci" || name == "pdo_firebird" || name == "interbase" ||
        name == "opcache" || std::find(defaults.begin(), defaults.end(), name) != defaults.end();
}

// The names a php run wrote, if any; refused when it wrote none because the run (or the writing of
// its php.ini) failed, the failure's cause kept (std::errc::timed_out for a run past the limit).
using Listing = base::Result<std::optional<std::vector<std::string>>>;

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

// Runs php with `args` and then the output file's path, in the pools' environment, so that what it
// tells is of the pools' PHP, not of the host's conf.d.
Listing run_php_listing(const fs::path& php, std::vector<std::string> args, const fs::path& out,
                        std::uint32_t timeout_ms)
{
    args.push_back(path_to_utf8(out));
    PhpEnvironmentChanges changes = php_ini_only_environment();
    std::vector<std::string> environment = build_environment_block(changes.set, changes.unset);
    const auto ran = platform::run_with_timeout(php, args, timeout_ms, &environment);
    std::optional<std::vector<std::string>> names;
    if (auto text = read_file_limited(out, ListLimit))
        names = parse_setting_names(*text);
    std::error_code ignored;
    fs::remove(out, ignored);
    if (!names && !ran)
        return ran.refusal();
    return names;
}

Listing run_once(const fs::path& php_folder, const fs::path& php, const PhpIniSettings& settings,
                 const ProbeFiles& files, std::uint32_t timeout_ms)
{
    Listing names = std::optional<std::vector<std::string>>();
    PhpIniText ini = write_pool_php_ini(php_folder, settings, files.log);
    if (auto written = write_text_file(files.ini, ini.text); !written)
        names = std::move(written).refusal();
    else
        names = run_php_listing(php, {"-c", path_to_utf8(files.ini), "-r", Script}, files.out, timeout_ms);
    std::error_code ignored;
    fs::remove(files.ini, ignored);
    fs::remove(files.log, ignored);
    return names;
}

void remove_other_caches(const fs::path& cache_file, std::string_view prefix)
{
    std::error_code error;
    std::vector<fs::path> old;
    for (fs::directory_iterator entries(cache_file.parent_path(), error); !error && entries != fs::directory_iterator();
         entries.increment(error)) {
        std::string name = entries->path().filename().native();
        if (name.starts_with(prefix) && name.ends_with(".json") && entries->path() != cache_file)
            old.push_back(entries->path());
    }
    for (const fs::path& path : old)
        fs::remove(path, error);
}

// What one kind of probe is called: its cache files' prefix and its error when php told nothing.
struct ProbeKind {
    std::string_view cache_prefix;
    const char* no_list;
};

// How `run` reaches php: the build's php.
using ProbeRun = std::function<Listing(const fs::path& php)>;

// The names in the cache file; else those `run` gets from the build's php, then cached (older
// caches of the kind removed). A run that hit the time limit has std::errc::timed_out as cause.
base::Result<std::vector<std::string>> cached_probe(const fs::path& php_folder, const fs::path& cache_file,
                                                    const ProbeKind& kind, const ProbeRun& run)
{
    if (auto cached = read_file_limited(cache_file, ListLimit)) {
        if (auto names = parse_setting_names(*cached))
            return std::move(*names);
    }
    auto php = find_php_exe(php_folder);
    if (!php)
        return base::failed("this PHP has no php program");
    std::error_code ignored;
    fs::create_directories(cache_file.parent_path(), ignored);
    Listing names = run(*php);
    if (!names || !*names) {
        const base::Refusal why = names ? base::Refusal{} : names.refusal();
        return base::Refusal{std::string(), why.message.empty() ? kind.no_list : why.message,
                             why.cause == std::errc::timed_out ? std::make_error_code(std::errc::timed_out)
                                                               : std::error_code()};
    }
    remove_other_caches(cache_file, kind.cache_prefix);
    (void)write_text_file(cache_file, nlohmann::json(**names).dump());
    return std::move(**names);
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

base::Result<std::vector<std::string>> probe_php_install(const fs::path& php_folder, const fs::path& cache_file,
                                                         std::uint32_t timeout_ms)
{
    return cached_probe(php_folder, cache_file, {"known-ini-", "php didn't list its settings"},
                        [&](const fs::path& php) {
                            const ProbeFiles files = probe_files(cache_file);
                            PhpIniSettings everything;
                            for (const std::string& name : list_php_extensions(php_folder)) {
                                if (!never_probed(name))
                                    everything.added_extensions.push_back(name);
                            }
                            Listing first = run_once(php_folder, php, everything, files, timeout_ms);
                            if ((first && *first) || (!first && first.refusal().cause == std::errc::timed_out))
                                return first;
                            Listing defaults = run_once(php_folder, php, PhpIniSettings{}, files, timeout_ms);
                            // A second run that fails says why; one that runs but lists nothing leaves
                            // the first's failure standing.
                            return (!defaults || *defaults) ? defaults : first;
                        });
}

base::Result<std::vector<std::string>> probe_builtin_extensions(const fs::path& php_folder, const fs::path& cache_file,
                                                                std::uint32_t timeout_ms)
{
    return cached_probe(
        php_folder, cache_file, {"builtin-extensions-", "php didn't list its extensions"}, [&](const fs::path& php) {
            return run_php_listing(php, {"-n", "-r", BuiltinScript}, probe_files(cache_file).out, timeout_ms);
        });
}

}  // namespace zephrakon::core
