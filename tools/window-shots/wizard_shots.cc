// The new-project wizard's steps painted from fixture templates and creation records.
#include "wizard_shots.h"

#include "looks.h"
#include "platform/ui/font_families.h"
#include "platform/ui/pango_text_measure.h"
#include "window/access/element_tree_text.h"
#include "window/shell/canvas.h"
#include "window/shell/ui_fonts.h"
#include "window/wizard/wizard_elements.h"
#include "window/wizard/wizard_painter.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// Answers like a window whose name field holds "my-shop" and whose pickers are never opened.
class StillHost final : public WizardHost {
public:
    explicit StillHost(UiLanguage language)
        : language_(language)
    {
    }
    bool connected() const override { return true; }
    UiLanguage language() const override { return language_; }
    // The list requests do nothing, so the templates and runtimes stay as the snapshot has them,
    // also in the shots of an unloaded or failed list.
    void list_templates() override { }
    void list_runtimes() override { }
    // Starts no job: the creation record in the last steps' pictures is written by the step's
    // `job` function.
    void create_project(const std::string&, const std::string&, const std::string&,
                        const std::map<std::string, std::optional<std::string>>&) override
    {
    }
    // The same name is spelled out in the painted scene, the element tree and the finished job, so
    // a change here has to be made there too.
    std::string name_text() const override { return "my-shop"; }
    void set_name_text(const std::string&) override { }
    void show_name_field(bool) override { }
    void focus_name_field() override { }
    bool name_field_focused() const override { return false; }
    void focus_window() override { }
    void show_error(std::string_view) override { }
    void dismiss_error() override { }
    // No folder, as when a picker is closed without a choice.
    std::optional<std::string> pick_folder(std::string_view) override { return std::nullopt; }
    std::optional<std::size_t> pick_version(std::size_t, const VersionRow&, std::size_t) override
    {
        return std::nullopt;
    }
    void select_made_project(const std::string&) override { }
    void add_existing_folder() override { }
    void start_from_backup() override { }
    void show_focus_cues() override { }
    void relayout() override { }
    void repaint() override { }

private:
    UiLanguage language_;
};

// A connected service with loaded templates and installed runtimes. Each shot takes its own copy
// and changes that, so no shot sees another's job or list.
Snapshot fixture()
{
    Snapshot snapshot;
    snapshot.state = ConnectionState::connected;
    snapshot.projects_dir = "/home/ana/Zephrakon";
    snapshot.templates_loaded = true;
    // Goes through the client's own reader, so the entries have the shape the service's reply
    // gives. They differ on purpose in what they leave out: "static" has no config, "node" and
    // "wordpress" have no description, and "wordpress" has an English title alone and a null PHP
    // version.
    snapshot.templates = client::read_template_entries(json::parse(R"([
        {"id": "laravel", "title": {"en": "Laravel", "ar": "لارافيل", "ku": "لاراڤێڵ"},
         "description": {"en": "A PHP web application with a database", "ar": "تطبيق ويب بلغة PHP مع قاعدة بيانات",
                         "ku": "بەرنامەیەکی وێب بە PHP لەگەڵ بنکەدراوە"},
         "mark": "L", "mark_bg": "#FF2D20", "mark_fg": "#FFFFFF", "chips": ["PHP", "MariaDB", "Composer"],
         "config": {"php": "8.3", "database": "mariadb-11.4"}},
        {"id": "static", "title": {"en": "Static site", "ar": "موقع ثابت", "ku": "ماڵپەڕی جێگیر"},
         "description": {"en": "HTML, CSS and JavaScript files", "ar": "ملفات HTML وCSS وJavaScript",
                         "ku": "پەڕگەکانی HTML و CSS و JavaScript"},
         "mark": "S", "mark_bg": "#0F6CBD", "mark_fg": "#FFFFFF", "chips": ["HTML"]},
        {"id": "node", "title": {"en": "Node.js app", "ar": "تطبيق Node.js", "ku": "بەرنامەی Node.js"},
         "mark": "N", "mark_bg": "#3C873A", "mark_fg": "#FFFFFF", "chips": ["Node.js"], "config": {"node": "22"}},
        {"id": "wordpress", "title": {"en": "WordPress"}, "mark": "W", "mark_bg": "#21759B", "mark_fg": "#FFFFFF",
         "chips": ["PHP", "MariaDB"], "config": {"php": null, "database": "mariadb-11.4"}}])"));
    // Laravel's PHP 8.3 has a match in 8.3.9, while the Node.js template asks for 22 and only
    // 20.11.0 is installed.
    snapshot.installed_runtimes = {{"php", {"8.4.1", "8.3.9"}}, {"mariadb", {"11.4.2"}}, {"node", {"20.11.0"}}};
    snapshot.servers.http_port = 80;
    snapshot.servers.https_port = 443;
    snapshot.servers.tls = true;
    return snapshot;
}

struct Step {
    const char* name;
    int forward;  // primary actions from step 0
    // Runs after the last primary action and before the final layout, so the picture shows the job
    // it leaves.
    void (*job)(Snapshot&);
};

void no_job(Snapshot&)
{
}

// Clears the whole record before filling it, so nothing from an earlier job remains. `failed` and
// `ready` start from this one.
void running(Snapshot& snapshot)
{
    snapshot.create_job = {};
    snapshot.create_job.id = 4;
    snapshot.create_job.state = "running";
    snapshot.create_job.step = "Installing the Composer packages";
    snapshot.create_job.log = {"$ composer create-project laravel/laravel .", "Creating a \"laravel/laravel\" project",
                               "Installing dependencies from lock file", "$ php artisan key:generate"};
}

void failed(Snapshot& snapshot)
{
    // The step and the log stay from the running job; only the state, the error and the end are
    // changed.
    running(snapshot);
    snapshot.create_job.state = "failed";
    snapshot.create_job.error = "composer exited with status 1";
    snapshot.create_job.ended = true;
}

void ready(Snapshot& snapshot)
{
    // Keeps the running job's log as well, then names the made project, which has to be the name
    // the host gives.
    running(snapshot);
    snapshot.create_job.state = "done";
    snapshot.create_job.project = "my-shop";
    snapshot.create_job.ended = true;
}

// The last three stand at the same point of the flow, three actions in, and differ only in their
// job: running, failed or done.
const Step WizardSteps[] = {{"templates", 0, no_job}, {"name", 1, no_job},   {"versions", 2, no_job},
                            {"making", 3, running},   {"failed", 3, failed}, {"ready", 3, ready}};

// The geometry keeps pointers to `measure` and `fonts`, so the caller must hold both for as long
// as it uses the result.
WizardGeometry look_geometry(const Look& look, UiFonts& fonts, platform::PangoTextMeasure& measure)
{
    // Arabic and Central Kurdish share the Arabic script's fonts, so the writing direction is
    // enough to choose. The callback tells which families this machine has.
    make_fonts(fonts, 96, is_rtl(look.language) ? FontScript::arabic : FontScript::latin,
               [](std::string_view family) { return platform::font_installed(family); });
    return {960, 640, 96, is_rtl(look.language), &measure, &fonts, look.language};
}

// The step's elements as a screen reader gets them, mirrored as the picture is in Arabic and Kurdish.
std::string step_tree_text(const WizardFlow& flow, const Snapshot& snapshot, const WizardGeometry& g)
{
    access::ElementTree tree;
    wizard_elements(tree, {&flow, &snapshot.create_job, true, "my-shop", g.dpi});
    // The focus is taken from the flow, the same source the painted scene uses, so the text and
    // the picture agree on the focused item.
    tree.focused_id = wizard_element_id(flow, flow.focused_item());
    tree.link_children();
    return access::element_tree_text(g.right_to_left ? access::mirrored_element_tree(tree, g.width) : tree);
}

// Expects a flow that has its final layout: the scene points at that layout and at the caller's
// snapshot and geometry and copies none of them.
void paint_shot(const ShotSaver& save, const TreeSaver& save_tree, const Look& look, const std::string& name,
                Snapshot& snapshot, const WizardFlow& flow, WizardGeometry& g)
{
    auto picture = platform::ImageSurface::create(g.width, g.height);
    const Palette& palette = theme_palette(look.dark);
    WizardScene scene{&g,
                      &flow.layout(),
                      &flow,
                      &snapshot.create_job,
                      &snapshot.servers,
                      &palette,
                      "my-shop",
                      {WizardHit::card, 2},
                      flow.focused_item()};
    Canvas canvas(picture->drawing(), picture->width(), is_rtl(look.language));
    // The background goes in first, over the whole surface, as the painter draws on top of it.
    canvas.fill_rect({0, 0, picture->width(), picture->height()}, palette[0]);
    paint_wizard(canvas, scene, 0);
    // The painter's two passes stand on either side of `end`, and `save` gets the surface only
    // after the second.
    canvas.end();
    paint_wizard(canvas, scene, 1);
    save(*picture, "wizard-" + name + "-" + look.name);
    // The tree is built without the theme, so a dark look would only repeat the light one's text.
    if (!look.dark)
        save_tree(step_tree_text(flow, snapshot, g), "wizard-" + name + "-" + look.name);
}

// Reaches the step the way a user would, through the flow's primary action, instead of setting a
// step number.
void step_shot(const ShotSaver& save, const TreeSaver& save_tree, const Look& look, const Step& step)
{
    StillHost host(look.language);
    Snapshot snapshot = fixture();
    WizardFlow flow(host, snapshot);
    UiFonts fonts;
    platform::PangoTextMeasure measure;
    auto g = look_geometry(look, fonts, measure);
    flow.open_wizard();
    for (int i = 0; i < step.forward; ++i) {
        // Laid out anew before each action, since the one before it changed the step. For
        // "versions", with two actions, the loop lays out and leaves the templates, then the name,
        // and the layout after the loop is the one that's painted.
        flow.set_layout(lay_out_wizard(g, flow.inputs()));
        flow.primary();
    }
    // The job is written once the flow has arrived, so the actions above run with the fixture's
    // untouched record.
    step.job(snapshot);
    flow.set_layout(lay_out_wizard(g, flow.inputs()));
    // The steps before the making page show the focus on their last item. From three actions on,
    // the flow's own focus is kept.
    if (step.forward < 3)
        flow.focus_item(flow.items().back(), true);
    paint_shot(save, save_tree, look, step.name, snapshot, flow, g);
}

// The first step with no templates to show, in two cases: not loaded and no error while the list
// is awaited, loaded with an error once it has failed.
void list_shot(const ShotSaver& save, const TreeSaver& save_tree, const Look& look, const char* name,
               const std::string& error, bool loaded)
{
    StillHost host(look.language);
    Snapshot snapshot = fixture();
    // The list is emptied and its state set before the flow is made, so the wizard opens on it and
    // never sees the fixture's templates.
    snapshot.templates.clear();
    snapshot.templates_loaded = loaded;
    snapshot.templates_error = error;
    WizardFlow flow(host, snapshot);
    UiFonts fonts;
    platform::PangoTextMeasure measure;
    auto g = look_geometry(look, fonts, measure);
    flow.open_wizard();
    flow.set_layout(lay_out_wizard(g, flow.inputs()));
    paint_shot(save, save_tree, look, name, snapshot, flow, g);
}

}  // namespace

void wizard_shots(const ShotSaver& save, const TreeSaver& save_tree)
{
    // Eight pictures for each look, six steps and two list states, and as many trees for a light
    // one.
    for (const Look& look : ShotLooks) {
        for (const Step& step : WizardSteps)
            step_shot(save, save_tree, look, step);
        list_shot(save, save_tree, look, "loading", "", false);
        list_shot(save, save_tree, look, "list-failed", "The service didn't answer", true);
    }
}

}  // namespace zephrakon::window
