#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/requests.h"

// What a page asks of the service: one record per request, queued to the worker in order.
namespace zephrakon::window {

// Ties a queued command to its outcome: the worker numbers its commands from 1 as they are queued,
// and a snapshot names the ones its pass ran.
using RequestId = std::uint64_t;

enum class CommandKind : std::uint8_t {
    set_project_on = 0,
    set_keep_running = 1,
    use_version = 2,
    database_login = 3,
    add_folder = 4,
    install_runtimes = 5,
    set_shared = 6,
    shared_login = 7,
    list_templates = 8,
    create_project = 9,
    load_runtime_list = 10,
    set_settings_open = 11,
    remove_runtime = 12,
    set_default_runtime = 13,
    cancel_job = 14,
    get_php = 15,
    set_php = 16,
    php_ini_files = 17,
    set_project_php = 18,
    web_settings = 19,
    send = 20,
    list_runtimes = 21,
    check_update = 22,
    cancel_update = 23,
    select_project = 24,
    start_service = 25,
    refresh = 26,
    stop_service = 27,
};

// True for the kinds a pass runs in the queue's order; false for those the worker reads before
// it runs the others (the project to follow, starting and stopping the service, a bare refresh).
[[nodiscard]] bool runs_in_pass(CommandKind kind);

// Who asked for a download, which says where a failed one is told (the first-run page's rows, the
// settings window's notice, the main window's) and which go on after the service's connection was
// lost (the first-run page's).
enum class DownloadAsker : std::uint8_t { main_window, first_run, settings };

struct Command {
    CommandKind kind = CommandKind::refresh;
    RequestId id = 0;   // given as it is queued
    std::string text;   // a project name, a folder or a download's label, by kind
    bool flag = false;  // on, keep running, final ini, settings open, by kind
    std::string text2;  // a key, a version, a series or a web settings name
    std::optional<std::string> value;
    std::vector<std::pair<std::string, std::string>> pairs;  // (runtime, version) of an install
    DownloadAsker asker = DownloadAsker::main_window;        // of an install
    // The request as its builder made it, for the kinds that send one as they were given it; no
    // method otherwise.
    client::Request request;
};

}  // namespace zephrakon::window
