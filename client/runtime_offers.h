#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The runtime builds a runtimes.list result names, installed and offered for download, as the
// window's version menus and first-run choices read them. Reading never fails: a missing or
// mistyped member keeps its default.
namespace zephrakon::client {

struct RuntimeBuild {
    std::string name;  // empty when missing or no text
    std::string version;
    std::string variant;       // empty for the plain build
    bool odd_variant = false;  // "variant" is there but no text
    std::optional<std::uint64_t> size;
};

struct RuntimeOffers {
    bool has_list = false;   // the runtime list could be read ("list" is an object)
    std::string list_error;  // why it couldn't
    std::vector<RuntimeBuild> installed;
    std::vector<RuntimeBuild> available;
};

[[nodiscard]] RuntimeOffers read_runtime_offers(const nlohmann::json& result);

}  // namespace zephrakon::client
