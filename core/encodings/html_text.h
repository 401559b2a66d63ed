#pragma once

#include <string>
#include <string_view>

// Text put into HTML that Zephrakon writes itself (the app front's error pages, the phpMyAdmin
// sign-on page), where nothing in the text may open a tag or end an attribute.
namespace zephrakon::core {

// The text with &, <, >, " and ' written as character references.
[[nodiscard]] std::string escape_html(std::string_view text);

}  // namespace zephrakon::core
