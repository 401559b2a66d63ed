/*
 * Pins the refusal sent when there is no data folder: the request's id comes back in it, and the
 * constant passed picks the words for what can't be kept.
 */
#include "service/requests/no_data_folder.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
using namespace core;

namespace {

TEST(NoDataFolderReply, NamesWhatTheFamilyKeeps)
{
    protocol::Request request;
    request.id = 6;
    EXPECT_EQ(
        no_data_folder_reply(request, kKeepsRuntimes),
        R"x({"error":{"code":"no_data_folder","message":"Zephrakon can't find a folder to keep runtimes in (XDG_DATA_HOME or HOME)"},"id":6,"v":1})x");
    EXPECT_NE(no_data_folder_reply(request, kKeepsSettings).find("keep its settings in"), std::string::npos);
}

}  // namespace
}  // namespace zephrakon::service
