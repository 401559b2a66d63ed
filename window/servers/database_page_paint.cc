// The Database page's painting and its elements for screen readers.
#include <algorithm>

#include "window/access/control_elements.h"
#include "window/access/element_makers.h"
#include "window/servers/database_page.h"
#include "window/settings/settings_elements.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// Twelve U+25CF in place of root's password: never its length.
constexpr std::string_view PasswordDots = "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF";

}  // namespace

// Draws the MariaDB page from the rectangles in layout_ and describes the same items to screen
// readers. paint_controls draws fills, borders and focus rings and hands the edit lines to
// paint_fields; paint_texts puts the words on top through paint_card_texts and paint_root_texts.
// Both stop early while card_ is unset, and paint_fields relies on that because it dereferences
// card_ without a check. button_enabled works out from the connection, the server's state and the
// pending edits whether a button can be used, for the drawing and for item_element alike.
void DatabasePage::paint_fields(window::Canvas& canvas)
{
    auto& h = host_;
    const auto& palette = h.palette();
    auto pen = std::max(1.0f, h.scale_f(1));
    // `line` is the position among the page's edit lines: 0 is the port, index + 1 a setting, and
    // the last one the new password. `item` names the same field for the window's own focus ring.
    auto paint_field = [&](const Rect& rect, std::size_t line, bool set, bool refused, const SettingsItem& item) {
        if (rect.empty())
            return;
        // Refused wins over set for the border, which also doubles in width. The fill still
        // follows `set`, so a refused field that holds a value keeps the look of a set one inside
        // its warning border.
        auto border = refused ? palette[56] : set ? palette[11] : palette[14];
        canvas.fill_round_rect_bordered(rect, h.scale_f(4), set ? palette[33] : palette[13], border,
                                        refused ? h.scale_f(2) : pen);
        // A field can show focus in two ways. When its edit control holds the keyboard focus, the
        // border is drawn again in the accent colour; otherwise the host decides whether its ring
        // is on this item. The null checks cover a line that has no box or control yet.
        auto* box = field(line);
        if (box != nullptr && box->control() != nullptr && box->control()->has_focus())
            canvas.stroke_round_rect(rect, h.scale_f(4), palette[11], h.scale_f(2));
        else if (h.focus_ring_visible(item))
            paint_focus_ring(canvas, h, rect);
    };
    // A pending edit hides the saved port, even when the edit is empty: with port 3307 saved and
    // the line cleared, the field is painted as unset. Without an edit, a port of 0 counts as
    // unset.
    bool port_set = edits_.port ? !edits_.port->empty() : card_->port > 0;
    paint_field(layout_.port_field, 0, port_set, port_edit_invalid(edits_), {item_kind::db_port, -1, -1});
    const auto& settings = mariadb_setting_list();
    for (std::size_t index = 0; index < layout_.settings.size(); ++index) {
        auto at = static_cast<std::int32_t>(index);
        bool set = edited_db_flag(*card_, edits_, std::string(settings[index].key));
        paint_field(layout_.settings[index].field, index + 1, set, at == layout_.refused,
                    {item_kind::db_field, -1, at});
        // Just the ring is drawn here; the link's words come from paint_card_texts. An empty
        // rectangle means this setting has no reset link at the moment.
        SettingsItem reset{item_kind::db_reset, -1, at};
        if (!layout_.settings[index].reset.empty() && h.focus_ring_visible(reset))
            paint_focus_ring(canvas, h, layout_.settings[index].reset);
    }
    // The new password's line is the last in fields_. The size is unsigned, so the empty case is
    // handled first: 0 - 1 would wrap to a huge index. It is never painted as set, and a root
    // error marks it as refused.
    paint_field(layout_.new_field, fields_.empty() ? 0 : fields_.size() - 1, false, !root_error_.empty(),
                {item_kind::db_new_password, -1, -1});
}

void DatabasePage::paint_controls(window::Canvas& canvas)
{
    auto& h = host_;
    const auto& palette = h.palette();
    auto pen = std::max(1.0f, h.scale_f(1));
    paint_version_box(canvas, h, layout_.head, {item_kind::db_version, -1, -1});
    // Takes the rectangle from item_rect and the state from button_enabled. A disabled button
    // ignores the pointer but can still show the focus ring, so keyboard users don't lose their
    // place.
    auto button = [&](std::uint8_t kind) {
        SettingsItem item{kind, -1, -1};
        const bool enabled = button_enabled(kind);
        paint_button(canvas, h, item_rect(item), h.hot(item) && enabled, h.focus_ring_visible(item), enabled);
    };
    button(item_kind::db_runtimes);
    if (!layout_.problems.empty())
        canvas.fill_round_rect(layout_.problems, h.scale_f(4), palette[55]);
    // Everything below belongs to a loaded card. Without one the page is just its head, the
    // runtimes button and the problems box.
    if (!card_)
        return;
    button(item_kind::db_start);
    button(item_kind::db_stop);
    button(item_kind::db_restart);
    SettingsItem keep{item_kind::db_keep, -1, -1};
    if (h.hot(keep))
        canvas.fill_round_rect(layout_.keep, h.scale_f(4), palette[6]);
    // The tick box is 16 units square, 2 units in from the row's left edge and centred on its
    // height. At scale 1, a row from 100 to 130 has its middle at 115, so the box runs from 107 to
    // 123.
    Rect box{layout_.keep.left + h.scale(2), (layout_.keep.top + layout_.keep.bottom) / 2 - h.scale(8),
             layout_.keep.left + h.scale(18), (layout_.keep.top + layout_.keep.bottom) / 2 + h.scale(8)};
    // The tick is worked out from the card together with the edits, the same call item_element
    // makes, so the picture and the spoken state agree.
    if (keep_running_value(*card_, edits_)) {
        canvas.fill_round_rect(box, h.scale_f(3), palette[11]);
        paint_check_mark(canvas, h, box, palette[12]);
    } else {
        canvas.fill_round_rect_bordered(box, h.scale_f(3), palette[13], palette[18], pen);
    }
    if (h.focus_ring_visible(keep))
        paint_focus_ring(canvas, h, layout_.keep);
    button(item_kind::db_final_ini);
    button(item_kind::db_edit_ini);
    paint_fields(canvas);
    if (!layout_.custom_problems.empty())
        canvas.fill_round_rect(layout_.custom_problems, h.scale_f(4), palette[55]);
    button(item_kind::db_root_show);
    button(item_kind::db_root_copy);
    button(item_kind::db_phpmyadmin);
    button(item_kind::db_set_password);
    button(item_kind::db_discard);
    SettingsItem save{item_kind::db_save, -1, -1};
    // Save is the page's one filled button while it can be used. When it can't, it falls back to
    // the ordinary disabled look, with hover passed as false.
    if (button_enabled(item_kind::db_save)) {
        canvas.fill_round_rect(layout_.footer.save, h.scale_f(4), palette[11]);
        if (h.focus_ring_visible(save))
            paint_focus_ring(canvas, h, layout_.footer.save);
    } else {
        paint_button(canvas, h, layout_.footer.save, false, h.focus_ring_visible(save), false);
    }
}

void DatabasePage::paint_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    paint_title(canvas, h, layout_.head.title, UiTextId::database_mariadb);
    paint_wrapped(canvas, h, layout_.head.description, ui_text(language, UiTextId::mariadb_server_every_project_shared),
                  fonts.regular12, 2);
    paint_version_texts(canvas, h, layout_.head, UiTextId::php_version, series_label(), true);
    // The layout picks the message: a runtimes rectangle means no MariaDB is installed and the
    // page offers the way to download one; a message rectangle alone means the page is still
    // loading.
    if (!layout_.runtimes.empty()) {
        paint_wrapped(canvas, h, layout_.message, ui_text(language, UiTextId::no_mariadb_installed_yet_download),
                      fonts.regular13, 1);
        // The label dims with the connection alone, which matches button_enabled's default case
        // for db_runtimes.
        paint_button_label(canvas, h, layout_.runtimes, ui_text(language, UiTextId::go_runtimes), h.connected());
    } else if (!layout_.message.empty()) {
        paint_line(canvas, h, layout_.message, ui_text(language, UiTextId::loading), fonts.regular13, 2);
    }
    if (!card_)
        return;
    if (!layout_.problems.empty()) {
        auto inner = layout_.problems;
        // The text sits 12 units in from the sides and 7 from the top and bottom of the box that
        // paint_controls filled. The layout's height for the box has to allow for the same
        // margins, or the text won't fit.
        inner = {inner.left + h.scale(12), inner.top + h.scale(7), inner.right - h.scale(12),
                 inner.bottom - h.scale(7)};
        paint_wrapped(canvas, h, inner, problems_text(), fonts.regular12, 56);
    }
    paint_card_texts(canvas);
    paint_root_texts(canvas);
    paint_wrapped(canvas, h, layout_.footer.apply_note, mariadb_apply_note(*card_, server_, language), fonts.regular12,
                  2);
    paint_button_label(canvas, h, layout_.footer.discard, ui_text(language, UiTextId::discard),
                       button_enabled(item_kind::db_discard));
    const bool can_save = button_enabled(item_kind::db_save);
    // While a save runs, button_enabled refuses a second one, so the "saving" label appears in the
    // dimmed colour.
    canvas.text_in_rect(layout_.footer.save, ui_text(language, saving_ ? UiTextId::saving : UiTextId::php_save),
                        fonts.regular13, h.palette()[can_save ? 12 : 31], TextAlign::centre, false);
}

void DatabasePage::paint_card_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    paint_line(canvas, h, layout_.server_title, ui_text(language, UiTextId::server), fonts.semibold14, 1);
    paint_button_label(canvas, h, layout_.start, ui_text(language, UiTextId::start),
                       button_enabled(item_kind::db_start));
    paint_button_label(canvas, h, layout_.stop, ui_text(language, UiTextId::stop), button_enabled(item_kind::db_stop));
    paint_button_label(canvas, h, layout_.restart, ui_text(language, UiTextId::restart),
                       button_enabled(item_kind::db_restart));
    // A failed server's status takes the colour used for errors on this page; any other state is
    // plain text.
    paint_wrapped(canvas, h, layout_.status, server_status_text(server_, language), fonts.regular13,
                  server_.state == "failed" ? 56 : 1);
    paint_wrapped(canvas, h, layout_.used_by, used_by_line(), fonts.regular12, 2);
    paint_line(canvas, h, layout_.port_label, ui_text(language, UiTextId::database_port), fonts.regular12, 2);
    // The caption starts 26 units in, which leaves 8 units after the tick box that ends at 18.
    Rect keep{layout_.keep.left + h.scale(26), layout_.keep.top, layout_.keep.right, layout_.keep.bottom};
    paint_line(canvas, h, keep, ui_text(language, UiTextId::database_keep_running), fonts.regular13, 1);
    paint_wrapped(canvas, h, layout_.keep_hint, keep_hint(), fonts.regular12, 2);
    if (!layout_.port_note.empty()) {
        // One line serves two purposes: the rule for port numbers, in the error colour, while the
        // typed port is invalid, and otherwise the note about projects' env files.
        bool invalid = port_edit_invalid(edits_);
        paint_wrapped(
            canvas, h, layout_.port_note,
            ui_text(language, invalid ? UiTextId::database_port_number_rule : UiTextId::projects_env_files_keep_old),
            fonts.regular12, invalid ? 56 : 38);
    }
    paint_ini_card_head_texts(canvas, h, layout_.ini_head, IniTexts);
    const auto& settings = mariadb_setting_list();
    // The label of each row comes from the setting at the same index, the pairing paint_fields
    // uses for the row's field.
    for (std::size_t index = 0; index < layout_.settings.size(); ++index) {
        const auto& rects = layout_.settings[index];
        paint_line(canvas, h, rects.label, settings[index].label, fonts.regular12, 2, true);
        if (!rects.reset.empty())
            canvas.text_in_rect(rects.reset, ui_text(language, UiTextId::php_reset), fonts.regular12, h.palette()[10],
                                TextAlign::end, false);
    }
    if (!layout_.error.empty())
        paint_line(canvas, h, layout_.error, h.ltr_text(refused_.message), fonts.regular12, 56);
    if (!layout_.custom_problems.empty()) {
        auto inner = layout_.custom_problems;
        inner = {inner.left + h.scale(12), inner.top + h.scale(7), inner.right - h.scale(12),
                 inner.bottom - h.scale(7)};
        paint_wrapped(canvas, h, inner, custom_problems_text(), fonts.regular12, 56);
    }
    for (const auto& [rect, text] : layout_.notes)
        paint_wrapped(canvas, h, rect, text, fonts.regular12, 38);
    paint_wrapped(canvas, h, layout_.footnote, ui_text(language, UiTextId::database_own_lines_come_after_fields),
                  fonts.regular12, 2);
}

void DatabasePage::paint_root_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    bool connected = h.connected();
    paint_line(canvas, h, layout_.root_title, ui_text(language, UiTextId::root_access), fonts.semibold14, 1);
    // Opening phpMyAdmin may have to wait for the server. The busy label says which step is under
    // way: opening it when the server runs, or else starting MariaDB, with the series filled in.
    auto busy = server_.state == "running" ? std::string(ui_text(language, UiTextId::opening_phpmyadmin))
                                           : ui_text_format(language, UiTextId::starting_mariadb, {series_});
    // The same three conditions as button_enabled's db_phpmyadmin case; change them together, or
    // the label and the button will disagree.
    paint_button_label(canvas, h, layout_.phpmyadmin,
                       phpmyadmin_busy_ ? busy : std::string(ui_text(language, UiTextId::database_open_phpmyadmin)),
                       connected && !phpmyadmin_busy_ && has_phpmyadmin());
    if (!layout_.phpmyadmin_note.empty())
        paint_wrapped(canvas, h, layout_.phpmyadmin_note,
                      ui_text(language, UiTextId::download_phpmyadmin_settings_runtimes), fonts.regular12, 2);
    paint_line(canvas, h, layout_.password_label, ui_text(language, UiTextId::roots_password), fonts.regular12, 2);
    // A fixed id: the password itself must never become part of one.
    if (!layout_.password_value.empty())
        canvas.name_next_text("db/root-value");
    // An empty root_password_ means the password isn't on show, and the dots stand in for it.
    paint_line(canvas, h, layout_.password_value, root_password_.empty() ? PasswordDots : root_password_, fonts.mono, 1,
               true);
    // Hiding needs no connection, so the button stays usable once a password is on show, even
    // after the service has gone away.
    paint_button_label(canvas, h, layout_.show,
                       ui_text(language, root_password_.empty() ? UiTextId::show : UiTextId::hide),
                       connected || !root_password_.empty());
    paint_button_label(canvas, h, layout_.copy, ui_text(language, UiTextId::copy), connected && !root_busy_);
    paint_line(canvas, h, layout_.new_label, ui_text(language, UiTextId::new_password), fonts.regular12, 2);
    paint_button_label(canvas, h, layout_.set_password, ui_text(language, UiTextId::set_password),
                       connected && !root_busy_);
    if (!layout_.root_error.empty())
        paint_wrapped(canvas, h, layout_.root_error, root_error_, fonts.regular12, 56);
    paint_wrapped(canvas, h, layout_.root_note, ui_text(language, UiTextId::root_can_do_anything_mariadb),
                  fonts.regular12, 2);
    paint_wrapped(canvas, h, layout_.databases, databases_line(), fonts.regular12, 2);
}

// Builds the id from the kind's name, plus the setting's key for fields and resets, so the two
// items of one row get different ids. The key stands in for the index, which would shift if the
// list were reordered. A sub_index outside the list gives the bare kind name.
std::string DatabasePage::element_id(const SettingsItem& item) const
{
    const auto& settings = mariadb_setting_list();
    if ((item.kind == item_kind::db_field || item.kind == item_kind::db_reset) && item.sub_index >= 0 &&
        static_cast<std::size_t>(item.sub_index) < settings.size())
        return std::string(item_kind_name(item.kind)) + "/" +
            std::string(settings[static_cast<std::size_t>(item.sub_index)].key);
    return std::string(item_kind_name(item.kind));
}

// Reset is the one kind with a caption from here; other kinds get an empty string.
std::string DatabasePage::item_caption(const SettingsItem& item) const
{
    return item.kind == item_kind::db_reset ? std::string(ui_text(host_.language(), UiTextId::php_reset))
                                            : std::string();
}

access::UiElement DatabasePage::item_element(const SettingsItem& item) const
{
    auto id = element_id(item);
    auto language = host_.language();
    switch (item.kind) {
    case item_kind::db_keep: {
        // Before the card has loaded, the box is reported as not ticked.
        auto element = access::make_toggle_element(id, "", card_ && keep_running_value(*card_, edits_), true);
        element.invokable = true;
        // The hint beside the box describes it: read it right after the box, as its help.
        if (layout_.keep_hint.left >= layout_.keep.right)
            element.rect = layout_.keep_hint;
        return element;
    }
    case item_kind::db_version:
        return head_version_element(access::make_version_combo_element(id, "MariaDB",
                                                                       ui_text(language, UiTextId::php_version),
                                                                       series_label(), !saving_, language),
                                    layout_.head);
    case item_kind::db_new_password:
        // Named only: the typed password never reaches a screen reader's client.
        return access::make_masked_edit_element(id, ui_text(language, UiTextId::new_password));
    case item_kind::db_port:
    case item_kind::db_field: {
        const auto& settings = mariadb_setting_list();
        // The port's sub_index is -1, so it is raised to 0 before the cast to an unsigned type.
        // The port takes its name from the page's own text and never uses that 0.
        auto at = static_cast<std::size_t>(std::max(item.sub_index, 0));
        std::string name = item.kind == item_kind::db_port ? std::string(ui_text(language, UiTextId::database_port))
                                                           : std::string(settings[at].label);
        auto element = access::make_text_element(id, name);
        element.role = access::ElementRole::edit_line;
        element.focusable = true;
        if (auto* box = field(item.kind == item_kind::db_port ? 0 : at + 1))
            element.value = box->text();
        return element;
    }
    case item_kind::db_reset: {
        const auto& settings = mariadb_setting_list();
        auto at = static_cast<std::size_t>(std::max(item.sub_index, 0));
        // An index past the end of the list gives an unnamed link instead of reading beyond it.
        auto name = at < settings.size() ? reset_text(settings[at].label, language) : std::string();
        return access::make_link_element_enabled(id, name, true);
    }
    default:
        return access::make_button_element(id, "", button_enabled(item.kind));
    }
}

bool DatabasePage::button_enabled(std::uint8_t kind) const
{
    const bool connected = host_.connected();
    const auto flags = mariadb_server_flags(server_);
    switch (kind) {
    case item_kind::db_start:
        return connected && flags.can_start;
    case item_kind::db_stop:
        return connected && flags.can_stop;
    case item_kind::db_restart:
        return connected && flags.can_restart;
    // Showing needs the service, but hiding a password already on show doesn't.
    case item_kind::db_root_show:
        return connected || !root_password_.empty();
    case item_kind::db_root_copy:
    case item_kind::db_set_password:
        return connected && !root_busy_;
    case item_kind::db_phpmyadmin:
        return connected && !phpmyadmin_busy_ && has_phpmyadmin();
    // Discard doesn't ask for a connection, while save does. Both are off during a save, so the
    // edits can't be dropped or sent twice meanwhile.
    case item_kind::db_discard:
        return has_changes() && !saving_;
    case item_kind::db_save:
        return has_changes() && !saving_ && connected;
    default:
        return connected;
    }
}

}  // namespace zephrakon::window
