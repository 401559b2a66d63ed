/*
 * Hands the save question to the platform's three-way dialog and returns the answer as a number.
 */
#include "window/shell/save_question.h"

#include "platform/ui/questions.h"

namespace zephrakon::window {

namespace {

using namespace platform;

}  // namespace

std::uint8_t ask_question(NativeWindow* owner, bool right_to_left, const std::string& title,
                          const std::string& question, const std::string& save_label,
                          const std::string& dont_save_label, const std::string& cancel_label)
{
    const QuestionAnswer answer =
        ask_three_way(owner, {title, question, save_label, dont_save_label, cancel_label, right_to_left});
    // The enumerator's value is passed on unchanged, so callers depend on the numbering of
    // QuestionAnswer.
    return static_cast<std::uint8_t>(answer);
}

}  // namespace zephrakon::window
