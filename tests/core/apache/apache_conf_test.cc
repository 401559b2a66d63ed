/*
 * Compares the text that write_apache_conf makes from a spec with exact fragments, without
 * starting Apache. The tests begin with the same small valid spec and change what they are about,
 * so a difference in the result comes from that change. A refusal arrives as an empty result plus
 * a message, which the tests collect through test::kept. The {port} placeholder stays in the text,
 * as the writer doesn't know the port.
 */
#include "core/apache/apache_conf.h"

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"

namespace zephrakon::core {
namespace {

// A spec the writer accepts, with no sites in it. Its paths are plain, so in the refusal rows the
// one changed part is the only thing to refuse.
ApacheSpec base_spec()
{
    ApacheSpec spec;
    spec.server_root = "/opt/apache";
    spec.modules_folder = "/opt/apache/modules";
    spec.web_folder = "/data/web";
    spec.modules = {"mpm_event", "dir"};
    return spec;
}

// Moves on by one character after a match, so overlapping matches count too: aa is found twice in
// aaa.
std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Workers share the ten possible last digits of the client's port. Worker i of n gets the digits
// from 10*i/n up to just before 10*(i+1)/n, rounded down: of four, the second starts at 2 and ends
// before 5, giving [2-4]. There are no more than ten digits to hand out, so eleven workers count
// as ten, and none counts as one.
TEST(ApacheConf, SpreadsPhpOverTheWorkersByClientPort)
{
    const struct {
        const char* name;
        std::size_t count;
        std::vector<std::string> classes;
    } rows[] = {
        {"none counts as one", 0, {"[0-9]"}},
        {"one", 1, {"[0-9]"}},
        {"two", 2, {"[0-4]", "[5-9]"}},
        {"three", 3, {"[0-2]", "[3-5]", "[6-9]"}},
        {"four", 4, {"[0-1]", "[2-4]", "[5-6]", "[7-9]"}},
        {"eleven are ten",
         11,
         {"[0-0]", "[1-1]", "[2-2]", "[3-3]", "[4-4]", "[5-5]", "[6-6]", "[7-7]", "[8-8]", "[9-9]"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(remote_port_classes(row.count), row.classes);
    }

    ApacheSpec spec = base_spec();
    spec.vhosts.push_back({"one", "/srv/one", {9100}, false});
    // Ports 9200 to 9210, one more than there are digits.
    std::vector<std::uint16_t> eleven;
    for (std::uint16_t port = 9200; port < 9211; ++port)
        eleven.push_back(port);
    spec.vhosts.push_back({"many", "/srv/many", eleven, true});
    std::string error;
    const std::optional<std::string> text = test::kept(write_apache_conf(spec), error);
    ASSERT_TRUE(text) << error;
    EXPECT_NE(text->find("    ServerName one.localhost\n"), std::string::npos);
    // The last field of the site decides the scheme in ServerName. With https there, Apache builds
    // links to itself as https although it listens in plain HTTP.
    EXPECT_NE(text->find("    ServerName https://many.localhost\n"), std::string::npos);
    // One worker: a single If that tests the file alone.
    EXPECT_NE(text->find("        <If \"-f %{REQUEST_FILENAME}\">\n"
                         "            SetHandler \"proxy:fcgi://127.0.0.1:9100/\"\n"
                         "        </If>\n"
                         "    </FilesMatch>\n"),
              std::string::npos);
    // The ninth worker, port 9208, takes the client ports ending in 8.
    EXPECT_NE(text->find("        <ElseIf \"-f %{REQUEST_FILENAME} && %{REMOTE_PORT} =~ /[8-8]$/\">\n"
                         "            SetHandler \"proxy:fcgi://127.0.0.1:9208/\"\n"),
              std::string::npos);
    // The tenth and last branch tests no digit: whatever the earlier ones left comes here.
    EXPECT_NE(text->find("        <ElseIf \"-f %{REQUEST_FILENAME}\">\n"
                         "            SetHandler \"proxy:fcgi://127.0.0.1:9209/\"\n"),
              std::string::npos);
    EXPECT_EQ(text->find("127.0.0.1:9210"), std::string::npos);  // the eleventh gets nothing
    // Four backslashes in this literal are two in the file. The pattern takes the root literally
    // between Q and E, and is itself bounded by | signs, which is why a root containing | is
    // refused.
    EXPECT_NE(text->find("m|^\\\\Q/srv/many\\\\E(/.*)$|i\" SCRIPT_NAME \"$1\"\n"), std::string::npos);
}

TEST(ApacheConf, FixedPartsAndTheUsersLines)
{
    ApacheSpec spec = base_spec();
    // An empty list doesn't mean no modules: the writer then falls back to its fixed set, counted
    // below.
    spec.modules.clear();
    spec.shared = ApacheSharedSites{"/srv/www", {9100, 9101}, true};
    spec.custom_lines = "Header set X 1";
    spec.custom_source = "/data/apache/custom.conf";
    std::string error;
    const std::optional<std::string> text = test::kept(write_apache_conf(spec), error);
    ASSERT_TRUE(text) << error;
    // rfind with position 0 can only match at the start, so this asks whether the text begins with
    // these lines. Each LoadModule stands in an IfModule with !, which skips it when the module is
    // already there, for example compiled in.
    EXPECT_EQ(text->rfind("# Written by Zephrakon. It is replaced whenever projects change, so edits here are lost.\n"
                          "ServerRoot \"/opt/apache\"\n"
                          "Listen 127.0.0.1:{port}\n"
                          "ServerName localhost\n"
                          "PidFile \"/data/web/apache/httpd-{port}.pid\"\n"
                          "DefaultRuntimeDir \"/data/web/apache/run-{port}\"\n"
                          "ErrorLog \"/data/web/logs/apache-error.log\"\n"
                          "LogLevel warn\n"
                          "<IfModule !mpm_event_module>\n"
                          "    LoadModule mpm_event_module \"/opt/apache/modules/mod_mpm_event.so\"\n"
                          "</IfModule>\n"
                          "<IfModule !authz_core_module>\n",
                          0),
              0U);
    // No plan: the MPM and the 22 default modules.
    EXPECT_EQ(count_of(*text, "    LoadModule "), 23U);
    EXPECT_NE(text->find("    ServerName https://localhost\n"), std::string::npos);
    // Apache puts the first part of the host name in place of %1, so shop.localhost is served from
    // /srv/www/shop. That is also why a % in this folder's own path is refused.
    EXPECT_NE(text->find("    VirtualDocumentRoot \"/srv/www/%1\"\n"), std::string::npos);
    // Here the pattern has to step over the site's folder name as well, which [^/]+ does.
    EXPECT_NE(text->find("m|^\\\\Q/srv/www\\\\E/[^/]+\\\\Q\\\\E(/.*)$|i"), std::string::npos);
    EXPECT_EQ(count_of(*text, "        DirectoryIndex index.php index.html index.htm\n"), 2U);
    // The user's lines close the file, and the line break they lacked is added. custom_source
    // appears only in the heading.
    const std::string tail = "\n# Your own lines, from /data/apache/custom.conf\nHeader set X 1\n";
    EXPECT_EQ(text->substr(text->size() - tail.size()), tail);
    EXPECT_NE(text->find("Timeout 300\nKeepAliveTimeout 15\nProxyTimeout 300\n"), std::string::npos);
    // A PHP page may take as long as its pool's settings let it, through Apache too.
    spec.read_seconds = 660;
    // read_seconds sets Timeout and ProxyTimeout together; KeepAliveTimeout stays at 15.
    const std::optional<std::string> patient = test::kept(write_apache_conf(spec), error);
    ASSERT_TRUE(patient) << error;
    EXPECT_NE(patient->find("Timeout 660\nKeepAliveTimeout 15\nProxyTimeout 660\n"), std::string::npos);

    // Tracing moves the log to a file of its own, and log_level is written out as given.
    spec.trace = true;
    spec.log_level = "warn proxy_fcgi:trace8";
    const std::optional<std::string> traced = test::kept(write_apache_conf(spec), error);
    ASSERT_TRUE(traced);
    EXPECT_NE(traced->find("ErrorLog \"/data/web/logs/apache-trace.log\"\nLogLevel warn proxy_fcgi:trace8\n"),
              std::string::npos);
}

// The messages are compared whole, since they name the path and the character at fault. The path
// named is the one being written, not always the one in the spec: a quote in the web folder is
// reported on the run folder below it.
TEST(ApacheConf, RefusesWhatApacheCantUse)
{
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer.
        void (*change)(ApacheSpec&);
        std::string error;
    } rows[] = {
        {"quote in the web folder", [](ApacheSpec& spec) { spec.web_folder = "/data/we\"b"; },
         "Apache can't use the path /data/we\"b/apache/run-{port} (it has a \" or \\ or $ or a control character)"},
        {"backslash in a project root",
         [](ApacheSpec& spec) {
             spec.vhosts.push_back({"a", "/srv/a\\b", {}, false});
         },
         "Apache can't use the path /srv/a\\b (it has a \" or \\ or $ or a control character)"},
        {"pipe in a project root",
         [](ApacheSpec& spec) {
             spec.vhosts.push_back({"a", "/srv/a|b", {}, false});
         },
         "Apache can't use the path /srv/a|b (it has a |)"},
        {"percent in the www folder",
         [](ApacheSpec& spec) {
             spec.shared = ApacheSharedSites{"/srv/100%", {}, false};
         },
         "Apache can't use the path /srv/100% (it has a | or %)"},
        {"name that isn't a host",
         [](ApacheSpec& spec) {
             // Capital letters are refused, not lowered, as the name becomes a host name.
             spec.vhosts.push_back({"A", "/srv/a", {}, false});
         },
         "the project name A can't be used: the name may use only a-z, 0-9 and - (it becomes <name>.localhost)"},
        {"module folder", [](ApacheSpec& spec) { spec.modules_folder = "/opt/$x"; },
         "Apache can't use the path /opt/$x/mod_mpm_event.so (it has a \" or \\ or $ or a control character)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ApacheSpec spec = base_spec();
        row.change(spec);
        std::string error;
        EXPECT_FALSE(test::kept(write_apache_conf(spec), error));
        EXPECT_EQ(error, row.error);
    }
}

}  // namespace
}  // namespace zephrakon::core
