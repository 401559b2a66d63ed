#include "window/uninstall/removal_notes.h"

#include <nlohmann/json.hpp>

#include "platform/installer/package_manifest.h"

namespace zephrakon::window {

namespace {

std::optional<std::string> optional_text(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

std::optional<std::vector<std::string>> optional_text_list(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array())
        return std::nullopt;
    std::vector<std::string> texts;
    for (const nlohmann::json& item : *found) {
        if (!item.is_string())
            return std::nullopt;
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

std::optional<std::int32_t> optional_int(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    if (found->is_number_unsigned())
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(found->get<std::uint64_t>()));
    if (found->is_number_integer())
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(found->get<std::int64_t>()));
    return std::nullopt;
}

// Codes in either case are accepted, as the installed product's code is compared byte for byte.
bool is_braced_code(const std::string& text)
{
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
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<RemovalNotes> read_removal_notes(std::string_view text)
{
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    RemovalNotes notes;
    const auto product = optional_text(document, "product");
    const auto deleted = optional_text(document, "deleted");
    const auto data_folder = optional_text(document, "data_dir");
    const auto kept = optional_text_list(document, "kept");
    const auto problems = optional_text_list(document, "problems");
    const auto x = optional_int(document, "x");
    const auto y = optional_int(document, "y");
    const auto parent = document.find("parent");
    if (!product || !is_braced_code(*product) || !deleted || !data_folder || !kept || !problems || !x || !y ||
        parent == document.end() || !parent->is_number_unsigned() || parent->get<std::uint64_t>() > 0xFFFFFFFFu)
        return std::nullopt;
    return RemovalNotes{
        *product,    static_cast<std::uint32_t>(parent->get<std::uint64_t>()), *x, *y, *deleted, *kept, *problems,
        *data_folder};
}

std::optional<std::string> remove_program_argument(const std::vector<std::string>& arguments)
{
    for (std::size_t at = 0; at + 1 < arguments.size(); ++at)
        if (arguments[at] == "--remove-program" && !arguments[at + 1].empty())
            return arguments[at + 1];
    return std::nullopt;
}

std::string join_lines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines) {
        if (!joined.empty())
            joined += '\n';
        joined += line;
    }
    return joined;
}

}  // namespace zephrakon::window
