#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/questions.h"
#include "window/settings/page_painting.h"
#include "window/settings/runtimes_model.h"
#include "window/settings/settings_page.h"
#include "window/worker/command.h"

// The Runtimes page: a card per kind of runtime with a row per version installed or offered, each
// with Download, Remove or (while it downloads, with its progress) Cancel, and a button that
// checks for a new list of versions. UI thread only.
namespace zephrakon::window {

// Asks, over `owner`, whether to remove a runtime; true for Remove. Tests stand in for the dialog.
using RuntimeRemovalQuestion = std::function<bool(platform::NativeWindow* owner, const platform::QuestionTexts&)>;

// The question as the program asks it, with its Remove and Cancel buttons.
[[nodiscard]] bool ask_runtime_removal(platform::NativeWindow* owner, const platform::QuestionTexts& texts);

// How many columns the cards that needn't be wide take: 2 when there are two or more and the
// width holds two of `minimum` and the gap, else 1.
[[nodiscard]] std::int32_t runtime_card_columns(std::int32_t width, std::int32_t minimum, std::int32_t gap,
                                                std::size_t cards);

class RuntimesPage final : public SettingsPage {
public:
    // A runtime's name and the folder of its install.
    using RuntimeKey = std::pair<std::string, std::string>;

    explicit RuntimesPage(SettingsHost& host, RuntimeRemovalQuestion ask_removal = ask_runtime_removal);

    void paint_texts(window::Canvas& canvas) override;
    void command(const SettingsItem& item) override;
    void reload() override;
    void on_snapshot(const Snapshot& snapshot, bool just_connected) override;
    [[nodiscard]] std::string element_id(const SettingsItem& item) const override;
    [[nodiscard]] access::UiElement item_element(const SettingsItem& item) const override;
    // A greyed Remove says who uses the version.
    [[nodiscard]] std::string item_tooltip(const SettingsItem& item) const override;
    void card_elements(std::vector<PageElement>& out) const override;

    [[nodiscard]] const RuntimesModel& model() const { return model_; }
    [[nodiscard]] const RuntimeRow* row_of(const SettingsItem& item) const;
    // What a row says beside its label: usage, size, progress, or the request under way.
    [[nodiscard]] std::string status_text(const RuntimeRow& row) const;
    // The tag the last layout gave a card's row; none when it has none or no room for it.
    [[nodiscard]] UiTextId row_tag(std::size_t group, std::size_t row) const;

private:
    struct RowRects {
        window::Rect row;
        window::Rect label;
        window::Rect tag;  // empty without a tag or room for it
        UiTextId tag_text = UiTextId::none;
        window::Rect status;  // empty without a text or room for it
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
        std::vector<window::Rect> default_labels;  // "default for new projects"; empty when it doesn't fit
        std::vector<window::Rect> pickers;         // empty for a card without one
        std::vector<std::vector<RowRects>> rows;
    };

    std::int32_t arrange(const PageArea& area) override;
    void place_items() override;
    void paint_controls(window::Canvas& canvas) override;
    // remove_blocked: the version has users; its Remove only says who they are. A row whose
    // download or removal was asked for and not yet answered has no button.
    enum class ButtonKind : std::uint8_t { none, download, remove, cancel, remove_blocked };

    // One card at `card`: its header, picker and rows, 48 high each.
    void lay_out_card(std::size_t group, const window::Rect& card, bool wide);
    [[nodiscard]] RowRects lay_out_row(const RuntimeRow& row, std::int32_t x, std::int32_t r, std::int32_t c,
                                       bool wide) const;
    void paint_picker_texts(window::Canvas& canvas, std::size_t group);
    void paint_row_texts(window::Canvas& canvas, const RuntimeRow& row, const RowRects& rects);
    void rebuild();
    void apply_runtime_list(const Snapshot& snapshot);
    void remove_row(const RuntimeRow& row);
    void choose_default(std::size_t group);
    // The option a card's picker shows: the one sent while it is on its way, else the service's.
    [[nodiscard]] std::size_t shown_default(const RuntimeGroup& group) const;
    [[nodiscard]] ButtonKind button_kind(const RuntimeRow& row) const;
    [[nodiscard]] std::string button_text(ButtonKind kind) const;
    // "Used by <users>": what a blocked Remove says, as a notice and as its tooltip.
    [[nodiscard]] std::string used_by_text(const RuntimeRow& row) const;

    RuntimeRemovalQuestion ask_removal_;
    client::RuntimeListing reply_;  // the runtimes.list reply kept
    bool loaded_ = false;
    bool checking_ = false;
    bool auto_refresh_done_ = false;  // the one refresh of the window's life for a missing list
    // A default sent and not yet answered: the series, and the request that carries it.
    struct PendingDefault {
        std::optional<std::string> series;
        RequestId request = 0;
    };

    std::set<std::string> installing_;          // labels of downloads asked for
    std::map<RuntimeKey, RequestId> removing_;  // removals asked for, by name and folder
    std::vector<DownloadJob> downloads_;
    std::map<std::string, PendingDefault> pending_defaults_;  // by kind: the last one sent
    RuntimesModel model_;
    Layout layout_;
};

}  // namespace zephrakon::window
