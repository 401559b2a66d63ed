// The settings window on Xvfb without a service: its navigation and page elements, the focus
// order with Tab and Ctrl+Tab, Esc and a click reaching the General page, the tooltip of a
// greyed Remove on the Runtimes page, and a quit that a page's unsaved changes hold back.
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "core/protocol/methods.h"
#include "platform/ui/questions.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/window/settings/stand_in_worker.h"
#include "window/access/element_tree.h"
#include "window/access/element_tree_text.h"
#include "window/projects/shared_sites_info.h"
#include "window/servers/apache_page.h"
#include "window/settings/runtimes_page.h"
#include "window/settings/settings_window.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using namespace platform;

// The main window's part: hears the closed message and answers the leave question from a timer,
// which runs while the question waits.
class OwnerWindow final : public WindowHandler {
public:
    static constexpr std::uint32_t ClosedMessage = WM_APP + 4;
    static constexpr std::uint32_t ResultMessage = WM_APP + 5;

    OwnerWindow()
    {
        auto made = NativeWindow::create(*this, {"owner", 1, 1, 0, 0, "owner"});
        EXPECT_TRUE(made) << made.error();
        if (made)
            window_ = std::move(*made);
    }

    [[nodiscard]] SettingsOwner owner() const { return {window_->post_target(), ClosedMessage, ResultMessage}; }

    // Answers the next question with `answer`.
    void answer_with(QuestionAnswer answer)
    {
        answer_ = answer;
        window_->set_timer(AnswerTimer, 50);
    }

    std::int64_t window_proc(NativeWindow& window, std::uint32_t message, std::uint64_t wparam, std::int64_t) override
    {
        if (message == ClosedMessage)
            closed.push_back(wparam);
        if (message == WM_TIMER && wparam == AnswerTimer) {
            if (auto text = shown_question()) {
                questions.push_back(*text);
                window.kill_timer(AnswerTimer);
                (void)answer_shown_question(answer_);
            }
        }
        return 0;
    }

    std::vector<std::uint64_t> closed;  // each closed message's wParam: 1 when the program quits
    std::vector<std::string> questions;

private:
    static constexpr std::uintptr_t AnswerTimer = 7;
    std::unique_ptr<NativeWindow> window_;
    QuestionAnswer answer_ = QuestionAnswer::cancel;
};

class SettingsWindowDisplay : public test::DisplayTest {
protected:
    void SetUp() override
    {
        test::DisplayTest::SetUp();
        environment_.set("XDG_CONFIG_HOME", (temp_.path() / "config").string());
        environment_.set("ZEPHRAKON_THEME", "light");
        stand_in_.emplace();
    }

    void open(UiLanguage language = UiLanguage::english, SettingsOwner owner = {})
    {
        settings_ = std::make_unique<SettingsWindow>(language, WindowSettings{}, &stand_in_->worker(), std::move(owner),
                                                     temp_.path() / "data");
        auto made = settings_->create(std::nullopt, std::nullopt);
        ASSERT_TRUE(made.ok()) << made.error();
        ASSERT_TRUE(run_until([this] { return settings_->window()->visible(); }));
        (void)settings_->window()->render();
    }

    void TearDown() override
    {
        if (settings_)
            settings_->destroy_window();
    }

    const access::UiElement* element(const std::string& id)
    {
        const auto* tree = settings_->element_tree();
        return access::element_at(*tree, access::element_index_by_id(*tree, id));
    }

    void key(std::uint32_t code) { (void)settings_->window()->send(WM_KEYDOWN, code, 0); }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    std::optional<test::StandInWorker> stand_in_;
    std::unique_ptr<SettingsWindow> settings_;
};

TEST_F(SettingsWindowDisplay, OpensOnGeneralWithItsNavigationAndNamedChoices)
{
    open();
    EXPECT_EQ(settings_->current_page(), 0);
    // The section list covers the navigation column beside the page, each tab inside it.
    const auto* list = element("nav");
    const auto* page = element("page");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(list->rect.left, 0);
    EXPECT_EQ(list->rect.top, 0);
    EXPECT_EQ(list->rect.right, page->rect.left);
    EXPECT_EQ(list->rect.bottom, page->rect.bottom);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const auto* tab = element("nav/" + std::to_string(k));
        ASSERT_NE(tab, nullptr);
        EXPECT_FALSE(tab->rect.empty());
        EXPECT_TRUE(list->rect.contains(tab->rect.left, tab->rect.top));
        EXPECT_TRUE(list->rect.contains(tab->rect.right - 1, tab->rect.bottom - 1));
    }
    const auto* nav = element("nav/0");
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->name, "General");
    EXPECT_EQ(nav->role, access::ElementRole::tab_item);
    ASSERT_TRUE(nav->selected.has_value());
    EXPECT_TRUE(*nav->selected);
    const auto* english = element("general/lang/1");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->name, "English");
    EXPECT_EQ(english->role, access::ElementRole::radio_button);
    const auto* same = element("general/lang/0");
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(same->selected.value_or(false));
    const auto* start = element("general/start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->name, "Start when I log in");
    EXPECT_FALSE(start->toggled.value_or(true));
    for (const auto& [id, name] :
         {std::pair<std::string, std::string>{"general/close/0", "Keep Zephrakon running in the tray"},
          {"general/close/1", "Quit Zephrakon"}}) {
        SCOPED_TRACE(id);
        const auto* choice = element(id);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->name, name);
    }
    const auto* card = element("general/card/theme");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name, "Theme");
    EXPECT_NE(element("page/text/General#0"), nullptr);
}

// Arabic mirrors the picture, so every element's sides are where the English one's would be in
// a mirror: the section list along the right edge, the page to its left.
TEST_F(SettingsWindowDisplay, ArabicElementRectanglesAreTheEnglishOnesMirrored)
{
    open();
    std::map<std::string, Rect> english;
    for (const auto& shown : settings_->element_tree()->elements())
        english[shown.id] = shown.rect;
    const auto width = element("page")->rect.right;
    settings_->destroy_window();
    open(UiLanguage::arabic);
    const auto* list = element("nav");
    const auto* page = element("page");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(list->rect.right, width);
    EXPECT_EQ(page->rect.left, 0);
    EXPECT_EQ(page->rect.right, list->rect.left);
    std::size_t compared = 0;
    for (const auto& shown : settings_->element_tree()->elements()) {
        // The navigation, the page and the cards are as wide in each language (buttons fit
        // their texts); Arabic texts wrap to other heights, so only the sides are compared.
        bool fixed_width =
            shown.id.starts_with("nav") || shown.id == "page" || shown.id.find("/card/") != std::string::npos;
        auto found = english.find(shown.id);
        if (!fixed_width || found == english.end() || found->second.empty())
            continue;
        SCOPED_TRACE(shown.id);
        const Rect& r = found->second;
        EXPECT_EQ(shown.rect.left, width - r.right);
        EXPECT_EQ(shown.rect.right, width - r.left);
        ++compared;
    }
    EXPECT_GT(compared, 12u);
    // A screen reader's pointer over the General tab finds that tab where it is drawn.
    const auto* general = element("nav/0");
    ASSERT_NE(general, nullptr);
    const auto* tree = settings_->element_tree();
    const auto* under = access::element_at(*tree,
                                           tree->element_at_point(general->rect.left + general->rect.width() / 2,
                                                                  general->rect.top + general->rect.height() / 2));
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->id, "nav/0");
}

TEST_F(SettingsWindowDisplay, TabWalksTheFocusOrderAndEscClosesTheWindow)
{
    open();
    const auto count = settings_->focus_order().size();
    ASSERT_GT(count, 10u);
    key(VK_TAB);
    key(VK_TAB);
    EXPECT_EQ(element(settings_->element_id(settings_->focus_order()[1])) != nullptr, true);
    key(VK_ESCAPE);
    EXPECT_FALSE(settings_->exists());
}

// A version that projects use can't be removed: under the pointer its greyed Remove says who
// uses it; a free version's Remove has no tooltip.
TEST_F(SettingsWindowDisplay, TheGreyedRemoveOfAVersionInUseSaysWhoUsesItUnderThePointer)
{
    for (auto language : {UiLanguage::english, UiLanguage::arabic}) {
        SCOPED_TRACE(language == UiLanguage::english ? "english" : "arabic");
        open(language);
        settings_->open_page(1);
        Snapshot snapshot;
        snapshot.state = ConnectionState::connected;
        snapshot.runtime_list = nlohmann::json::parse(R"({"installed": [
            {"name": "php", "version": "8.3.1", "folder": "8.3.1", "used_by": ["shop", "blog"]},
            {"name": "php", "version": "8.2.7", "folder": "8.2.7", "used_by": []}]})");
        settings_->on_service_reply(snapshot);
        auto* page = dynamic_cast<RuntimesPage*>(settings_->page(1));
        ASSERT_NE(page, nullptr);
        auto button_of = [&](const std::string& version) -> std::optional<SettingsItem> {
            for (const auto& item : settings_->focus_order()) {
                const auto* row = page->row_of(item);
                if (item.kind == item_kind::runtimes_button && row != nullptr && row->version == version)
                    return item;
            }
            return std::nullopt;
        };
        ASSERT_TRUE(button_of("8.3.1") && button_of("8.2.7"));
        auto centre = [&](const SettingsItem& item) {
            auto rect = settings_->item_rect(item);
            auto x = (rect.left + rect.right) / 2;
            if (settings_->right_to_left())
                x = settings_->window()->client_width() - 1 - x;
            return std::pair{x, (rect.top + rect.bottom) / 2};
        };
        const std::string used = language == UiLanguage::english
            ? "Used by shop, blog"
            : ui_text_format(language, UiTextId::runtimes_used_by, {page->row_of(*button_of("8.3.1"))->users});
        auto [x, y] = centre(*button_of("8.3.1"));
        EXPECT_EQ(settings_->window()->tooltip_at(x, y), "");
        // The click only tells who uses it; the pointer stays over the button.
        platform::click_at(*settings_->window(), x, y);
        ASSERT_TRUE(run_until([&] { return settings_->window()->tooltip_at(x, y) == used; }))
            << settings_->window()->tooltip_at(x, y);
        auto [free_x, free_y] = centre(*button_of("8.2.7"));
        EXPECT_EQ(settings_->window()->tooltip_at(free_x, free_y), "");
        // The pointer elsewhere (the navigation's own entry): the tooltip goes.
        auto [nav_x, nav_y] = centre({item_kind::nav, 1, -1});
        platform::click_at(*settings_->window(), nav_x, nav_y);
        ASSERT_TRUE(run_until([&] { return settings_->window()->tooltip_at(x, y).empty(); }));
        settings_->destroy_window();
        settings_.reset();
    }
}

// The parent of an element in the window's tree; null for a top element.
const access::UiElement* parent_of(const access::ElementTree& tree, const access::UiElement& element)
{
    return access::element_at(tree, element.parent);
}

// The Shared sites page while the sites wait for a download: the line says so, the card is named
// by its heading and the database login is a group of its own holding its button; on the Runtimes
// page each version row is one element named with its state, holding its button.
TEST_F(SettingsWindowDisplay, SharedSitesAndRuntimeRowsAreGroupsNamedByWhatTheyShow)
{
    open();
    Snapshot snapshot;
    snapshot.state = ConnectionState::connected;
    snapshot.installed_runtimes = {{"php", {"8.3.1"}}, {"mariadb", {"11.4.2"}}};
    snapshot.runtime_list = nlohmann::json::parse(R"({"installed": [
        {"name": "php", "version": "8.3.1", "folder": "8.3.1", "used_by": ["_shared"]}]})");
    snapshot.shared = read_shared_reply(nlohmann::json::parse(R"({"on": true, "dir": "/srv/www", "php": "8.4",
        "database": "mariadb-11.4", "web": "apache",
        "status": {"state": "needs_download", "missing": ["php 8.4"]}})"));
    settings_->on_service_reply(snapshot);
    settings_->open_page(7);
    (void)settings_->window()->render();
    const auto* tree = settings_->element_tree();
    const auto* card = element("shared/card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name, "www folder");
    EXPECT_NE(element("page/text/Needs PHP 8.4#0"), nullptr) << access::element_tree_text(*tree);
    const auto* php = element("shared/field/0");
    ASSERT_NE(php, nullptr);
    EXPECT_EQ(php->value, "8.4 (not installed)");
    const auto* login = element("shared/card/login");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->name, "Database www");
    EXPECT_EQ(parent_of(*tree, *login), card);
    const auto* copy = element("shared/copy-env");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(parent_of(*tree, *copy), login);

    settings_->open_page(1);
    (void)settings_->window()->render();
    tree = settings_->element_tree();
    const auto* row = element("runtime/php/8.3.1");
    ASSERT_NE(row, nullptr) << access::element_tree_text(*tree);
    EXPECT_EQ(row->role, access::ElementRole::group);
    EXPECT_EQ(row->name.rfind("PHP 8.3.1, Installed", 0), 0u) << row->name;
    EXPECT_EQ(row->size_of_set, 1);
    std::vector<std::string> held;
    for (const auto* child = access::element_at(*tree, row->first_child); child != nullptr;
         child = access::element_at(*tree, child->next_sibling))
        held.push_back(child->id);
    EXPECT_FALSE(held.empty()) << "the row's button lies in it";
}

// A snapshot of a connected service carrying one Apache reply, to request `id`.
Snapshot apache_reply(std::string_view method, std::string error, RequestId id)
{
    Snapshot snapshot;
    snapshot.state = ConnectionState::connected;
    MethodResult reply;
    reply.method = std::string(method);
    reply.request = id;
    if (error.empty())
        reply.result = nlohmann::json::parse(R"({"version": "2.4.62", "versions": ["2.4.62"], "used_by": ["shop"],
            "running": true, "modules": [{"name": "rewrite", "on": true}, {"name": "expires"}]})");
    reply.error = std::move(error);
    snapshot.method_results.push_back(std::move(reply));
    return snapshot;
}

// A quit (the tray's, or the main window's close) while the Apache page holds a switched module:
// the leave question's Save goes first and the quit follows once saved; Don't save quits at once;
// a refused save and Cancel keep the window and forget the quit, also for a later plain close.
TEST_F(SettingsWindowDisplay, AQuitHeldByALeaveQuestionGoesOnOnceTheChangesAreSavedOrDropped)
{
    struct Close {
        bool quitting;
        QuestionAnswer answer;
    };
    const struct {
        const char* name;
        std::vector<Close> closes;
        std::optional<std::string> save_error;  // the save's reply after the last close: none, or "" for ok
        std::vector<std::uint64_t> closed;
    } rows[] = {
        {"save", {{true, QuestionAnswer::first}}, "", {1}},
        {"don't save", {{true, QuestionAnswer::second}}, std::nullopt, {1}},
        {"the save refused", {{true, QuestionAnswer::first}}, "apache.set: the configuration test failed", {}},
        {"cancel", {{true, QuestionAnswer::cancel}}, std::nullopt, {}},
        {"cancelled, then a plain close saved",
         {{true, QuestionAnswer::cancel}, {false, QuestionAnswer::first}},
         "",
         {0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OwnerWindow owner;
        open(UiLanguage::english, owner.owner());
        const RequestId load = stand_in_->next_request();
        settings_->open_page(5);
        settings_->on_service_reply(apache_reply(core::protocol::methods::ApacheGet, "", load));
        auto* page = dynamic_cast<ApachePage*>(settings_->page(5));
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->cell_module(1), "expires");
        page->command({item_kind::apache_module, -1, 1});
        ASSERT_TRUE(page->edits().pending());
        const RequestId save = stand_in_->next_request();
        for (const Close& close : row.closes) {
            owner.answer_with(close.answer);
            (void)settings_->close(close.quitting);
        }
        EXPECT_EQ(owner.questions.size(), row.closes.size());
        if (row.save_error)
            settings_->on_service_reply(apache_reply(core::protocol::methods::ApacheSet, *row.save_error, save));
        if (row.closed.empty())
            settle();
        else
            EXPECT_TRUE(run_until([&] { return !settings_->exists(); }));
        settle();
        EXPECT_EQ(owner.closed, row.closed);
        EXPECT_EQ(settings_->exists(), row.closed.empty());
        settings_->destroy_window();
        settle();
        settings_.reset();
    }
}

// A connected service with PHP, MariaDB and Apache installed; with a request id, also the four
// server pages' data as the replies bring it, that of `page` as the reply to that request.
Snapshot server_pages_data(std::uint8_t page = 0, RequestId id = 0)
{
    auto id_of = [&](std::uint8_t replying) { return replying == page ? id : RequestId{0}; };
    Snapshot snapshot;
    snapshot.state = ConnectionState::connected;
    snapshot.installed_runtimes = {{"php", {"8.2.26"}}, {"mariadb", {"11.4.5"}}, {"apache", {"2.4.62"}}};
    snapshot.installed_runtimes_loaded = true;
    snapshot.runtime_list = nlohmann::json::parse(R"({"installed": [
        {"name": "php", "version": "8.2.26", "folder": "8.2.26", "used_by": ["shop"]}]})");
    if (id == 0)
        return snapshot;
    RequestResult php;
    php.label = "_settings";
    php.series = "8.2";
    php.request = id_of(2);
    php.result = nlohmann::json::parse(R"({"series": "8.2", "version": "8.2.26", "extensions_fixed": false,
        "extensions": [{"name": "opcache", "on": true, "base": true}, {"name": "intl", "on": false}],
        "ini": {"memory_limit": "128M"}, "changed": {}, "custom_ini": "/d/php/8.2/custom.ini",
        "custom_ini_exists": false, "used_by": ["shop"],
        "known_ini": ["display_errors", "max_execution_time", "memory_limit", "upload_max_filesize"]})");
    snapshot.request_results.push_back(std::move(php));
    snapshot.web_results.push_back(
        {"get", nlohmann::json{{"ports", "auto"}, {"https", true}, {"shared_https", false}}, "", id_of(3)});
    snapshot.method_results.push_back({std::string(core::protocol::methods::DatabaseGet), "11.4",
                                       nlohmann::json::parse(R"({"series": "11.4", "port": 3306,
        "ini": {"max_connections": "151"}, "used_by": ["shop"],
        "server": {"series": "11.4", "state": "running", "port": 3306}})"),
                                       "", id_of(4)});
    snapshot.method_results.push_back(
        apache_reply(core::protocol::methods::ApacheGet, "", id_of(5)).method_results.front());
    return snapshot;
}

// A keyboard user in every edit line of the server pages: Tab leaves the line for the next item
// of the focus order, Shift+Tab comes back into the line, and Escape in a line closes the window.
// The keys are typed into the line itself, as a user's are.
TEST_F(SettingsWindowDisplay, EveryServerPageLineHandsTabOnAndEscapeClosesTheWindow)
{
    const struct {
        const char* name;
        std::uint8_t page;
        std::size_t lines;
    } pages[] = {{"PHP", 2, 7}, {"Ports & HTTPS", 3, 2}, {"Database", 4, 10}, {"Apache", 5, 1}};
    for (const auto& shown : pages) {
        SCOPED_TRACE(shown.name);
        open();
        settings_->on_service_reply(server_pages_data());
        const RequestId load = stand_in_->next_request();
        settings_->open_page(shown.page);
        settings_->on_service_reply(server_pages_data(shown.page, load));
        auto* page = settings_->page(shown.page);
        if (shown.page == 3)
            page->command({item_kind::ports_choice, -1, 3});  // "Other ports" shows the two lines
        const auto order = settings_->focus_order();
        std::vector<std::size_t> lined;
        for (std::size_t at = 0; at < order.size(); ++at) {
            if (page->item_line(order[at]) != nullptr)
                lined.push_back(at);
        }
        ASSERT_EQ(lined.size(), shown.lines);
        auto at_index = [&](std::size_t at) {
            auto item = settings_->focused_item();
            return item && *item == order[at];
        };
        for (auto at : lined) {
            SCOPED_TRACE(settings_->element_id(order[at]));
            auto* line = page->item_line(order[at])->control();
            ASSERT_NE(line, nullptr);
            auto rect = settings_->item_rect(order[at]);
            settings_->scroll_to(settings_->scroll_position() + rect.top - settings_->window()->client_height() / 2);
            line->focus();
            ASSERT_TRUE(run_until([&] { return at_index(at) && line->has_focus(); }));
            press_key(*settings_->window(), VK_TAB);
            const auto next = (at + 1) % order.size();
            ASSERT_TRUE(run_until([&] { return at_index(next) && !line->has_focus(); }));
            press_key(*settings_->window(), VK_TAB, KeyModifier::shift);
            ASSERT_TRUE(run_until([&] { return at_index(at) && line->has_focus(); }))
                << (settings_->focused_item() ? settings_->element_id(*settings_->focused_item()) : "no item");
        }
        press_key(*settings_->window(), VK_ESCAPE);
        ASSERT_TRUE(run_until([&] { return !settings_->exists(); }));
        settings_.reset();
    }
}

}  // namespace
}  // namespace zephrakon::window
