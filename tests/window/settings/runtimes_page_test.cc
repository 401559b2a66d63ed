// The Runtimes page against a stand-in service: what Remove asks and sends, how a removal and a
// download in progress show, the notices of a failed check, the one refresh of its own, and the
// rows' tags and cards as laid out.
#include "window/settings/runtimes_page.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/wait_until.h"
#include "tests/window/settings/fake_settings_host.h"
#include "tests/window/settings/page_tree.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const json cached_list = json::parse(R"({
    "list": {"sequence": 4, "expires": "2027-02-01T00:00:00Z"},
    "installed": [
        {"name": "php", "version": "8.2.37", "folder": "8.2.37-nts", "used_by": []},
        {"name": "php", "version": "8.1.2", "folder": "8.1.2", "used_by": []},
        {"name": "nginx", "version": "1.22.1", "folder": "1.22.1"},
        {"name": "phpmyadmin", "version": "5.2.1", "folder": "5.2.1"}],
    "available": [{"name": "php", "version": "8.3.4", "size": 1048576},
                  {"name": "node", "version": "22.1.0", "size": 1000},
                  {"name": "python", "version": "3.12.1", "size": 1000}],
    "defaults": {"php": "8.2"}})");

// The requests the page's worker sent, by method.
class RecordingService {
public:
    json handle(const json& request)
    {
        std::lock_guard lock(mutex_);
        auto method = request.value("method", "");
        requests_.push_back({method, request.value("params", json::object())});
        if (method == "runtimes.list")
            return test::result_reply_for(request, list_reply);
        return test::result_reply_for(request, json::object());
    }
    std::vector<json> params_of(const std::string& method)
    {
        std::lock_guard lock(mutex_);
        std::vector<json> out;
        for (const auto& [name, params] : requests_)
            if (name == method)
                out.push_back(params);
        return out;
    }
    json list_reply = cached_list;

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, json>> requests_;
};

class RuntimesPageTest : public ::testing::Test {
protected:
    RuntimesPageTest()
        : fake_("runtimes-page", [this](const json& request) { return service_.handle(request); })
    {
        environment_.set("ZEPHRAKON_INSTANCE", fake_.instance_value());
        worker_ = std::make_unique<ServiceWorker>([](std::uint32_t) { return true; }, 0x8002, UiLanguage::english);
        host_.worker_value = worker_.get();
        host_.page = 1;
        host_.snapshot_value.state = ConnectionState::connected;
    }
    ~RuntimesPageTest() override { worker_->stop(); }

    void apply(const json& reply, bool refreshed = false)
    {
        Snapshot snapshot = host_.snapshot_value;
        snapshot.runtime_list = reply;
        snapshot.runtime_list_refreshed = refreshed;
        page_.on_snapshot(snapshot, false);
        (void)page_.layout({200, 1000, 0});
    }
    std::optional<SettingsItem> button_of(const std::string& name, const std::string& version)
    {
        std::vector<SettingsItem> items;
        page_.items(items);
        for (const auto& item : items) {
            const auto* row = page_.row_of(item);
            if (row != nullptr && row->name == name && row->version == version)
                return item;
        }
        return std::nullopt;
    }
    bool sent(const std::string& method, const json& params)
    {
        return test::wait_until(
            [&] {
                auto all = service_.params_of(method);
                return std::find(all.begin(), all.end(), params) != all.end();
            },
            20s);
    }

    test::EnvironmentGuard environment_;
    RecordingService service_;
    test::FakeService fake_;
    std::unique_ptr<ServiceWorker> worker_;
    test::FakeSettingsHost host_;
    std::vector<std::string> questions_;
    bool answer_ = false;
    RuntimesPage page_{host_, [this](platform::NativeWindow*, const platform::QuestionTexts& texts) {
                           questions_.push_back(texts.question + " [" + texts.first + "|" + texts.cancel + "]" +
                                                (texts.cancel_is_default ? " cancel" : ""));
                           EXPECT_TRUE(host_.modal) << "the window holds its queued actions meanwhile";
                           return answer_;
                       }};
};

// Every name and help of the page's tree as a screen reader gets it, the painted texts merged in.
std::vector<std::string> tree_texts(SettingsPage& page)
{
    std::vector<std::string> read;
    const auto tree = test::page_tree(page, "Runtimes", 1000, 1000);
    for (const auto& element : tree.elements()) {
        read.push_back(element.name);
        read.push_back(element.help);
    }
    return read;
}

std::size_t times_read(const std::vector<std::string>& read, std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(
        read.begin(), read.end(), [&](const std::string& each) { return each.find(text) != std::string::npos; }));
}

// The picker's drawn label is in the picker's name, and a download's state in its row's help:
// each is read once, not again as a text of its own or in the progress bar's help.
TEST_F(RuntimesPageTest, TheTreeReadsTheDefaultLabelAndADownloadsStateOnce)
{
    Snapshot downloading = host_.snapshot_value;
    downloading.runtime_list = cached_list;
    downloading.downloads = {DownloadJob{7, "php", "8.3.4", "downloading", 256, 1024}};
    page_.on_snapshot(downloading, false);
    (void)page_.layout({200, 1000, 0});
    const auto& row = page_.model().groups.at(0).rows.at(0);
    ASSERT_EQ(row.version, "8.3.4");
    const auto state = page_.status_text(row);
    ASSERT_FALSE(state.empty());
    const auto read = tree_texts(page_);
    EXPECT_EQ(times_read(read, "PHP, default for new projects"), 1u);
    EXPECT_EQ(std::count(read.begin(), read.end(), "default for new projects"), 0) << "not also a text beside the box";
    EXPECT_EQ(times_read(read, state), 1u) << state;
}

// Remove asks first; only a Remove sends, and then with the install's folder. The row then says
// "Removing…" and has no button until the service has answered.
TEST_F(RuntimesPageTest, RemoveAsksFirstAndSendsTheFolder)
{
    apply(cached_list);
    auto php = button_of("php", "8.1.2");
    ASSERT_TRUE(php);
    page_.command(*php);
    EXPECT_EQ(questions_, (std::vector<std::string>{"Remove PHP 8.1.2 from Zephrakon? [Remove|Cancel] cancel"}));
    EXPECT_FALSE(host_.modal);
    EXPECT_TRUE(button_of("php", "8.1.2")) << "cancelled: nothing changes";

    answer_ = true;
    auto other = button_of("php", "8.2.37");
    ASSERT_TRUE(other);
    page_.command(*other);
    EXPECT_TRUE(sent("runtimes.remove", {{"name", "php"}, {"version", "8.2.37-nts"}}));
    EXPECT_TRUE(service_.params_of("runtimes.remove").size() == 1) << "the cancelled one sent nothing";
    (void)page_.layout({200, 1000, 0});
    EXPECT_FALSE(button_of("php", "8.2.37")) << "no button while it goes";
    const auto& rows = page_.model().groups.at(0).rows;
    auto removing = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.version == "8.2.37"; });
    ASSERT_NE(removing, rows.end());
    EXPECT_EQ(page_.status_text(*removing), "Removing…");
    // A download asked for reads "Starting…", also without a button.
    auto download = button_of("php", "8.3.4");
    ASSERT_TRUE(download);
    page_.command(*download);
    (void)page_.layout({200, 1000, 0});
    EXPECT_FALSE(button_of("php", "8.3.4"));
    EXPECT_EQ(page_.status_text(page_.model().groups.at(0).rows.at(0)), "Starting…");
    // The worker's copies name the page's requests it ran, the removal's among them.
    Snapshot done = host_.snapshot_value;
    ASSERT_TRUE(test::wait_until(
        [&] {
            auto copy = worker_->take_snapshot();
            done.done_requests.insert(done.done_requests.end(), copy.done_requests.begin(), copy.done_requests.end());
            return done.done_requests.size() >= 2;
        },
        20s));
    page_.on_snapshot(done, false);
    (void)page_.layout({200, 1000, 0});
    EXPECT_TRUE(button_of("php", "8.2.37")) << "the answer ends the wait";
}

TEST_F(RuntimesPageTest, AFailedCheckSaysWhyAndAMissingListIsAskedForOnce)
{
    const json no_list = {{"list", nullptr}, {"installed", json::array()}};
    const SettingsItem check{item_kind::runtimes_check, -1, -1};
    EXPECT_TRUE(page_.item_element(check).enabled);
    apply(no_list);
    // The refresh runs on a connection of its own, which this stand-in service doesn't take
    // beside the worker's; the button shows it was asked for.
    EXPECT_FALSE(page_.item_element(check).enabled) << "Checking… while the refresh runs";
    apply({{"list", nullptr}, {"installed", json::array()}}, true);
    EXPECT_TRUE(page_.item_element(check).enabled);
    apply(no_list);
    EXPECT_TRUE(page_.item_element(check).enabled) << "once per window";
    host_.notices.clear();
    apply({{"list", nullptr}, {"list_error", "couldn't fetch the runtime list: couldn't connect to the server"}}, true);
    EXPECT_EQ(
        host_.notices,
        (std::vector<std::pair<std::string, bool>>{
            {"Couldn't check for updates: couldn't fetch the runtime list: couldn't connect to the server", true}}));
    // A cached reply without a list says nothing of the kind.
    host_.notices.clear();
    apply(no_list);
    EXPECT_TRUE(host_.notices.empty());
}

TEST_F(RuntimesPageTest, RowsCarryTheirTagsInOneLineAndNodeAndPythonShareALine)
{
    apply(cached_list);
    auto mark = [&](std::size_t group, std::size_t row) {
        const auto& r = page_.model().groups.at(group).rows.at(row);
        return r.label + (r.is_default ? " default" : "") + (r.always_used ? " always" : "");
    };
    const auto& groups = page_.model().groups;
    ASSERT_EQ(groups.size(), 5u);  // PHP, Web servers, Tools, Node.js, Python
    EXPECT_EQ(mark(0, 0), "8.3.4");
    EXPECT_EQ(mark(0, 1), "8.2.37 default");
    EXPECT_EQ(mark(1, 0), "nginx 1.22.1 always");
    const struct {
        std::size_t group, row;
        UiTextId tag;
    } tags[] = {
        {0, 0, UiTextId::none},              // offered
        {0, 1, UiTextId::runtimes_default},  // the default series
        {0, 2, UiTextId::installed},
        {1, 0, UiTextId::always_used},
        {3, 0, UiTextId::none},  // a narrow card shows no "Installed"
    };
    for (const auto& tag : tags) {
        SCOPED_TRACE(mark(tag.group, tag.row));
        EXPECT_EQ(page_.row_tag(tag.group, tag.row), tag.tag);
    }
    // The picker sits at its card's header; every row is 48 high with its button centred.
    auto picker = page_.item_rect({item_kind::runtimes_picker, 0, -1});
    EXPECT_EQ(picker.height(), 28);
    auto button = page_.item_rect(*button_of("php", "8.3.4"));
    EXPECT_EQ(button.top, picker.bottom + 8 + 24 - 15);  // header 44, row centre 24 below its top
    EXPECT_EQ(page_.item_rect(*button_of("php", "8.1.2")).top - button.top, 48 * 2);
    auto node = page_.item_rect(*button_of("node", "22.1.0"));
    auto python = page_.item_rect(*button_of("python", "3.12.1"));
    EXPECT_EQ(node.top, python.top) << "one line";
    EXPECT_LT(node.right, python.left);
    (void)page_.layout({200, 600, 0});  // 400 wide: no room for two cards of 240
    node = page_.item_rect(*button_of("node", "22.1.0"));
    python = page_.item_rect(*button_of("python", "3.12.1"));
    EXPECT_GT(python.top, node.top);
}

}  // namespace
}  // namespace zephrakon::window
