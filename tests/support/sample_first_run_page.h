#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/firstrun/first_run_host.h"
#include "window/firstrun/first_run_page.h"
#include "window/firstrun/update_bar.h"

// A first-run page and update bar on their own, for the element tests and the window shots:
// header-only, so the shots tool takes it without linking the test support library.
namespace zephrakon::test {

// A host that asks nothing of anyone: every action is dropped, every question answered plainly.
class QuietFirstRunHost final : public window::FirstRunHost, public window::UpdateBarHost {
public:
    explicit QuietFirstRunHost(window::UiLanguage language, int language_choice)
        : language_(language)
        , language_choice_(language_choice)
    {
    }
    bool connected() const override { return true; }
    bool has_worker() const override { return true; }
    window::UiLanguage language() const override { return language_; }
    bool modal() const override { return false; }
    int language_choice() const override { return language_choice_; }
    void load_runtime_list(bool) override { }
    void install_runtimes(std::string_view, const std::vector<window::RuntimeRequest>&) override { }
    std::uint64_t web_settings(std::string_view) override { return 0; }
    void cancel_job(std::int64_t) override { }
    std::uint64_t change_projects_folder(const std::string&) override { return 0; }
    void choose_language(int) override { }
    std::optional<std::string> pick_folder(std::string_view, const std::string&) override { return std::string(); }
    void show_notice(const std::string&, bool) override { }
    std::optional<std::string> save_first_run_done() override { return std::nullopt; }
    void open_wizard() override { }
    void add_existing_folder() override { }
    void post_trust() override { }
    window::TrustOutcome trust_ca(const std::vector<std::uint8_t>&) override { return {}; }
    void repaint() override { }
    bool downloading_and_connected() const override { return true; }
    void cancel_update() override { }
    void update_now() override { }
    void open_notes(const std::string&) override { }
    void focus_after_bar(bool) override { }
    void focus_before_bar() override { }

private:
    window::UiLanguage language_;
    int language_choice_;
};

// The page open on its first step, over a snapshot of a connected service.
struct SampleFirstRunPage {
    SampleFirstRunPage(window::UiLanguage language, int language_choice)
        : host(language, language_choice)
    {
        snapshot.state = window::ConnectionState::connected;
        page.state().open = true;
    }
    SampleFirstRunPage(const SampleFirstRunPage&) = delete;
    SampleFirstRunPage& operator=(const SampleFirstRunPage&) = delete;

    QuietFirstRunHost host;
    window::Snapshot snapshot;
    window::FirstRunPage page{host, snapshot};
};

}  // namespace zephrakon::test
