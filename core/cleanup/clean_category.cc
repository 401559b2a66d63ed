/*
 * Lets the clean-up's own refusals travel as std::error_code next to the system's errors.
 * make_clean_error ties a CleanError to the category, and reason_of later tells the two kinds
 * apart by that category.
 */
#include "core/cleanup/clean_category.h"

namespace zephrakon::core {

namespace {

class CleanCategory final : public std::error_category {
public:
    [[nodiscard]] const char* name() const noexcept override { return "zephrakon.clean"; }

    [[nodiscard]] std::string message(int code) const override
    {
        switch (static_cast<CleanError>(code)) {
        case CleanError::link:
            return "it's a link";
        case CleanError::hard_link:
            return "it has more than one hard link";
        case CleanError::written_recently:
            return "it was written to within the day";
        case CleanError::gone:
            return "it isn't there any more";
        }
        // Reached for a number outside the enum, which an error_code can hold.
        return "clean-up error";
    }
};

}  // namespace

const std::error_category& clean_category()
{
    // Categories compare by address, so every code has to refer to this one object.
    static const CleanCategory category;
    return category;
}

std::error_code make_clean_error(CleanError error)
{
    return {static_cast<int>(error), clean_category()};
}

std::string reason_of(const std::error_code& error)
{
    // The category comes first because numbers overlap: 2 is hard_link here but "no such file"
    // among Linux's system errors.
    if (error.category() == clean_category()) {
        if (error.value() == static_cast<int>(CleanError::link))
            return "link";
        if (error.value() == static_cast<int>(CleanError::hard_link))
            return "hard_link";
        return "";
    }
    if (error == std::errc::no_such_file_or_directory)
        return "";
    // Any other error lands here, even a code that means success, so call this after a real
    // failure.
    return "in_use";
}

}  // namespace zephrakon::core
