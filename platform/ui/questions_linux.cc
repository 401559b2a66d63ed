/*
 * Shows modal GTK dialogs and file choosers, and hands a folder to the desktop. The dialogs first
 * check for a display and answer as cancelled or none without one, then run a nested main loop in
 * gtk_dialog_run, so timers and other events are handled while they wait. The choosers share
 * make_chooser and run_chooser, which also destroys the widget. The question on screen is kept in
 * one static record, through which other code on the UI thread can read and answer it.
 */
#include "platform/ui/questions.h"

#include <string>
#include <sys/stat.h>

#include <gtk/gtk.h>

#include "platform/ui/window_parts.h"

namespace zephrakon::platform {
namespace {

// Null when there is no owner or its window is gone; the dialog then opens without a parent.
GtkWindow* parent_of(NativeWindow* owner)
{
    return owner != nullptr && owner->exists() ? GTK_WINDOW(owner->parts().window) : nullptr;
}

bool is_folder(const std::string& path)
{
    struct stat status { };
    // stat follows links, so a link to a folder counts as a folder.
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Takes over the chooser and destroys it. An accepted file gives its path, and any other response,
// such as Cancel, Escape or the close box, gives an empty text. Accepting something without a
// local file name leaves the result at none.
std::optional<std::string> run_chooser(GtkWidget* chooser)
{
    const gint response = gtk_dialog_run(GTK_DIALOG(chooser));
    std::optional<std::string> result;
    if (response == GTK_RESPONSE_ACCEPT) {
        // The name is a copy that we must free, and it has to be fetched before the chooser is
        // destroyed.
        gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        if (file != nullptr) {
            result = std::string(file);
            g_free(file);
        }
    } else {
        result = std::string();
    }
    gtk_widget_destroy(chooser);
    return result;
}

// A modal chooser over the owner with Cancel and `accept`; local files only.
GtkWidget* make_chooser(NativeWindow* owner, std::string_view title, GtkFileChooserAction action, const char* accept)
{
    GtkWidget* chooser = gtk_file_chooser_dialog_new(std::string(title).c_str(), parent_of(owner), action, "_Cancel",
                                                     GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
    return chooser;
}

// Passes links and regular files with at least one execute bit: mode 0755 & 0111 is 0111 and
// passes, 0644 & 0111 is 0 and doesn't.
gboolean executable_only(const GtkFileFilterInfo* info, gpointer)
{
    if (info->filename == nullptr) {
        return FALSE;
    }
    struct stat status { };
    // lstat looks at the link itself, so a link is offered whatever it points to, even when its
    // target is missing.
    return ::lstat(info->filename, &status) == 0 &&
        (S_ISLNK(status.st_mode) || (S_ISREG(status.st_mode) && (status.st_mode & 0111) != 0));
}

}  // namespace

namespace {

// The question ask_three_way shows while it waits, with its text.
struct ShownQuestion {
    // Borrowed from ask_three_way, which destroys the dialog; null means that no question is
    // shown.
    GtkWidget* dialog = nullptr;
    std::string text;
};

ShownQuestion& shown()
{
    static ShownQuestion question;
    return question;
}

}  // namespace

std::optional<std::string> shown_question()
{
    if (shown().dialog == nullptr)
        return std::nullopt;
    return shown().text;
}

bool answer_shown_question(QuestionAnswer answer)
{
    if (shown().dialog == nullptr)
        return false;
    const gint response = answer == QuestionAnswer::first ? GTK_RESPONSE_YES
        : answer == QuestionAnswer::second                ? GTK_RESPONSE_NO
                                                          : GTK_RESPONSE_CANCEL;
    // Ends the gtk_dialog_run inside ask_three_way, which then goes on as if the button had been
    // pressed. The record is cleared there, not here.
    gtk_dialog_response(GTK_DIALOG(shown().dialog), response);
    return true;
}

QuestionAnswer ask_three_way(NativeWindow* owner, const QuestionTexts& texts)
{
    // Without a display nobody can answer, so the question counts as cancelled.
    if (gdk_display_get_default() == nullptr) {
        return QuestionAnswer::cancel;
    }
    // The text goes through "%s" so that a percent sign in it isn't read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(parent_of(owner), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                               GTK_BUTTONS_NONE, "%s", texts.question.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), texts.title.c_str());
    if (texts.right_to_left) {
        gtk_widget_set_direction(dialog, GTK_TEXT_DIR_RTL);
    }
    // Buttons appear in the order they are added: Cancel first, the main answer last.
    gtk_dialog_add_button(GTK_DIALOG(dialog), texts.cancel.c_str(), GTK_RESPONSE_CANCEL);
    if (!texts.second.empty()) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), texts.second.c_str(), GTK_RESPONSE_NO);
    }
    gtk_dialog_add_button(GTK_DIALOG(dialog), texts.first.c_str(), GTK_RESPONSE_YES);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                    texts.cancel_is_default ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_YES);
    // A timer can ask another question while this one waits. The inner call then replaces the
    // record and puts this one back when it ends; with no outer question, the restored record has
    // a null dialog.
    const ShownQuestion outer = shown();
    shown() = {dialog, texts.question};
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    shown() = outer;
    gtk_widget_destroy(dialog);
    switch (response) {
    case GTK_RESPONSE_YES:
        return QuestionAnswer::first;
    case GTK_RESPONSE_NO:
        return QuestionAnswer::second;
    // Escape and the close box arrive as a delete event, not as GTK_RESPONSE_CANCEL, and end up
    // here as well.
    default:
        return QuestionAnswer::cancel;
    }
}

void show_message(NativeWindow* owner, MessageKind kind, std::string_view title, std::string_view text,
                  std::string_view ok, bool right_to_left)
{
    if (gdk_display_get_default() == nullptr) {
        return;
    }
    const GtkMessageType type = kind == MessageKind::error ? GTK_MESSAGE_ERROR
        : kind == MessageKind::warning                     ? GTK_MESSAGE_WARNING
                                                           : GTK_MESSAGE_INFO;
    // Copied because GTK needs text that ends in a zero byte, which a string_view doesn't promise.
    const std::string message(text);
    GtkWidget* dialog =
        gtk_message_dialog_new(parent_of(owner), GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), std::string(title).c_str());
    if (right_to_left) {
        gtk_widget_set_direction(dialog, GTK_TEXT_DIR_RTL);
    }
    gtk_dialog_add_button(GTK_DIALOG(dialog), std::string(ok).c_str(), GTK_RESPONSE_OK);
    // The response isn't looked at: OK, Escape and the close box all just end the message.
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

std::optional<std::string> choose_folder(NativeWindow* owner, std::string_view title, std::string_view start_folder)
{
    if (gdk_display_get_default() == nullptr) {
        return std::nullopt;
    }
    GtkWidget* chooser = make_chooser(owner, title, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Select");
    const std::string start(start_folder);
    // A start folder that doesn't exist leaves the chooser at its own default place.
    if (is_folder(start)) {
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), start.c_str());
    }
    return run_chooser(chooser);
}

std::optional<std::string> choose_program(NativeWindow* owner, std::string_view title, std::string_view filter_label)
{
    if (gdk_display_get_default() == nullptr) {
        return std::nullopt;
    }
    GtkWidget* chooser = make_chooser(owner, title, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open");
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, std::string(filter_label).c_str());
    // GTK_FILE_FILTER_FILENAME asks GTK to fill in the local path that executable_only reads. The
    // chooser takes over the filter in the next call, so it isn't freed here.
    gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_FILENAME, executable_only, nullptr, nullptr);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
    return run_chooser(chooser);
}

std::optional<std::string> choose_save_file(NativeWindow* owner, std::string_view title, std::string_view start_folder,
                                            std::string_view file_name)
{
    if (gdk_display_get_default() == nullptr) {
        return std::nullopt;
    }
    GtkWidget* chooser = make_chooser(owner, title, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    const std::string start(start_folder);
    if (is_folder(start)) {
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), start.c_str());
    }
    // Only proposes a name in the entry field, so the file need not exist yet.
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), std::string(file_name).c_str());
    return run_chooser(chooser);
}

std::optional<std::string> choose_open_file(NativeWindow* owner, std::string_view title, std::string_view start_folder,
                                            std::string_view filter_label, std::string_view pattern)
{
    if (gdk_display_get_default() == nullptr) {
        return std::nullopt;
    }
    GtkWidget* chooser = make_chooser(owner, title, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open");
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, std::string(filter_label).c_str());
    // A shell-style pattern matched against the name shown for the file.
    gtk_file_filter_add_pattern(filter, std::string(pattern).c_str());
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
    const std::string start(start_folder);
    if (is_folder(start)) {
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), start.c_str());
    }
    return run_chooser(chooser);
}

// Checks the folder before anything is launched, so a file or a missing path answers false without
// opening another program.
bool open_folder(NativeWindow* owner, std::string_view folder)
{
    const std::string path(folder);
    if (!is_folder(path)) {
        return false;
    }
    // Escapes what a URI can't hold, a space becoming %20. It fails on a relative path, which then
    // answers false.
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr) {
        return false;
    }
    // True means that a program was launched for the folder, not that its window has appeared.
    const gboolean shown = gtk_show_uri_on_window(parent_of(owner), uri, GDK_CURRENT_TIME, nullptr);
    g_free(uri);
    return shown != FALSE;
}

}  // namespace zephrakon::platform
