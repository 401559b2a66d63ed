#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "window/servers/apache_card.h"
#include "window/servers/page_head.h"
#include "window/servers/request_waits.h"
#include "window/servers/save_bar.h"
#include "window/servers/server_item_kinds.h"
#include "window/servers/server_page.h"
#include "window/servers/server_page_system.h"
#include "window/settings/page_painting.h"
#include "window/shell/edit_box.h"

// The Apache page: the shared Apache's version and modules as pending edits over what the
// service reported, saved together; the user's own httpd.conf lines and the httpd.conf Apache
// runs, opened in the desktop's editor. The service is asked through the main window's worker.
namespace zephrakon::window {

// What the page asks of the world; the real one uses the worker, the desktop and the window's
// question and menu; tests record.
struct ApacheSystem {
    // Sends one "apache." request: its id, which its reply names in a later snapshot's method
    // results (0 when nothing was sent).
    std::function<RequestId(client::Request request)> send;
    // Hands a file to the desktop's handler for its type, the path as one argument.
    std::function<base::Result<void>(const std::string& path)> open_file;
    // Makes the search box's control (none in tests without one); `key` gets Tab, Enter and Escape.
    std::function<void(EditBox& box, std::int32_t control_id, KeyCallback key)> make_box;
    // The leave question.
    std::function<LeaveAnswer(const std::string& question)> ask;
    // The version menu under `anchor` (client pixels, unmirrored): the chosen label's position,
    // none when it closed without a choice.
    std::function<std::optional<std::size_t>(const std::vector<std::string>& labels, std::size_t checked,
                                             const window::Rect& anchor)>
        choose;
    // A key the search box doesn't use, for the window.
    std::function<void(std::uint64_t key)> window_key;
};

[[nodiscard]] ApacheSystem real_apache_system(SettingsHost& host);

// The name of Apache's configuration file, the heading of its card.
inline constexpr std::string_view ApacheConfName = "httpd.conf";

// The module search box's control id.
inline constexpr std::int32_t ApacheSearchId = 4000;

class ApachePage final : public ServerPage {
public:
    ApachePage(SettingsHost& host, ApacheSystem system);
    ~ApachePage() override;

    void paint_texts(window::Canvas& canvas) override;
    void command(const SettingsItem& item) override;
    void on_entry() override;
    [[nodiscard]] access::UiElement item_element(const SettingsItem& item) const override;

    [[nodiscard]] const std::optional<ApacheCard>& card() const { return card_; }
    [[nodiscard]] const ApacheEdits& edits() const { return edits_; }
    [[nodiscard]] bool loading() const { return loading_; }
    [[nodiscard]] bool saving() const { return saving_; }
    [[nodiscard]] const std::string& search() const { return search_; }
    [[nodiscard]] bool show_all() const { return show_all_; }
    // The search box; null while the page isn't shown.
    [[nodiscard]] EditBox* search_box() const { return search_box_.get(); }
    [[nodiscard]] EditBox* item_line(const SettingsItem& item) const override
    {
        return item.kind == item_kind::apache_find ? search_box_.get() : nullptr;
    }
    // The modules listed now, and how many the short list leaves out.
    [[nodiscard]] std::vector<ApacheModuleRow> visible_modules(std::size_t& hidden) const;
    // The module name of a laid-out cell; empty outside the grid.
    [[nodiscard]] std::string cell_module(std::int32_t cell) const;
    // Sends the pending edits; true when sent.
    bool save() override;
    void discard() override;

private:
    struct Layout {
        PageHead head;
        window::Rect message;
        window::Rect runtimes;
        window::Rect refused;
        window::Rect problems;
        window::Rect modules_card;
        window::Rect modules_heading;
        window::Rect count;
        window::Rect search;
        std::vector<window::Rect> cells;
        std::vector<std::string> cell_names;
        std::vector<window::Rect> tags;
        std::vector<std::string> tag_texts;
        window::Rect footnote;
        window::Rect link;
        window::Rect conf_card;
        window::Rect conf_heading;
        window::Rect conf_subtitle;
        window::Rect show_final;
        window::Rect add_own;
        window::Rect custom_problems;
        window::Rect note;
        SaveBar footer;
    };

    std::int32_t arrange(const PageArea& area) override;
    void place_items() override;
    void paint_controls(window::Canvas& canvas) override;

    void load();
    void make_box();
    bool search_key(std::uint64_t key);
    void choose_version();
    // What the page does with the reply of a request it sent.
    enum class Wait : std::uint8_t { load, save, custom_conf, final_conf };

    void open_conf(bool final_conf);
    void read_card_reply(const MethodResult& reply, bool saved);
    void open_reply(const MethodResult& reply, bool final_conf);
    bool read_snapshot(const Snapshot& snapshot) override;
    [[nodiscard]] bool loaded() const override { return card_.has_value(); }
    [[nodiscard]] bool busy() const override { return loading_ || saving_; }
    void read_again() override { load(); }
    void drop_lines() override { search_box_.reset(); }
    [[nodiscard]] EditBox* line_of(std::int32_t control_id) const override
    {
        return control_id == ApacheSearchId ? search_box_.get() : nullptr;
    }
    void line_changed(std::int32_t control_id, const EditBox& line) override;
    void on_left() override;
    [[nodiscard]] bool has_changes() const override { return card_ && edits_.pending(); }
    [[nodiscard]] std::string leave_question() const override;
    [[nodiscard]] std::string footnote_text(std::size_t shown, std::size_t hidden) const;
    [[nodiscard]] std::optional<UiTextId> link_text(std::size_t hidden) const;
    std::int32_t layout_header(const PageArea& area);
    std::int32_t layout_notices(std::int32_t left, std::int32_t right, std::int32_t top);
    std::int32_t layout_modules(std::int32_t left, std::int32_t right, std::int32_t top);
    std::int32_t layout_grid(std::int32_t left, std::int32_t right, std::int32_t top, std::size_t& shown,
                             std::size_t& hidden);
    std::int32_t layout_conf(std::int32_t left, std::int32_t right, std::int32_t top);
    std::int32_t layout_footer(std::int32_t left, std::int32_t right, std::int32_t top);
    void paint_module_cells(window::Canvas& canvas);
    void paint_body_texts(window::Canvas& canvas);

    ApacheSystem system_;
    std::optional<ApacheCard> card_;       // the service's last report; absent while loading
    ApacheEdits edits_;                    // what the user changed over it
    bool loading_ = false;                 // an "apache.get" is on its way
    bool saving_ = false;                  // an "apache.set" is on its way
    RequestWaits<Wait> waits_;             // the page's requests out
    std::string search_;                   // the search box's text, kept across visits
    bool show_all_ = false;                // the long list is open
    std::unique_ptr<EditBox> search_box_;  // only while the page is shown
    Layout layout_;
};

}  // namespace zephrakon::window
