#include "service/projects/folder_keys.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
namespace {

TEST(PathKey, NormalFormWithoutTrailingSeparatorAndWithItsCase)
{
    EXPECT_EQ(path_key("/web/./shop/"), "/web/shop");
    EXPECT_EQ(path_key("/web//a/../shop"), "/web/shop");
    EXPECT_EQ(path_key("/"), "/");
    EXPECT_NE(path_key("/web/Shop"), path_key("/web/shop"));
}

TEST(PathWithin, ComparesWholeElements)
{
    const struct {
        const char* inner;
        const char* outer;
        bool within;
    } rows[] = {
        {"/web/shop", "/web", true},  {"/web/", "/web", true},  {"/webshop", "/web", false},
        {"/web", "/web/shop", false}, {"/anything", "/", true}, {"/Web/shop", "/web", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.inner) + " in " + row.outer);
        EXPECT_EQ(path_within(row.inner, row.outer), row.within);
    }
}

}  // namespace
}  // namespace zephrakon::service
