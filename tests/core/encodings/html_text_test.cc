// Text written into Zephrakon's own HTML can neither open a tag nor end an attribute, quoted with
// either kind of quote; everything else, UTF-8 too, passes unchanged.
#include "core/encodings/html_text.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

TEST(HtmlText, EachMarkupCharacterBecomesAReference)
{
    const struct {
        const char* name;
        const char* text;
        const char* escaped;
    } rows[] = {
        {"empty", "", ""},
        {"plain text", "shop's server", "shop&#39;s server"},
        {"a tag", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"an attribute's end", "x\" onload=\"y", "x&quot; onload=&quot;y"},
        {"a reference stays text", "&amp;", "&amp;amp;"},
        {"an address's query", "https://phpmyadmin.localhost/s.php?a=1&b=2",
         "https://phpmyadmin.localhost/s.php?a=1&amp;b=2"},
        {"UTF-8", "تطبيق <ئەپ>", "تطبيق &lt;ئەپ&gt;"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(escape_html(row.text), row.escaped);
    }
}

}  // namespace
}  // namespace zephrakon::core
