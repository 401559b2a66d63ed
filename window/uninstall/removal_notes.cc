/*
 * Turns the removal notes into JSON and back, so that one run of the program can hand them to the
 * next. Reading is all or nothing: the members are looked up first and checked in a single
 * condition, so half-filled notes never come out. Writer and reader each spell out the key names,
 * which therefore have to change together.
 */
#include "window/uninstall/removal_notes.h"

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "platform/installer/package_manifest.h"

namespace zephrakon::window {

namespace {

// The list when the member is an array of strings only; else no value.
std::optional<std::vector<std::string>> optional_text_list(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* list = base::array_member(object, key);
    if (list == nullptr)
        return std::nullopt;
    // An empty array ends as an empty list and not as no value, so notes with nothing kept are
    // still accepted.
    std::vector<std::string> texts;
    for (const nlohmann::json& item : *list) {
        if (!item.is_string())
            return std::nullopt;
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// Codes in either case are accepted, as the installed product's code is compared byte for byte.
bool is_braced_code(const std::string& text)
{
    // Only this copy is raised, 'b' becoming 'B', for the check. The notes keep the code as
    // written, so one in lower case passes here and still differs from an installed code in upper
    // case.
    std::string upper = text;
    for (char& c : upper)
        c = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
    return platform::is_product_code(upper);
}

}  // namespace

std::string removal_notes_json(const RemovalNotes& notes)
{
    const nlohmann::json document = {
        {"data_dir", notes.data_folder}, {"deleted", notes.deleted}, {"kept", notes.kept}, {"parent", notes.parent},
        {"problems", notes.problems},    {"product", notes.product}, {"x", notes.x},       {"y", notes.y}};
    // With the replace handler, ill-formed UTF-8, which a Linux path may hold, becomes U+FFFD; the
    // default handler would throw.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<RemovalNotes> read_removal_notes(std::string_view text)
{
    // The last argument turns exceptions off: damaged text gives a discarded value, tested next.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    RemovalNotes notes;
    // The texts are held as pointers and copied only in the return, so the document has to live
    // until then.
    const std::string* product = base::text_member(document, "product");
    const std::string* deleted = base::text_member(document, "deleted");
    const std::string* data_folder = base::text_member(document, "data_dir");
    const auto kept = optional_text_list(document, "kept");
    const auto problems = optional_text_list(document, "problems");
    // Wrapping keeps negative positions: 4294967196 is read as -100.
    const auto x = base::int32_member_wrapped(document, "x");
    const auto y = base::int32_member_wrapped(document, "y");
    const auto parent = base::uint64_member(document, "parent");
    // parent is tested at 64 bits before the cast; 4294967296 is refused, where a bare cast would
    // make it 0, the value for no parent.
    if (product == nullptr || !is_braced_code(*product) || deleted == nullptr || data_folder == nullptr || !kept ||
        !problems || !x || !y || !parent || *parent > 0xFFFFFFFFu)
        return std::nullopt;
    return RemovalNotes{*product,    static_cast<std::uint32_t>(*parent), *x, *y, *deleted, *kept, *problems,
                        *data_folder};
}

std::optional<std::string> remove_program_argument(const std::vector<std::string>& arguments)
{
    // Written as `at + 1 < size()` because `size() - 1` would wrap round for an empty list. An
    // option followed by an empty argument is passed over and the search goes on.
    for (std::size_t at = 0; at + 1 < arguments.size(); ++at)
        if (arguments[at] == "--remove-program" && !arguments[at + 1].empty())
            return arguments[at + 1];
    return std::nullopt;
}

std::string join_lines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines) {
        // Empty texts at the front leave no line: "", "a" gives "a", while "a", "", "b" keeps an
        // empty line in the middle.
        if (!joined.empty())
            joined += '\n';
        joined += line;
    }
    return joined;
}

}  // namespace zephrakon::window
