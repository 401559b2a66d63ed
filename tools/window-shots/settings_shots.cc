#include "settings_shots.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/protocol/methods.h"
#include "looks.h"
#include "stand_in_service.h"
#include "window/access/element_tree_text.h"
#include "window/servers/apache_page.h"
#include "window/servers/database_page.h"
#include "window/settings/settings_window.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {

namespace {

using nlohmann::json;

Snapshot sample_snapshot()
{
    Snapshot snapshot;
    snapshot.state = ConnectionState::connected;
    snapshot.installed_runtimes = {{"php", {"8.2.7"}}, {"nginx", {"1.22.1"}}, {"mariadb", {"10.11.6"}}};
    snapshot.installed_runtimes_loaded = true;
    snapshot.runtime_list = json::parse(R"({
        "list": {"sequence": 12, "expires": "2027-02-01T00:00:00Z"},
        "installed": [
            {"name": "php", "version": "8.2.7", "folder": "8.2.7", "used_by": ["shop", "blog", "_shared"]},
            {"name": "nginx", "version": "1.22.1", "folder": "1.22.1"},
            {"name": "mariadb", "version": "10.11.6", "folder": "10.11.6", "used_by": ["shop"]}],
        "available": [
            {"name": "php", "version": "8.3.14", "size": 31457280},
            {"name": "apache", "version": "2.4.62", "size": 9437184},
            {"name": "node", "version": "22.11.0", "size": 28311552}]})");
    snapshot.downloads = {{7, "node", "22.11.0", "downloading", 11534336, 28311552}};
    snapshot.shared.loaded = true;
    snapshot.shared.on = true;
    snapshot.shared.dir = "/home/sam/www";
    snapshot.shared.php = "8.2";
    snapshot.shared.database = "mariadb-10.11";
    snapshot.shared.address = "http://localhost:8080/";
    snapshot.databases = {
        {"servers", {{{"series", "10.11"}, {"version", "10.11.6"}, {"state", "running"}, {"port", 3307}}}}};
    snapshot.update.state = client::UpdateState::ready;
    snapshot.update.current = "0.1.0";
    snapshot.update.version = "0.2.0";
    snapshot.update.size = 41943040;
    snapshot.update.file = "/home/sam/.cache/Zephrakon-0.2.0-x64.zpk";
    snapshot.update.notes_url = "https://zephrakon.example/notes/0.2.0";
    snapshot.update.last_checked = "2026-12-27T08:15:00Z";
    return snapshot;
}

// The Ports page's web settings, as the "get" exchange of request `id` answers them.
Snapshot ports_snapshot(RequestId id)
{
    auto snapshot = sample_snapshot();
    snapshot.web_results = {{"get", json::parse(R"({
        "ports": "custom", "http_port": 8081, "https_port": 8444, "https": true, "shared_https": false,
        "in_use": {"http": 8081, "https": 8444},
        "taken": [{"port": 80, "pid": 812, "program": "apache2"}, {"port": 443, "reason": "privileged"}],
        "ca": {"der": "AAEC", "common_name": "Zephrakon local authority", "trusted": "no",
               "viewer": "/home/sam/.local/share/Zephrakon/ca/zephrakon-ca.crt"}})"),
                             "", id}};
    return snapshot;
}

// The Database page's card of its series, as the "database.get" of request `id` answers it.
Snapshot database_snapshot(RequestId id)
{
    auto snapshot = sample_snapshot();
    snapshot.runtime_list.reset();
    snapshot.method_results = {{"database.get", "10.11", json::parse(R"({
        "series": "10.11", "version": "10.11.6", "port": 3307, "keep_running": false, "kept_by": ["shop"],
        "ini": {"max_allowed_packet": "64M", "max_connections": "300", "character_set_server": "utf8mb4",
                "collation_server": "utf8mb4_general_ci", "sql_mode": "STRICT_TRANS_TABLES"},
        "changed": {"max_connections": "300"},
        "custom_ini": "/home/sam/.local/share/Zephrakon/config/mariadb/10.11/custom.ini",
        "custom_ini_exists": true, "custom_keys": ["max_conections"],
        "known_options": ["max_allowed_packet", "max_connections", "port"],
        "used_by": ["shop", "blog", "_shared"], "databases": ["shop", "blog"],
        "server": {"series": "10.11", "state": "running", "port": 3307}})"),
                                "", id}};
    return snapshot;
}

// The PHP page's php.get answer to request `id`: a saved value, a name the series doesn't know
// and one extension missing from the build.
Snapshot sample_php_reply(RequestId id)
{
    auto snapshot = sample_snapshot();
    snapshot.request_results = {{"_settings", "8.2", json::parse(R"({
        "series": "8.2", "version": "8.2.7", "extensions_fixed": false,
        "extensions": [{"name": "opcache", "on": true, "base": true}, {"name": "intl", "on": true, "base": true},
            {"name": "gd", "on": true, "base": true}, {"name": "zip", "on": true, "base": true, "missing": true},
            {"name": "exif", "on": false}, {"name": "bcmath", "on": false}, {"name": "soap", "on": false},
            {"name": "xsl", "on": false}, {"name": "sockets", "on": false}, {"name": "xdebug", "on": false},
            {"name": "calendar", "on": false}, {"name": "ffi", "on": false}],
        "ini": {"memory_limit": "256M", "upload_max_filesize": "512M", "post_max_size": "512M",
            "max_execution_time": "300", "display_errors": "On", "error_reporting": "E_ALL",
            "memroy_limit": "1G"},
        "changed": {"memory_limit": "256M", "memroy_limit": "1G"},
        "custom_ini": "/home/sam/.local/share/Zephrakon/php/8.2/custom.ini", "custom_ini_exists": false,
        "used_by": ["shop", "blog", "_shared"],
        "known_ini": ["date.timezone", "display_errors", "error_reporting", "max_execution_time", "max_input_vars",
            "memory_limit", "post_max_size", "upload_max_filesize"]})"),
                                 "", false, id}};
    return snapshot;
}

// The Folders page's folders, as the folders.get of request `id` answers them.
Snapshot folders_snapshot(RequestId id)
{
    auto snapshot = sample_snapshot();
    MethodResult reply;
    reply.method = std::string(core::protocol::methods::FoldersGet);
    reply.request = id;
    reply.result = json::parse(R"({"projects_dir": "/home/sam/Projects", "default_projects_dir": "/home/sam/Zephrakon",
        "custom": true, "data_dir": "/home/sam/.local/share/Zephrakon", "data_bytes": 1288490188,
        "logs_bytes": 5242880})");
    snapshot.method_results.push_back(std::move(reply));
    return snapshot;
}

// The Apache page's card as the apache.get of request `id` answers it: modules on, locked for the
// config, off behind nginx and pulled in by another, with one switched as a pending edit.
Snapshot apache_snapshot(RequestId id)
{
    auto snapshot = sample_snapshot();
    MethodResult reply;
    reply.method = std::string(core::protocol::methods::ApacheGet);
    reply.request = id;
    reply.result = json::parse(R"({
        "version": "2.4.62", "chosen": null, "versions": ["2.4.62", "2.4.57"], "used_by": ["shop", "_shared"],
        "running": true, "custom_problems": ["line 3: Listen is left out"],
        "modules": [
            {"name": "mpm_event", "on": true, "kind": "needed", "why": "mpm"},
            {"name": "unixd", "on": true, "kind": "needed", "why": "unixd"},
            {"name": "rewrite", "on": true, "kind": "default"},
            {"name": "headers", "on": true, "kind": "default"},
            {"name": "proxy", "on": true, "kind": "optional", "needs": ["proxy_http"]},
            {"name": "proxy_http", "on": true, "kind": "optional", "needed_by": ["proxy"]},
            {"name": "expires", "kind": "optional"}, {"name": "deflate", "kind": "optional"},
            {"name": "cache", "kind": "optional"}, {"name": "remoteip", "kind": "optional"},
            {"name": "status", "kind": "optional"}, {"name": "dav", "kind": "optional"},
            {"name": "ssl", "kind": "off", "why": "https"}, {"name": "http2", "kind": "off", "why": "http2"}]})");
    snapshot.method_results.push_back(std::move(reply));
    return snapshot;
}

// The Shared sites page while the sites wait for Apache, with a PHP series that isn't installed.
Snapshot shared_needs_snapshot()
{
    auto snapshot = sample_snapshot();
    snapshot.runtime_list.reset();
    snapshot.shared.php = "8.3";
    snapshot.shared.state = "needs_download";
    snapshot.shared.missing = {"apache 2.4", "php 8.3"};
    return snapshot;
}

// The id the worker gives the next request a page sends: it numbers them as they come.
RequestId next_request(ServiceWorker& worker)
{
    return worker.push_command(Command{}) + 1;
}

// Opens the page, and answers the request it sends as it opens with what `reply` makes for its id.
void open_answered(SettingsWindow& window, ServiceWorker& worker, std::uint8_t page, Snapshot (*reply)(RequestId))
{
    const RequestId id = next_request(worker);
    window.open_page(page);
    window.on_service_reply(reply(id));
}

// Opens the Apache page with its card and switches expires on, so Save shows ready.
void show_apache(SettingsWindow& window, ServiceWorker& worker)
{
    open_answered(window, worker, 5, apache_snapshot);
    auto* page = dynamic_cast<ApachePage*>(window.page(5));
    if (page == nullptr)
        return;
    for (std::int32_t cell = 0; !page->cell_module(cell).empty(); ++cell) {
        if (page->cell_module(cell) == "expires")
            page->command({item_kind::apache_module, -1, cell});
    }
    window.relayout();
}

void settings_pictures(const ShotSaver& save_picture,
                       const std::function<void(const std::string& text, const std::string& name)>& save_tree,
                       const std::filesystem::path& data, ServiceWorker& worker)
{
    const std::pair<std::uint8_t, const char*> pages[] = {{0, "general"}, {1, "runtimes"}, {2, "php"},   {3, "ports"},
                                                          {5, "apache"},  {6, "folders"},  {7, "shared"}};
    for (bool dark : {false, true}) {
        for (const auto& [language, code] : ShotLanguages) {
            WindowSettings settings;
            settings.theme = dark ? ThemeChoice::dark : ThemeChoice::light;
            settings.language = LanguageChoice::english;
            SettingsWindow window(language, settings, &worker, SettingsOwner{}, data);
            if (auto made = window.create(std::nullopt, std::nullopt); !made) {
                std::fprintf(stderr, "window-shots: %s\n", made.error().c_str());
                return;
            }
            window.window()->resize(1040, 720);
            // The edit lines are GTK entries over the drawing: the shown window's own pixels have them.
            window.window()->show(platform::ShowState::normal);
            auto shot = [&window] {
                auto picture = window.window()->capture();
                return picture ? std::move(picture) : window.window()->render();
            };
            // The Folders page asks for its folders as the window first sees the service connected.
            const RequestId folders = next_request(worker);
            window.on_service_reply(sample_snapshot());
            // Each light picture comes with the tree a screen reader reads of it.
            auto save = [&](const platform::ImageSurface& picture, const std::string& name) {
                save_picture(picture, name);
                if (!dark)
                    save_tree(access::element_tree_text(*window.element_tree()), name);
            };
            for (const auto& [number, name] : pages) {
                if (number == 5)
                    show_apache(window, worker);
                else if (number == 2)
                    open_answered(window, worker, number, sample_php_reply);
                else if (number == 3)
                    open_answered(window, worker, number, ports_snapshot);
                else
                    window.open_page(number);
                if (number == 6)
                    window.on_service_reply(folders_snapshot(folders));
                if (auto picture = shot())
                    save(*picture, std::string("settings-") + name + "-" + (dark ? "dark" : "light") + "-" + code);
                // The switched module would hold the next page back with the leave question.
                if (auto* apache = dynamic_cast<ApachePage*>(window.page(5)); number == 5 && apache != nullptr)
                    apache->discard();
            }
            // The Database page with its card, top and bottom.
            open_answered(window, worker, 4, database_snapshot);
            const auto theme = std::string(dark ? "dark" : "light") + "-" + code;
            if (auto picture = shot())
                save(*picture, "settings-database-" + theme);
            window.scroll_to(100000);
            if (auto picture = shot())
                save(*picture, "settings-database-lower-" + theme);
            window.open_page(7);
            window.on_service_reply(shared_needs_snapshot());
            if (auto picture = shot())
                save(*picture, "settings-shared-needs-" + theme);
            // The General page's lower cards: updates, about and removal.
            window.open_page(0);
            window.scroll_to(100000);
            if (auto picture = shot())
                save(*picture, std::string("settings-general-lower-") + (dark ? "dark" : "light") + "-" + code);
            window.destroy_window();
        }
    }
}

}  // namespace

void settings_shots(const ShotSaver& save_picture,
                    const std::function<void(const std::string& text, const std::string& name)>& save_tree)
{
    const auto data = std::filesystem::temp_directory_path() / "window-shots-settings";
    // The pages ask through a worker of their own, whose service answers nothing they show.
    const std::string instance = "window-shots-" + std::to_string(getpid());
    const char* kept_instance = std::getenv("ZEPHRAKON_INSTANCE");
    const std::optional<std::string> kept = kept_instance ? std::optional<std::string>(kept_instance) : std::nullopt;
    setenv("ZEPHRAKON_INSTANCE", instance.c_str(), 1);
    auto service = StandInService::open(instance);
    if (!service) {
        std::fprintf(stderr, "window-shots: can't serve the instance %s\n", instance.c_str());
        return;
    }
    ServiceWorker worker([](std::uint32_t) { return true; }, 0x8002, UiLanguage::english);
    settings_pictures(save_picture, save_tree, data, worker);
    worker.stop();
    if (kept)
        setenv("ZEPHRAKON_INSTANCE", kept->c_str(), 1);
    else
        unsetenv("ZEPHRAKON_INSTANCE");
}

}  // namespace zephrakon::window
