/*
 * Runs the feed script as a child process for one test and reads back what it offers. start()
 * builds the command line around the feed's own temporary folder, launches python3, waits for the
 * ready file the script is told to write, and copies that file's JSON into the members that
 * environment(), find() and the accessors hand out. The packed archives go to a cache folder
 * picked separately, so that later runs can use them again. write_update_package() stands apart:
 * it makes a file that a caller can name as Options::app_package before calling start().
 */
#include "tests/support/runtime_feed.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/support/archive_builder.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

// Long because a first run packs the archives before it serves; the wait ends earlier once the
// ready file appears or the process dies.
constexpr auto StartLimit = std::chrono::minutes(5);

// A folder of this user's that the user may write in.
bool is_own_writable_folder(const std::filesystem::path& folder)
{
    // stat follows symbolic links, so a link is judged by the folder it leads to. Creating a file
    // in a folder needs search permission as well as write permission, hence both bits.
    struct stat facts { };
    return ::stat(folder.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == ::geteuid() &&
        ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::filesystem::path cache_folder(const RuntimeFeed::Options& options)
{
    if (!options.cache.empty())
        return options.cache;
    return feed_cache_folder(ZEPHRAKON_BUILD_DIR);
}

}  // namespace

std::filesystem::path feed_cache_folder(const std::filesystem::path& build_folder)
{
    // A variable that is set but empty counts as not set.
    if (const char* cache = std::getenv("ZEPHRAKON_FEED_CACHE"); cache != nullptr && cache[0] != '\0')
        return cache;
    const auto in_build = build_folder / "runtime-feed-cache";
    // An existing cache folder is judged by itself: one that root left in a writable build folder
    // sends an ordinary user on to the home folder. The build folder's own permissions decide only
    // while the cache folder doesn't exist.
    if (std::filesystem::exists(in_build) ? is_own_writable_folder(in_build) : is_own_writable_folder(build_folder))
        return in_build;
    // The tests set HOME to folders of their own: the user's real home keeps the archives.
    const passwd* user = ::getpwuid(::geteuid());
    // getpwuid gives null for a user without a passwd entry; the fallback keeps a null pointer
    // from being made into a path.
    const std::filesystem::path home = user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/nonexistent";
    return home / ".cache/zephrakon-runtime-feed";
}

std::unique_ptr<RuntimeFeed> RuntimeFeed::start(const Options& options, std::string& error)
{
    // Each early return below destroys this object. Its members go in reverse order, so the
    // process handle is released before the folder that the feed works in.
    std::unique_ptr<RuntimeFeed> feed(new RuntimeFeed());
    auto ready = feed->folder_ / "ready.json";
    auto log = feed->folder_ / "feed.log";
    core::ProcessRequest request;
    request.program = "/usr/bin/python3";
    request.args = {std::string(ZEPHRAKON_SOURCE_DIR) + "/tools/runtime-feed/runtime_feed.py",
                    "--runtimes",
                    options.runtimes,
                    "--cache",
                    cache_folder(options).string(),
                    "--state",
                    (feed->folder_ / "state").string(),
                    "--serve",
                    (feed->folder_ / "serve").string(),
                    "--sequence",
                    std::to_string(options.sequence),
                    "--ready-file",
                    ready.string()};
    if (options.rate != 0) {
        request.args.push_back("--rate");
        request.args.push_back(std::to_string(options.rate));
    }
    if (!options.templates.empty()) {
        request.args.push_back("--templates");
        request.args.push_back(options.templates.string());
    }
    if (!options.app_version.empty()) {
        request.args.push_back("--app-version");
        request.args.push_back(options.app_version);
        // A package named without a version has no effect, as --app-package is passed only
        // together with --app-version.
        if (!options.app_package.empty()) {
            request.args.push_back("--app-package");
            request.args.push_back(options.app_package.string());
        }
    }
    request.working_dir = feed->folder_.path();
    request.log_file = log;
    // On a refusal kept() fills `error` and gives nullopt, which value_or turns into the null
    // handle tested next.
    feed->process_ = test::kept(core::start_process(request), error).value_or(nullptr);
    if (!feed->process_)
        return nullptr;

    (void)wait_until([&] { return std::filesystem::exists(ready) || !feed->process_->running(); }, StartLimit);
    // The wait also ends when the process dies, so the file itself decides whether the start
    // worked. The log has to be read now, because it disappears with the temporary folder on
    // return.
    if (!std::filesystem::exists(ready)) {
        error = "the runtime feed didn't start: " + read_text(log);
        return nullptr;
    }
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so fails the check below.
    auto json = nlohmann::json::parse(read_text(ready), nullptr, false);
    if (!json.is_object()) {
        error = "the runtime feed wrote an unreadable ready file";
        return nullptr;
    }
    feed->release_url_ = json.value("ZEPHRAKON_RELEASE_URL", "");
    feed->trusted_key_ = json.value("ZEPHRAKON_TRUSTED_KEY", "");
    feed->ca_file_ = json.value("ZEPHRAKON_TLS_CA_FILE", "");
    feed->signature_url_ = json.value("signature_url", "");
    feed->public_key_pem_ = json.value("public_key_pem", "");
    for (const auto& item : json.value("runtimes", nlohmann::json::array())) {
        FeedRuntime runtime;
        runtime.name = item.value("name", "");
        runtime.version = item.value("version", "");
        runtime.platform = item.value("platform", "");
        runtime.archive = item.value("archive", "");
        runtime.size = item.value("size", std::uint64_t(0));
        runtime.sha256 = item.value("sha256", "");
        // Only the first address is used. Without one the runtime is still listed, with an empty
        // url.
        auto urls = item.value("urls", nlohmann::json::array());
        if (urls.is_array() && !urls.empty() && urls[0].is_string())
            runtime.url = urls[0].get<std::string>();
        runtime.file = item.value("file", "");
        feed->runtimes_.push_back(std::move(runtime));
    }
    for (const auto& item : json.value("skipped", nlohmann::json::array()))
        feed->skipped_.emplace_back(item.value("name", ""), item.value("reason", ""));
    // Stays a JSON null when the ready file has no "app" key.
    feed->app_ = json.value("app", nlohmann::json());
    return feed;
}

std::vector<std::pair<std::string, std::string>> RuntimeFeed::environment() const
{
    return {{"ZEPHRAKON_RELEASE_URL", release_url_},
            {"ZEPHRAKON_TRUSTED_KEY", trusted_key_},
            {"ZEPHRAKON_TLS_CA_FILE", ca_file_.string()}};
}

// The pointer leads into runtimes_, so it must not outlive the feed.
const FeedRuntime* RuntimeFeed::find(const std::string& name) const
{
    for (const auto& runtime : runtimes_)
        if (runtime.name == name)
            return &runtime;
    return nullptr;
}

bool write_update_package(const std::filesystem::path& file, std::string_view version)
{
    const nlohmann::json manifest = {{"product", "Zephrakon"},
                                     {"version", version},
                                     {"platform", "linux-x86_64"},
                                     {"files", nlohmann::json::array()}};
    // The fixed seed makes the padding the same on each run.
    std::mt19937 bytes(7);
    std::string padding(900000, '\0');
    for (char& byte : padding)
        byte = static_cast<char>(bytes() & 0xFF);
    const std::string zip = build_zip({{"manifest.json", manifest.dump()}, {"padding", padding, false}});
    std::ofstream out(file, std::ios::binary);
    out << zip;
    // Flushing before the test brings out write errors that buffering would hide, such as a full
    // disk; a file that couldn't be opened gives false here too.
    return static_cast<bool>(out.flush());
}

}  // namespace zephrakon::test
