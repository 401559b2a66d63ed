#include "window/update/update_install.h"

#include <algorithm>

#include "client/update_status.h"
#include "platform/installer/package_install.h"
#include "platform/installer/package_manifest.h"
#include "platform/installer/product_record.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

constexpr int WindowLooks = 100;

struct VerifiedUpdate {
    std::string sha256;
    std::uint64_t size = 0;
    std::string version;  // the update list's version of the program
};

bool is_digest(const std::string& text)
{
    return text.size() == 64 &&
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The update the service says is downloaded and checked, when it is this package.
std::optional<VerifiedUpdate> ready_update(const std::optional<nlohmann::json>& status, const std::string& package)
{
    if (!status)
        return std::nullopt;
    const client::UpdateStatus read = client::read_update_status(*status);
    if (read.state != client::UpdateState::ready || !is_digest(read.sha256) || read.file != package || read.size == 0)
        return std::nullopt;
    return VerifiedUpdate{read.sha256, read.size, read.version};
}

// Whether the package is of this product line and the version the list names, and no way back
// from the installed one: what the setup checks too, kept even though the package is signed.
bool is_this_update(const platform::PackageManifest& manifest, const VerifiedUpdate& verified,
                    const std::filesystem::path& products)
{
    if (manifest.upgrade_code != ZEPHRAKON_UPGRADE_CODE || manifest.version != verified.version)
        return false;
    const auto installed = platform::find_related_product(products, ZEPHRAKON_UPGRADE_CODE);
    return !installed || platform::compare_dotted_versions(installed->version, manifest.version) != 1;
}

// The package's private copy when it is of the verified size and SHA-256.
std::optional<platform::PreparedPackage> prepared_as_verified(const std::string& package,
                                                              const std::filesystem::path& staging_root,
                                                              const std::string& sha256, std::uint64_t size)
{
    auto prepared = platform::PreparedPackage::prepare(package, staging_root);
    if (!prepared || prepared->copy().sha256 != sha256 || prepared->copy().size != size)
        return std::nullopt;
    return std::move(*prepared);
}

class UpdateRun {
public:
    UpdateRun(UiLanguage language, const UpdateWorld& world, UpdateBox& box)
        : language_(language)
        , world_(world)
        , box_(box)
    {
    }

    void run(const std::string& package);

private:
    void step(int value)
    {
        std::lock_guard guard(box_.lock);
        box_.step = value;
    }
    void fail(const std::string& reason)
    {
        std::lock_guard guard(box_.lock);
        box_.failed = true;
        box_.error = reason;
    }
    std::string text(UiTextId id, std::initializer_list<std::string_view> arguments = {}) const
    {
        return ui_text_format(language_, id, arguments);
    }
    std::optional<platform::PreparedPackage> check(const std::string& package);
    bool stop_everything();
    bool install(const platform::PreparedPackage& package);

    UiLanguage language_;
    const UpdateWorld& world_;
    UpdateBox& box_;
};

// Before anything stops: the service's word that the update is ready, and the package, copied
// where nobody else can change it, of the size and SHA-256 the service verified.
std::optional<platform::PreparedPackage> UpdateRun::check(const std::string& package)
{
    const auto verified = ready_update(world_.update_status(), package);
    if (!verified) {
        fail(text(UiTextId::update_isnt_ready_any_more));
        return std::nullopt;
    }
    auto prepared = prepared_as_verified(package, world_.places.staging_root, verified->sha256, verified->size);
    if (!prepared) {
        fail(text(UiTextId::installer_changed_after_was_checked));
        return std::nullopt;
    }
    if (!is_this_update(prepared->manifest(), *verified, world_.places.products_folder)) {
        fail(text(UiTextId::installer_isnt_this_update));
        return std::nullopt;
    }
    std::lock_guard guard(box_.lock);
    box_.verified_sha256 = verified->sha256;
    box_.verified_size = verified->size;
    return prepared;
}

bool UpdateRun::stop_everything()
{
    step(1);
    if (!world_.take_updating_lock()) {
        fail(text(UiTextId::another_update_zephrakon_already_running));
        return false;
    }
    int looks = 0;
    while (world_.window_running() && ++looks < WindowLooks)
        world_.pause();
    if (looks == WindowLooks) {
        fail(text(UiTextId::zephrakons_window_didnt_close_close));
        return false;
    }
    if (auto stopped = world_.stop_service(); !stopped) {
        fail(text(UiTextId::zephrakons_service_didnt_stop, {stopped.error()}));
        return false;
    }
    return true;
}

bool UpdateRun::install(const platform::PreparedPackage& package)
{
    step(2);
    {
        std::lock_guard guard(box_.lock);
        box_.installer_started = true;
    }
    std::string last_error;
    const auto result =
        platform::install_prepared(package, world_.places, [&](const platform::InstallerMessage& message) {
            std::lock_guard guard(box_.lock);
            if (message.kind == platform::InstallerMessageKind::error)
                last_error = message.text;
            else if (message.kind == platform::InstallerMessageKind::progress)
                box_.progress.update(message.fields[0], message.fields[1], message.fields[2], message.fields[3]);
            else if (message.kind == platform::InstallerMessageKind::action_data)
                box_.progress.tick();
            box_.permille = box_.progress.permille();
            return platform::InstallerAnswerContinue;
        });
    if (result != platform::InstallSucceeded) {
        std::string reason = text(UiTextId::installer_stopped_with_error, {std::to_string(result)});
        fail(last_error.empty() ? reason : reason + ": " + last_error);
        return false;
    }
    std::lock_guard guard(box_.lock);
    box_.permille = 1000;
    return true;
}

void UpdateRun::run(const std::string& package)
{
    auto prepared = check(package);
    if (!prepared || !stop_everything() || !install(*prepared))
        return;
    step(3);
    if (auto started = world_.start_program(); !started)
        fail(text(UiTextId::new_zephrakon_didnt_start, {started.error()}));
}

}  // namespace

bool package_unchanged(const std::string& package, const std::filesystem::path& staging_root, const std::string& sha256,
                       std::uint64_t size)
{
    return !sha256.empty() && prepared_as_verified(package, staging_root, sha256, size).has_value();
}

void install_update(const std::string& package, UiLanguage language, const UpdateWorld& world, UpdateBox& box)
{
    UpdateRun(language, world, box).run(package);
    std::lock_guard guard(box.lock);
    box.finished = true;
}

}  // namespace zephrakon::window
