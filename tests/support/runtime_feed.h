#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/processes/child_process.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {

// One runtime the feed offers.
struct FeedRuntime {
    std::string name;
    std::string version;
    std::string platform;
    std::string archive;  // "zip", "tar.gz" or "file"
    std::uint64_t size = 0;
    std::string sha256;  // lower-case hex
    std::string url;
    std::filesystem::path file;  // the packed archive in the cache
};

// Where the feed keeps its packed archives between runs: ZEPHRAKON_FEED_CACHE when set; else
// runtime-feed-cache in `build_folder` when that (or the folder itself, while it doesn't exist
// yet) is the user's own and writable; else ~/.cache/zephrakon-runtime-feed in the user's home.
[[nodiscard]] std::filesystem::path feed_cache_folder(const std::filesystem::path& build_folder);

// The local runtime feed (tools/runtime-feed) running for one test: Debian's own runtimes packed
// into signed archives, served over HTTPS on a free loopback port with a certificate authority of
// its own. Ends the feed when it goes.
class RuntimeFeed {
public:
    struct Options {
        std::string runtimes = "all";       // comma-separated names: nginx, php, mariadb, apache, node, python,
                                            // composer, phpmyadmin
        std::string app_version;            // offer Zephrakon-<version>-x64.zpk when not empty
        std::filesystem::path app_package;  // the file offered as that package; empty: a placeholder
        std::int64_t sequence = 1;
        std::uint64_t rate = 0;  // bytes a second the feed serves files at; 0: as fast as it can
        // Packed archives are kept here between runs; empty: feed_cache_folder of the build.
        std::filesystem::path cache;
        std::filesystem::path templates;  // a JSON file of project templates the list carries; empty: none
    };

    // Starts the feed and waits until it serves (packing takes a while the first time). Null with
    // `error` set when it can't start. Runtimes not installed on this machine are left out; see
    // skipped().
    [[nodiscard]] static std::unique_ptr<RuntimeFeed> start(const Options& options, std::string& error);

    // The values of ZEPHRAKON_RELEASE_URL, ZEPHRAKON_TRUSTED_KEY (id:hex) and ZEPHRAKON_TLS_CA_FILE.
    [[nodiscard]] const std::string& release_url() const { return release_url_; }
    [[nodiscard]] const std::string& trusted_key() const { return trusted_key_; }
    [[nodiscard]] const std::filesystem::path& ca_file() const { return ca_file_; }
    // The three as (name, value) pairs, for a service's environment.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> environment() const;

    [[nodiscard]] const std::string& signature_url() const { return signature_url_; }
    [[nodiscard]] const std::filesystem::path& public_key_pem() const { return public_key_pem_; }
    [[nodiscard]] const std::vector<FeedRuntime>& runtimes() const { return runtimes_; }
    // (name, reason) of each asked-for runtime that isn't installed here.
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& skipped() const { return skipped_; }
    // The product package's list entry, null when none is offered.
    [[nodiscard]] const nlohmann::json& app() const { return app_; }
    [[nodiscard]] const FeedRuntime* find(const std::string& name) const;

private:
    RuntimeFeed() = default;

    TempFolder folder_;  // state (keys, certificates), the served folder and the feed's log
    std::unique_ptr<core::ChildProcess> process_;
    std::string release_url_;
    std::string trusted_key_;
    std::filesystem::path ca_file_;
    std::string signature_url_;
    std::filesystem::path public_key_pem_;
    std::vector<FeedRuntime> runtimes_;
    std::vector<std::pair<std::string, std::string>> skipped_;
    nlohmann::json app_;
};

// An update package of Zephrakon `version` for Options::app_package: its manifest and 900,000
// bytes that don't compress, so that its download at a limited rate lasts long enough for the
// window's update bar to be seen moving. False when the file can't be written.
[[nodiscard]] bool write_update_package(const std::filesystem::path& file, std::string_view version);

}  // namespace zephrakon::test
