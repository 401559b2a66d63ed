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
inline constexpr std::uint8_t db_version = 24;
inline constexpr std::uint8_t db_runtimes = 25;
inline constexpr std::uint8_t db_start = 26;
inline constexpr std::uint8_t db_stop = 27;
inline constexpr std::uint8_t db_restart = 28;
inline constexpr std::uint8_t db_port = 29;
inline constexpr std::uint8_t db_keep = 30;
inline constexpr std::uint8_t db_final_ini = 31;
inline constexpr std::uint8_t db_edit_ini = 32;
inline constexpr std::uint8_t db_field = 33;
inline constexpr std::uint8_t db_reset = 34;
inline constexpr std::uint8_t db_root_show = 35;
inline constexpr std::uint8_t db_root_copy = 36;
inline constexpr std::uint8_t db_new_password = 37;
inline constexpr std::uint8_t db_set_password = 38;
inline constexpr std::uint8_t db_discard = 39;
inline constexpr std::uint8_t db_save = 40;
inline constexpr std::uint8_t db_phpmyadmin = 41;
inline constexpr std::uint8_t apache_version = 42;
inline constexpr std::uint8_t apache_runtimes = 43;
inline constexpr std::uint8_t apache_find = 44;
inline constexpr std::uint8_t apache_module = 45;
inline constexpr std::uint8_t apache_more = 46;
inline constexpr std::uint8_t apache_final_conf = 47;
inline constexpr std::uint8_t apache_edit_conf = 48;
inline constexpr std::uint8_t apache_discard = 49;
inline constexpr std::uint8_t apache_save = 50;

}  // namespace zephrakon::window::item_kind
