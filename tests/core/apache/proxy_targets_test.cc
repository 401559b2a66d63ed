#include "core/apache/proxy_targets.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

using Texts = std::vector<std::string>;

TEST(ProxyTargets, RewriteArgumentsSplitAsModRewriteDoes)
{
    const struct {
        const char* name;
        const char* rest;
        Texts arguments;
    } rows[] = {
        {"plain", " ^/a  /b\t[L]", {"^/a", "/b", "[L]"}},
        {"quotes keep blanks", " \"^/a b\" 'c d' \"[P]\"", {"^/a b", "c d", "[P]"}},
        {"a backslash keeps a blank", " ^/a\\ b /c", {"^/a\\ b", "/c"}},
        {"a quote ends its argument", " \"^/a\"/b [P]", {"^/a", "/b", "[P]"}},
        {"past the third is ignored", " a b [L] [P]", {"a", "b", "[L]"}},
        {"an open quote runs to the end", " a \"b c", {"a", "b c"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rewrite_arguments(row.rest), row.arguments);
    }
}

TEST(ProxyTargets, OnlyWrittenOutLoopbackAddresses)
{
    const struct {
        const char* target;
        bool here;
    } rows[] = {
        {"http://127.0.0.1:3000/$1", true},
        {"fcgi://localhost", true},
        {"ws://[::1]:8080/x", true},
        {"balancer://group/", true},
        {"unix:/run/app.sock|http://localhost/", true},
        {"http://127.0.0.2/", false},
        {"http:/127.0.0.1/", false},
        {"http://127.0.0.1$1/", false},
        {"http://127.0.0.1:%1/", false},
        {"http://127.0.0.1@127.0.0.2/", false},
        {"http://%{HTTP_HOST}/", false},
        {"unix:/run/${X}.sock|http://localhost/", false},
        {"%{QUERY_STRING}", false},
        {"/local/path", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        EXPECT_EQ(literal_loopback_target(row.target), row.here);
    }
}

}  // namespace
}  // namespace zephrakon::core
