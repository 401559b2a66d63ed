#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "window/settings/folders_model.h"
#include "window/settings/page_painting.h"
#include "window/settings/settings_page.h"
#include "window/worker/command.h"

// The Folders page: where new projects are made (with a picker and the way back to the default),
// the www folder of the shared sites, the data folder with its size, and the clean-up of old
// logs and leftover downloads. Its requests go through the worker, which gives each an id; their
// answers come back in the snapshots under those ids. UI thread only.
namespace zephrakon::window {

// The desktop's side of the page, so tests can stand in for it.
struct FoldersSystem {
    // Shows a folder in the file manager; false when it isn't a folder or none takes it.
    std::function<bool(const std::string& folder)> show_folder;
    // The folder picker: none when it can't be shown, an empty text when cancelled.
    std::function<std::optional<std::string>(platform::NativeWindow*, std::string_view title, std::string_view start)>
        pick_folder;
    // The www folder's "Change…", which belongs to the Shared sites page.
    std::function<void()> change_www_folder;
};

[[nodiscard]] FoldersSystem real_folders_system();

class FoldersPage final : public SettingsPage {
public:
    FoldersPage(SettingsHost& host, FoldersSystem system);

    void paint_texts(window::Canvas& canvas) override;
    void command(const SettingsItem& item) override;
    void on_entry() override { load(); }
    void reload() override;
    void on_snapshot(const Snapshot& snapshot, bool just_connected) override;
    [[nodiscard]] access::UiElement item_element(const SettingsItem& item) const override;

    void load();
    // Opens a folder; with `create`, a missing one is made first (any absolute path).
    void open_folder(const std::string& path, bool create);
    [[nodiscard]] const std::optional<FoldersInfo>& folders() const { return folders_; }
    [[nodiscard]] bool loading() const { return get_request_ != 0; }

private:
    struct Layout {
        window::Rect title;
        window::Rect description;
        window::Rect loading;
        std::array<window::Rect, 4> cards;
        std::array<window::Rect, 4> card_titles;
        std::array<window::Rect, 3> card_texts;
        std::array<window::Rect, 3> paths;
        std::array<window::Rect, 9> buttons;  // by kind - 51, then 57 and 58 at 6 and 7
        window::Rect size_line;
        std::array<window::Rect, 2> clean_titles;
        std::array<window::Rect, 2> clean_texts;
        window::Rect footer;
    };

    std::int32_t arrange(const PageArea& area) override;
    void place_items() override;
    void paint_controls(window::Canvas& canvas) override;

    void reply(const MethodResult& result);
    void notice(std::string text, bool error);
    void pick_projects_folder();
    void set_projects_dir(const std::optional<std::string>& folder);
    void clean_up(const std::string& what);
    [[nodiscard]] bool enabled(std::uint8_t kind) const;
    [[nodiscard]] std::string www_dir() const;
    std::int32_t path_card(std::size_t card, const PageArea& area, std::int32_t y, std::string_view text,
                           std::initializer_list<std::uint8_t> kinds);

    FoldersSystem system_;
    std::optional<FoldersInfo> folders_;
    RequestId get_request_ = 0;                                // the folders.get out now; 0 for none
    RequestId set_request_ = 0;                                // the folders.set out now
    RequestId clean_request_ = 0;                              // the folders.clean out now
    std::string cleaning_;                                     // "logs" or "leftovers" while a clean-up runs
    std::optional<std::pair<std::string, bool>> kept_notice_;  // said when the page next shows
    bool picker_open_ = false;
    Layout layout_;
};

}  // namespace zephrakon::window
