// The project panel under Xvfb against a real zephrakond serving a PHP project through Debian's
// nginx and php-cgi: a click on the project's row shows its panel with its tabs; on the PHP tab a
// value typed into a php.ini line and saved lands in the project's file and in its pool's php.ini.
// Against a stand-in service: the Database tab's "Copy .env lines" puts the login's lines on the
// clipboard as a secret.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/ui/clipboard.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/ui_loop.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/nginx_runtime.h"
#include "tests/support/served_service.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "window/main/main_window.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string file_text(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pool php.ini files under the web folder that set memory_limit to the value.
bool pool_ini_holds(const fs::path& pools, const std::string& value)
{
    std::error_code failure;
    const std::regex line("(^|\\n)memory_limit *= *\"?" + value + "\"?(\\n|$)");
    for (fs::recursive_directory_iterator it(pools, failure), end; !failure && it != end; it.increment(failure)) {
        if (it->path().filename() == "php.ini" && std::regex_search(file_text(it->path()), line))
            return true;
    }
    return false;
}

class ProjectPanelDisplay : public test::DisplayTest {
protected:
    void SetUp() override
    {
        test::DisplayTest::SetUp();
        if (test::debian_php_version().empty())
            FAIL() << test::missing_package("php8.2-cli and php8.2-cgi");
        if (test::make_nginx_runtime(data_ / "runtimes" / "nginx" / "debian").empty())
            FAIL() << test::missing_package("nginx");
        (void)test::make_debian_php_runtime(data_ / "runtimes");
        fs::create_directories(home_ / "sites" / "shop");
        std::ofstream(home_ / "sites" / "shop" / "index.php") << "<?php echo ini_get('memory_limit');\n";
        std::ofstream(home_ / "sites" / "shop" / "zephrakon.json") << R"({"php": "8.2"})";
        std::string error;
        ASSERT_TRUE(test::save_one_project(data_, "shop", home_ / "sites" / "shop", error)) << error;
        auto [http, https] = test::free_port_pair();
        ASSERT_NE(http, 0);
        auto environment = test::web_front_environment(home_, http, https);
        auto instance = test::unique_instance_value("panel");
        fs::create_directories(temp_.path() / "run");
        fs::permissions(temp_.path() / "run", fs::perms::owner_all);
        guard_.set("ZEPHRAKON_INSTANCE", instance);
        guard_.set("HOME", home_.string());
        guard_.set("XDG_RUNTIME_DIR", (temp_.path() / "run").string());
        guard_.set("ZEPHRAKON_DATA_DIR", data_.string());
        service_.emplace(test::ServiceOptions{instance, data_, {}, environment, {}});
        ASSERT_TRUE(service_->wait_ready()) << service_->error_output();
        main_ = std::make_unique<MainWindow>(UiLanguage::english, WindowSettings{}, service_->instance(), data_);
        ASSERT_TRUE(main_->create_window(true, error)) << error;
        ASSERT_TRUE(until([this] { return main_->native()->visible() && main_->search_box().control(); }));
    }

    void TearDown() override
    {
        if (main_ && main_->native() && main_->native()->exists())
            main_->native()->destroy();
        main_.reset();
        if (service_ && !service_->ended())
            test::quit_service(*service_, 30s);
    }

    bool until(const std::function<bool()>& done)
    {
        return loop_->run_until(
            [&] {
                (void)main_->native()->render();
                return done();
            },
            60s);
    }

    // Clicks the middle of a rectangle of the (left-to-right) layout.
    void click(const Rect& rect)
    {
        platform::click_at(*main_->native(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    test::TempFolder temp_;
    fs::path home_ = temp_.path() / "home";
    fs::path data_ = temp_.path() / "data";
    test::EnvironmentGuard guard_;
    std::optional<test::ServiceProcess> service_;
    std::unique_ptr<MainWindow> main_;
};

TEST_F(ProjectPanelDisplay, AClickShowsThePanelAndAPhpValueSavedReachesThePool)
{
    ASSERT_TRUE(until([this] {
        return !main_->rows().empty() && main_->rows().front().name == "shop" &&
            main_->snapshot().installed_runtimes_loaded;
    }));
    click(main_->rows().front().name_rect);
    ASSERT_TRUE(until([this] { return main_->selected_name() == "shop" && main_->panel_layout().name == "shop"; }));
    std::vector<PanelTab> tabs;
    for (const auto& [rect, tab] : main_->panel_layout().tabs)
        tabs.push_back(tab);
    EXPECT_EQ(tabs, (std::vector<PanelTab>{PanelTab::general, PanelTab::php, PanelTab::log}));
    EXPECT_EQ(main_->panel_tab(), PanelTab::general);
    ASSERT_FALSE(main_->panel_layout().open_buttons.empty());
    // The open buttons' tooltips name them.
    for (const auto& [button, kind] : main_->panel_layout().open_buttons) {
        if (kind == OpenKind::folder) {
            EXPECT_EQ(main_->native()->tooltip_at((button.left + button.right) / 2, (button.top + button.bottom) / 2),
                      "Open folder");
        }
    }

    click(main_->panel_layout().tabs[1].first);
    ASSERT_TRUE(until([this] {
        return main_->panel_tab() == PanelTab::php && main_->php_tab().active() &&
            !main_->php_layout().line_boxes.empty() && main_->php_tab().card() != nullptr;
    })) << main_->php_tab().status();
    EXPECT_EQ(main_->php_tab().line_names().front(), "memory_limit");
    // A click in the first line's box gives its edit line the keyboard; what is typed is the value.
    click(main_->php_layout().line_boxes.front());
    ASSERT_TRUE(until([this] {
        auto* box = main_->php_tab().box_at(0);
        return box != nullptr && box->control() != nullptr && box->control()->has_focus();
    }));
    platform::type_text(*main_->native(), "256M");
    ASSERT_TRUE(until([this] { return main_->php_tab().edits().ini.contains("memory_limit"); }));
    EXPECT_EQ(main_->php_tab().edits().ini.at("memory_limit"), "256M");
    EXPECT_TRUE(main_->php_tab().changed());

    click(main_->php_layout().save);
    ASSERT_TRUE(until([this] { return !main_->php_tab().saving() && main_->php_tab().status() == "Saved."; }))
        << main_->php_tab().status();
    EXPECT_FALSE(main_->php_tab().changed());
    auto file = nlohmann::json::parse(file_text(home_ / "sites" / "shop" / "zephrakon.json"), nullptr, false);
    EXPECT_EQ(file["php_ini"]["memory_limit"], "256M") << file.dump();
    EXPECT_TRUE(until([this] { return pool_ini_holds(data_ / "web" / "pools", "256M"); }));
}

TEST_F(ProjectPanelDisplay, CopyEnvLinesPutsTheLoginOnTheClipboardAsASecret)
{
    // This one talks to a stand-in service of its own.
    if (main_ && main_->native() && main_->native()->exists())
        main_->native()->destroy();
    main_.reset();
    test::FakeService fake("envlines", [](const nlohmann::json& request) {
        auto method = request.value("method", "");
        if (method == "projects.list")
            return test::result_reply_for(
                request,
                {{"projects",
                  {{{"name", "shop"}, {"state", "off"}, {"path", "/w/shop"}, {"database", "mariadb-11.4"}}}}});
        if (method == "databases.login")
            return test::result_reply_for(
                request,
                {{"env",
                  nlohmann::json::array({nlohmann::json::array({"DB_USER", "shop"}),
                                         nlohmann::json::array({"DB_PASSWORD", "s3cret"})})}});
        return test::result_reply_for(request, nlohmann::json::object());
    });
    guard_.set("ZEPHRAKON_INSTANCE", fake.instance_value());
    main_ = std::make_unique<MainWindow>(UiLanguage::english, WindowSettings{}, fake.instance(), data_);
    std::string error;
    ASSERT_TRUE(main_->create_window(true, error)) << error;
    ASSERT_TRUE(until([this] { return main_->native()->visible() && !main_->rows().empty(); }));
    ASSERT_TRUE(main_->select_project("shop"));
    main_->choose_panel_tab(PanelTab::database);
    ASSERT_TRUE(until([this] { return !main_->panel_layout().copy_button.empty(); }));
    click(main_->panel_layout().copy_button);
    ASSERT_TRUE(until([this] { return main_->notice().text == "The .env lines are on the clipboard"; }))
        << main_->notice().text;
    // The clipboard hands text back with the desktop's line ends.
    EXPECT_EQ(platform::clipboard_text(), "DB_USER=shop\nDB_PASSWORD=s3cret\n");
    EXPECT_TRUE(platform::clipboard_marked_private());
    main_->native()->destroy();
    main_.reset();
}

}  // namespace
}  // namespace zephrakon::window
