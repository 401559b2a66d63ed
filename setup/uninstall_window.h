#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "platform/installer/install_places.h"
#include "setup/installer_run.h"
#include "setup/setup_exports.h"
#include "setup/uninstall_choices.h"
#include "setup/uninstall_layout.h"
#include "setup/wizard_window.h"

// The uninstall window of the setup library, in one of two modes: hosted, driven by the window
// program through the exports (it asks what else goes, reports Remove through a callback, shows
// the steps the program reports and its closing message); or its own loop, made by
// zephrakon_remove_program, which opens on the last step, removes the product on a worker thread
// and shows the outcome.
namespace zephrakon::setup {

inline constexpr int UninstallRemoveButton = 200;
inline constexpr int UninstallCancelButton = 201;
inline constexpr int UninstallCloseButton = 202;
inline constexpr int UninstallOpenFolderLink = 203;
inline constexpr int UninstallFirstChoice = 220;  // + the choice's index

enum class UninstallPage : std::uint8_t { choices = 0, progress = 1, removed = 2, message = 3 };

// What the own-loop removal shows on its result page.
struct RemovalOutcome {
    std::string product_code;
    std::string deleted;
    std::string kept;  // one item a line
    std::string problems;
    std::string data_folder;
};

// The own-loop removal's failure page body: the installer's reason (English, one line), then what
// to do; the reason marked left to right in a right-to-left language.
[[nodiscard]] std::string removal_failure_text(SetupLanguage language, std::string_view reason);

class UninstallWindow final : public WizardWindow {
public:
    // Hosted with `open`, else the own-loop mode.
    UninstallWindow(SetupLanguage language, const std::optional<ZephrakonUninstallOpenArgs>& open,
                    const std::string& version);
    // Waits for a removal that still runs: a removal isn't cancelled.
    ~UninstallWindow() override;

    void set_choices(std::span<const ZephrakonUninstallChoice> items);
    // The progress page at `step` (0 the certificate .. 3 the program).
    void show_step(int step);
    void show_message(std::string heading, std::string body, bool ok);
    // The result page of a removal that went through.
    void show_removed(RemovalOutcome outcome);
    // The owner closes the window: on_closed isn't called.
    void mark_closing() { owner_closing_ = true; }
    // The own-loop start: the progress page at the last step, the removal on a worker thread.
    void start_removal(RemovalOutcome outcome, const platform::InstallPlaces& places);

    [[nodiscard]] UninstallPage page() const { return page_; }
    [[nodiscard]] std::uint32_t result() const { return result_; }
    [[nodiscard]] const UninstallChoices& choices() const { return choices_; }

protected:
    void build_page() override;
    void on_button(int id) override;
    bool may_close() override { return page_ != UninstallPage::progress; }
    void on_worker_message(std::uint32_t message, std::uint64_t value) override;
    void on_close() override;

private:
    [[nodiscard]] std::vector<std::string> rail() const;
    [[nodiscard]] ChoicesLayout choices_page_layout() const;
    void build_choices_page();
    void build_progress_page();
    void build_removed_page();
    void build_message_page();
    void removal_ended(std::uint32_t code);

    std::optional<ZephrakonUninstallOpenArgs> open_;  // the caller's record; none in own-loop mode
    bool owner_closing_ = false;
    UninstallPage page_ = UninstallPage::choices;
    UninstallChoices choices_;
    std::vector<int> detail_labels_;  // label indexes of the choices' detail lines
    ChoicesLayout choices_layout_;    // where the choices page stands, to tell when new details move it
    int step_ = 0;
    double step_fraction_ = 0;  // of the current step, 0 to 1 (the own-loop removal)
    std::string heading_;
    std::string body_;
    bool ok_ = false;
    RemovalOutcome outcome_;
    std::uint32_t result_ = 0;
    std::shared_ptr<InstallerRun> run_;
    std::thread worker_;
};

}  // namespace zephrakon::setup
