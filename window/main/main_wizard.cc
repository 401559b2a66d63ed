// The new-project wizard in the main window: its name field, painting, pointer, keys, elements and host.
#include "window/main/main_wizard.h"

#include <utility>

#include "core/encodings/text_direction.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/questions.h"
#include "platform/ui/window_messages.h"
#include "window/access/element_texts.h"
#include "window/panel/project_menu.h"
#include "window/shell/ui_text.h"
#include "window/wizard/wizard_painter.h"

namespace zephrakon::window {

using platform::modifier_held;
using platform::VK_ESCAPE;
using platform::VK_RETURN;
using platform::VK_SHIFT;
using platform::VK_TAB;

MainWizard::MainWizard(MainView& view, MainWizardHooks hooks)
    : view_(view)
    , hooks_(std::move(hooks))
    , flow_(*this, view.snapshot())
{
}

void MainWizard::on_window_made()
{
    if (!view_.native() || name_.control() != nullptr)
        return;
    name_.create(*view_.native(), NameFieldId, view_.fonts().regular14, view_.right_to_left(),
                 [this](std::uint64_t key) { return name_key(key); });
    if (auto* control = name_.control()) {
        control->set_max_length(63);
        control->set_lower_case(true);
        control->set_char_filter(typed_name_character);
        control->set_access_name(core::strip_bidi_controls(ui_text(view_.language(), UiTextId::wizard_name)));
    }
    name_.set_text(kept_name_);
    name_.place({}, 0, 0, false);
    name_shown_ = name_shown_ && open();
}

void MainWizard::on_window_gone()
{
    kept_name_ = name_.text();
    name_.destroy();
}

void MainWizard::on_snapshot()
{
    bool was_busy = flow_.busy();
    flow_.on_snapshot();
    const auto& job = view_.snapshot().create_job;
    // A Studio template's project opens in the editor once made; the wizard stays on its page.
    if (was_busy && !flow_.busy() && flow_.state().studio && job.state == "done" && !job.project.empty()) {
        for (const auto& project : view_.snapshot().projects) {
            if (project.name == job.project) {
                hooks_.open_in_studio(project.path);
                break;
            }
        }
    }
    on_name_change();
}

WizardGeometry MainWizard::geometry() const
{
    const MainMetrics& m = view_.metrics();
    return {m.width,          m.height - m.notice_room, m.dpi,           view_.right_to_left(),
            &view_.measure(), &view_.fonts(),           view_.language()};
}

void MainWizard::lay_out()
{
    if (!open()) {
        name_.place({}, 0, 0, false);
        return;
    }
    on_window_made();
    auto g = geometry();
    flow_.set_layout(lay_out_wizard(g, flow_.inputs()));
    auto field = wizard_name_field_rect(g, flow_.layout());
    bool shown = name_shown_ && flow_.state().step == WizardStep::name_and_folder && !field.empty();
    name_.place(window_pixels(view_.metrics(), field, view_.right_to_left()), 0, field.height(), shown);
}

void MainWizard::paint(Canvas& canvas, int pass, bool window_focused, const HitTarget& hover)
{
    auto g = geometry();
    WizardScene scene;
    scene.geometry = &g;
    scene.layout = &flow_.layout();
    scene.flow = &flow_;
    scene.job = &view_.snapshot().create_job;
    scene.servers = &view_.snapshot().servers;
    scene.palette = &theme_palette(view_.dark());
    scene.name = name_.text();
    if (hover.kind >= HitKind::wizard_first && hover.kind <= HitKind::wizard_last)
        scene.hover = {static_cast<WizardHit>(hover.kind), hover.index};
    if (cues_ && window_focused && !name_field_focused())
        scene.focus = flow_.focused_item();
    paint_wizard(canvas, scene, pass);
}

HitTarget MainWizard::hit(std::int32_t x, std::int32_t y) const
{
    auto item = wizard_hit_test(flow_.layout(), x, y);
    if (item.kind == WizardHit::none)
        return {};
    return {static_cast<HitKind>(item.kind), item.index, {}};
}

void MainWizard::click(const HitTarget& target)
{
    cues_ = false;
    flow_.focus_item({}, false);
    flow_.activate({static_cast<WizardHit>(target.kind), target.index});
}

void MainWizard::add_elements(access::ElementTree& tree)
{
    WizardElementInputs in{&flow_, &view_.snapshot().create_job, connected(), name_.text(), view_.metrics().dpi};
    in.name_control = name_.control() != nullptr ? name_.control_id() : 0;
    wizard_elements(tree, in);
    const auto* window = view_.native();
    if (window && window->exists() && window->has_focus() && !name_field_focused())
        tree.focused_id = wizard_element_id(flow_, flow_.focused_item());
}

bool MainWizard::element_action(const HitTarget& target, bool focus)
{
    if (!open() || target.kind < HitKind::wizard_first || target.kind > HitKind::wizard_last)
        return false;
    WizardItem item{static_cast<WizardHit>(target.kind), target.index};
    if (focus) {
        flow_.focus_item(item, true);
        return true;
    }
    click(target);
    if (item.kind == WizardHit::card && flow_.state().step == WizardStep::template_choice)
        flow_.primary();
    return true;
}

void MainWizard::key(std::uint32_t key, bool shift)
{
    using platform::VK_DOWN;
    using platform::VK_LEFT;
    using platform::VK_RIGHT;
    using platform::VK_SPACE;
    using platform::VK_UP;
    switch (key) {
    case VK_TAB:
        flow_.key(shift ? WizardKey::back_tab : WizardKey::tab);
        break;
    case VK_RETURN:
        flow_.key(WizardKey::enter);
        break;
    case VK_ESCAPE:
        flow_.key(WizardKey::escape);
        break;
    case VK_SPACE:
        flow_.key(WizardKey::space);
        break;
    case platform::VK_F1 + 3:
        flow_.key(WizardKey::f4);
        break;
    case VK_LEFT:
        flow_.key(WizardKey::left);
        break;
    case VK_RIGHT:
        flow_.key(WizardKey::right);
        break;
    case VK_UP:
        flow_.key(WizardKey::up);
        break;
    case VK_DOWN:
        flow_.key(WizardKey::down);
        break;
    default:
        break;
    }
}

bool MainWizard::name_key(std::uint64_t key)
{
    if (key == VK_TAB) {
        flow_.tab(modifier_held(VK_SHIFT));
        return true;
    }
    if (key == VK_RETURN) {
        flow_.primary();
        return true;
    }
    if (key == VK_ESCAPE) {
        flow_.close();
        return true;
    }
    return false;
}

void MainWizard::on_name_change()
{
    if (!open() || !name_.control())
        return;
    // The painted line keeps its left-to-right marks; a screen reader would spell them out.
    auto help =
        core::strip_bidi_controls(wizard_address_text(name_.text(), view_.snapshot().servers, view_.language()));
    if (name_.control()->access_help() != help)
        name_.control()->set_access_help(help);
    repaint();
}

bool MainWizard::connected() const
{
    return view_.worker() && view_.snapshot().state == ConnectionState::connected;
}

UiLanguage MainWizard::language() const
{
    return view_.language();
}

void MainWizard::list_templates()
{
    hooks_.forget_templates();
    view_.worker()->list_templates();
}

void MainWizard::list_runtimes()
{
    view_.worker()->list_runtimes();
}

void MainWizard::create_project(const std::string& template_id, const std::string& name, const std::string& parent,
                                const std::map<std::string, std::optional<std::string>>& versions)
{
    // The earlier job's record goes: the making step follows only this one.
    hooks_.forget_create_job();
    if (auto* worker = view_.worker())
        worker->create_project(template_id, name, parent, versions);
}

std::string MainWizard::name_text() const
{
    return name_.text();
}

void MainWizard::set_name_text(const std::string& text)
{
    name_.set_text(text);
}

void MainWizard::show_name_field(bool shown)
{
    name_shown_ = shown;
    lay_out();
}

void MainWizard::focus_name_field()
{
    if (auto* control = name_.control()) {
        control->focus();
        control->select_all();
    }
}

bool MainWizard::name_field_focused() const
{
    return name_.control() != nullptr && name_.control()->has_focus();
}

void MainWizard::focus_window()
{
    if (auto* window = view_.native())
        window->focus();
}

void MainWizard::show_error(std::string_view text)
{
    hooks_.show_error(text);
}

void MainWizard::dismiss_error()
{
    hooks_.dismiss_error();
}

std::optional<std::string> MainWizard::pick_folder(std::string_view title)
{
    auto folder = platform::choose_folder(view_.native(), title, flow_.state().folder);
    if (!folder || folder->empty())
        return std::nullopt;
    return folder;
}

std::optional<std::size_t> MainWizard::pick_version(std::size_t menu, const VersionRow& row, std::size_t current)
{
    if (!view_.native() || menu >= flow_.layout().menu_boxes.size())
        return std::nullopt;
    std::vector<platform::MenuEntry> entries;
    for (std::size_t at = 0; at < row.choices.size(); ++at)
        entries.push_back({choice_id(at), row.choices[at].label, true, at == current, false, nullptr});
    const auto& box = flow_.layout().menu_boxes[menu];
    auto x = view_.right_to_left() ? view_.metrics().width - box.right : box.left;
    hooks_.forget_hover();
    return chosen_index(platform::popup_menu(*view_.native(), entries, x, box.bottom, view_.right_to_left()),
                        row.choices.size());
}

void MainWizard::select_made_project(const std::string& name)
{
    hooks_.select_made(name);
}

void MainWizard::add_existing_folder()
{
    hooks_.add_existing_folder();
}

void MainWizard::start_from_backup()
{
    hooks_.start_from_backup();
}

void MainWizard::show_focus_cues()
{
    cues_ = true;
}

void MainWizard::relayout()
{
    hooks_.relayout();
    repaint();
}

void MainWizard::repaint()
{
    view_.invalidate();
}

}  // namespace zephrakon::window
