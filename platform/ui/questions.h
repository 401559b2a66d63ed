#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/native_window.h"

namespace zephrakon::platform {

// The answers of a three-button question.
enum class QuestionAnswer : std::uint8_t { first = 0, second = 1, cancel = 2 };

// Texts of a question: its title, the question itself and the labels of its two own buttons and
// of Cancel.
struct QuestionTexts {
    std::string title;
    std::string question;
    std::string first;
    std::string second;
    std::string cancel;
    bool right_to_left = false;
    bool cancel_is_default = false;  // for a question whose first answer can't be undone
};

// A modal question over `owner` (may be null) with two buttons and Cancel, or one and Cancel when
// `second` is empty; the first is the default unless Cancel is, Escape and the close box cancel.
[[nodiscard]] QuestionAnswer ask_three_way(NativeWindow* owner, const QuestionTexts& texts);

// The question of ask_three_way while it is on screen; none otherwise. UI thread (display tests
// answer it from a timer, which runs while the question waits).
[[nodiscard]] std::optional<std::string> shown_question();
// Answers the question on screen as its button would; false when none is shown.
bool answer_shown_question(QuestionAnswer answer);

enum class MessageKind : std::uint8_t { information, warning, error };

// A modal message with one OK button labelled `ok`.
void show_message(NativeWindow* owner, MessageKind kind, std::string_view title, std::string_view text,
                  std::string_view ok, bool right_to_left);

// File choosers. Each answers none when the chooser can't be shown, an empty text when the
// user cancelled, and the chosen path otherwise.
[[nodiscard]] std::optional<std::string> choose_folder(NativeWindow* owner, std::string_view title,
                                                       std::string_view start_folder);
// Only executable files are offered; a link is returned as the link itself. `filter_label`
// names the file type in the chooser.
[[nodiscard]] std::optional<std::string> choose_program(NativeWindow* owner, std::string_view title,
                                                        std::string_view filter_label);
// Asks where to save, starting with `file_name` in `start_folder`; asks before replacing.
[[nodiscard]] std::optional<std::string> choose_save_file(NativeWindow* owner, std::string_view title,
                                                          std::string_view start_folder, std::string_view file_name);

// Asks for an existing file ending in `pattern` ("*.zip"), which `filter_label` names, starting
// in `start_folder`.
[[nodiscard]] std::optional<std::string> choose_open_file(NativeWindow* owner, std::string_view title,
                                                          std::string_view start_folder, std::string_view filter_label,
                                                          std::string_view pattern);

// Opens a folder in the desktop's file manager; false when it doesn't name a folder or no file
// manager takes it.
[[nodiscard]] bool open_folder(NativeWindow* owner, std::string_view folder);

}  // namespace zephrakon::platform
