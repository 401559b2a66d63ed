/*
 * Compares the refusal's text for runtimes and for settings: the wording follows what is to be
 * kept, while both messages name the same two environment variables.
 */
#include "service/host/refusals.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
namespace {

TEST(NoDataFolder, NamesWhatTheFamilyKeeps)
{
    const base::Refusal runtimes = no_data_folder(KeepsRuntimes);
    EXPECT_EQ(runtimes.code, "no_data_folder");
    EXPECT_EQ(runtimes.message, "Zephrakon can't find a folder to keep runtimes in (XDG_DATA_HOME or HOME)");
    EXPECT_EQ(no_data_folder(KeepsSettings).message,
              "Zephrakon can't find a folder to keep its settings in (XDG_DATA_HOME or HOME)");
}

}  // namespace
}  // namespace zephrakon::service
