// window-shots FOLDER: renders each widget state of the window shell to FOLDER/*.png.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "first_run_shots.h"
#include "main_window_shots.h"
#include "platform/ui/font_families.h"
#include "platform/ui/native_window.h"
#include "platform/ui/pango_text_measure.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/ui_loop.h"
#include "platform/ui/window_messages.h"
#include "project_dialog_shots.h"
#include "settings_shots.h"
#include "setup_shots.h"
#include "update_dialog_shots.h"
#include "window/access/element_tree_text.h"
#include "window/main/main_access.h"
#include "window/projects/remove_question.h"
#include "window/shell/canvas.h"
#include "window/shell/dpi_scale.h"
#include "window/shell/edit_box.h"
#include "window/shell/icon_bitmap.h"
#include "window/shell/remove_dialog.h"
#include "window/shell/rename_dialog.h"
#include "window/shell/scroll_bar.h"
#include "window/shell/theme_palette.h"
#include "window/shell/toast.h"
#include "window/shell/ui_fonts.h"
#include "wizard_shots.h"

namespace {

using namespace zephrakon;
using namespace zephrakon::window;

// One way of drawing the pictures made in this file. arabic decides three things together: the
// font script, the mirroring of the canvas and which text is shown.
struct Look {
    bool dark;
    bool arabic;
    int dpi;
    // Ends the picture names, so a dark Arabic look at 144 DPI gives "dark-ar-144". Two looks with
    // equal fields would share a suffix, and the later picture would replace the earlier one.
    [[nodiscard]] std::string suffix() const
    {
        return std::string(dark ? "dark" : "light") + (arabic ? "-ar-" : "-en-") + std::to_string(dpi);
    }
};

// Not the full cross of the three fields: both themes and both directions come at 96 DPI, and 144
// DPI is covered by light English and dark Arabic alone.
const std::vector<Look> Looks = {{false, false, 96}, {true, false, 96},   {false, true, 96},
                                 {true, true, 96},   {false, false, 144}, {true, true, 144}};

// Writes the results into one folder and remembers whether a write went wrong. A failed write
// doesn't stop the run: the remaining shots are still made, and main turns the flag into the exit
// code.
class Shots {
public:
    explicit Shots(std::filesystem::path folder)
        : folder_(std::move(folder))
    {
    }

    void save(const platform::ImageSurface& picture, const std::string& name)
    {
        // The extension is joined to the name as text, so a dot inside the name stays part of it.
        // The name must be relative, because path's / drops the folder when its right side is
        // absolute.
        const std::filesystem::path file = folder_ / (name + ".png");
        // Paths of written files go to stdout and errors to stderr, so stdout can be read as the
        // list of what was made.
        if (auto written = picture.write_png(file); !written) {
            std::fprintf(stderr, "window-shots: %s\n", written.error().c_str());
            failed_ = true;
            return;
        }
        std::printf("%s\n", file.c_str());
    }

    // The shot's element tree as text beside its picture.
    void save_tree(const std::string& text, const std::string& name)
    {
        // Shares its stem with the picture of the same name: "toast-plain-light-en-96" gives a
        // .png and a .tree.txt that sort together.
        const std::filesystem::path file = folder_ / (name + ".tree.txt");
        // Binary mode keeps the line ends as they are in the text, and trunc drops what an earlier
        // run left in the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the test because the last buffered bytes are written here. A file that
        // couldn't be opened also leaves the stream in a failed state, so one check covers
        // opening, writing and closing.
        out.close();
        if (!out) {
            std::fprintf(stderr, "window-shots: can't write %s\n", file.c_str());
            failed_ = true;
            return;
        }
        std::printf("%s\n", file.c_str());
    }

    // Stays true once a write has failed; later successes don't clear it.
    [[nodiscard]] bool failed() const { return failed_; }

private:
    std::filesystem::path folder_;
    bool failed_ = false;
};

// Builds the fonts for a look's DPI and script. The callback lets make_fonts ask whether a family
// is installed on this machine, so the same look can come out in other fonts elsewhere.
UiFonts fonts_for(const Look& look)
{
    UiFonts fonts;
    make_fonts(fonts, look.dpi, look.arabic ? FontScript::arabic : FontScript::latin,
               [](std::string_view family) { return platform::font_installed(family); });
    return fonts;
}

// Draws a sample card straight onto an image in each look. It needs no window or event loop, which
// is why main can run it before the loop is created.
void card_shots(Shots& shots)
{
    for (const Look& look : Looks) {
        // Lengths in this function are written for 96 DPI and scaled here; a bare number would
        // keep its pixel size and look too small at 144.
        const auto s = [&](int length) { return scale_length(length, look.dpi); };
        auto picture = platform::ImageSurface::create(s(320), s(110));
        const Palette& palette = theme_palette(look.dark);
        const UiFonts fonts = fonts_for(look);
        // The canvas gets the width and the direction, so the rectangles below are written once,
        // left to right, for both directions.
        Canvas canvas(picture->drawing(), picture->width(), look.arabic);
        canvas.fill_rect({0, 0, picture->width(), picture->height()}, palette[0]);
        // The border width is a whole-number division: 96 / 96 and 144 / 96 both give 1, so the
        // line is one pixel thick in all these looks. The max keeps it from falling to 0 below 96
        // DPI.
        canvas.fill_round_rect_bordered({s(16), s(16), s(304), s(94)}, static_cast<float>(s(8)), palette[3], palette[4],
                                        static_cast<float>(std::max(look.dpi / 96, 1)));
        // These factors are fractional, unlike the border: at 144 DPI the scale is 1.5 and the
        // last argument is 1.3 * 144 / 96 = 1.95. The multiplication by a float comes first, so no
        // whole-number division takes place.
        canvas.draw_icon(0, static_cast<float>(s(40)), static_cast<float>(s(40)), static_cast<float>(look.dpi) / 96,
                         palette[1], 1.3f * look.dpi / 96);
        // The shapes are finished before the text goes on top. paint_main keeps the same order
        // with its two passes.
        canvas.end();
        canvas.text_in_rect({s(60), s(26), s(290), s(54)},
                            look.arabic ? "\u0627\u0644\u0645\u0634\u0627\u0631\u064a\u0639" : "Projects",
                            fonts.semibold20, palette[1], TextAlign::start, false);
        canvas.text_in_rect({s(60), s(56), s(290), s(80)}, "https://hello.localhost", fonts.regular13, palette[2],
                            TextAlign::start, true);
        shots.save(*picture, "card-" + look.suffix());
    }
}

// Draws icon kinds 0 to 9 side by side for each theme and size, then one icon as a separate
// bitmap, plain and mirrored. Like the cards, it works without a window.
void icon_shots(Shots& shots)
{
    for (const bool dark : {false, true}) {
        const Palette& palette = theme_palette(dark);
        for (const int size : {16, 24, 32}) {
            // Ten icons with a gap of 4 before, between and after them make eleven gaps: size 16
            // gives 160 + 44 = 204 pixels across and 16 * 2 + 12 = 44 down.
            auto strip = platform::ImageSurface::create(size * 10 + 4 * 11, size * 2 + 12);
            Canvas canvas(strip->drawing(), strip->width(), false);
            canvas.fill_rect({0, 0, strip->width(), strip->height()}, palette[0]);
            for (int kind = 0; kind < 10; ++kind) {
                // Each step is the icon's size plus its gap. At size 16, kind 0 is centred on 4 +
                // 8 = 12 and kind 9 on 4 + 180 + 8 = 192, which ends it at 200 and leaves the last
                // gap of 4. A new kind needs the loop's bound and both tens in the strip's width
                // to change together.
                const float centre = static_cast<float>(4 + kind * (size + 4)) + size / 2.0f;
                // Icons are scaled against a 16 pixel base. The last argument grows with them, to
                // 1.3, 1.95 and 2.6 for the three sizes; the floor of 1 would come into play for a
                // size below about 12.
                canvas.draw_icon(static_cast<std::uint8_t>(kind), centre, 4 + size / 2.0f, size / 16.0f, palette[1],
                                 std::max(size / 16.0f * 1.3f, 1.0f));
            }
            shots.save(*strip, "icons-" + std::to_string(size) + (dark ? "-dark" : "-light"));
            for (const bool mirrored : {false, true}) {
                // Takes the colour itself rather than a palette, so each theme needs its own
                // bitmap, with the theme in the file name.
                auto bitmap = make_icon_bitmap(1, size, palette[1], mirrored);
                shots.save(*bitmap,
                           "icon-bitmap-folder-" + std::to_string(size) + (mirrored ? "-mirrored" : "") +
                               (dark ? "-dark" : "-light"));
            }
        }
    }
}

// Services that do nothing: the bar's states are set by hand.
struct NoWindow final : platform::WindowServices {
    void set_timer(std::uintptr_t, unsigned) override { }
    void kill_timer(std::uintptr_t) override { }
    void set_capture() override { }
    void release_capture() override { }
    [[nodiscard]] bool has_capture() const override { return false; }
    void invalidate() override { }
};

// Saves the bar idle, under the pointer and in mid-drag. The states are reached by calling the
// bar's own mouse handlers, so the pictures follow its real behaviour and not a copied state.
void scroll_bar_shots(Shots& shots)
{
    for (const Look& look : Looks) {
        // The bar is drawn left to right here, so the Arabic looks are left out. Three looks
        // remain, and with three states each they give nine pictures.
        if (look.arabic) {
            continue;
        }
        const auto s = [&](int length) { return scale_length(length, look.dpi); };
        for (const char* state : {"idle", "hover", "dragging"}) {
            auto picture = platform::ImageSurface::create(s(60), s(200));
            const Palette& palette = theme_palette(look.dark);
            // A new bar for each state, so a hover or a drag can't carry over into the next
            // picture. The callback ignores the position because there is no content to scroll.
            ScrollBar bar(3, [](std::int32_t) {});
            // The layout comes before the mouse calls, as the geometry read for the drag must
            // already be set.
            bar.layout({0, 0, picture->width(), picture->height()}, s(600), s(150), look.dpi);
            NoWindow window;
            // Close to the right edge of the picture, where both the hover and the drag put the
            // pointer.
            const int x = picture->width() - s(4);
            // Compared as std::string because state is a char pointer, and == on two pointers
            // would compare addresses instead of letters.
            if (std::string(state) == "hover") {
                bar.on_mouse_move(window, x, s(10));
            } else if (std::string(state) == "dragging") {
                // The press is placed from the bar's present geometry and position, a little past
                // the start of the thumb, so it still lands there if the thumb's size changes. The
                // move that follows goes further down with no release, so the bar is painted while
                // held.
                const int thumb = scroll_thumb(bar.geometry(), bar.position()) + s(5);
                bar.on_mouse_down(window, x, thumb);
                bar.on_mouse_move(window, x, thumb + s(40));
            }
            Canvas canvas(picture->drawing(), picture->width(), false);
            canvas.fill_rect({0, 0, picture->width(), picture->height()}, palette[3]);
            bar.paint(canvas, palette);
            shots.save(*picture, std::string("scroll-") + state + "-" + look.suffix());
        }
    }
}

// The window the edit boxes and the toast live on: background and painted fields.
class ShotWindow : public platform::WindowHandler {
public:
    // Paints the background and the field frames, and answers 0 to every message. It handles
    // nothing but painting, so what else appears in a live shot comes from the edit box or the
    // toast.
    std::int64_t window_proc(platform::NativeWindow& window, std::uint32_t message, std::uint64_t,
                             std::int64_t) override
    {
        // Without a surface nothing is drawn and paints doesn't move, so the counter stands for
        // finished pictures and not for paint messages.
        if (message == platform::WM_PAINT && window.paint_surface() != nullptr) {
            const Palette& palette = theme_palette(look.dark);
            Canvas canvas(*window.paint_surface(), window.client_width(), look.arabic);
            canvas.fill_rect({0, 0, window.client_width(), window.client_height()}, palette[0]);
            // The fields are kept in left-to-right coordinates, as this canvas does the mirroring.
            // The edit box itself has to be given mirrored ones, in edit_box_shots.
            for (const Rect& field : fields) {
                canvas.fill_round_rect_bordered(field, static_cast<float>(scale_length(4, look.dpi)), palette[3],
                                                palette[4], static_cast<float>(std::max(look.dpi / 96, 1)));
            }
            ++paints;
        }
        return 0;
    }
    Look look{};
    // Filled by edit_box_shots before the window is shown, and not emptied afterwards, so a
    // repaint during the toast shots still draws the frame.
    std::vector<Rect> fields;
    // Grows by one for each finished paint; wait_for_paint compares it with an earlier value.
    int paints = 0;
};

// Runs the loop until a paint newer than this call, for five seconds at most. A paint that was
// finished before the call doesn't count.
bool wait_for_paint(platform::UiLoop& loop, ShotWindow& handler)
{
    const int before = handler.paints;
    return loop.run_until([&] { return handler.paints > before; }, std::chrono::seconds(5));
}

// One look's live window and what its shots are drawn with.
struct LiveScene {
    // The scene holds references and owns nothing. live_shots keeps what they refer to for one
    // turn of its loop, so a scene mustn't outlive that turn.
    Shots& shots;
    platform::UiLoop& loop;
    platform::NativeWindow& window;
    const Look& look;
    const UiFonts& fonts;
    int width;  // the window's, as it was asked for
    int height;
};

// The toast's elements as a screen reader gets them, placed where the shot shows the toast.
std::string toast_tree_text(const LiveScene& scene, const NoticeState& notice, const ToastLayout& layout)
{
    MainElementInputs in;
    in.metrics = {scene.width, scene.height, scene.look.dpi, 0};
    in.list.language = scene.look.arabic ? UiLanguage::arabic : UiLanguage::english;
    in.notice_text = notice.text;
    // error is a number in the notice, and 1 alone is taken as an error here.
    in.notice_error = notice.error == 1;
    in.notice_action = notice.action_text;
    in.toast = layout;
    access::ElementTree tree;
    add_toast_elements(tree, in);
    // Linked once all elements are in, and before the tree is mirrored or turned into text.
    tree.link_children();
    // The elements are laid out left to right, then the whole tree is mirrored for Arabic, so its
    // places agree with the mirrored picture.
    return access::element_tree_text(scene.look.arabic ? mirrored_element_tree(tree, in.metrics) : tree);
}

// Lets the window settle, then saves what it shows.
void snap(const LiveScene& scene, const std::string& name)
{
    // The condition is never true, so this is a pause of 100 ms in which messages and paints are
    // still handled. A plain sleep would hold those up, and the capture could show the state
    // before the change.
    scene.loop.run_until([] { return false; }, std::chrono::milliseconds(100));
    if (auto shot = scene.window.capture()) {
        scene.shots.save(*shot, name + "-" + scene.look.suffix());
    }
}

// Places the search box on the window, shows it and saves the box's states.
void edit_box_shots(const LiveScene& scene, ShotWindow& handler)
{
    const Look& look = scene.look;
    const auto s = [&](int length) { return scale_length(length, look.dpi); };
    const Palette& palette = theme_palette(look.dark);
    platform::NativeWindow& window = scene.window;
    const Rect field{s(20), s(20), s(300), s(52)};
    handler.fields = {field};
    EditBox box;
    box.create(window, 2001, scene.fonts.regular14, look.arabic, nullptr);
    box.control()->set_text_colour(palette[1]);
    box.set_state(palette[2]);
    box.set_placeholder(look.arabic ? "\u0627\u0628\u062d\u062b \u0639\u0646 \u0645\u0634\u0631\u0648\u0639"
                                    : "Search projects");
    // The canvas mirrors the painted frame but not the control, so its place is mirrored by hand.
    // At 96 DPI the window is 420 wide, and a field from 20 to 300 becomes one from 120 to 400.
    // Left and right swap roles, which keeps left the smaller.
    const Rect mirrored =
        look.arabic ? Rect{scene.width - field.right, field.top, scene.width - field.left, field.bottom} : field;
    box.place(mirrored, s(10), s(20), true);
    window.show(platform::ShowState::normal);
    wait_for_paint(scene.loop, handler);
    // Focus goes to the window itself first, so the placeholder is saved while the box is
    // unfocused. The box takes the focus for the next shot.
    window.focus();
    scene.loop.run_until([] { return false; }, std::chrono::milliseconds(100));
    snap(scene, "edit-placeholder");
    box.control()->focus();
    snap(scene, "edit-focused-empty");
    // The text is sent as input to the window, so the box must already hold the focus. The steps
    // build on each other: the masked shot shows what was typed here.
    platform::type_text(window, look.arabic ? "\u0645\u0631\u062d\u0628\u0627 8.3" : "hello 8.3");
    snap(scene, "edit-typed");
    box.set_masked(true);
    snap(scene, "edit-masked");
    box.set_masked(false);
    // Removed before toast_shots uses the same window.
    box.destroy();
}

// Shows each kind of toast on the window, with the pointer over its parts, and saves it.
void toast_shots(const LiveScene& scene, platform::PangoTextMeasure& measure)
{
    const Look& look = scene.look;
    const auto s = [&](int length) { return scale_length(length, look.dpi); };
    Toast toast;
    toast.attach(&scene.window, platform::WM_APP + 10);
    struct ToastCase {
        const char* name;
        NoticeState notice;
        bool close_hover;
        bool action_hover;
    };
    // The project name is set between direction marks, which keep a Latin name in one
    // left-to-right run inside the Arabic sentence.
    const std::string plain = look.arabic
        ? "\u0623\u064f\u0636\u064a\u0641 \u0627\u0644\u0645\u0634\u0631\u0648\u0639 \u202Ahello\u202C"
        : "Added hello";
    // Long enough to test how an error is wrapped, where the plain notice is a couple of words.
    const std::string long_text = look.arabic
        ? "\u062a\u0639\u0630\u0651\u0631 \u0646\u0642\u0644 \u0627\u0644\u0645\u062c\u0644\u062f "
          "\u0625\u0644\u0649 \u0633\u0644\u0629 \u0627\u0644\u0645\u0647\u0645\u0644\u0627\u062a "
          "\u0644\u0623\u0646\u0647 \u0639\u0644\u0649 \u0642\u0631\u0635 \u0622\u062e\u0631\u060c "
          "\u0641\u0628\u0642\u064a \u0641\u064a \u0645\u0643\u0627\u0646\u0647 \u0643\u0645\u0627 \u0647\u0648."
        : "The folder couldn't be moved to the Trash because it is on another drive, so it stays where it is. "
          "Nothing was deleted.";
    const ToastCase cases[] = {
        {"toast-plain", {plain, 0, 0, ""}, false, false},
        {"toast-action", {plain, 0, 0, look.arabic ? "\u0625\u0638\u0647\u0627\u0631" : "Show"}, false, false},
        {"toast-action-hover", {plain, 0, 0, look.arabic ? "\u0625\u0638\u0647\u0627\u0631" : "Show"}, false, true},
        {"toast-close-hover", {plain, 0, 0, ""}, true, false},
        {"toast-error", {long_text, 1, 0, ""}, false, false},
        {"toast-error-close-hover", {long_text, 1, 0, ""}, true, false},
    };
    for (const ToastCase& shown : cases) {
        // Measured with the same font, DPI and direction that show gets below; a layout made for
        // others wouldn't fit the text.
        const ToastLayout layout = Toast::measure(measure, shown.notice, scene.fonts.regular13, scene.width,
                                                  scene.height - s(12), look.dpi, look.arabic);
        toast.show(shown.notice, layout, scene.fonts.regular13, look.dark, look.dpi, look.arabic);
        // The pointer positions come from the toast's own layout, while the tree uses the one
        // measured for the window.
        const ToastLayout& own = toast.own_layout();
        const auto centre_x = [&](const Rect& rect) {
            const int x = (rect.left + rect.right) / 2;
            // The pointer is given in what is seen, so Arabic flips it within the toast's width:
            // in a toast 300 wide, a centre at 280 is pointed at as 20.
            return look.arabic ? own.window.width() - x : x;
        };
        // The previous case may have left the pointer over a button. Without this the error toast
        // would start with the hover of the case before it.
        toast.on_mouse_leave();
        if (shown.close_hover) {
            toast.on_mouse_move(centre_x(own.close), (own.close.top + own.close.bottom) / 2);
        }
        if (shown.action_hover) {
            toast.on_mouse_move(centre_x(own.action), (own.action.top + own.action.bottom) / 2);
        }
        snap(scene, shown.name);
        // The tree is built from the notice and the layout, not from the pointer, so a hover case
        // has the same text as its plain one.
        scene.shots.save_tree(toast_tree_text(scene, shown.notice, layout),
                              std::string(shown.name) + "-" + look.suffix());
    }
    toast.destroy();
}

void live_shots(Shots& shots, platform::UiLoop& loop)
{
    platform::PangoTextMeasure measure;
    for (const Look& look : Looks) {
        // Set before the window is created, and followed by a short run of the loop so the change
        // is taken in before anything is measured or shown.
        platform::UiLoop::set_desktop_dpi(look.dpi);
        loop.run_until([] { return false; }, std::chrono::milliseconds(50));
        const auto s = [&](int length) { return scale_length(length, look.dpi); };
        const UiFonts fonts = fonts_for(look);
        // Declared before the window, so it is destroyed after it: the window calls this handler
        // for as long as it lives. Its look is set before creation because the first paint may
        // already read it.
        ShotWindow handler;
        handler.look = look;
        platform::WindowOptions options;
        options.title = "window-shots";
        options.width = s(420);
        options.height = s(220);
        auto created = platform::NativeWindow::create(handler, options);
        if (!created) {
            std::fprintf(stderr, "window-shots: %s\n", created.error().c_str());
            return;
        }
        auto& window = *created;
        window->set_dark_frame(look.dark);
        const LiveScene scene{shots, loop, *window, look, fonts, options.width, options.height};
        edit_box_shots(scene, handler);
        toast_shots(scene, measure);
    }
    // Back to 96 for the dialogs, which main shoots next.
    platform::UiLoop::set_desktop_dpi(96);
}

// Shows a dialog, waits for its first paint, saves it and cancels it.
template <typename Proc>
void dialog_shot(Shots& shots, const platform::DialogTemplate& dialog, Proc proc, const std::string& name)
{
    (void)platform::run_modal_dialog(
        nullptr, dialog,
        [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t) -> std::int64_t {
            // Any timer message is taken as the signal to shoot and isn't passed to proc, so a
            // dialog that needs timers of its own can't be shot this way.
            if (message == platform::WM_TIMER) {
                // Stopped first, so a second tick can't save the picture twice. Ending the dialog
                // then lets run_modal_dialog return with nobody at the keyboard.
                host.window()->kill_timer(1);
                if (auto shot = host.window()->capture()) {
                    shots.save(*shot, name);
                }
                host.end(0);
                return 0;
            }
            proc(host, message, wparam);
            // The timer starts after proc has handled the same message, so the dialog is set up
            // before its 200 ms to paint begin.
            if (message == platform::WM_INITDIALOG) {
                host.window()->set_timer(1, 200);
            }
            return 0;
        });
}

// Shoots the remove question in three languages and the rename dialog in English with an error
// showing. The states are locals used by reference, which holds because dialog_shot returns after
// its dialog has closed.
void dialog_shots(Shots& shots)
{
    window::ProjectInfo hello;
    hello.name = "hello";
    hello.database = "mariadb-11.4";
    hello.path = "/home/me/hello";
    const struct {
        window::UiLanguage language;
        const char* code;
    } languages[] = {{window::UiLanguage::english, "en"},
                     {window::UiLanguage::arabic, "ar"},
                     {window::UiLanguage::central_kurdish, "ku"}};
    for (const auto& language : languages) {
        const RemoveQuestion question =
            window::remove_question(hello, language.language, window::FolderVerdict::move_to_trash);
        RemoveDialogState state{question, false, false};
        dialog_shot(
            shots, remove_dialog_template(question, window::is_rtl(language.language)),
            [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam) {
                remove_dialog_proc(state, host, message, wparam);
            },
            std::string("dialog-remove-") + language.code);
    }
    RenameDialogState state;
    state.check = [](const std::string& typed) {
        RenameQuestion question{"Zephrakon",
                                "Rename hello",
                                "New name",
                                "",
                                false,
                                false,
                                "Also rename the folder",
                                "/home/me/hello -> /home/me/" + typed,
                                "",
                                "Rename",
                                "Cancel"};
        question.error = typed.find(' ') != std::string::npos;
        question.acceptable = !question.error && typed != "hello";
        question.help = question.error ? "A name can only have a-z, 0-9 and -" : "https://" + typed + ".localhost";
        return question;
    };
    state.current_name = "my site";
    // Worked out before the template is built from it. The space in "my site" makes the dialog
    // open with its error.
    state.question = state.check(state.current_name);
    dialog_shot(
        shots, rename_dialog_template(state.question, false),
        [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam) {
            rename_dialog_proc(state, host, message, wparam);
        },
        "dialog-rename-error-en");
}

}  // namespace

int main(int argc, char** argv)
{
    // A wrong call ends with 2, while a run that couldn't finish or write its files ends with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-shots FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error_code;
    // An existing folder is no error, though the call returns false for it, so the error code is
    // tested and not the result.
    std::filesystem::create_directories(folder, error_code);
    if (error_code) {
        std::fprintf(stderr, "window-shots: can't make %s: %s\n", folder.c_str(), error_code.message().c_str());
        return 1;
    }
    Shots shots(folder);
    // The painters that need no event loop run first, so their pictures are written even where no
    // display can be opened.
    card_shots(shots);
    icon_shots(shots);
    scroll_bar_shots(shots);
    main_window_shots(
        [&shots](const platform::ImageSurface& picture, const std::string& name) { shots.save(picture, name); },
        [&shots](const std::string& text, const std::string& name) { shots.save_tree(text, name); });
    panel_shots([&shots](const platform::ImageSurface& picture, const std::string& name) { shots.save(picture, name); },
                [&shots](const std::string& text, const std::string& name) { shots.save_tree(text, name); });
    first_run_shots(
        [&shots](const platform::ImageSurface& picture, const std::string& name) { shots.save(picture, name); },
        [&shots](const std::string& text, const std::string& name) { shots.save_tree(text, name); });
    wizard_shots(
        [&shots](const platform::ImageSurface& picture, const std::string& name) { shots.save(picture, name); },
        [&shots](const std::string& text, const std::string& name) { shots.save_tree(text, name); });
    auto loop = zephrakon::platform::UiLoop::create();
    if (!loop) {
        std::fprintf(stderr, "window-shots: %s; run it under xvfb-run -a for the edit boxes and toasts\n",
                     loop.error().c_str());
        return 1;
    }
    live_shots(shots, *loop);
    dialog_shots(shots);
    settings_shots(
        [&shots](const platform::ImageSurface& picture, const std::string& name) { shots.save(picture, name); },
        [&shots](const std::string& text, const std::string& name) { shots.save_tree(text, name); });
    project_dialog_shots(
        [&shots](const platform::ImageSurface& picture, const std::string& name) { shots.save(picture, name); });
    update_dialog_shots(
        [&shots](const platform::ImageSurface& picture, const std::string& name) { shots.save(picture, name); });
    zephrakon::setup::setup_shots(
        *loop, [&shots](const platform::ImageSurface& picture, const std::string& name) { shots.save(picture, name); });
    // Reached even after failed writes, so one bad file shows in the exit code without costing the
    // other shots.
    return shots.failed() ? 1 : 0;
}
