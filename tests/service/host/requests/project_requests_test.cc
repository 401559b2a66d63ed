/*
 * Sends projects.add requests with unusable paths through the dispatcher and the real method
 * table, then lists the projects to prove that none was stored.
 */
#include "service/host/requests/project_requests.h"

#include <gtest/gtest.h>

#include "service/host/dispatcher.h"
#include "service/host/requests/method_table.h"
#include "service/host/service.h"
#include "service/host/wiring/registry_wiring.h"
#include "tests/support/parsed_request.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;
namespace {

TEST(ProjectsAddRequest, AFolderThatIsntAFullUtf8PathIsRefusedAndNothingIsAdded)
{
    test::TempFolder data;
    Service service;
    make_registry(service, data.path());
    const std::string refused =
        R"({"error":{"code":"bad_params","message":"the project folder must be a full path"},"id":1,"v":1})";
    const struct {
        const char* name;
        // A std::string and not a pointer, since the first row's path is a temporary that would be
        // gone before the loop reads it.
        std::string path;
    } rows[] = {
        {"not UTF-8", (data.path() / "caf\xe9").string()},
        {"a lone continuation byte", "/home/\x80"},
        {"relative", "sites/blog"},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto answer = dispatch_request(
            service, method_table(), test::parsed_request(1, "projects.add", {{"name", "blog"}, {"path", row.path}}));
        // The whole reply is compared, and the message doesn't repeat the path. Bytes that aren't
        // UTF-8 would make nlohmann's dump throw by default, so adding the path to the message
        // needs care.
        EXPECT_EQ(answer.reply, refused);
    }
    // A refusal alone wouldn't show that nothing was stored before it, so the registry is asked
    // afterwards.
    const auto list = nlohmann::json::parse(
        dispatch_request(service, method_table(), test::parsed_request(2, "projects.list")).reply);
    EXPECT_EQ(list["result"]["projects"], nlohmann::json::array()) << list.dump();
}

}  // namespace
}  // namespace zephrakon::service
