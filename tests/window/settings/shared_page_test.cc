// The Shared sites page: the line under its title, its choice boxes as a screen reader reads
// them, and its database card against a stand-in service: when it shows, what it says, and the
// .env lines asked for from it and told about in this window.
#include "window/settings/shared_page.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/wait_until.h"
#include "tests/window/settings/fake_settings_host.h"
#include "tests/window/shell/fake_text_measure.h"
#include "window/shell/canvas.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr SettingsItem CopyEnv{item_kind::shared_copy_env, -1, -1};

Snapshot shared_snapshot(bool on, std::string database)
{
    Snapshot snapshot;
    snapshot.state = ConnectionState::connected;
    snapshot.shared.loaded = true;
    snapshot.shared.on = on;
    snapshot.shared.dir = "/srv/www";
    snapshot.shared.database = std::move(database);
    snapshot.databases = {{"servers", {{{"series", "11.4"}, {"state", "running"}, {"port", 3307}}}}};
    return snapshot;
}

// The texts the page paints, in painting order.
std::vector<std::string> painted_texts(SharedSitesPage& page)
{
    std::vector<TextRun> runs;
    Canvas recorder(runs, 800, false);
    recorder.end();
    page.paint_texts(recorder);
    std::vector<std::string> texts;
    for (auto& run : runs)
        texts.push_back(std::move(run.text));
    return texts;
}

bool has_copy_item(const SharedSitesPage& page)
{
    std::vector<SettingsItem> items;
    page.items(items);
    return std::find(items.begin(), items.end(), CopyEnv) != items.end();
}

// The card and its button are there only while the sites are on and name a database series.
TEST(SharedSitesPage, TheDatabaseCardShowsOnlyForSitesOnWithADatabase)
{
    const struct {
        const char* name;
        bool on;
        const char* database;
        bool shown;
    } rows[] = {
        {"on with MariaDB", true, "mariadb-11.4", true},
        {"on without a database", true, "", false},
        {"off with MariaDB", false, "mariadb-11.4", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeSettingsHost host;
        SharedSitesPage page(host, {});
        page.on_snapshot(shared_snapshot(row.on, row.database), false);
        (void)page.layout({0, 600, 0});
        EXPECT_EQ(has_copy_item(page), row.shown);
        EXPECT_EQ(page.item_rect(CopyEnv).empty(), !row.shown);
        if (row.shown) {
            EXPECT_EQ(page.item_element(CopyEnv).name, "Copy .env lines");
        }
    }
}

// The database card's detail shows whole: in the card under the choice boxes where it fits, else
// in a card as wide as the page, wrapped when that isn't wide enough either; the copy button
// stays beside it.
TEST(SharedSitesPage, TheDatabaseCardsDetailShowsWhole)
{
    const struct {
        const char* name;
        UiLanguage language;
        std::int32_t page_width;
        std::int32_t card_right;  // 0: the page's right, 16 in
        bool wrapped;
    } rows[] = {
        {"English, wide page", UiLanguage::english, 1000, 632, false},
        {"Central Kurdish, wide page", UiLanguage::central_kurdish, 2000, 0, false},
        {"Central Kurdish, narrow page", UiLanguage::central_kurdish, 700, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeSettingsHost host;
        host.language_value = row.language;
        SharedSitesPage page(host, {});
        page.on_snapshot(shared_snapshot(true, "mariadb-11.4"), false);
        (void)page.layout({0, row.page_width, 0});
        std::vector<TextRun> runs;
        Canvas recorder(runs, row.page_width, false);
        recorder.end();
        page.paint_texts(recorder);
        auto detail = std::find_if(runs.begin(), runs.end(), [](const TextRun& run) {
            return run.text.find("127.0.0.1:3307") != std::string::npos;
        });
        ASSERT_NE(detail, runs.end());
        auto copy = page.item_rect(CopyEnv);
        auto card_right = row.card_right == 0 ? row.page_width - 16 : row.card_right;
        EXPECT_EQ(copy.right, card_right - 12);
        EXPECT_EQ(detail->rect.right, copy.left - 12);
        // The fake measures 7 a byte and breaks lines at blanks, 17 a line.
        test::FakeTextMeasure measure;
        auto one_line = static_cast<std::int32_t>(detail->text.size()) * 7 <= detail->rect.width();
        EXPECT_EQ(one_line, !row.wrapped) << detail->text;
        EXPECT_LE(measure.wrapped_height(detail->text, {}, detail->rect.width(), platform::TextReading::left_to_right),
                  detail->rect.height());
        EXPECT_GE(detail->rect.height(), 18);
    }
}

// Under the title: what the sites still need or their problem while on, else where they open.
TEST(SharedSitesPage, TheLineSaysWhatTheSitesNeedOrTheirProblem)
{
    const struct {
        const char* name;
        bool on;
        const char* state;
        const char* run;
        std::vector<std::string> missing;
        const char* problem;
        const char* line;
        bool is_problem;
    } rows[] = {
        {"off", false, "", "", {}, "", "Every folder in /srv/www opens at localhost/<folder>/", false},
        {"on and running",
         true,
         "ready",
         "running",
         {},
         "",
         "Every folder in /srv/www opens at localhost/<folder>/",
         false},
        {"needs a download", true, "needs_download", "", {"apache 2.4"}, "", "Needs Apache 2.4", false},
        {"a problem", true, "problem", "", {}, "Port 8080 is taken", "Port 8080 is taken", true},
        {"a failed run", true, "ready", "failed", {}, "", "Shared sites can't start", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeSettingsHost host;
        SharedSitesPage page(host, {});
        auto snapshot = shared_snapshot(row.on, "");
        snapshot.shared.state = row.state;
        snapshot.shared.run = row.run;
        snapshot.shared.missing = row.missing;
        snapshot.shared.problem = row.problem;
        page.on_snapshot(snapshot, false);
        (void)page.layout({0, 600, 0});
        EXPECT_EQ(page.line_text(), row.line);
        EXPECT_EQ(page.line_is_problem(), row.is_problem);
        auto texts = painted_texts(page);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[1], row.line);
    }
    // In Arabic the folder and the address keep reading left to right inside the line.
    test::FakeSettingsHost host;
    host.language_value = UiLanguage::arabic;
    SharedSitesPage page(host, {});
    page.on_snapshot(shared_snapshot(false, ""), false);
    auto line = page.line_text();
    EXPECT_NE(line.find("\u202A/srv/www\u202C"), std::string::npos) << line;
    EXPECT_NE(line.find("\u202Alocalhost/<folder>/\u202C"), std::string::npos) << line;
}

// The three boxes as a screen reader reads them: the label and the shown choice, with a version
// the sites name but that isn't installed offered as such.
TEST(SharedSitesPage, TheChoiceBoxesOfferTheInstalledSeriesAndWhatIsMissing)
{
    const struct {
        const char* name;
        const char* php;
        const char* database;
        const char* web;
        std::vector<std::string> values;
    } rows[] = {
        {"nothing named", "", "", "apache", {"Newest installed", "None", "Apache (.htaccess works)"}},
        {"installed series", "8.2", "mariadb-11.4", "nginx", {"8.2", "MariaDB 11.4", "nginx (lighter, no .htaccess)"}},
        {"series not installed",
         "8.3",
         "mariadb-10.11",
         "apache",
         {"8.3 (not installed)", "MariaDB 10.11 (not installed)", "Apache (.htaccess works)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeSettingsHost host;
        SharedSitesPage page(host, {});
        auto snapshot = shared_snapshot(true, row.database);
        snapshot.shared.php = row.php;
        snapshot.shared.web = row.web;
        snapshot.installed_runtimes = {{"php", {"8.2.30"}}, {"mariadb", {"11.4.2"}}};
        page.on_snapshot(snapshot, false);
        (void)page.layout({0, 600, 0});
        const std::vector<std::string> labels{"PHP", "Database", "Web server"};
        for (std::int32_t box = 0; box < 3; ++box) {
            auto element = page.item_element({item_kind::shared_field, -1, box});
            EXPECT_EQ(element.name, labels[static_cast<std::size_t>(box)]);
            EXPECT_EQ(element.value, row.values[static_cast<std::size_t>(box)]);
        }
    }
}

// Copy .env lines asks the service for the login; the lines the main window put on the clipboard
// are told about here once, and a refused login ends the wait with the service's reason.
TEST(SharedSitesPage, CopyEnvLinesAsksTheServiceAndTellsTheOutcomeHere)
{
    test::EnvironmentGuard environment;
    std::atomic<bool> refuse = false;
    test::FakeService service("shared-page", [&refuse](const json& request) {
        if (request.value("method", "") != "shared.login")
            return test::result_reply_for(request, json::object());
        if (refuse)
            return test::error_reply_for(request, "refused", "MariaDB isn't installed");
        return test::result_reply_for(request,
                                      {{"port", 3307}, {"database", "www"}, {"user", "www"}, {"password", "s3cret"}});
    });
    environment.set("ZEPHRAKON_INSTANCE", service.instance_value());
    ServiceWorker worker([](std::uint32_t) { return true; }, 0x8002, UiLanguage::english);
    test::FakeSettingsHost host;
    host.worker_value = &worker;
    SharedSitesPage page(host, {});
    page.on_snapshot(shared_snapshot(true, "mariadb-11.4"), false);
    (void)page.layout({0, 600, 0});
    EXPECT_FALSE(page.env_copied(true)) << "nothing was asked for yet";

    page.command(CopyEnv);
    EXPECT_FALSE(page.item_element(CopyEnv).enabled);
    Snapshot taken;
    ASSERT_TRUE(test::wait_until(
        [&] {
            taken = worker.take_snapshot();
            return !taken.env_lines.empty();
        },
        20s));
    EXPECT_NE(taken.env_lines.find("DB_PASSWORD=s3cret"), std::string::npos);
    host.notices.clear();
    EXPECT_TRUE(page.env_copied(true));
    EXPECT_EQ(host.notices,
              (std::vector<std::pair<std::string, bool>>{{"The .env lines are on the clipboard", false}}));
    EXPECT_TRUE(page.item_element(CopyEnv).enabled);
    EXPECT_FALSE(page.env_copied(true)) << "told once";

    page.command(CopyEnv);
    host.notices.clear();
    EXPECT_TRUE(page.env_copied(false));
    EXPECT_EQ(host.notices, (std::vector<std::pair<std::string, bool>>{{"Couldn't open clipboard", true}}));

    refuse = true;
    page.command(CopyEnv);
    ASSERT_TRUE(test::wait_until(
        [&] {
            taken = worker.take_snapshot();
            return !taken.error.empty();
        },
        20s));
    taken.shared = shared_snapshot(true, "mariadb-11.4").shared;
    host.notices.clear();
    page.on_snapshot(taken, false);
    EXPECT_EQ(
        host.notices,
        (std::vector<std::pair<std::string, bool>>{{"Couldn't change Shared sites: MariaDB isn't installed", true}}));
    EXPECT_FALSE(page.env_copied(true)) << "the refusal ended the wait";
    worker.stop();
}

// The switch shows what this page sent until its own change is answered. The same change sent
// from elsewhere in the window (the main window's card) and answered first doesn't end the wait.
TEST(SharedSitesPage, TheSwitchWaitsForItsOwnChangeNotAnotherOfTheSameKind)
{
    test::EnvironmentGuard environment;
    test::FakeService service("shared-switch",
                              [](const json& request) { return test::result_reply_for(request, json::object()); });
    environment.set("ZEPHRAKON_INSTANCE", service.instance_value());
    ServiceWorker worker([](std::uint32_t) { return true; }, 0x8002, UiLanguage::english);
    test::FakeSettingsHost host;
    host.worker_value = &worker;
    SharedSitesPage page(host, {});
    page.on_snapshot(shared_snapshot(false, ""), false);
    // The worker's copies until one names `id` among the requests it ran; the service's state in
    // them is as the test says.
    auto answer_of = [&worker](RequestId id) {
        Snapshot taken;
        bool ran = test::wait_until(
            [&] {
                taken = worker.take_snapshot();
                return std::find(taken.done_requests.begin(), taken.done_requests.end(), id) !=
                    taken.done_requests.end();
            },
            20s);
        EXPECT_TRUE(ran) << "request " << id << " never came back";
        taken.shared = shared_snapshot(false, "").shared;
        return taken;
    };

    const RequestId other = worker.set_shared(client::requests::shared_on(true));
    const Snapshot others_answer = answer_of(other);
    page.command({item_kind::shared_switch, -1, -1});
    ASSERT_TRUE(page.shown_on());
    page.on_snapshot(others_answer, false);
    EXPECT_TRUE(page.shown_on()) << "another's answer leaves the page's change on its way";

    const Snapshot own_answer = answer_of(other + 1);
    page.on_snapshot(own_answer, false);
    EXPECT_FALSE(page.shown_on()) << "its own answer ends the wait: the service's state shows";
    worker.stop();
}

}  // namespace
}  // namespace zephrakon::window
