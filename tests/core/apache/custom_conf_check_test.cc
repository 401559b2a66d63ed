#include "core/apache/custom_conf_check.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

using Texts = std::vector<std::string>;

const std::filesystem::path Logs = "/data/web/logs";
constexpr const char* ListenRefusal =
    " is Zephrakon's: Apache listens only on 127.0.0.1 behind nginx, with its own files";
constexpr const char* ProgramsRefusal =
    " can't be used: the shared Apache doesn't run programs (CGI, Lua or server-side includes that exec)";
constexpr const char* ProxiesRefusal =
    " can't be used: the shared Apache proxies only to this computer (127.0.0.1, ::1 or localhost)";

TEST(CustomConfCheck, KeepsGoodLinesTrimmedAndDropsComments)
{
    const CustomConfCheck check =
        check_custom_conf("\xEF\xBB\xBF  Header set X-Test \"1\"\t\r\n# a comment\r\n\r\n<IfModule headers_module>\n"
                          "    Header unset Server\n</IfModule>",
                          Logs);
    EXPECT_EQ(check.text, "Header set X-Test \"1\"\n<IfModule headers_module>\nHeader unset Server\n</IfModule>\n");
    EXPECT_TRUE(check.problems.empty());
}

TEST(CustomConfCheck, LeavesOutLinesWithTheirLabels)
{
    const struct {
        const char* name;
        std::string input;
        std::string text;
        Texts problems;
    } rows[] = {
        {"listen", "Listen 8080\n", "# Zephrakon left out line 1\n", {std::string("line 1: Listen") + ListenRefusal}},
        {"joined lines keep one label",
         "A 1\nB 2\nC 3\nListen \\\n  8080 \\\n  extra\n",
         "A 1\nB 2\nC 3\n# Zephrakon left out lines 4-6\n",
         {std::string("lines 4-6: Listen") + ListenRefusal}},
        {"1000 bytes is used", "X " + std::string(998, 'a') + "\n", "X " + std::string(998, 'a') + "\n", {}},
        {"1001 bytes is not",
         "X " + std::string(999, 'a') + "\nY 1\n",
         "# Zephrakon left out line 1\nY 1\n",
         {"line 1: the line is longer than 1000 characters"}},
        {"an over-long joined line swallows its continuation",
         "X " + std::string(999, 'a') + " \\\nmore \\\nend\nY 1\n",
         "# Zephrakon left out lines 1-3\nY 1\n",
         {"lines 1-3: the line is longer than 1000 characters"}},
        {"control character",
         "Header set X \x01\n",
         "# Zephrakon left out line 1\n",
         {"line 1: the line has a control character"}},
        {"quoted name",
         "\"Listen\" 80\n${X} 1\n",
         "# Zephrakon left out line 1\n# Zephrakon left out line 2\n",
         {"line 1: a directive is written as its plain name (no quotes or ${...})",
          "line 2: a directive is written as its plain name (no quotes or ${...})"}},
        {"include",
         "IncludeOptional /etc/x\n",
         "# Zephrakon left out line 1\n",
         {"line 1: IncludeOptional can't be used: every line must be here, where Zephrakon can check it"}},
        {"load module",
         "LoadModule x_module /x.so\n",
         "# Zephrakon left out line 1\n",
         {"line 1: modules are turned on with the tick boxes in Settings > Apache"}},
        // Apache joins on the backslash left over from "\\\\" too, even across an empty line.
        {"a doubled backslash joins across an empty line",
         "Options Indexes \\\\\n\nIncludes\n",
         "# Zephrakon left out lines 1-3\n",
         {std::string("lines 1-3: Options Includes") + ProgramsRefusal}},
        {"a carriage return before the line feed still joins",
         "Options Indexes \\\r\n Includes\r\n",
         "# Zephrakon left out lines 1-2\n",
         {std::string("lines 1-2: Options Includes") + ProgramsRefusal}},
        {"a continuation at the end of the file",
         "Listen 80 \\\n",
         "# Zephrakon left out line 1\n",
         {std::string("line 1: Listen") + ListenRefusal}},
        {"a last line without a line feed may not end in a backslash",
         "Header set X-A 1\nHeader set X-B 2 \\",
         "Header set X-A 1\n# Zephrakon left out line 2\n",
         {"line 2: the line ends in a backslash, so Apache would join the next line to it"}},
        // Apache joins only on a backslash right before the line feed.
        {"a blank after the backslash ends the line",
         "Options Indexes \\ \nIncludes\n",
         "# Zephrakon left out line 1\nIncludes\n",
         {"line 1: the line ends in a backslash, so Apache would join the next line to it"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CustomConfCheck check = check_custom_conf(row.input, Logs);
        EXPECT_EQ(check.text, row.text);
        EXPECT_EQ(check.problems, row.problems);
    }
}

TEST(CustomConfCheck, LeftOutSectionsRunToTheirEnd)
{
    const CustomConfCheck closed = check_custom_conf(
        "A 1\nB 2\n<VirtualHost *:80>\n  <VirtualHost inner>\n  </VirtualHost>\n  ServerName x\n</VirtualHost>\nC 3\n",
        Logs);
    EXPECT_EQ(closed.text,
              "A 1\nB 2\n# Zephrakon left out line 3\n# Zephrakon left out the <VirtualHost> section "
              "from line 3\nC 3\n");
    EXPECT_EQ(closed.problems,
              (Texts{"line 3: <VirtualHost> can't be used: each project's host is Zephrakon's, and nginx only sends "
                     "Apache those",
                     "lines 3-7: the <virtualhost> section is left out up to its end"}));

    const CustomConfCheck open = check_custom_conf("<VirtualHost *:80>\nServerName x\n\n", Logs);
    ASSERT_EQ(open.problems.size(), 2U);
    EXPECT_EQ(open.problems[1], "lines 1-3: the <virtualhost> section is left out (it has no end)");
}

TEST(CustomConfCheck, LogsOnlyIntoTheLogsFolder)
{
    const std::string outside = " may only write in Zephrakon's logs folder (/data/web/logs), with the full path";
    const struct {
        const char* name;
        std::string line;
        std::optional<std::string> problem;
    } rows[] = {
        {"full path inside", "CustomLog /data/web/logs/access.log common", std::nullopt},
        {"quoted full path inside", "TransferLog \"/data/web/logs/sub/a.log\"", std::nullopt},
        {"piped in quotes", "CustomLog \"|/bin/logger\" common", "CustomLog can't send the log to a program"},
        {"syslog", "CustomLog syslog:local1 common", "CustomLog can't send the log to a program"},
        {"relative", "CustomLog logs/access.log common", "CustomLog" + outside},
        {"climbs out", "CustomLog /data/web/logs/../x.log common", "CustomLog" + outside},
        {"the folder itself", "CustomLog /data/web/logs/ common", "CustomLog" + outside},
        {"a variable", "CustomLog /data/web/logs/${X}.log common", "CustomLog" + outside},
        // Linux file names are case-sensitive and may hold a backslash: neither is folded.
        {"other case", "CustomLog /DATA/web/logs/a.log common", "CustomLog" + outside},
        {"backslash", "CustomLog /data/web/logs/a\\b/../../x.log common", "CustomLog" + outside},
        {"error log is ours", "ErrorLog /data/web/logs/e.log",
         "ErrorLog is Zephrakon's (logs/apache-error.log), shown in the project's Log tab"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CustomConfCheck check = check_custom_conf(row.line + "\n", Logs);
        if (row.problem) {
            EXPECT_EQ(check.problems, Texts{"line 1: " + *row.problem});
        } else {
            EXPECT_TRUE(check.problems.empty()) << check.problems.front();
        }
    }
}

TEST(CustomConfCheck, NothingMayRunProgramsOrProxyBeyondThisComputer)
{
    const struct {
        const char* name;
        std::string line;
        std::optional<std::string> problem;
    } rows[] = {
        {"rewrite map program", "RewriteMap m PRG:/bin/x", "a RewriteMap can't run a program"},
        {"rewrite map variable", "RewriteMap m txt:${X}", "a RewriteMap can't run a program"},
        {"rewrite map file", "RewriteMap m txt:/data/map.txt", std::nullopt},
        {"external filter", "ExtFilterDefine f cmd=/bin/x", "ExtFilterDefine can't be used: it runs a program"},
        {"script alias", "ScriptAlias /cgi-bin/ /srv/cgi/", std::string("ScriptAlias") + ProgramsRefusal},
        {"script alias match", "ScriptAliasMatch ^/x /srv/x", std::string("ScriptAliasMatch") + ProgramsRefusal},
        {"cgi handler", "AddHandler cgi-script .cgi", std::string("AddHandler") + ProgramsRefusal},
        {"cgi set handler", "SetHandler \"CGI-Script\"", std::string("SetHandler") + ProgramsRefusal},
        {"cgi magic type", "AddType application/x-httpd-cgi .pl", std::string("AddType") + ProgramsRefusal},
        {"lua handler", "SetHandler lua-script", std::string("SetHandler") + ProgramsRefusal},
        {"lua hook", "LuaHookTranslateName /x.lua hook", std::string("LuaHookTranslateName") + ProgramsRefusal},
        {"exec cgi", "Options +ExecCGI", std::string("Options ExecCGI") + ProgramsRefusal},
        {"includes with exec", "Options Indexes Includes", std::string("Options Includes") + ProgramsRefusal},
        {"all options", "Options All", std::string("Options All") + ProgramsRefusal},
        {"includes without exec", "Options +IncludesNOEXEC -ExecCGI", std::nullopt},
        {"proxy to this computer", "ProxyPass /api http://127.0.0.1:3000/ retry=0", std::nullopt},
        {"proxy to localhost with a port", "ProxyPass /api ws://LOCALHOST:3000/", std::nullopt},
        {"proxy to ::1", "ProxyPassMatch ^/x http://[::1]:3000/", std::nullopt},
        {"proxy elsewhere", "ProxyPass /api http://example.com/", std::string("ProxyPass") + ProxiesRefusal},
        {"proxy by a variable", "ProxyPass /api http://${HOST}/", std::string("ProxyPass") + ProxiesRefusal},
        {"credentials don't hide the host", "ProxyPass / http://127.0.0.1@example.com/",
         std::string("ProxyPass") + ProxiesRefusal},
        {"a group of members", "ProxyPass / balancer://group/", std::nullopt},
        {"a member elsewhere", "BalancerMember http://10.0.0.2:80", std::string("BalancerMember") + ProxiesRefusal},
        {"forward proxy", "ProxyRequests On", std::string("ProxyRequests On") + ProxiesRefusal},
        {"forward proxy off", "ProxyRequests Off", std::nullopt},
        {"remote proxy", "ProxyRemote * http://proxy.example:8080", std::string("ProxyRemote") + ProxiesRefusal},
        {"fcgi handler elsewhere", "SetHandler \"proxy:fcgi://192.168.1.5:9000/\"",
         std::string("SetHandler") + ProxiesRefusal},
        {"rewrite proxy elsewhere", "RewriteRule ^/(.*)$ http://%{HTTP_HOST}/$1 [P,L]",
         std::string("RewriteRule") + ProxiesRefusal},
        {"rewrite redirect elsewhere", "RewriteRule ^/old$ https://example.com/new [R=301,L]", std::nullopt},
        {"rewrite proxy here", "RewriteRule ^/api/(.*)$ http://127.0.0.1:3000/$1 [proxy]", std::nullopt},
        {"rewrite proxy here, quoted", "RewriteRule \"^/a b$\" \"http://localhost:3000/\" \"[L, P]\"", std::nullopt},
        {"rewrite proxy handler here", "RewriteRule ^/h - [H=proxy:fcgi://127.0.0.1:9000/]", std::nullopt},
        {"rewrite to a local path", "RewriteRule ^/(.*)$ /index.php?p=$1 [QSA,L]", std::nullopt},
        {"a path named P", "RewriteRule ^/P$ /P", std::nullopt},
        {"rewrite proxy flag quoted", "RewriteRule ^/(.*)$ http://127.0.0.2/$1 \"[P]\"",
         std::string("RewriteRule") + ProxiesRefusal},
        {"rewrite proxy flag spelled out", "RewriteRule ^/(.*)$ http://127.0.0.2/$1 '[L, Proxy]'",
         std::string("RewriteRule") + ProxiesRefusal},
        {"rewrite proxy handler elsewhere", "RewriteRule ^/h - [H=proxy:http://127.0.0.2/]",
         std::string("RewriteRule") + ProxiesRefusal},
        {"rewrite proxy handler named otherwise", "RewriteRule ^/h - [handler=proxy-server]",
         std::string("RewriteRule") + ProxiesRefusal},
        {"rewrite proxy handler port from the request", "RewriteRule ^/h(.*) - [H=proxy:fcgi://localhost$1]",
         std::string("RewriteRule") + ProxiesRefusal},
        {"rewrite proxy to the query string", "RewriteRule ^/q %{QUERY_STRING} [P]",
         std::string("RewriteRule") + ProxiesRefusal},
        {"rewrite proxy without the slashes", "RewriteRule ^/s(.*)$ http:/$1 [P]",
         std::string("RewriteRule") + ProxiesRefusal},
        {"rewrite proxy port from the request", "RewriteRule ^/p([^/]*)/(.*)$ http://127.0.0.1:$1/$2 [P]",
         std::string("RewriteRule") + ProxiesRefusal},
        {"rewrite proxy to fcgi elsewhere", "RewriteRule ^/f(.*)$ fcgi://127.0.0.2:9000/$1 [P]",
         std::string("RewriteRule") + ProxiesRefusal},
        {"rewrite proxy to a relative path", "RewriteRule ^x$ y [P]", std::string("RewriteRule") + ProxiesRefusal},
        {"proxy match port from the request", "ProxyPassMatch ^/p/([^/]*)/(.*)$ http://127.0.0.1:$1/$2",
         std::string("ProxyPassMatch") + ProxiesRefusal},
        {"fcgi handler here", "AddHandler \"proxy:fcgi://127.0.0.1:9000/\" .php", std::nullopt},
        {"fcgi handler on a socket", "SetHandler \"proxy:unix:/run/php/fpm.sock|fcgi://localhost/\"", std::nullopt},
        {"proxy handler without an address", "SetHandler proxy:http:", std::string("SetHandler") + ProxiesRefusal},
        {"proxy handler by another name", "SetHandler proxy-server", std::string("SetHandler") + ProxiesRefusal},
        {"express proxy", "ProxyExpressEnable on", std::string("ProxyExpressEnable On") + ProxiesRefusal},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CustomConfCheck check = check_custom_conf(row.line + "\n", Logs);
        if (row.problem) {
            EXPECT_EQ(check.problems, Texts{"line 1: " + *row.problem});
            EXPECT_EQ(check.text, "# Zephrakon left out line 1\n");
        } else {
            EXPECT_TRUE(check.problems.empty()) << check.problems.front();
            EXPECT_EQ(check.text, row.line + "\n");
        }
    }
}

TEST(CustomConfCheck, DirectiveArguments)
{
    EXPECT_EQ(first_directive_argument("  \"a b\" c"), "a b");
    EXPECT_EQ(first_directive_argument("'a b"), "a b");
    EXPECT_EQ(first_directive_argument("\tplain rest"), "plain");
    EXPECT_EQ(first_directive_argument(" \t "), "");
    EXPECT_EQ(trim_space_tab(" \t x y\t "), "x y");
    EXPECT_EQ(trim_space_tab("\r x"), "\r x");
}

}  // namespace
}  // namespace zephrakon::core
