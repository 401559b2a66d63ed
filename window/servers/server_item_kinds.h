#pragma once

#include <cstdint>

// The item kinds of the server pages, numbered as the settings window's kind name table has them.
namespace zephrakon::window::item_kind {

inline constexpr std::uint8_t php_version = 5;
inline constexpr std::uint8_t php_runtimes = 6;
inline constexpr std::uint8_t php_find = 7;
inline constexpr std::uint8_t php_extension = 8;
inline constexpr std::uint8_t php_more = 9;
inline constexpr std::uint8_t php_edit_ini = 10;
inline constexpr std::uint8_t php_final_ini = 11;
inline constexpr std::uint8_t php_field = 12;
inline constexpr std::uint8_t php_reset = 13;
inline constexpr std::uint8_t php_discard = 14;
inline constexpr std::uint8_t php_save = 15;

inline constexpr std::uint8_t ports_choice = 16;
inline constexpr std::uint8_t ports_http = 17;
inline constexpr std::uint8_t ports_https = 18;
inline constexpr std::uint8_t ports_use = 19;
inline constexpr std::uint8_t ports_switch = 20;
inline constexpr std::uint8_t ports_trust = 21;
inline constexpr std::uint8_t ports_remove = 22;
inline constexpr std::uint8_t ports_open_cert = 23;

}  // namespace zephrakon::window::item_kind
