#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// The program's own update as updates.status tells it, read once for the window's bar, its
// settings page and the installer. Reading never fails: a missing or mistyped member keeps its
// default, and a state that offers a package the reply can't name reads as idle.
namespace zephrakon::client {

enum class UpdateState : std::uint8_t {
    none,         // no reply yet, or a "state" word this program doesn't know
    idle,         // "idle"
    checking,     // "checking"
    downloading,  // "downloading"
    ready,        // "ready": downloaded and checked
    failed,       // "failed": the last check failed
};

struct UpdateStatus {
    UpdateState state = UpdateState::none;
    bool available = true;     // this installation can update itself
    std::string current;       // the version the service runs
    std::string version;       // the offered version
    std::uint64_t size = 0;    // bytes of the offered package
    std::uint64_t done = 0;    // bytes of it downloaded, never above size
    std::string sha256;        // as the service sent it
    std::string notes_url;     // the release notes; empty unless a plain https address
    std::string file;          // the downloaded package
    std::string last_checked;  // UTC, YYYY-MM-DDTHH:MM:SSZ
    std::string error;         // why the last check failed
};

[[nodiscard]] UpdateStatus read_update_status(const nlohmann::json& result);

// A package is on its way or waiting to be installed.
[[nodiscard]] bool offers_package(UpdateState state);

}  // namespace zephrakon::client
