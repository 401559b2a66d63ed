#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/database_replies.h"
#include "client/runtime_replies.h"
#include "window/firstrun/download_rows.h"
#include "window/projects/download_job.h"
#include "window/projects/runtime_info.h"
#include "window/shell/ui_language.h"

// The Runtimes page's model: the runtime versions installed or offered, card by card, made from
// the runtimes.list reply the page keeps and the installed runtimes of the snapshot. Pure.
namespace zephrakon::window {

enum class RowAction : std::uint8_t { none = 0, removable = 1, downloadable = 2 };

struct RuntimeRow {
    std::string name;
    std::string version;
    std::string folder;  // empty for an offered row, or one known only from the installed runtimes
    std::string label;
    bool installed = false;
    std::uint64_t size = 0;  // download size of an offered row; 0 when unknown
    RowAction action = RowAction::none;
    std::string usage;         // of an installed row: its users counted, its server's port, phpMyAdmin's state
    std::string users;         // of an installed row: every user by name; a row with users can't be removed
    bool is_default = false;   // the version new projects get: at most one row of a card
    bool always_used = false;  // the web server the system always runs (the newest nginx installed)
    friend bool operator==(const RuntimeRow&, const RuntimeRow&) = default;
};

// One entry of a card's default picker: its text and the series it sends (none: the newest).
struct DefaultOption {
    std::string text;
    std::optional<std::string> value;
    friend bool operator==(const DefaultOption&, const DefaultOption&) = default;
};

struct RuntimeGroup {
    std::string title;
    std::string kind;  // "php", "mariadb", "node", "python"; empty for Web servers and Tools
    std::vector<RuntimeRow> rows;
    // PHP and MariaDB: "Newest installed", each installed series, and a default that isn't
    // installed; empty for the other cards.
    std::vector<DefaultOption> default_options;
    std::size_t default_selected = 0;
};

struct RuntimesModel {
    bool has_list = false;  // the runtime list is on this computer
    std::string intro;
    std::vector<RuntimeGroup> groups;
};

// "_settings/<name>/<version>": the label a download this page asks for shows its progress under.
[[nodiscard]] std::string runtime_install_label(std::string_view name, std::string_view version);
// PHP, MariaDB, Web servers, Tools (phpMyAdmin and Composer), Node.js, Python: each card only
// with rows; newest first. The databases.list result gives the MariaDB rows their servers' ports.
[[nodiscard]] RuntimesModel build_runtimes_list(const client::RuntimeListing& reply, const RuntimeInfo* installed,
                                                UiLanguage language,
                                                const std::vector<client::DatabaseServer>& databases = {});
// The running download of the row's name and version, byte for byte.
[[nodiscard]] const DownloadJob* find_download_job(const RuntimeRow& row, const std::vector<DownloadJob>& jobs);

}  // namespace zephrakon::window
