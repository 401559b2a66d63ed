/*
 * Implements a single-line text entry as a GtkEntry inside a GtkLayout frame on the window's
 * layer. The owner sets geometry, looks and filters through the EditControl methods; GTK signals
 * bring back typing, focus, keys and drawing, and notify passes changes of text and focus to the
 * window. entry_ tells whether the widget still lives: on_destroy clears it when the window goes
 * first, and methods that touch the entry test it. Sizes arrive in device pixels and are divided
 * by the window's scale factor for GTK.
 */
#include <algorithm>
#include <cstring>

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include "platform/ui/edit_control.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/pango_text.h"
#include "platform/ui/window_messages.h"
#include "platform/ui/window_parts.h"

namespace zephrakon::platform {
namespace {

// The theme's transitions would fade a new colour in from the theme's own over a few frames, so
// a dark window's lines would open black and a picture taken at once would keep them so.
constexpr const char* EntryStyle =
    "entry { border: none; background: transparent; box-shadow: none; padding: 0; margin: 0; min-height: 0; "
    "outline: none; transition: none; }";

// A GtkEntry inside a GtkLayout of its own: the layout has a window, so moving the entry up
// inside it shows only a band of the line.
class EditLine final : public EditControl {
public:
    EditLine(NativeWindow& parent, int control_id)
        : parent_(parent)
        , control_id_(control_id)
    {
        frame_ = gtk_layout_new(nullptr, nullptr);
        entry_ = gtk_entry_new();
        // Pairs with the unref in the destructor. It doesn't sink the floating reference, which is
        // left for the container that takes the frame.
        g_object_ref(frame_);
        gtk_entry_set_has_frame(GTK_ENTRY(entry_), FALSE);
        gtk_entry_set_max_length(GTK_ENTRY(entry_), 1000);
        gtk_entry_set_invisible_char(GTK_ENTRY(entry_), 0x25CF);
        // Without a width in characters GTK makes an entry at least 150 pixels wide, wider than a
        // narrow place, and the end of a right-aligned text would lie past the visible edge.
        gtk_entry_set_width_chars(GTK_ENTRY(entry_), 0);
        style_ = gtk_css_provider_new();
        apply_style();
        // The provider is attached once; apply_style later reloads the same provider, so a new
        // colour needs no second attachment.
        gtk_style_context_add_provider(gtk_widget_get_style_context(entry_), GTK_STYLE_PROVIDER(style_),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        gtk_layout_put(GTK_LAYOUT(frame_), entry_, 0, 0);
        // The entry itself stays shown, and place and hide switch only the frame.
        gtk_widget_show(entry_);
        layer_put(parent.parts(), frame_, GdkRectangle{0, 0, 1, 1});
        mark_edit_frame(frame_, entry_, control_id);
        // Keeps a gtk_widget_show_all on the window from revealing a line its owner hasn't placed.
        gtk_widget_set_no_show_all(frame_, TRUE);
        gtk_widget_hide(frame_);
        // Each handler gets `this` as its data, which is also what the destructor and on_destroy
        // disconnect by.
        g_signal_connect(entry_, "changed", G_CALLBACK(on_changed), this);
        g_signal_connect(entry_, "notify::is-focus", G_CALLBACK(on_focus_changed), this);
        g_signal_connect(entry_, "key-press-event", G_CALLBACK(on_key_press), this);
        g_signal_connect(entry_, "insert-text", G_CALLBACK(on_insert_text), this);
        // Runs after the entry's own drawing, so the placeholder is painted on top of it.
        g_signal_connect_after(entry_, "draw", G_CALLBACK(on_draw), this);
        g_signal_connect(entry_, "destroy", G_CALLBACK(on_destroy), this);
    }

    EditLine(const EditLine&) = delete;
    EditLine& operator=(const EditLine&) = delete;

    ~EditLine() override
    {
        if (entry_ != nullptr) {
            // Comes before the destroy, so that tearing down the widgets can't call handlers or
            // send the window messages about a line that is going away.
            g_signal_handlers_disconnect_by_data(entry_, this);
            entry_ = nullptr;
            // The entry still lives, so its window does too.
            gtk_widget_destroy(frame_);
        }
        // Reached on both ways: when the window went first, the widgets are already destroyed and
        // just these references are left to drop.
        g_object_unref(frame_);
        g_object_unref(style_);
    }

    void place(const PixelRect& rect) override
    {
        if (entry_ == nullptr) {
            return;
        }
        rect_ = rect;
        layout();
        gtk_widget_show(frame_);
    }

    void hide() override
    {
        if (entry_ != nullptr) {
            gtk_widget_hide(frame_);
        }
    }

    [[nodiscard]] bool visible() const override { return entry_ != nullptr && gtk_widget_get_visible(frame_); }

    void set_band(const std::optional<EditBand>& band) override
    {
        // Remembered and applied again by each layout, so a band set before place counts too. It
        // doesn't show a hidden line.
        band_ = band;
        if (entry_ != nullptr) {
            layout();
        }
    }

    void set_font(const FontSpec& font) override
    {
        // Stored before the checks because on_draw builds the placeholder from it.
        font_ = font;
        if (entry_ == nullptr || !font.valid()) {
            return;
        }
        PangoAttrList* attributes = pango_attr_list_new();
        PangoFontDescription* description = pango_font_description_new();
        pango_font_description_set_family(description, font.family.c_str());
        // An absolute size is in pixels, not points, and GTK multiplies by the scale factor
        // itself: 30 device pixels at factor 2 are set as 15 * PANGO_SCALE.
        pango_font_description_set_absolute_size(
            description, static_cast<double>(font.pixel_height) * PANGO_SCALE / parent_.scale_factor());
        pango_font_description_set_weight(description, static_cast<PangoWeight>(font.weight));
        // The attribute copies the description and the list takes over the attribute, so just the
        // description and the list are released here.
        pango_attr_list_insert(attributes, pango_attr_font_desc_new(description));
        pango_font_description_free(description);
        gtk_entry_set_attributes(GTK_ENTRY(entry_), attributes);
        pango_attr_list_unref(attributes);
    }

    void set_text_colour(std::uint32_t colour) override
    {
        text_colour_ = colour;
        // Needs no test of entry_: the provider is the line's own and outlives the widget.
        apply_style();
    }

    void set_placeholder(std::string_view text, std::uint32_t colour, bool right_to_left) override
    {
        placeholder_ = std::string(text);
        placeholder_colour_ = colour;
        placeholder_rtl_ = right_to_left;
        if (entry_ != nullptr) {
            // A right-to-left window's lines start typing at the right as well.
            gtk_widget_set_direction(entry_, right_to_left ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
            // The placeholder is painted by on_draw, so GTK doesn't know that it changed.
            gtk_widget_queue_draw(entry_);
        }
    }

    void set_masked(bool on) override
    {
        if (entry_ != nullptr) {
            // Changes the display only: text still returns the real characters, while shown_text
            // returns the mask.
            gtk_entry_set_visibility(GTK_ENTRY(entry_), on ? FALSE : TRUE);
            gtk_widget_queue_draw(entry_);
        }
    }

    void set_read_only(bool on) override
    {
        if (entry_ != nullptr) {
            gtk_editable_set_editable(GTK_EDITABLE(entry_), on ? FALSE : TRUE);
        }
    }

    void set_max_length(int characters) override
    {
        if (entry_ != nullptr) {
            gtk_entry_set_max_length(GTK_ENTRY(entry_), std::clamp(characters, 0, 65535));
        }
    }

    void set_lower_case(bool on) override { lower_case_ = on; }
    void set_key_filter(EditKeyFilter filter) override { key_filter_ = std::move(filter); }
    void set_takes_navigation_keys(bool on) override { navigation_keys_ = on; }
    void set_char_filter(EditCharFilter filter) override { char_filter_ = std::move(filter); }

    void set_text(std::string_view text) override
    {
        if (entry_ != nullptr) {
            // The copy supplies the closing zero a string_view may lack. A different text raises
            // the same signals as typing, so the owner gets EN_CHANGE and lower casing applies
            // here too.
            gtk_entry_set_text(GTK_ENTRY(entry_), std::string(text).c_str());
        }
    }

    [[nodiscard]] std::string text() const override
    {
        return entry_ != nullptr ? std::string(gtk_entry_get_text(GTK_ENTRY(entry_))) : std::string();
    }

    [[nodiscard]] std::string shown_text() const override
    {
        if (entry_ == nullptr) {
            return {};
        }
        // Read from the entry's layout, which holds what is displayed, so a masked line gives its
        // mask characters.
        return pango_layout_get_text(gtk_entry_get_layout(GTK_ENTRY(entry_)));
    }

    void select_all() override
    {
        if (entry_ != nullptr) {
            gtk_editable_select_region(GTK_EDITABLE(entry_), 0, -1);
        }
    }

    // Keeps the text as it is: GTK would select it all.
    void focus() override
    {
        if (entry_ != nullptr) {
            gtk_entry_grab_focus_without_selecting(GTK_ENTRY(entry_));
        }
    }

    [[nodiscard]] bool has_focus() const override { return entry_ != nullptr && gtk_widget_is_focus(entry_); }

    void set_access_name(std::string_view name) override
    {
        if (entry_ != nullptr) {
            atk_object_set_name(gtk_widget_get_accessible(entry_), std::string(name).c_str());
        }
    }

    [[nodiscard]] std::string access_name() const override
    {
        const char* name = entry_ != nullptr ? atk_object_get_name(gtk_widget_get_accessible(entry_)) : nullptr;
        return name != nullptr ? name : "";
    }

    void set_access_help(std::string_view help) override
    {
        if (entry_ != nullptr) {
            atk_object_set_description(gtk_widget_get_accessible(entry_), std::string(help).c_str());
        }
    }

    [[nodiscard]] std::string access_help() const override
    {
        const char* help = entry_ != nullptr ? atk_object_get_description(gtk_widget_get_accessible(entry_)) : nullptr;
        return help != nullptr ? help : "";
    }

private:
    void apply_style()
    {
        // Loading replaces everything the provider held, so the base style has to be put in again
        // with each colour.
        std::string css = EntryStyle;
        if (text_colour_) {
            css +=
                " entry { color: " + css_colour(*text_colour_) + "; caret-color: " + css_colour(*text_colour_) + "; }";
        }
        gtk_css_provider_load_from_data(style_, css.c_str(), -1, nullptr);
    }

    // Moves the frame to the visible band and shifts the entry up inside it. At factor 2, rect
    // {20, 40, 200, 60} with band 20 to 60 becomes x 10, y 20, size 100 by 30 and band 10 to 30:
    // the frame goes to (10, 30) with height 20 and the entry to y -10.
    void layout()
    {
        const int factor = parent_.scale_factor();
        const int x = rect_.x / factor;
        const int y = rect_.y / factor;
        // At least 1, since the division can give 0 for a small place.
        const int width = std::max(1, rect_.width / factor);
        const int height = std::max(1, rect_.height / factor);
        int top = 0;
        int bottom = height;
        if (band_) {
            top = std::clamp(band_->top / factor, 0, height);
            // The lower limit is the clamped top, so a band that ends above its start gives height
            // 0, raised to 1 below, and never a negative one.
            bottom = std::clamp(band_->bottom / factor, top, height);
        }
        layer_move(frame_, GdkRectangle{x, y + top, width, std::max(1, bottom - top)});
        gtk_layout_move(GTK_LAYOUT(frame_), entry_, 0, -top);
        gtk_widget_set_size_request(entry_, width, height);
    }

    void notify(std::uint16_t code)
    {
        // The id is cut to 16 bits, so the window can recognise only ids from 0 to 65535.
        parent_.send(WM_COMMAND, make_wparam(static_cast<std::uint16_t>(control_id_), code), 0);
    }

    static void on_changed(GtkEditable*, gpointer data) { static_cast<EditLine*>(data)->notify(EN_CHANGE); }

    // The keyboard focus of its window, whether or not the window is the active one: the
    // owner paints the field by it.
    static void on_focus_changed(GObject*, GParamSpec*, gpointer data)
    {
        auto* line = static_cast<EditLine*>(data);
        // The placeholder depends on the focus, so the entry is redrawn as well as the owner's
        // field around it.
        gtk_widget_queue_draw(line->entry_);
        line->parent_.invalidate();
        line->notify(gtk_widget_is_focus(line->entry_) ? EN_SETFOCUS : EN_KILLFOCUS);
    }

    // TRUE ends the handling of the key, FALSE lets GTK go on with it. Refused characters are
    // dropped first, then the few keys meant for the owner go to its filter, and the rest reach
    // the entry as ordinary typing.
    static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        auto* line = static_cast<EditLine*>(data);
        if (line->refuses_typed(event)) {
            gtk_widget_error_bell(line->entry_);
            return TRUE;
        }
        const std::uint32_t key = virtual_key_of(event->keyval);
        // Ctrl+, is the window's own shortcut (the settings), also while a line has the keyboard.
        const bool window_shortcut =
            key == VK_OEM_COMMA && (event->state & GDK_CONTROL_MASK) != 0 && (event->state & GDK_MOD1_MASK) == 0;
        const bool navigation = line->navigation_keys_ &&
            (key == VK_UP || key == VK_DOWN || ((event->state & GDK_CONTROL_MASK) != 0 && key >= 'A' && key <= 'Z'));
        // Up and Down do nothing in a one-line field: left to GTK they would move the keyboard out
        // of the line to a neighbouring widget behind the owner's back.
        if ((key == VK_UP || key == VK_DOWN) && !navigation) {
            return TRUE;
        }
        if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE && !window_shortcut && !navigation) {
            return FALSE;
        }
        // Without a filter, or when it answers false, Enter and Escape go on to GTK.
        if (line->key_filter_ && line->key_filter_(key)) {
            return TRUE;
        }
        // Tab never leaves the line on its own: moving the keyboard is the owner's.
        return key == VK_TAB ? TRUE : FALSE;
    }

    // A typed printable character the owner's filter refuses; shortcuts with Ctrl or Alt pass.
    [[nodiscard]] bool refuses_typed(const GdkEventKey* event) const
    {
        if (!char_filter_ || (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) {
            return false;
        }
        const gunichar character = gdk_keyval_to_unicode(event->keyval);
        // Keys that stand for no character give 0 and pass, as do controls below 32 and DEL, so
        // editing keys work whatever the filter says.
        return character >= 32 && character != 127 && !char_filter_(static_cast<char32_t>(character));
    }

    // Lower-cases text on its way in, both typed and pasted. For "AbC" it inserts "abc" itself and
    // cancels the original insertion; text that is already lower case is left to GTK's own
    // handler.
    static void on_insert_text(GtkEditable* editable, gchar* text, gint length, gint* position, gpointer data)
    {
        auto* line = static_cast<EditLine*>(data);
        if (!line->lower_case_) {
            return;
        }
        gchar* lower = g_utf8_strdown(text, length);
        if (std::string_view(lower) != std::string_view(text, length < 0 ? std::strlen(text) : length)) {
            // The nested insertion raises this same signal, so the handler is blocked for it. That
            // call also advances `position`, which the outer caller reads afterwards.
            g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(on_insert_text), data);
            gtk_editable_insert_text(editable, lower, -1, position);
            g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(on_insert_text), data);
            // The nested emission has ended by now, so this stops the outer one, which would
            // insert the original text as well.
            g_signal_stop_emission_by_name(editable, "insert-text");
        }
        g_free(lower);
    }

    static gboolean on_draw(GtkWidget* widget, cairo_t* context, gpointer data)
    {
        auto* line = static_cast<EditLine*>(data);
        // GTK's own placeholder isn't used; this one appears just while the line is empty and
        // without focus.
        if (line->placeholder_.empty() || gtk_entry_get_text_length(GTK_ENTRY(widget)) != 0 ||
            gtk_widget_is_focus(widget)) {
            return FALSE;
        }
        GdkRectangle area;
        gtk_entry_get_text_area(GTK_ENTRY(widget), &area);
        PangoContext* pango = gtk_widget_create_pango_context(widget);
        // A copy, so that the stored font keeps its device pixels. Drawing here is in GTK's
        // logical pixels, and the size never falls below 1.
        FontSpec font = line->font_;
        font.pixel_height = std::max(1, font.pixel_height / line->parent_.scale_factor());
        PangoLayout* layout =
            make_text_layout(pango, line->placeholder_, font,
                             line->placeholder_rtl_ ? TextReading::right_to_left : TextReading::left_to_right);
        pango_layout_set_width(layout, area.width * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        if (line->placeholder_rtl_) {
            pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        }
        int text_width = 0;
        int text_height = 0;
        pango_layout_get_pixel_size(layout, &text_width, &text_height);
        const std::uint32_t colour = line->placeholder_colour_;
        cairo_save(context);
        cairo_set_source_rgb(context, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                             (colour & 0xFF) / 255.0);
        // Centres by whole pixels: an area 20 high and text 15 high give an offset of 2.
        cairo_move_to(context, area.x, area.y + (area.height - text_height) / 2);
        pango_cairo_show_layout(context, layout);
        cairo_restore(context);
        g_object_unref(layout);
        g_object_unref(pango);
        return FALSE;
    }

    static void on_destroy(GtkWidget*, gpointer data)
    {
        auto* line = static_cast<EditLine*>(data);
        g_signal_handlers_disconnect_by_data(line->entry_, line);
        // From here on the owner may still call the line: setters do nothing to the widget and
        // text returns an empty string.
        line->entry_ = nullptr;
        // The frame outlives the entry through the line's reference, so its tag must not keep
        // pointing at the destroyed widget.
        mark_edit_frame(line->frame_, nullptr, 0);
    }

    // Used only while the entry lives, so the window must exist for as long as the entry does.
    NativeWindow& parent_;
    int control_id_;
    GtkWidget* frame_ = nullptr;  // referenced: kept until the line goes, also after its window
    GtkWidget* entry_ = nullptr;  // null once GTK destroyed it with the window
    GtkCssProvider* style_ = nullptr;
    PixelRect rect_;
    std::optional<EditBand> band_;
    FontSpec font_;
    // Unset until the owner chooses a colour; the theme's own applies meanwhile.
    std::optional<std::uint32_t> text_colour_;
    std::string placeholder_;
    std::uint32_t placeholder_colour_ = 0x5F5F5F;
    bool placeholder_rtl_ = false;
    bool lower_case_ = false;
    EditKeyFilter key_filter_;
    bool navigation_keys_ = false;
    EditCharFilter char_filter_;
};

constexpr const char* EntryKey = "zephrakon-edit-entry";
constexpr const char* ControlKey = "zephrakon-edit-control";

}  // namespace

// Tags the frame so that code holding just the widget can find the line's entry and id. A null
// entry removes the tag.
void mark_edit_frame(GtkWidget* frame, GtkWidget* entry, int control_id)
{
    g_object_set_data(G_OBJECT(frame), EntryKey, entry);
    g_object_set_data(G_OBJECT(frame), ControlKey, GINT_TO_POINTER(control_id));
}

// `control_id` must not be null, as it is written in either case. A widget without the tag gives
// null and id 0; the entry decides, because 0 could also be a stored id.
GtkWidget* edit_frame_entry(GtkWidget* frame, int* control_id)
{
    auto* entry = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(frame), EntryKey));
    *control_id = entry != nullptr ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(frame), ControlKey)) : 0;
    return entry;
}

std::unique_ptr<EditControl> make_edit_line(NativeWindow& parent, int control_id)
{
    // The constructor puts the frame on the window's layer, so the window has to exist before it
    // runs.
    if (!parent.exists()) {
        return nullptr;
    }
    return std::make_unique<EditLine>(parent, control_id);
}

}  // namespace zephrakon::platform
