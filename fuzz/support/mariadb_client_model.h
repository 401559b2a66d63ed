#pragma once

#include <string>
#include <string_view>
#include <vector>

// A model of how the mariadb client (batch and binary mode) reads a whole SQL file: line by line,
// its own commands at the start of a line with nothing pending, backslash commands outside strings,
// line and block comments, executable comments, quotes with the escapes the server's SQL mode
// allows, and statement ends by the current delimiter. Written as plainly as the client's reader,
// for the dump scanner's fuzz target to hold the scanner against.
namespace zephrakon::fuzz {

struct ClientReading {
    std::vector<std::string> commands;    // the client's own commands it meets: "\x", or a command word
    std::vector<std::string> statements;  // what it sends to the server, in order
    bool bad_delimiter = false;           // a DELIMITER without a value, or with a backslash
    bool unknown_mode = false;            // a statement changes the SQL mode in a way that can't be followed
};

[[nodiscard]] ClientReading read_as_client(std::string_view file);

// The first words of a statement as the server reads it (lower case; executable comments'
// markers dropped, a comment no server runs skipped).
[[nodiscard]] std::vector<std::string> server_words(std::string_view statement);

}  // namespace zephrakon::fuzz
