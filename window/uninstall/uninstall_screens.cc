/*
 * Shows the setup library's uninstall window and runs the removal behind it. Library callbacks and
 * both threads post to a hidden window, whose window_proc then acts on the UI thread: a Remove
 * press starts the worker, and each progress message copies the shared box and updates the
 * screens. Once the worker has finished it is joined, and its outcome is shown or handed to the
 * removal run. The loop ends when the screens close, when the removal run takes over, or when an
 * outcome has no window left to appear in.
 */
#include "window/uninstall/uninstall_screens.h"

#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "core/version/product_version.h"
#include "platform/ui/native_window.h"
#include "platform/ui/questions.h"
#include "platform/ui/window_messages.h"
#include "setup/setup_binding.h"
#include "window/shell/ui_text.h"
#include "window/uninstall/removal_start.h"
#include "window/uninstall/uninstall_choice_records.h"
#include "window/uninstall/uninstall_sizes.h"

namespace zephrakon::window {

namespace {

// The messages the library's callbacks and the threads post to the hidden message window.
constexpr std::uint32_t ProgressChanged = platform::WM_APP + 12;
// window_proc tells events apart by these ids alone, so each must be different.
constexpr std::uint32_t RemovePressed = platform::WM_APP + 15;
constexpr std::uint32_t ScreensClosed = platform::WM_APP + 16;
constexpr std::uint32_t SizesReady = platform::WM_APP + 17;

// What the sizes thread measured; shared, so a thread that ends after the screens harms nothing.
struct SizesBox {
    std::mutex lock;
    // Empty until the measurement is done.
    std::optional<UninstallSizes> sizes;
};

// One opening of the screens: the library's window, the hidden window that hears the callbacks
// and the threads, and the removal's worker. UI thread only, but for the two boxes.
class UninstallScreens final : public platform::WindowHandler {
public:
    // The library and the loop are kept by reference, so both must outlive this object.
    UninstallScreens(const setup::SetupLibrary& library, platform::UiLoop& loop, UiLanguage language,
                     std::filesystem::path data_folder)
        : library_(library)
        , loop_(loop)
        , language_(language)
        , data_folder_(std::move(data_folder))
    {
    }
    // The address of this object is the context of the library's callbacks and the handler of the
    // hidden window, so it must not be copied.
    UninstallScreens(const UninstallScreens&) = delete;
    UninstallScreens& operator=(const UninstallScreens&) = delete;
    ~UninstallScreens() override
    {
        // Destroying a joinable std::thread ends the process. If the screens were closed during a
        // removal, this waits until the worker has finished, while the members are still alive.
        if (worker_.joinable())
            worker_.join();
        if (screens_ != nullptr)
            library_.close(screens_);
    }

    // Shows the choices; false with `error` when the library's window doesn't open.
    [[nodiscard]] base::Result<void> open();
    [[nodiscard]] int exit_code() const { return exit_code_; }

    std::int64_t window_proc(platform::NativeWindow&, std::uint32_t message, std::uint64_t, std::int64_t) override;

private:
    static void remove_pressed(void* context, std::uint32_t bits);
    static void screens_closed(void* context);
    void send_choices(const UninstallSizes& sizes);
    void start_sizes();
    void start_removal();
    void follow_progress();
    void hand_over(RemovalNotes notes);
    void show_outcome(const std::string& heading, const std::string& body, bool ok);

    const setup::SetupLibrary& library_;
    platform::UiLoop& loop_;  // ends when the screens close or the removal run takes over
    UiLanguage language_;
    std::filesystem::path data_folder_;
    std::unique_ptr<platform::NativeWindow> messages_;  // hidden; where the posts arrive
    ZephrakonUninstallWindow* screens_ = nullptr;       // the library's window; null once closed
    std::uint32_t bits_ = 0;                            // the ticks of the last Remove press
    // Never set back, so one opening starts at most one removal.
    bool running_ = false;                              // a removal was started
    // Starts at 0 like the box's own step, so the library first hears of a step when it changes.
    int shown_step_ = 0;                                // the step the screens show
    int exit_code_ = 0;
    std::shared_ptr<UninstallProgressBox> progress_ = std::make_shared<UninstallProgressBox>();
    std::shared_ptr<SizesBox> sizes_ = std::make_shared<SizesBox>();
    std::thread worker_;  // the removal's steps, joined once it finished
};

base::Result<void> UninstallScreens::open()
{
    // The hidden window comes first, because the library's callbacks post to it as soon as its own
    // window is up.
    ZEPH_TRY(messages_, platform::NativeWindow::create(*this, {"Zephrakon", 1, 1, 0, 0, "uninstall"}));
    const std::string version(core::product_version());
    ZephrakonUninstallOpenArgs args{};
    args.size = sizeof args;
    args.context = this;
    args.on_remove = &UninstallScreens::remove_pressed;
    args.on_closed = &UninstallScreens::screens_closed;
    args.version = version.c_str();
    screens_ = library_.open(&args, 1);
    if (screens_ == nullptr)
        return base::failed("the uninstall window can't be shown");
    // The choices appear at once without sizes; SizesReady sends them again when the measurement
    // is in.
    send_choices({});
    start_sizes();
    return {};
}

// Both callbacks come from inside the library's window handling: they only post.
void UninstallScreens::remove_pressed(void* context, std::uint32_t bits)
{
    auto* screens = static_cast<UninstallScreens*>(context);
    // Stored before the post, so start_removal finds the ticks of this press. A press during a
    // removal changes nothing there, as the worker got its own copy.
    screens->bits_ = bits;
    (void)screens->messages_->post_target().post(RemovePressed, 0, 0);
}

void UninstallScreens::screens_closed(void* context)
{
    (void)static_cast<UninstallScreens*>(context)->messages_->post_target().post(ScreensClosed, 0, 0);
}

std::int64_t UninstallScreens::window_proc(platform::NativeWindow&, std::uint32_t message, std::uint64_t, std::int64_t)
{
    // A press can still be queued after a removal started or the window closed; both are dropped
    // here.
    if (message == RemovePressed && !running_ && screens_ != nullptr) {
        start_removal();
    } else if (message == ProgressChanged) {
        follow_progress();
    } else if (message == SizesReady) {
        std::optional<UninstallSizes> sizes;
        {
            // Copied out under the lock, so the library isn't called while holding it.
            std::lock_guard guard(sizes_->lock);
            sizes = sizes_->sizes;
        }
        if (sizes)
            send_choices(*sizes);
    } else if (message == ScreensClosed && screens_ != nullptr) {
        library_.close(screens_);
        // Messages still queued after this find null and leave the closed window alone, as does
        // the destructor.
        screens_ = nullptr;
        loop_.quit();
    }
    return 0;
}

// The choices with their sizes ("…" until measured); the library keeps the user's ticks.
void UninstallScreens::send_choices(const UninstallSizes& sizes)
{
    if (screens_ == nullptr)
        return;
    // `items` has to stay alive through the library call, because the records point into its
    // texts. With the empty projects folder there are two choices, and from_bits(1) ticks only the
    // runtimes and caches.
    const auto items =
        uninstall_choice_items(language_, "", sizes.runtimes, sizes.databases, UninstallTicks::from_bits(1));
    const auto choices = uninstall_choice_records(items);
    library_.choices(screens_, choices.data(), static_cast<std::int32_t>(choices.size()));
}

void UninstallScreens::start_sizes()
{
    // The thread is detached and may outlast the screens, so it captures the shared box, the post
    // target and the folder, never `this`.
    std::thread([box = sizes_, target = messages_->post_target(), folder = data_folder_] {
        UninstallSizes sizes = measure_uninstall_data(folder);
        {
            std::lock_guard guard(box->lock);
            box->sizes = std::move(sizes);
        }
        (void)target.post(SizesReady, 0, 0);
    }).detach();
}

void UninstallScreens::start_removal()
{
    running_ = true;
    // Set before the worker exists, so this write needs no lock.
    progress_->changed = [target = messages_->post_target()] { (void)target.post(ProgressChanged, 0, 0); };
    // The ticks are worked out here on the UI thread; the worker never touches bits_.
    worker_ = std::thread([box = progress_, language = language_, ticks = UninstallTicks::from_bits(bits_),
                           folder = data_folder_] { run_uninstall(language, ticks, folder, *box); });
}

void UninstallScreens::follow_progress()
{
    int step = 0;
    bool finished = false;
    bool failed = false;
    std::string heading;
    std::string body;
    std::optional<RemovalNotes> removal;
    {
        // Everything is copied in one go, so library calls below don't hold up the worker and the
        // values belong together.
        std::lock_guard guard(progress_->lock);
        step = progress_->step;
        finished = progress_->finished;
        failed = progress_->failed;
        heading = progress_->heading;
        body = progress_->body;
        removal = progress_->removal;
    }
    // Several changes may be in the box before the first message is handled. If the worker went
    // from 0 to 2 meanwhile, the first message shows 2 and the next one finds nothing new.
    if (screens_ != nullptr && step != shown_step_) {
        shown_step_ = step;
        library_.step(screens_, step);
    }
    // A thread that was joined is no longer joinable, so a late progress message can't show or
    // hand over the outcome twice.
    if (!finished || !worker_.joinable())
        return;
    // The worker sets `finished` just before its last post, so this join waits only briefly.
    worker_.join();
    if (removal)
        return hand_over(std::move(*removal));
    exit_code_ = failed ? 1 : 0;
    show_outcome(heading, body, !failed);
}

// The removal run of the program opens its window where these screens stand, once they're gone.
void UninstallScreens::hand_over(RemovalNotes notes)
{
    std::int32_t place[2] = {0, 0};
    // The position is used only when the library reports 1; otherwise the notes keep the x and y
    // they came with.
    if (screens_ != nullptr && library_.place(screens_, place) == 1) {
        notes.x = place[0];
        notes.y = place[1];
    }
    // The screens stay open until the removal run has started, so a failed start can still be
    // shown in them.
    if (auto started = start_removal_run(notes); !started) {
        exit_code_ = 1;
        return show_outcome(std::string(ui_text(language_, UiTextId::removal_remove_zephrakon_title)),
                            ui_text_format(language_, UiTextId::zephrakon_wasnt_removed, {started.error()}), false);
    }
    {
        std::lock_guard guard(progress_->lock);
        progress_->handed_over = true;
    }
    if (screens_ != nullptr)
        library_.close(screens_);
    screens_ = nullptr;
    loop_.quit();
}

void UninstallScreens::show_outcome(const std::string& heading, const std::string& body, bool ok)
{
    // With a window the loop goes on until the user closes it. Without one no close message would
    // come to end the loop.
    if (screens_ != nullptr)
        library_.message(screens_, heading.c_str(), body.c_str(), ok ? 1 : 0);
    else
        loop_.quit();
}

}  // namespace

int uninstall_screens_phase(platform::UiLoop& loop, UiLanguage language,
                            const std::optional<std::filesystem::path>& data_folder)
{
    const auto loaded = setup::load_setup_library();
    if (!loaded) {
        const std::string text = ui_text_format(language, UiTextId::zephrakon_wasnt_removed, {loaded.error()});
        std::fprintf(stderr, "Zephrakon: %s\n", text.c_str());
        platform::show_message(nullptr, platform::MessageKind::warning, "Zephrakon", text, "OK", is_rtl(language));
        return 1;
    }
    // `loaded` is declared earlier and so destroyed later: the destructor of `screens` still calls
    // into the library. An unknown data folder becomes an empty path, for which no sizes are
    // measured.
    UninstallScreens screens(**loaded, loop, language, data_folder.value_or(std::filesystem::path()));
    if (auto opened = screens.open(); !opened) {
        std::fprintf(stderr, "Zephrakon: %s\n", opened.error().c_str());
        return 1;
    }
    loop.run();
    return screens.exit_code();
}

}  // namespace zephrakon::window
