#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "window/settings/page_painting.h"
#include "window/settings/runtimes_model.h"
#include "window/settings/settings_page.h"

// The Runtimes page: a card per kind of runtime with a row per version installed or offered, each
// with Download, Remove or (while it downloads, with its progress) Cancel, and a button that
// checks for a new list of versions. UI thread only.
namespace zephrakon::window {

class RuntimesPage final : public SettingsPage {
public:
    explicit RuntimesPage(SettingsHost& host);

    [[nodiscard]] std::uint8_t number() const override { return 1; }
    [[nodiscard]] UiTextId title() const override { return UiTextId::runtimes_runtimes; }
    std::int32_t layout(const PageArea& area) override;
    void items(std::vector<SettingsItem>& out) const override;
    [[nodiscard]] window::Rect item_rect(const SettingsItem& item) const override;
    void paint_shapes(window::Canvas& canvas) override;
    void paint_texts(window::Canvas& canvas) override;
    void command(const SettingsItem& item) override;
    void reload() override;
    void on_snapshot(const Snapshot& snapshot, bool just_connected) override;
    [[nodiscard]] std::string element_id(const SettingsItem& item) const override;
    [[nodiscard]] access::UiElement item_element(const SettingsItem& item) const override;
    // A greyed Remove says who uses the version.
    [[nodiscard]] std::string item_tooltip(const SettingsItem& item) const override;
    void card_elements(std::vector<access::UiElement>& out) const override;

    [[nodiscard]] const RuntimesModel& model() const { return model_; }
    [[nodiscard]] const RuntimeRow* row_of(const SettingsItem& item) const;

private:
    struct RowRects {
        window::Rect row;
        window::Rect label;
        window::Rect status;
        window::Rect button;
        window::Rect progress;
    };
    struct Layout {
        window::Rect title;
        window::Rect intro;
        window::Rect check;
        window::Rect loading;
        std::vector<window::Rect> cards;
        std::vector<window::Rect> card_titles;
        std::vector<window::Rect> pickers;  // empty for a card without one
        std::vector<std::vector<RowRects>> rows;
    };
    // remove_blocked: the version has users; its Remove only says who they are.
    enum class ButtonKind : std::uint8_t { none, download, remove, cancel, busy, remove_blocked };

    void rebuild();
    void choose_default(std::size_t group);
    // The option a card's picker shows: the one sent while it is on its way, else the service's.
    [[nodiscard]] std::size_t shown_default(const RuntimeGroup& group) const;
    [[nodiscard]] ButtonKind button_kind(const RuntimeRow& row) const;
    [[nodiscard]] std::string status_text(const RuntimeRow& row) const;
    [[nodiscard]] std::string button_text(ButtonKind kind) const;
    // "Used by <users>": what a blocked Remove says, as a notice and as its tooltip.
    [[nodiscard]] std::string used_by_text(const RuntimeRow& row) const;

    nlohmann::json reply_;  // the runtimes.list reply kept
    bool loaded_ = false;
    bool checking_ = false;
    std::set<std::string> installing_;  // labels of downloads asked for
    std::set<std::string> removing_;    // remove_runtime_key of removals asked for
    std::vector<DownloadJob> downloads_;
    std::map<std::string, std::optional<std::string>> pending_defaults_;  // kind to the series sent
    RuntimesModel model_;
    Layout layout_;
};

}  // namespace zephrakon::window
