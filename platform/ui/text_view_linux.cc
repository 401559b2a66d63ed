/*
 * Builds the read-only text view from GTK widgets and places it on the parent window's layer. The
 * widgets can go before the C++ object does, when the parent window is destroyed; the destroy
 * signal then clears view_, and the other methods test it before touching a widget. Callers work
 * in device pixels, which are divided by the window's scale factor for GTK.
 */
#include "platform/ui/text_view.h"

#include <algorithm>

#include <gtk/gtk.h>

#include "platform/ui/window_parts.h"

namespace zephrakon::platform {
namespace {

// A GtkTextView in a GtkScrolledWindow; the scrolled window is the layer's child.
class ScrolledText final : public TextView {
public:
    ScrolledText(NativeWindow& parent, std::string_view text, const TextViewLook& look)
        : parent_(parent)
    {
        frame_ = gtk_scrolled_window_new(nullptr, nullptr);
        // Keeps frame_ a valid object after the parent window has destroyed it, until the
        // destructor lets go.
        g_object_ref(frame_);
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(frame_), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
        view_ = gtk_text_view_new();
        gtk_text_view_set_editable(GTK_TEXT_VIEW(view_), FALSE);
        gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view_), FALSE);
        // Breaks between words, and inside a word only when it is too long for a line; there is no
        // sideways scrolling to reach the rest.
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), GTK_WRAP_WORD_CHAR);
        gtk_widget_set_direction(view_, look.right_to_left ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_)), text.data(),
                                 static_cast<int>(text.size()));
        style(look);
        if (!look.access_name.empty())
            atk_object_set_name(gtk_widget_get_accessible(view_), look.access_name.c_str());
        gtk_container_add(GTK_CONTAINER(frame_), view_);
        gtk_widget_show(view_);
        layer_put(parent.parts(), frame_, GdkRectangle{0, 0, 1, 1});
        // Keeps a gtk_widget_show_all on the parent from revealing the view before place() does.
        gtk_widget_set_no_show_all(frame_, TRUE);
        gtk_widget_hide(frame_);
        g_signal_connect(view_, "destroy", G_CALLBACK(on_destroy), this);
    }

    ScrolledText(const ScrolledText&) = delete;
    ScrolledText& operator=(const ScrolledText&) = delete;

    ~ScrolledText() override
    {
        if (view_ != nullptr) {
            // Disconnected first, so that destroying the frame doesn't call back into an object
            // being destroyed.
            g_signal_handlers_disconnect_by_data(view_, this);
            gtk_widget_destroy(frame_);
        }
        g_object_unref(frame_);
    }

    void place(const PixelRect& rect) override
    {
        if (view_ == nullptr)
            return;
        const int factor = std::max(1, parent_.scale_factor());
        // At scale factor 2 a width of 301 becomes 150. A width or height that would come to 0 is
        // raised to 1.
        layer_move(frame_,
                   GdkRectangle{rect.x / factor, rect.y / factor, std::max(1, rect.width / factor),
                                std::max(1, rect.height / factor)});
        gtk_widget_show(frame_);
    }

    std::string text() const override
    {
        if (view_ == nullptr)
            return {};
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
        GtkTextIter start;
        GtkTextIter end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        // Returns a new string that the caller frees; FALSE leaves out invisible text.
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        std::string result = text;
        g_free(text);
        return result;
    }

    void focus() override
    {
        if (view_ != nullptr)
            gtk_widget_grab_focus(view_);
    }

    bool has_focus() const override { return view_ != nullptr && gtk_widget_is_focus(view_); }

private:
    // Needs view_ to exist, so the constructor calls it after creating the widget.
    void style(const TextViewLook& look)
    {
        GtkCssProvider* provider = gtk_css_provider_new();
        const int factor = std::max(1, parent_.scale_factor());
        // GTK scales CSS pixels itself, so a 30 pixel font at factor 2 is written as 15px.
        const std::string css = "textview, textview text { color: " + css_colour(look.text_colour) +
            "; background-color: " + css_colour(look.background) + "; font-family: " + look.font.family +
            "; font-size: " + std::to_string(std::max(1, look.font.pixel_height / factor)) + "px; }";
        gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
        gtk_style_context_add_provider(gtk_widget_get_style_context(view_), GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        // The style context holds its own reference to the provider.
        g_object_unref(provider);
        gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view_), 4);
        gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view_), 4);
    }

    static void on_destroy(GtkWidget*, gpointer data) { static_cast<ScrolledText*>(data)->view_ = nullptr; }

    // Borrowed: place() asks it for the scale factor, so it must outlive its use here.
    NativeWindow& parent_;
    GtkWidget* frame_ = nullptr;  // the scrolled window (referenced)
    GtkWidget* view_ = nullptr;   // null once the window took it away
};

}  // namespace

std::unique_ptr<TextView> make_text_view(NativeWindow& parent, std::string_view text, const TextViewLook& look)
{
    if (!parent.exists())
        return nullptr;
    return std::make_unique<ScrolledText>(parent, text, look);
}

}  // namespace zephrakon::platform
