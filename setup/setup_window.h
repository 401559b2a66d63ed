#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/installer/install_places.h"
#include "setup/install_kind.h"
#include "setup/installer_run.h"
#include "setup/wizard_window.h"

namespace zephrakon::platform {
class PreparedPackage;
}

// The setup wizard: the licence, a confirmation of an update or a reinstall, the progress of the
// install on a worker thread, and the finish; an error page shows a failure or a refusal the
// setup found before the window opened. Its result is the setup's.
namespace zephrakon::setup {

// What the setup entry found, handed to the window.
struct SetupState {
    InstallKind kind = InstallKind::install;
    std::optional<InstalledProduct> installed;
    PackageFacts package;
    std::string licence_text;
    std::string licence_hash;                                   // lower-case hex SHA-256 of the licence
    bool licence_changed = false;                               // an accepted hash is stored and differs
    std::shared_ptr<const platform::PreparedPackage> prepared;  // null when refused
    platform::InstallPlaces places;
    std::filesystem::path log;  // empty for none
};

enum class SetupPage : std::uint8_t { licence, confirm, progress, done, error };

// Control ids.
inline constexpr int SetupAcceptBox = 100;
inline constexpr int SetupInstallButton = 102;
inline constexpr int SetupCancelButton = 103;
inline constexpr int SetupBackButton = 104;
inline constexpr int SetupReadLicenceLink = 105;
inline constexpr int SetupFinishButton = 106;
inline constexpr int SetupOpenNowBox = 107;
inline constexpr int SetupCloseButton = 108;
inline constexpr int SetupNextButton = 109;

class SetupWindow final : public WizardWindow {
public:
    SetupWindow(SetupLanguage language, SetupState state);
    // Cancels and waits for a worker that still runs.
    ~SetupWindow() override;

    // Whether an installed product's update can skip the licence page: the stored hash is the
    // licence's own.
    [[nodiscard]] static bool licence_page_skipped(const SetupState& state, const std::string& stored_hash);
    void start_on_confirm() { page_ = SetupPage::confirm; }
    void show_error(std::string heading, std::string body, std::uint32_t code);
    // The progress page as a run reports it, and the finish (what a run's success shows).
    void show_progress(int step, int permille);
    void show_done();

    [[nodiscard]] std::uint32_t result() const { return result_; }
    [[nodiscard]] SetupPage page() const { return page_; }

protected:
    void build_page() override;
    void on_button(int id) override;
    bool may_close() override;
    void on_worker_message(std::uint32_t message, std::uint64_t value) override;

private:
    [[nodiscard]] bool installed() const { return setup_.kind != InstallKind::install; }
    [[nodiscard]] std::vector<std::string> rail_labels(bool licence_in_flow) const;
    void build_licence_page();
    void build_confirm_page();
    void build_progress_page();
    void build_done_page();
    void build_error_page();
    void start_install();
    void ask_cancel();
    void show_result(std::uint32_t code);
    void open_program() const;

    SetupState setup_;
    SetupPage page_ = SetupPage::licence;
    bool accepted_ = false;
    bool back_to_confirm_ = false;  // the licence page came from the confirm page and shows Back
    bool licence_in_flow_ = true;   // the licence page is part of this run
    bool open_now_ = true;
    std::uint32_t result_ = 0;  // the window's exit code
    int step_ = 0;              // the run's current step
    int permille_ = 0;          // the run's last progress
    bool cancel_asked_ = false;
    int percent_label_ = -1;  // label indexes on the progress page
    std::string error_heading_;
    std::string error_body_;
    std::shared_ptr<InstallerRun> run_;  // shared with the worker
    std::thread worker_;
};

// "37%" for 379 thousandths.
[[nodiscard]] std::string percent_text(int permille);

// The licence page's note: for whom, the package's size (none when 0), the install folder and when
// the runtimes come; the size and the folder marked left to right in a right-to-left language.
[[nodiscard]] std::string licence_note(SetupLanguage language, std::uint64_t total_size,
                                       const std::filesystem::path& install_folder);

}  // namespace zephrakon::setup
