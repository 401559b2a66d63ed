#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The notes the window program leaves beside its staged copy for the removal run
// ("remove-program.json"): which product to remove, where the window stood, and what the result
// page says about the clean-up before it.
namespace zephrakon::window {

struct RemovalNotes {
    std::string product;       // the installed product's code, braced
    std::uint32_t parent = 0;  // the window program that wrote the notes; 0 for none
    std::int32_t x = 0;        // where the uninstall window's top-left corner stood
    std::int32_t y = 0;
    std::string deleted;            // what was deleted
    std::vector<std::string> kept;  // what stayed, one item each
    std::vector<std::string> problems;
    std::string data_folder;  // offered as "Open the data folder" when not empty
};

inline constexpr std::size_t RemovalNotesLimit = 262144;

// The notes as JSON: the keys in order, indented by 2, no final newline.
[[nodiscard]] std::string removal_notes_json(const RemovalNotes& notes);

// The notes, or none when any member is missing or of the wrong type, the product isn't a
// product code, or parent isn't an unsigned 32-bit number. x and y keep their low 32 bits.
[[nodiscard]] std::optional<RemovalNotes> read_removal_notes(std::string_view text);

// The notes path that follows the first "--remove-program" followed by a non-empty argument.
[[nodiscard]] std::optional<std::string> remove_program_argument(const std::vector<std::string>& arguments);

// The texts one a line: a line feed before each text once the result isn't empty.
[[nodiscard]] std::string join_lines(const std::vector<std::string>& lines);

}  // namespace zephrakon::window
