/*
 * Runs a dialog template as a modal GTK window driven by a dialog procedure. run_modal_dialog
 * builds a Dialog on the stack, make() creates the window and one control for each template item,
 * and run() sends WM_INITDIALOG, shows the window and turns the main loop until end() is called or
 * the window is gone. Button clicks are posted to the window and reach the procedure later as
 * WM_COMMAND, while Escape, Enter and the close box call it at once. The procedure acts on the
 * controls through the DialogHost methods, which look items up by id and ignore unknown ids.
 */
#include "platform/ui/modal_dialog.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <gtk/gtk.h>

#include "platform/ui/edit_control.h"
#include "platform/ui/font_families.h"
#include "platform/ui/pango_text_measure.h"
#include "platform/ui/window_messages.h"
#include "platform/ui/window_parts.h"

namespace zephrakon::platform {
namespace {

// The standard light dialog face, in both themes.
constexpr std::uint32_t DialogFace = 0xF0F0F0;
constexpr std::uint32_t EditBorder = 0x7A7A7A;
constexpr std::uint32_t EditFace = 0xFFFFFF;
// Also the colour set_item_colour() goes back to when it is given none.
constexpr std::uint32_t DialogText = 0x000000;

// The danger button's face (the red of a destructive action), on the button and on its label.
constexpr const char* DangerButtonCss = "button { background-image: none; background-color: #C42B1C; "
                                        "border-color: #9E2216; box-shadow: none; }"
                                        "button:hover { background-color: #B5281A; }"
                                        "button:active { background-color: #9E2216; }"
                                        "button:disabled { background-color: #F0F0F0; border-color: #A0A0A0; }"
                                        "label { color: #FFFFFF; text-shadow: none; }"
                                        "label:disabled { color: #6D6D6D; }";

// A provider added to a style context styles that widget alone and not its children, so the button
// and the label inside it both need it.
void draw_as_danger(GtkWidget* button, GtkWidget* label)
{
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, DangerButtonCss, -1, nullptr);
    for (GtkWidget* widget : {button, label})
        gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);  // the style contexts hold it
}

// The mask drops the top byte, so the text is always seven characters and its terminator, which
// just fill the buffer. Short values are padded: 0xFF gives #0000FF.
std::string css_colour(std::uint32_t colour)
{
    char text[8];
    g_snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFF);
    return text;
}

// Which pointers are set tells the kind of item. An edit has only `edit`, a progress bar only
// `widget`, and labels and buttons have `widget`, `label` and `style`; for a plain label the first
// two are the same widget. The DialogHost methods test these pointers instead of the kind.
struct Item {
    DialogItem item;
    PixelRect rect;               // in the dialog's client pixels
    GtkWidget* widget = nullptr;  // buttons and labels
    GtkWidget* label = nullptr;   // the text part (a label, or a check button's label)
    GtkCssProvider* style = nullptr;
    std::unique_ptr<EditControl> edit;  // edit items
    std::string text;                   // as the dialog set it, without direction marks
    bool named = false;                 // given a name of its own for screen readers
};

// GTK lays each paragraph out in the direction of its first strong character, so a right-to-left
// sentence that opens with a Latin name ("Zephrakon ...") would read left to right: a right-to-left
// mark opens each paragraph of a right-to-left dialog's texts.
std::string right_to_left_paragraphs(std::string_view text)
{
    // Copying byte by byte is fine for UTF-8, since a newline byte never occurs inside a longer
    // character. Two lines A and B come out as mark, A, newline, mark, B.
    constexpr std::string_view RightToLeftMark = "\u200F";
    std::string shown(RightToLeftMark);
    for (const char letter : text) {
        shown += letter;
        if (letter == '\n')
            shown += RightToLeftMark;
    }
    return shown;
}

// A click that GTK reported, run from the dialog's own message: a screen reader's action presses
// the button inside the accessibility bridge's call, and a procedure that opens a window of its
// own there (a file chooser) would leave the bridge waiting on itself.
constexpr std::uint32_t PostedClick = WM_APP + 1;

// Sits between the window, whose messages arrive in window_proc(), and the dialog procedure, which
// calls back through DialogHost. Use it in one order: construct, make(), then run() once, and
// run() only if make() succeeded, because it needs window_.
class Dialog final : public WindowHandler, public DialogHost {
public:
    Dialog(const DialogTemplate& dialog, const DialogProc& procedure)
        : template_(dialog)
        , procedure_(procedure)
    {
    }

    ~Dialog() override
    {
        for (auto& [id, item] : items_) {
            if (item.style != nullptr) {
                g_object_unref(item.style);
            }
        }
    }

    // Builds everything without showing it; run() does that after the procedure has filled in the
    // texts. Answers false when the window can't be created, and window_ is then still null.
    bool make(NativeWindow* owner)
    {
        // The font follows the owner's screen: 12 pixels at 96 dpi, 18 at 144. Without an owner 96
        // is assumed.
        const int dpi = owner != nullptr ? owner->dpi() : 96;
        font_ = FontSpec{font_installed("Noto Sans") ? "Noto Sans, Noto Sans Arabic UI" : "Sans",
                         static_cast<int>(std::lround(12.0 * dpi / 96)), 400};
        PangoTextMeasure measure;
        // The sample has 52 letters, so adding 26 before the division rounds to the nearest pixel:
        // a width of 338 gives 364 / 52 = 7, where plain division would give 6.
        const int average = (measure.text_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", font_,
                                                TextReading::left_to_right) +
                             26) /
            52;
        // Both units must be known before the window size below is worked out, and at least 1 so
        // that no size collapses to nothing.
        unit_x_ = std::max(1, average);
        unit_y_ = std::max(1, measure.line_height(font_));
        WindowOptions options;
        options.width = x_pixels(template_.width);
        options.height = y_pixels(template_.height);
        options.role = "dialog";
        auto window = NativeWindow::create(*this, options);
        if (!window) {
            return false;
        }
        window_ = std::move(*window);
        GtkWindow* gtk_window = GTK_WINDOW(window_->parts().window);
        gtk_window_set_resizable(gtk_window, FALSE);
        gtk_window_set_modal(gtk_window, TRUE);
        gtk_window_set_type_hint(gtk_window, GDK_WINDOW_TYPE_HINT_DIALOG);
        // An owner that has already lost its window is treated like none, and the dialog is
        // centred on the screen.
        if (owner != nullptr && owner->exists()) {
            gtk_window_set_transient_for(gtk_window, GTK_WINDOW(owner->parts().window));
            gtk_window_set_position(gtk_window, GTK_WIN_POS_CENTER_ON_PARENT);
        } else {
            gtk_window_set_position(gtk_window, GTK_WIN_POS_CENTER);
        }
        if (template_.right_to_left) {
            gtk_widget_set_direction(window_->parts().window, GTK_TEXT_DIR_RTL);
        }
        // The items take the keyboard, not the drawing below them: a focused drawing area would
        // keep Tab for itself and read as a nameless pane.
        gtk_widget_set_can_focus(window_->parts().area, FALSE);
        atk_object_set_role(gtk_widget_get_accessible(window_->parts().area), ATK_ROLE_FILLER);
        g_signal_connect(window_->parts().window, "key-press-event", G_CALLBACK(on_key), this);
        // Comes last because add() needs the window, the font and the dialog units.
        for (const DialogItem& item : template_.items) {
            add(item);
        }
        return true;
    }

    // Blocks the caller but not the program: the loop serves the default main context, so timers
    // and the other windows' events go on being handled. Because of that, code outside the dialog
    // can run before this returns.
    int run()
    {
        procedure_(*this, WM_INITDIALOG, 0, 0);
        // A procedure may end the dialog while it handles WM_INITDIALOG. The window then never
        // appears and the loop is skipped.
        if (!ended_) {
            window_->show(ShowState::normal);
        }
        while (!ended_ && window_->exists()) {
            // Waits for the next event, so the loop uses no processor time while idle. The
            // condition is looked at again after each round.
            g_main_context_iteration(nullptr, TRUE);
        }
        if (window_->exists()) {
            // Sent while the items still exist, so the procedure can read their texts a last time.
            // After end() a further call to it no longer changes the answer.
            procedure_(*this, WM_DESTROY, 0, 0);
            items_.clear();
            window_->destroy();
        }
        // A window that disappears without a call to end() counts as cancelled.
        return ended_ ? result_ : IDCANCEL;
    }

    // The dialog window's messages.
    std::int64_t window_proc(NativeWindow& window, std::uint32_t message, std::uint64_t wparam, std::int64_t) override
    {
        switch (message) {
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_CLOSE:
            // The close box is passed on as a click on Cancel. The dialog ends only if the
            // procedure then calls end().
            command(IDCANCEL, BN_CLICKED);
            return 1;
        case WM_COMMAND:
        case WM_TIMER:
            // An edit's change notice already carries the item id and code in wparam, so it goes
            // through as it is.
            procedure_(*this, message, wparam, 0);
            return 0;
        case PostedClick:
            // Clicks may still be queued when the dialog ends. If two were posted and the first
            // one ended it, the second is dropped here.
            if (!ended_)
                command(static_cast<int>(wparam), BN_CLICKED);
            return 0;
        default:
            return 0;
        }
    }

    void set_caption(std::string_view text) override { window_->set_title(text); }

    // Keeps the plain text in the item whatever is shown, so item_text() never returns direction
    // marks. An item with neither an edit nor a label only stores it.
    void set_item_text(int id, std::string_view text) override
    {
        Item* item = find(id);
        if (item == nullptr) {
            return;
        }
        // The view needn't end in a null character, which the GTK calls below require.
        const std::string copy(text);
        item->text = copy;
        if (id == heading_id_)
            name_frame(copy);
        if (item->edit) {
            item->edit->set_text(copy);
        } else if (item->label != nullptr && !template_.right_to_left) {
            gtk_label_set_text(GTK_LABEL(item->label), copy.c_str());
        } else if (item->label != nullptr) {
            gtk_label_set_text(GTK_LABEL(item->label), right_to_left_paragraphs(copy).c_str());
            // A screen reader gets the text without the marks.
            if (!item->named)
                atk_object_set_name(gtk_widget_get_accessible(item->widget), copy.c_str());
        }
    }

    // Ids that aren't progress bars are ignored. Each call without a share moves the bar by one
    // pulse, so the caller must keep calling for it to keep moving; shares outside 0 to 1 are
    // clamped, 1.2 to 1.
    void set_progress(int id, std::optional<double> fraction) override
    {
        Item* item = find(id);
        if (item == nullptr || item->widget == nullptr || !GTK_IS_PROGRESS_BAR(item->widget)) {
            return;
        }
        if (fraction) {
            gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(item->widget), std::clamp(*fraction, 0.0, 1.0));
        } else {
            gtk_progress_bar_pulse(GTK_PROGRESS_BAR(item->widget));
        }
    }

    [[nodiscard]] std::string item_text(int id) const override
    {
        const Item* item = find(id);
        if (item == nullptr) {
            return {};
        }
        // An edit is asked for its current text, because the user may have changed it since
        // set_item_text().
        if (item->edit) {
            return item->edit->text();
        }
        return item->label != nullptr ? item->text : "";
    }

    [[nodiscard]] bool checked(int id) const override
    {
        const Item* item = find(id);
        return item != nullptr && item->widget != nullptr && GTK_IS_TOGGLE_BUTTON(item->widget) &&
            gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(item->widget));
    }

    // A real change makes GTK emit "toggled", so the procedure later gets BN_CLICKED for its own
    // call too, just as for a user's click. Setting the state the box already has emits nothing.
    void set_checked(int id, bool on) override
    {
        Item* item = find(id);
        if (item != nullptr && item->widget != nullptr && GTK_IS_TOGGLE_BUTTON(item->widget)) {
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(item->widget), on);
        }
    }

    void enable_item(int id, bool on) override
    {
        Item* item = find(id);
        if (item != nullptr && item->widget != nullptr) {
            gtk_widget_set_sensitive(item->widget, on);
        }
    }

    void show_item(int id, bool on) override
    {
        Item* item = find(id);
        if (item != nullptr && item->widget != nullptr) {
            gtk_widget_set_visible(item->widget, on);
        }
    }

    // Answers false for an unknown id. An edit has no widget here and counts as enabled.
    [[nodiscard]] bool item_enabled(int id) const override
    {
        const Item* item = find(id);
        return item != nullptr && (item->widget == nullptr || gtk_widget_get_sensitive(item->widget));
    }

    void set_item_access(int id, std::string_view name, std::string_view help) override
    {
        Item* item = find(id);
        if (item != nullptr && item->edit) {
            item->edit->set_access_name(name);
            item->edit->set_access_help(help);
        } else if (item != nullptr && item->widget != nullptr) {
            // From now on set_item_text() leaves this name alone in a right-to-left dialog, where
            // it would otherwise replace it with the shown text.
            item->named = true;
            AtkObject* object = gtk_widget_get_accessible(item->widget);
            atk_object_set_name(object, std::string(name).c_str());
            atk_object_set_description(object, std::string(help).c_str());
        }
    }

    [[nodiscard]] std::pair<std::string, std::string> item_access(int id) const override
    {
        const Item* item = find(id);
        if (item != nullptr && item->edit)
            return {item->edit->access_name(), item->edit->access_help()};
        if (item == nullptr || item->widget == nullptr)
            return {};
        AtkObject* object = gtk_widget_get_accessible(item->widget);
        const char* name = atk_object_get_name(object);
        const char* help = atk_object_get_description(object);
        // ATK answers null for a name or description that was never set, and a std::string can't
        // be built from null.
        return {name != nullptr ? name : "", help != nullptr ? help : ""};
    }

    void focus_item(int id) override
    {
        Item* item = find(id);
        if (item == nullptr) {
            return;
        }
        if (item->edit) {
            item->edit->focus();
        } else if (item->widget != nullptr) {
            gtk_widget_grab_focus(item->widget);
        }
    }

    void select_all(int id) override
    {
        Item* item = find(id);
        if (item != nullptr && item->edit) {
            item->edit->select_all();
        }
    }

    void set_max_length(int id, int characters) override
    {
        Item* item = find(id);
        if (item != nullptr && item->edit) {
            item->edit->set_max_length(characters);
        }
    }

    // Replaces the default that add() took from a BS_DEFPUSHBUTTON style. Only the id is kept, and
    // on_key() reads it when Enter is pressed; 0 leaves Enter without a button.
    void set_default(int id) override { default_id_ = id; }

    void set_heading(int id) override
    {
        Item* item = find(id);
        if (item == nullptr || item->label == nullptr) {
            return;
        }
        // Remembering the id lets set_item_text() rename the window when the heading's text
        // changes, so heading and text can be set in either order.
        heading_id_ = id;
        name_frame(item->text);
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_weight_new(static_cast<PangoWeight>(600)));
        // The font height is in device pixels and GTK scales its own drawing, hence the division:
        // a 12 pixel font gives 16 pixels, 16384 Pango units at scale 1 and 8192 at scale 2.
        pango_attr_list_insert(
            attributes,
            pango_attr_size_new_absolute(font_.pixel_height * 4 / 3 * PANGO_SCALE / window_->scale_factor()));
        gtk_label_set_attributes(GTK_LABEL(item->label), attributes);
        pango_attr_list_unref(attributes);
    }

    void set_item_colour(int id, std::optional<std::uint32_t> colour) override
    {
        Item* item = find(id);
        if (item == nullptr || item->label == nullptr || item->style == nullptr) {
            return;
        }
        const std::string css = "* { color: " + css_colour(colour.value_or(DialogText)) + "; }";
        // Loading replaces the provider's earlier rule, so repeated calls don't pile up. The
        // colour 0xC42B1C becomes the rule * { color: #C42B1C; }.
        gtk_css_provider_load_from_data(item->style, css.c_str(), -1, nullptr);
    }

    void beep() override
    {
        if (window_ && window_->exists()) {
            gtk_widget_error_bell(window_->parts().window);
        }
    }

    // The first result wins and later calls do nothing. This only sets the flag: the window and
    // the items stay until run() sees it, so the procedure can go on using its host after calling
    // end().
    void end(int result) override
    {
        if (!ended_) {
            ended_ = true;
            result_ = result;
        }
    }

    [[nodiscard]] NativeWindow* window() override { return window_.get(); }

private:
    // A screen reader names the dialog by its question, as the heading says it; the caption may
    // be only the program's name.
    void name_frame(const std::string& heading)
    {
        // An empty heading leaves the window's present name, which happens when set_heading()
        // comes before the heading's text.
        if (!heading.empty())
            atk_object_set_name(gtk_widget_get_accessible(window_->parts().window), heading.c_str());
    }

    // Adds half the divisor to round to the nearest pixel. With a unit of 7, 50 units are 352 / 4
    // = 88 pixels.
    [[nodiscard]] int x_pixels(int units) const { return (units * unit_x_ + 2) / 4; }
    // The same for heights: with a unit of 15, 14 units are 214 / 8 = 26 pixels.
    [[nodiscard]] int y_pixels(int units) const { return (units * unit_y_ + 4) / 8; }

    // The pointer stays good while other items are added, since a map doesn't move its entries,
    // but not past the clear in run().
    Item* find(int id)
    {
        const auto found = items_.find(id);
        return found != items_.end() ? &found->second : nullptr;
    }
    [[nodiscard]] const Item* find(int id) const
    {
        const auto found = items_.find(id);
        return found != items_.end() ? &found->second : nullptr;
    }

    // Calls the procedure directly, before returning to the caller. The id is cut to 16 bits to
    // share wparam with the code, so template ids should lie within 0 to 65535.
    void command(int id, std::uint16_t code)
    {
        procedure_(*this, WM_COMMAND, make_wparam(static_cast<std::uint16_t>(id), code), 0);
    }

    // Works out the item's rectangle, makes the control for its kind and stores it under its id.
    // The rectangle is in device pixels, as paint() and the edit control use it, while GTK widgets
    // are placed in units divided by the scale factor.
    void add(const DialogItem& source)
    {
        Item item;
        item.item = source;
        const int width = x_pixels(source.width);
        const int height = y_pixels(source.height);
        int x = x_pixels(source.x);
        if (template_.right_to_left) {
            // Measures from the other edge: in a dialog 350 pixels wide, an item at 12 with width
            // 88 moves to 350 - 12 - 88 = 250.
            x = x_pixels(template_.width) - x - width;
        }
        item.rect = {x, y_pixels(source.y), width, height};
        const int factor = window_->scale_factor();
        if (source.kind == DialogItemKind::edit) {
            item.edit = make_edit_line(*window_, source.id);
            // An edit that can't be made is left out of the map, so later calls for its id find
            // nothing and the dialog still opens.
            if (!item.edit) {
                return;
            }
            item.edit->set_font(font_);
            item.edit->set_text_colour(DialogText);
            item.edit->set_lower_case((source.style & ES_LOWERCASE) != 0);
            item.edit->set_placeholder("", DialogText, template_.right_to_left);
            // Leaves room for the frame that paint() draws around the full rectangle. A bordered
            // edit 88 pixels wide becomes 82, and one pixel stays free above and below.
            const int inset = (source.style & WS_BORDER) != 0 ? 3 : 0;
            item.edit->place({x + inset, item.rect.y + 1, std::max(1, width - 2 * inset), std::max(1, height - 2)});
            items_.emplace(source.id, std::move(item));
            return;
        }
        if (source.kind == DialogItemKind::progress) {
            add_progress_bar(std::move(item), x, width, height);
            return;
        }
        item.style = gtk_css_provider_new();
        if (source.kind == DialogItemKind::label) {
            item.label = gtk_label_new("");
            item.widget = item.label;
            gtk_label_set_line_wrap(GTK_LABEL(item.label), TRUE);
            gtk_label_set_xalign(GTK_LABEL(item.label), 0.0f);  // GTK mirrors it right to left
            gtk_label_set_yalign(GTK_LABEL(item.label), 0.0f);
            // Keeps the width the label asks for small, so long text wraps inside the item's
            // rectangle instead of demanding a wider one.
            gtk_label_set_max_width_chars(GTK_LABEL(item.label), 1);
        } else if ((source.style & 0x0F) == BS_AUTOCHECKBOX) {
            // The low four bits of the style hold the button type and the flags lie above them: a
            // check box with BS_TOP and BS_MULTILINE is 0x2403, and 0x2403 & 0x0F is still 3.
            item.widget = gtk_check_button_new();
            item.label = gtk_label_new("");
            gtk_label_set_line_wrap(GTK_LABEL(item.label), TRUE);
            gtk_label_set_xalign(GTK_LABEL(item.label), 0.0f);  // GTK mirrors it right to left
            gtk_label_set_max_width_chars(GTK_LABEL(item.label), 1);
            gtk_container_add(GTK_CONTAINER(item.widget), item.label);
            g_signal_connect(item.widget, "toggled", G_CALLBACK(on_clicked), this);
        } else {
            item.widget = gtk_button_new_with_label("");
            item.label = gtk_bin_get_child(GTK_BIN(item.widget));
            if ((source.style & 0x0F) == BS_DEFPUSHBUTTON) {
                default_id_ = source.id;
            } else if ((source.style & 0x0F) == BS_OWNERDRAW) {
                draw_as_danger(item.widget, item.label);
            }
            g_signal_connect(item.widget, "clicked", G_CALLBACK(on_clicked), this);
        }
        // on_clicked() serves all buttons and reads this id to tell which one was pressed.
        g_object_set_data(G_OBJECT(item.widget), "zephrakon-dialog-id", GINT_TO_POINTER(source.id));
        // Each widget takes the direction itself: GTK's children follow the default, not their parent.
        if (template_.right_to_left) {
            gtk_widget_set_direction(item.widget, GTK_TEXT_DIR_RTL);
            gtk_widget_set_direction(item.label, GTK_TEXT_DIR_RTL);
        }
        // This provider is empty until set_item_colour() loads a rule into it. It belongs to the
        // one item, so colouring one text leaves the others as they are.
        gtk_style_context_add_provider(gtk_widget_get_style_context(item.label), GTK_STYLE_PROVIDER(item.style),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        apply_font(item.label);
        // The division can reach 0 for a very small item, so width and height are kept at 1 or
        // more.
        layer_put(
            window_->parts(), item.widget,
            GdkRectangle{x / factor, item.rect.y / factor, std::max(1, width / factor), std::max(1, height / factor)});
        gtk_widget_show_all(item.widget);
        items_.emplace(source.id, std::move(item));
    }

    // GTK's progress bar, a thin bar centred in the item's height.
    void add_progress_bar(Item item, int x, int width, int height)
    {
        const int factor = window_->scale_factor();
        // A progress bar gets no label or style, which is why set_heading() and set_item_colour()
        // pass it over and item_text() answers an empty text.
        item.widget = gtk_progress_bar_new();
        gtk_widget_set_valign(item.widget, GTK_ALIGN_CENTER);
        if (template_.right_to_left) {
            gtk_widget_set_direction(item.widget, GTK_TEXT_DIR_RTL);
        }
        layer_put(
            window_->parts(), item.widget,
            GdkRectangle{x / factor, item.rect.y / factor, std::max(1, width / factor), std::max(1, height / factor)});
        gtk_widget_show(item.widget);
        items_.emplace(item.item.id, std::move(item));
    }

    // Sets an absolute size because the pixel height already includes the dpi; a size in points
    // would be scaled by it again. At 12 pixels and scale 1 this is 12288 Pango units.
    void apply_font(GtkWidget* label)
    {
        PangoAttrList* attributes = pango_attr_list_new();
        PangoFontDescription* description = pango_font_description_from_string(font_.family.c_str());
        pango_font_description_set_absolute_size(
            description, static_cast<double>(font_.pixel_height) * PANGO_SCALE / window_->scale_factor());
        // The attribute copies the description, which can be freed right after, and the list takes
        // over the attribute.
        pango_attr_list_insert(attributes, pango_attr_font_desc_new(description));
        pango_font_description_free(description);
        gtk_label_set_attributes(GTK_LABEL(label), attributes);
        pango_attr_list_unref(attributes);
    }

    void paint(NativeWindow& window)
    {
        DrawingSurface* surface = window.paint_surface();
        if (surface == nullptr) {
            return;
        }
        // Covers the whole surface first, since the frames below are drawn on top of it.
        surface->fill_crisp_rect(std::nullopt, {0, 0, double(surface->width()), double(surface->height())}, DialogFace);
        for (const auto& [id, item] : items_) {
            if (item.edit && (item.item.style & WS_BORDER) != 0) {
                const PixelRect& rect = item.rect;
                // The one pixel frame is made of two filled rectangles, the second one pixel
                // smaller on each side: 100 by 24 at (10, 20) leaves 98 by 22 at (11, 21).
                surface->fill_crisp_rect(std::nullopt,
                                         {double(rect.x), double(rect.y), double(rect.width), double(rect.height)},
                                         EditBorder);
                surface->fill_crisp_rect(
                    std::nullopt,
                    {double(rect.x + 1), double(rect.y + 1), double(rect.width - 2), double(rect.height - 2)},
                    EditFace);
            }
        }
    }

    // Runs inside GTK's signal, so it only posts the id. window_proc() gets it back as PostedClick
    // and turns it into BN_CLICKED.
    static void on_clicked(GtkWidget* widget, gpointer data)
    {
        auto* dialog = static_cast<Dialog*>(data);
        const int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "zephrakon-dialog-id"));
        // A check button is a toggle button as well in GTK, so it needs the second test to get
        // through.
        if (GTK_IS_TOGGLE_BUTTON(widget) && !GTK_IS_CHECK_BUTTON(widget)) {
            return;
        }
        (void)dialog->window_->post_target().post(PostedClick, static_cast<std::uint64_t>(id), 0);
    }

    // The item that has the keyboard; 0 when none does.
    [[nodiscard]] int focused_item() const override
    {
        for (const auto& [id, item] : items_) {
            // gtk_widget_is_focus asks for the focus within the window, so the answer holds even
            // while another window is active.
            if (item.edit ? item.edit->has_focus() : item.widget != nullptr && gtk_widget_is_focus(item.widget))
                return id;
        }
        return 0;
    }

    [[nodiscard]] bool takes_tab(const Item& item) const
    {
        if ((item.item.style & WS_TABSTOP) == 0)
            return false;
        if (item.edit)
            return item.edit->visible();
        // Unlike item_enabled(), this also takes the parents' state into account, so focus never
        // goes to a widget that can't be used at present.
        return item.widget != nullptr && gtk_widget_is_visible(item.widget) && gtk_widget_is_sensitive(item.widget);
    }

    // Tab and Shift+Tab go through the items with a tab stop in the template's order, round.
    void move_focus(bool forward)
    {
        const std::vector<DialogItem>& order = template_.items;
        const int count = static_cast<int>(order.size());
        const int focused = focused_item();
        int at = -1;
        for (int index = 0; index < count; ++index) {
            if (order[static_cast<std::size_t>(index)].id == focused)
                at = index;
        }
        // With nothing focused the search starts just outside the list, so that the first step
        // lands on the first item going forward and on the last going back.
        const int from = at >= 0 ? at : (forward ? -1 : count);
        for (int step = 1; step <= count; ++step) {
            // The second remainder brings negative positions back into range: one step back from 0
            // among 5 items is -1, then 4. Going up to `count` steps tries every item once, the
            // focused one last, and an empty template never gets here.
            const int index = ((from + (forward ? step : -step)) % count + count) % count;
            const Item* item = find(order[static_cast<std::size_t>(index)].id);
            if (item == nullptr || !takes_tab(*item))
                continue;
            focus_item(item->item.id);
            if (item->edit)
                item->edit->select_all();
            return;
        }
    }

    // TRUE stops GTK from handling the key further, and FALSE passes it on to the focused widget.
    static gboolean on_key(GtkWidget* window, GdkEventKey* event, gpointer data)
    {
        auto* dialog = static_cast<Dialog*>(data);
        if (event->keyval == GDK_KEY_Escape) {
            dialog->command(IDCANCEL, BN_CLICKED);
            return TRUE;
        }
        // Shift+Tab may arrive as ISO_Left_Tab or as Tab with Shift held, so the direction below
        // looks at both. With Ctrl or Alt held, Tab isn't used to move the focus.
        const bool tab =
            event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab || event->keyval == GDK_KEY_KP_Tab;
        if (tab && (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) == 0) {
            dialog->move_focus((event->state & GDK_SHIFT_MASK) == 0 && event->keyval != GDK_KEY_ISO_Left_Tab);
            return TRUE;
        }
        if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
            GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
            // A focused push button takes Enter itself; anywhere else it presses the default.
            if (focus != nullptr && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) {
                return FALSE;
            }
            // Also for a disabled default button: its procedure decides (and beeps).
            if (dialog->default_id_ != 0) {
                dialog->command(dialog->default_id_, BN_CLICKED);
            }
            return TRUE;
        }
        return FALSE;
    }

    // Only references are kept, so the template and the procedure must outlive this object.
    // run_modal_dialog's caller holds both until it returns.
    const DialogTemplate& template_;
    const DialogProc& procedure_;
    std::unique_ptr<NativeWindow> window_;
    // Sorted by id, not in tab order, which is why move_focus() walks template_.items instead.
    std::map<int, Item> items_;
    FontSpec font_;
    int unit_x_ = 7;   // the dialog font's average character width
    int unit_y_ = 15;  // and its line height
    int default_id_ = 0;
    int heading_id_ = 0;  // the item shown as the heading, none while 0
    // Set only by end(); run() leaves its loop on it and window_proc() drops late clicks by it.
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace

namespace {

// The dialogs run_modal_dialog shows, innermost last; the UI thread's own.
std::vector<DialogHost*>& shown_dialogs()
{
    static std::vector<DialogHost*> dialogs;
    return dialogs;
}

}  // namespace

int run_modal_dialog(NativeWindow* owner, const DialogTemplate& dialog, const DialogProc& procedure)
{
    // Without a display no GTK window can be made, so this is settled before any widget is
    // touched.
    if (gdk_display_get_default() == nullptr) {
        return -1;
    }
    Dialog running(dialog, procedure);
    if (!running.make(owner)) {
        return -1;
    }
    // Entered only after make() has succeeded. When the procedure opens another dialog, that one
    // is pushed on top and popped before this one's loop goes on, so pop_back() removes the right
    // entry.
    shown_dialogs().push_back(&running);
    const int result = running.run();
    shown_dialogs().pop_back();
    return result;
}

DialogHost* shown_dialog()
{
    return shown_dialogs().empty() ? nullptr : shown_dialogs().back();
}

}  // namespace zephrakon::platform
