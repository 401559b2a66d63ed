// The first-run page at each step and state, and the update bar in each of its states.
#include "first_run_shots.h"

#include <array>

#include "looks.h"
#include "platform/ui/font_families.h"
#include "platform/ui/pango_text_measure.h"
#include "tests/support/sample_first_run_page.h"
#include "window/access/element_tree_text.h"
#include "window/firstrun/first_run_elements.h"
#include "window/firstrun/first_run_layout.h"
#include "window/firstrun/first_run_painter.h"
#include "window/firstrun/update_bar.h"
#include "window/shell/theme_palette.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// Draws the first-run page and the update bar off screen and hands each picture to the caller's
// saver under a name made of the state and the look. Small JSON lists stand in for the runtimes on
// offer, and a table of functions puts a fresh page into each state. Each shot then follows one
// path: set the state, make the fonts, lay out, paint in two passes, save. For looks that aren't
// dark, the page's element tree is saved as text beside its picture.
json list_of(std::initializer_list<std::array<const char*, 3>> entries)
{
    json available = json::array();
    // The table holds sizes as text, and stoll turns them into JSON numbers. Text that doesn't
    // start with a number would throw here.
    for (const auto& entry : entries)
        available.push_back({{"name", entry[0]}, {"version", entry[1]}, {"size", std::stoll(entry[2])}});
    return {{"list", json::object()}, {"available", available}};
}

json fixture_list()
{
    // The order counts: downloads() ticks the choice at index 4 and gives python a failed job, and
    // python is the fifth entry here.
    return list_of({{"php", "8.5.2", "31457280"},
                    {"mariadb", "11.4.4", "83886080"},
                    {"node", "24.11.0", "52428800"},
                    {"composer", "2.8.4", "3145728"},
                    {"python", "3.13.1", "41943040"},
                    {"phpmyadmin", "5.2.1", "14680064"},
                    {"apache", "2.4.62", "9437184"},
                    {"nginx", "1.27.3", "2097152"}});
}

// Debian 12's own builds, as the local runtime feed packs them.
json debian_list()
{
    // Seven entries against the eight of fixture_list(), since apache isn't among them, so ticks
    // made for one list don't fit the other.
    return list_of({{"php", "8.2.37", "6815744"},
                    {"mariadb", "10.11.19", "41943040"},
                    {"node", "18.19.0", "10485760"},
                    {"composer", "2.5.5", "3145728"},
                    {"python", "3.11.2", "5242880"},
                    {"phpmyadmin", "5.2.1", "14680064"},
                    {"nginx", "1.22.1", "2097152"}});
}

// One state of the page, set on a fresh page and its snapshot.
struct PageState {
    // Becomes part of the file name, so two states with the same name would be saved under one
    // name.
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything; all they work
    // on comes through the two arguments.
    void (*set)(FirstRunState&, Snapshot&);
};

void choices(FirstRunState& state)
{
    state.step = 1;
    state.list_state = RuntimeListState::shown;
    state.choices = runtime_choices(fixture_list());
    // Made from the choices, so it has to follow them.
    state.ticks = default_runtime_ticks(state.choices);
}

// Puts a different stage of a download on each runtime, so that one picture shows them all.
void downloads(FirstRunState& state, Snapshot& snapshot)
{
    choices(state);
    // Ticked before the install list is made from the ticks on the next line; afterwards it would
    // have no effect on the requests.
    state.ticks[4] = true;
    state.requests = runtime_install_list(state.choices, state.ticks);
    state.downloads_started = true;
    snapshot.installed_runtimes = {{"nginx", {"1.27.3"}}, {"composer", {"2.8.4"}}};
    // PHP is at 12582912 of 31457280 bytes, which is 40%. MariaDB is still waiting with no size
    // known, and Node has all its bytes and is being installed.
    snapshot.downloads = {{41, "php", "8.5.2", "downloading", 12582912, 31457280},
                          {42, "mariadb", "11.4.4", "queued", 0, 0},
                          {43, "node", "24.11.0", "installing", 52428800, 52428800}};
    // A job that has ended isn't in the snapshot's downloads; its outcome is kept in the page's
    // own state.
    state.finished_jobs["python"] = {"failed", "the checksum didn't match"};
}

const PageState PageStates[] = {
    {"language", [](FirstRunState&, Snapshot&) {}},
    {"runtimes-loading",
     [](FirstRunState& state, Snapshot&) {
         state.step = 1;
         state.list_state = RuntimeListState::loading;
     }},
    {"runtimes-choices", [](FirstRunState& state, Snapshot&) { choices(state); }},
    {"runtimes-choices-debian",
     [](FirstRunState& state, Snapshot&) {
         choices(state);
         // choices() has already filled in the other list, so the choices and then the ticks are
         // both replaced. Keeping the old ticks would leave eight for seven choices.
         state.choices = runtime_choices(debian_list());
         state.ticks = default_runtime_ticks(state.choices);
     }},
    {"runtimes-failed",
     [](FirstRunState& state, Snapshot&) {
         state.step = 1;
         state.list_state = RuntimeListState::failed;
         state.list_error = "no list";
     }},
    {"runtimes-downloading-adding",
     [](FirstRunState& state, Snapshot& snapshot) {
         downloads(state, snapshot);
         state.ca_state = CaStepState::adding;
     }},
    {"runtimes-downloading-trusted",
     [](FirstRunState& state, Snapshot& snapshot) {
         downloads(state, snapshot);
         state.ca_state = CaStepState::trusted;
         state.ca_browsers = "Chromium, Firefox";
     }},
    {"runtimes-downloading-failed",
     [](FirstRunState& state, Snapshot& snapshot) {
         downloads(state, snapshot);
         state.ca_state = CaStepState::failed;
         state.ca_error = "certutil couldn't open ~/.pki/nssdb";
     }},
    {"ready",
     [](FirstRunState& state, Snapshot& snapshot) {
         downloads(state, snapshot);
         // Must come after downloads(), which sets the step back to 1 through choices().
         state.step = 2;
         state.ca_state = CaStepState::trusted;
         state.ca_browsers = "Chromium, Firefox";
         state.projects_folder = "/home/ana/Zephrakon";
     }},
    {"ready-skipped",
     [](FirstRunState& state, Snapshot&) {
         state.step = 2;
         state.downloads_skipped = true;
         state.projects_folder = "/home/ana/Zephrakon";
     }},
};

void make_look_fonts(UiFonts& fonts, UiLanguage language)
{
    // Languages written from right to left get the Arabic fonts, the others the Latin ones. The
    // families are picked from those installed, so pictures can differ between machines.
    make_fonts(fonts, 96, is_rtl(language) ? FontScript::arabic : FontScript::latin,
               [](std::string_view family) { return platform::font_installed(family); });
}

// The page's elements as a screen reader gets them, mirrored as the picture is in Arabic and Kurdish.
std::string page_tree_text(const FirstRunPage& page, const std::vector<DownloadRow>& rows, std::int32_t width)
{
    // Holds the addresses of the page and the rows, so both must outlive the building of the tree.
    FirstRunElementInputs in{&page, &rows, 0, false, true, page.folder_text()};
    access::ElementTree tree;
    first_run_elements(tree, in);
    tree.focused_id = first_run_focused_id(in);
    tree.link_children();
    // The tree is built from left to right and only then mirrored, across the width of the
    // picture, so that its positions agree with the painted ones.
    return access::element_tree_text(is_rtl(page.language()) ? access::mirrored_element_tree(tree, width) : tree);
}

void page_shot(const ShotSaver& save, const TreeSaver& save_tree, const Look& look, const PageState& shown)
{
    test::SampleFirstRunPage sample(look.language, 0);
    Snapshot& snapshot = sample.snapshot;
    FirstRunPage& page = sample.page;
    // Fixed so that the picture doesn't depend on the machine's language. It is set before the
    // state's function, which may still change it.
    page.state().auto_language = UiLanguage::english;
    shown.set(page.state(), snapshot);
    UiFonts fonts;
    make_look_fonts(fonts, look.language);
    platform::PangoTextMeasure measure;
    auto picture = platform::ImageSurface::create(960, 720);
    // Read after the state has been set. The layout, the painting and the tree all use these same
    // rows, so they can't disagree about a download.
    std::vector<DownloadRow> rows = page.download_states();
    // The layout needs the rows and the fonts, and the painter needs the layout, so this has to
    // come before any painting.
    page.state().layout = first_run_layout(page, rows, {picture->width(), picture->height(), 96, 0}, fonts, measure);
    page.state().focus = {FirstRunItem::primary, -1};
    const Palette& palette = theme_palette(look.dark);
    FirstRunScene scene{&page, &rows, &palette, &fonts, 96, {FirstRunItem::runtime, 1}, true, 0, page.folder_text()};
    Canvas canvas(picture->drawing(), picture->width(), is_rtl(look.language));
    canvas.fill_rect({0, 0, picture->width(), picture->height()}, palette[0]);
    // The page is painted in two passes: pass 0 before end() and pass 1 after it, on the same
    // canvas. The bar follows the same order.
    paint_first_run(canvas, scene, 0);
    canvas.end();
    paint_first_run(canvas, scene, 1);
    save(*picture, std::string("first-run-") + shown.name + "-" + look.name);
    // The tree text is made without the palette, so a dark look would only repeat the text of its
    // light one.
    if (!look.dark)
        save_tree(page_tree_text(page, rows, picture->width()),
                  std::string("first-run-") + shown.name + "-" + look.name);
}

void bar_shot(const ShotSaver& save, const Look& look, const char* name, const client::UpdateStatus& status,
              bool samples)
{
    test::QuietFirstRunHost host(look.language, 0);
    UpdateBar bar(host);
    (void)bar.take_status(status, false, 0, "2026-12-27", look.language);
    // A speed needs two readings. The second has 2097152 bytes more at a later time, which takes
    // the download from 25% to 29%; without it the bar has no estimate to show.
    if (samples) {
        client::UpdateStatus later = status;
        later.done += 2097152;
        (void)bar.take_status(later, false, 2'000'000'000, "2026-12-27", look.language);
    }
    UiFonts fonts;
    make_look_fonts(fonts, look.language);
    platform::PangoTextMeasure measure;
    auto picture = platform::ImageSurface::create(960, 160);
    // Comes after the status, which decides what the bar has to show, and before the focus and the
    // painting.
    bar.lay_out(picture->width(), 96, fonts, measure, look.language);
    (void)bar.focus(true);
    const Palette& palette = theme_palette(look.dark);
    Canvas canvas(picture->drawing(), picture->width(), is_rtl(look.language));
    canvas.fill_rect({0, 0, picture->width(), picture->height()}, palette[0]);
    bar.paint(canvas, palette, fonts, 96, UpdateButton::none, true, look.language, 0);
    canvas.end();
    bar.paint(canvas, palette, fonts, 96, UpdateButton::none, true, look.language, 1);
    save(*picture, std::string("update-bar-") + name + "-" + look.name);
}

}  // namespace

void first_run_shots(const ShotSaver& save, const TreeSaver& save_tree)
{
    client::UpdateStatus downloading;
    downloading.state = client::UpdateState::downloading;
    downloading.version = "0.2.0";
    downloading.size = 52428800;
    // 13107200 of 52428800 bytes is 25%.
    downloading.done = 13107200;
    downloading.notes_url = "https://zephrakon.test/notes/0.2.0";
    // Copied from the downloading status, so the version, the size and the notes address stay the
    // same and the pictures differ by state alone.
    client::UpdateStatus ready = downloading;
    ready.state = client::UpdateState::ready;
    ready.done = ready.size;
    ready.file = "/home/ana/.local/share/zephrakon/updates/zephrakon-0.2.0.zpk";
    // Copied from the finished ready status, so the missing notes address is the only difference
    // between the two pictures.
    client::UpdateStatus without_notes = ready;
    without_notes.notes_url.clear();
    // Each look gives ten pictures of the page and four of the bar. The look's name ends each file
    // name, which keeps the looks apart.
    for (const Look& look : ShotLooks) {
        for (const PageState& shown : PageStates)
            page_shot(save, save_tree, look, shown);
        bar_shot(save, look, "downloading", downloading, true);
        // The same status as the line above but with a single reading, which is why no remaining
        // time can be worked out.
        bar_shot(save, look, "downloading-no-estimate", downloading, false);
        bar_shot(save, look, "ready", ready, false);
        bar_shot(save, look, "ready-without-notes", without_notes, false);
    }
}

}  // namespace zephrakon::window
