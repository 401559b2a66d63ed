#pragma once

#include <string_view>

// The members of a project template as a template catalogue writes them.
namespace zephrakon::core::protocol::template_keys {

inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kOrder = "order";
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kMark = "mark";
inline constexpr std::string_view kMarkBg = "mark_bg";
inline constexpr std::string_view kMarkFg = "mark_fg";
inline constexpr std::string_view kChips = "chips";
inline constexpr std::string_view kConfig = "config";
inline constexpr std::string_view kNeeds = "needs";
inline constexpr std::string_view kCopy = "copy";
inline constexpr std::string_view kFiles = "files";
inline constexpr std::string_view kFilePath = "path";
inline constexpr std::string_view kFileText = "text";
inline constexpr std::string_view kSteps = "steps";
inline constexpr std::string_view kStepTool = "tool";
inline constexpr std::string_view kStepArgs = "args";
inline constexpr std::string_view kEnv = "env";
inline constexpr std::string_view kWordpress = "wordpress";
inline constexpr std::string_view kStudio = "studio";

// The languages a title and a description may carry; English is always there.
inline constexpr std::string_view kEnglish = "en";
inline constexpr std::string_view kArabic = "ar";
inline constexpr std::string_view kKurdish = "ku";

}  // namespace zephrakon::core::protocol::template_keys
