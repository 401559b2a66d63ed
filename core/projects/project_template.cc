#include "core/projects/project_template.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <set>

#include "base/encodings/json_members.h"
#include "core/encodings/ascii_text.h"
#include "core/numbers/version.h"
#include "core/projects/project_settings_check.h"
#include "core/protocol/keys.h"

namespace zephrakon::core {
namespace {

using nlohmann::ordered_json;
namespace keys = protocol::keys;

constexpr std::size_t MaxTemplates = 64;
constexpr std::int64_t MaxOrder = 10'000;
constexpr std::size_t MaxIdLength = 32;
constexpr std::size_t MaxLanguageText = 300;
constexpr std::size_t MaxMark = 4;
constexpr std::size_t MaxChips = 6;
constexpr std::size_t MaxChip = 20;
constexpr std::size_t MaxNeeds = 8;
constexpr std::size_t MaxFiles = 32;
constexpr std::size_t MaxFileText = 65'536;
constexpr std::size_t MaxSteps = 8;
constexpr std::size_t MaxStepArgs = 32;
constexpr std::size_t MaxStepArg = 512;
constexpr std::size_t MaxPath = 200;

constexpr std::array<std::string_view, 3> Languages{keys::En, keys::Ar, keys::Ku};
constexpr std::array<std::string_view, 6> StepTools{"composer", "npm", "npx", "php", "python", "pip"};

bool printable_ascii(std::string_view text, std::size_t low, std::size_t high)
{
    if (text.size() < low || text.size() > high)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

// 1 to 32 characters of a-z, 0-9 and '-', neither first nor last a '-': template ids and runtime names.
bool is_plain_name(std::string_view text)
{
    if (text.empty() || text.size() > MaxIdLength || text.front() == '-' || text.back() == '-')
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

bool is_colour(const std::string* text)
{
    if (text == nullptr || text->size() != 7 || (*text)[0] != '#')
        return false;
    return std::all_of(text->begin() + 1, text->end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// A title or a description: an object of language texts with English among them.
base::Result<void> read_template_texts(const ordered_json& entry, std::string_view key,
                                       std::map<std::string, std::string>& texts)
{
    const ordered_json* found = base::object_member(entry, key);
    if (found == nullptr)
        return base::failed("has no " + std::string(key));
    for (const std::string_view language : Languages) {
        const auto* text = base::member(*found, language);
        if (text == nullptr)
            continue;
        if (!text->is_string() || text->get_ref<const std::string&>().empty() ||
            text->get_ref<const std::string&>().size() > MaxLanguageText)
            return base::failed("has a bad " + std::string(key) + " in " + std::string(language));
        texts[std::string(language)] = text->get<std::string>();
    }
    if (!texts.contains(std::string(keys::En)))
        return base::failed("has no English " + std::string(key));
    return base::succeeded();
}

// The member as an array of at most `limit` elements; false for a member of another kind. An
// absent member is an empty array.
bool bounded_array_member(const ordered_json& entry, std::string_view key, std::size_t limit,
                          const ordered_json*& array)
{
    static const ordered_json none = ordered_json::array();
    const auto* found = base::member(entry, key);
    if (found == nullptr) {
        array = &none;
        return true;
    }
    array = &*found;
    return found->is_array() && found->size() <= limit;
}

bool read_chips(const ordered_json& entry, std::vector<std::string>& chips)
{
    const ordered_json* array = nullptr;
    if (!bounded_array_member(entry, keys::Chips, MaxChips, array))
        return false;
    for (const auto& chip : *array) {
        if (!chip.is_string() || !printable_ascii(chip.get_ref<const std::string&>(), 1, MaxChip))
            return false;
        chips.push_back(chip.get<std::string>());
    }
    return true;
}

// "config": an object that zephrakon.json accepts without any note and that runs no command.
base::Result<void> read_config(const ordered_json& entry, ProjectTemplate& result)
{
    const auto* found = base::member(entry, keys::Config);
    if (found == nullptr)
        return base::succeeded();
    if (!found->is_object())
        return base::failed("has a config that isn't an object");
    ConfigResult checked = check_project_settings(found->dump());
    if (!checked.settings || !checked.errors.empty() || !checked.warnings.empty())
        return base::failed("has a config zephrakon.json doesn't accept");
    if (checked.settings->command)
        return base::failed("has a config with a command");
    result.config = *found;
    result.settings = std::move(*checked.settings);
    return base::succeeded();
}

base::Result<void> read_needs(const ordered_json& entry, std::vector<TemplateNeed>& needs)
{
    const ordered_json* array = nullptr;
    if (!bounded_array_member(entry, keys::Needs, MaxNeeds, array) ||
        !std::all_of(array->begin(), array->end(), [](const ordered_json& need) { return need.is_string(); })) {
        return base::failed("has bad needs");
    }
    for (const auto& need : *array) {
        const std::string& text = need.get_ref<const std::string&>();
        const auto space = text.find(' ');
        TemplateNeed parsed{text.substr(0, space), space == std::string::npos ? "" : text.substr(space + 1)};
        if (!is_plain_name(parsed.name) || (!parsed.version.empty() && !parse_version(parsed.version)))
            return base::failed("has a bad need " + in_double_quotes(text));
        needs.push_back(std::move(parsed));
    }
    return base::succeeded();
}

base::Result<void> read_copy(const ordered_json& entry, ProjectTemplate& result)
{
    const auto* found = base::member(entry, keys::Copy);
    if (found == nullptr)
        return base::succeeded();
    const bool needed = found->is_string() &&
        std::any_of(result.needs.begin(), result.needs.end(),
                    [&](const TemplateNeed& need) { return need.name == found->get_ref<const std::string&>(); });
    if (!needed)
        return base::failed("copies a runtime it doesn't need");
    result.copy = found->get<std::string>();
    return base::succeeded();
}

base::Result<void> read_files(const ordered_json& entry, std::vector<TemplateFile>& files)
{
    const ordered_json* array = nullptr;
    if (!bounded_array_member(entry, keys::Files, MaxFiles, array))
        return base::failed("has bad files");
    for (const auto& file : *array) {
        const std::string* path = file.is_object() ? base::text_member(file, keys::Path) : nullptr;
        const std::string* text = file.is_object() ? base::text_member(file, keys::Text) : nullptr;
        if (path == nullptr || !is_safe_template_path(*path) || text == nullptr || text->size() > MaxFileText)
            return base::failed("has a bad file");
        files.push_back({*path, *text});
    }
    return base::succeeded();
}

base::Result<void> read_steps(const ordered_json& entry, std::vector<TemplateStep>& steps)
{
    const ordered_json* array = nullptr;
    if (!bounded_array_member(entry, keys::Steps, MaxSteps, array))
        return base::failed("has bad steps");
    for (const auto& step : *array) {
        const std::string* tool = base::text_member(step, keys::Tool);
        const ordered_json* args = base::array_member(step, keys::Args);
        const bool known = tool != nullptr && std::find(StepTools.begin(), StepTools.end(), *tool) != StepTools.end();
        if (!known || args == nullptr || args->size() > MaxStepArgs)
            return base::failed("has a bad step");
        steps.push_back({*tool, {}});
    }
    for (std::size_t index = 0; index < array->size(); ++index) {
        for (const auto& arg : (*array)[index][keys::Args]) {
            if (!arg.is_string() || !printable_ascii(arg.get_ref<const std::string&>(), 0, MaxStepArg))
                return base::failed("has a bad step argument");
            steps[index].args.push_back(arg.get<std::string>());
        }
    }
    return base::succeeded();
}

}  // namespace

bool is_safe_template_path(std::string_view path)
{
    if (path.empty() || path.size() > MaxPath || path.front() == '/' || path.back() == '/')
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.back() == '.')
            return false;
        const bool plain = std::all_of(part.begin(), part.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_';
        });
        if (!plain)
            return false;
        const std::string stem = ascii_upper(part.substr(0, part.find('.')));
        if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
            return false;
        if (stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' &&
            stem[3] <= '9')
            return false;
        start = end + 1;
    }
    return true;
}

base::Result<ProjectTemplate> parse_template(const ordered_json& entry)
{
    if (!entry.is_object())
        return base::failed("isn't an object");
    ProjectTemplate result;
    const std::string* id = base::text_member(entry, keys::Id);
    if (id == nullptr || !is_plain_name(*id))
        return base::failed("has no usable id");
    result.id = *id;
    if (const auto* order = base::member(entry, keys::Order)) {
        const bool fits = order->is_number_unsigned()
            ? order->get<std::uint64_t>() <= MaxOrder
            : order->is_number_integer() && order->get<std::int64_t>() >= 0 && order->get<std::int64_t>() <= MaxOrder;
        if (!fits)
            return base::failed("has a bad order");
        result.order = static_cast<int>(order->get<std::int64_t>());
    }
    for (const auto& [key, texts] : {std::pair{keys::Title, &result.title}, {keys::Description, &result.description}}) {
        ZEPH_TRY_VOID(read_template_texts(entry, key, *texts));
    }
    const std::string* mark = base::text_member(entry, keys::Mark);
    if (mark == nullptr || !printable_ascii(*mark, 1, MaxMark))
        return base::failed("has no usable mark");
    result.mark = *mark;
    for (const auto& [key, colour] : {std::pair{keys::MarkBg, &result.mark_bg}, {keys::MarkFg, &result.mark_fg}}) {
        const std::string* text = base::text_member(entry, key);
        if (!is_colour(text))
            return base::failed("has no usable " + std::string(key));
        *colour = *text;
    }
    if (!read_chips(entry, result.chips))
        return base::failed("has bad chips");
    const auto read_flag = [&](std::string_view key, bool& flag) {
        return base::read_bool_member(entry, key, flag, "has a bad " + std::string(key));
    };
    // In the entry's order of checks: the first fault is the one named.
    const std::function<base::Result<void>()> reads[] = {
        [&] { return read_config(entry, result); },
        [&] { return read_needs(entry, result.needs); },
        [&] { return read_copy(entry, result); },
        [&] { return read_files(entry, result.files); },
        [&] { return read_steps(entry, result.steps); },
        [&] { return read_flag(keys::Env, result.env); },
        [&] { return read_flag(keys::Wordpress, result.wordpress); },
        [&] { return read_flag(keys::Studio, result.studio); },
    };
    for (const auto& read : reads) {
        ZEPH_TRY_VOID(read());
    }
    if ((result.env || result.wordpress) && !result.settings.database)
        return base::failed("writes database settings but has no database");
    return result;
}

std::vector<ProjectTemplate> parse_templates(const ordered_json& catalogue, std::vector<std::string>& warnings)
{
    std::vector<ProjectTemplate> templates;
    if (!catalogue.is_array())
        return templates;
    std::set<std::string> ids;
    for (std::size_t index = 0; index < catalogue.size() && index < MaxTemplates; ++index) {
        const std::string label = "template entry " + std::to_string(index) + " ";
        auto parsed = parse_template(catalogue[index]);
        if (!parsed) {
            warnings.push_back(label + parsed.error() + " and was skipped");
        } else if (!ids.insert(parsed->id).second) {
            warnings.push_back(label + "repeats the id " + parsed->id + " and was skipped");
        } else {
            templates.push_back(std::move(*parsed));
        }
    }
    std::stable_sort(templates.begin(), templates.end(),
                     [](const ProjectTemplate& a, const ProjectTemplate& b) { return a.order < b.order; });
    return templates;
}

}  // namespace zephrakon::core
