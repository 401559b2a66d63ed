#include "core/encodings/json_text.h"

#include <string>
#include <vector>

namespace zephrakon::core {
namespace {

using nlohmann::json;

// Builds the value from the parser's events, so that a fault (a number overflow included) arrives as
// a position instead of an exception.
class TreeBuilder final : public nlohmann::json_sax<json> {
public:
    json root;
    std::size_t error_byte = 0;

    bool null() override { return add(json(nullptr)); }
    bool boolean(bool value) override { return add(json(value)); }
    bool number_integer(number_integer_t value) override { return add(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return add(json(value)); }
    bool string(string_t& value) override { return add(json(std::move(value))); }
    bool binary(binary_t& value) override { return add(json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool key(string_t& name) override
    {
        // operator[] keeps a repeated key in place; its later value overwrites the earlier one.
        pending_member_ = &(*open_values_.back())[name];
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        error_byte = position;
        return false;
    }

private:
    // Places a value where the parser is: the root, the member whose key came last, or the array's end.
    json* place(json&& value)
    {
        if (open_values_.empty()) {
            root = std::move(value);
            return &root;
        }
        json& container = *open_values_.back();
        if (container.is_object()) {
            *pending_member_ = std::move(value);
            return pending_member_;
        }
        container.push_back(std::move(value));
        return &container.back();
    }
    bool add(json&& value)
    {
        place(std::move(value));
        return true;
    }
    bool open(json&& value)
    {
        open_values_.push_back(place(std::move(value)));
        return true;
    }
    bool close()
    {
        open_values_.pop_back();
        return true;
    }

    std::vector<json*> open_values_;  // the objects and arrays not yet closed, innermost last
    json* pending_member_ = nullptr;  // the member of the innermost object that the next value fills
};

}  // namespace

std::optional<nlohmann::json> parse_json_text(std::string_view text, std::size_t& error_byte)
{
    TreeBuilder builder;
    bool parsed = json::sax_parse(text, &builder, json::input_format_t::json, true, false);
    if (!parsed) {
        error_byte = builder.error_byte;
        return std::nullopt;
    }
    return std::move(builder.root);
}

}  // namespace zephrakon::core
