// bench/add-start: what a change to one project costs while others are served. A real zephrakond
// with Debian's nginx, trusted, serves 0 and then 200 other static projects over https; each round
// runs `zeph add` and `zeph start` of one more project and polls it until its first https 200,
// as a user would, and counts the starts whose first request after `zeph start` didn't get the page
// ("missed"). Then the TLS handshake of that project (nginx reads its certificate at each
// handshake) beside an nginx of the bench's own that loaded the same certificate at its start.
// BENCH_ROUNDS (7) rounds for each count; BENCH_PROJECTS one count of others in place of 0 and 200.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/processes/child_process.h"
#include "core/settings/config_file.h"
#include "tests/support/free_ports.h"
#include "tests/support/nginx_runtime.h"
#include "tests/support/served_service.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace zephrakon;
using Clock = std::chrono::steady_clock;

// Takes its own copy, so the sort leaves the caller's order alone. An empty list gives 0. With 7
// values it returns index 3, the true middle; with an even count it returns the upper of the two
// middle values, for 4 the one at index 2.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string curl_https(const std::string& host, std::uint16_t port, const fs::path& ca, const std::string& extra)
{
    const std::string at = host + ":" + std::to_string(port);
    return test::run_shell_command("curl -sS --max-time 5 --resolve " + at + ":127.0.0.1 --cacert " +
                                   test::shell_quote(ca.string()) + " " + extra + " https://" + at + "/ 2>&1")
        .output;
}

// The handshake alone, as curl times it on a new connection (ms); none when it failed.
std::optional<double> handshake_ms(const std::string& host, std::uint16_t port, const fs::path& ca)
{
    // The page goes to /dev/null, so on success the output holds the two times and nothing else
    // for sscanf to trip over.
    const std::string times = curl_https(host, port, ca, "-o /dev/null -w '%{time_connect} %{time_appconnect}'");
    double connect = 0;
    double tls = 0;
    // curl reports 0 for time_appconnect when the TLS handshake never completed, so a 0 here means
    // no measurement, not a very fast one.
    if (std::sscanf(times.c_str(), "%lf %lf", &connect, &tls) != 2 || tls <= 0)
        return std::nullopt;
    // Both times are seconds counted from the start of the request, so the difference leaves out
    // the TCP connect: 0.0012 and 0.0052 give 4 ms.
    return (tls - connect) * 1000.0;
}

// An nginx of the bench's own that loads one certificate when it starts, on `port`.
std::unique_ptr<core::ChildProcess> reference_nginx(const fs::path& work, const std::string& host, const fs::path& cert,
                                                    const fs::path& key, std::uint16_t port)
{
    // Must exist before the start, since nginx doesn't create the folder of its error log.
    fs::create_directories(work / "logs");
    fs::create_directories(work / "temp");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before nginx reads it. "daemon off" keeps nginx in the foreground, so the process started
    // below is nginx itself. The certificate paths are fixed text without variables, which makes
    // nginx load them once at its start. Pid, log and temp paths stay under `work`, away from any
    // other nginx.
    std::ofstream(work / "nginx.conf") << "worker_processes 1;\ndaemon off;\npid \"" << (work / "nginx.pid").string()
                                       << "\";\n"
                                       << "error_log \"" << (work / "logs/error.log").string()
                                       << "\" warn;\nevents {\n}\nhttp {\n"
                                       << "    access_log off;\n"
                                       << "    client_body_temp_path \"" << (work / "temp").string() << "\";\n"
                                       << "    proxy_temp_path \"" << (work / "temp").string() << "\";\n"
                                       << "    fastcgi_temp_path \"" << (work / "temp").string() << "\";\n"
                                       << "    uwsgi_temp_path \"" << (work / "temp").string() << "\";\n"
                                       << "    scgi_temp_path \"" << (work / "temp").string() << "\";\n"
                                       << "    server {\n        listen 127.0.0.1:" << port << " ssl http2;\n"
                                       << "        ssl_certificate \"" << cert.string() << "\";\n"
                                       << "        ssl_certificate_key \"" << key.string() << "\";\n"
                                       << "        server_name " << host
                                       << ";\n        return 200 \"ok\\n\";\n    }\n}\n";
    core::ProcessRequest request;
    request.program = "/usr/sbin/nginx";
    // -e names the error log that nginx uses before it has read its configuration, which would
    // otherwise be the one built into the binary.
    request.args = {"-p", work.string() + "/",           "-e", (work / "logs/error.log").string(),
                    "-c", (work / "nginx.conf").string()};
    request.working_dir = work;
    auto started = core::start_process(request);
    // Null when the process couldn't be started; run_with then gets no handshake from it, and that
    // column shows 0.00.
    return started ? std::move(*started) : nullptr;
}

// Every project of the config.json switched on, each with its page.
bool save_projects(const fs::path& data, const fs::path& sites, std::size_t count)
{
    core::AppConfig config;
    for (std::size_t i = 0; i < count; ++i) {
        const fs::path folder = sites / ("site-" + std::to_string(i));
        fs::create_directories(folder);
        std::ofstream(folder / "index.html") << "<p>site " << i << "</p>\n";
        config.projects.push_back(core::Project{"site-" + std::to_string(i), folder, true, false, {}, {}});
    }
    // With a count of 0 this still writes a config.json, one without projects.
    return core::save_config(core::config_path(data), config).ok();
}

// A polling test for wait_until, so every "not yet" is plain false. With a count of 0 it still
// needs an answer from web.status that holds a sites object, so it also shows that the service
// replies.
bool all_served_over_https(const std::string& instance, std::size_t count)
{
    const nlohmann::json status = test::call_result(instance, "web.status");
    if (!status.is_object() || !status["sites"].is_object() || status["sites"].size() < count)
        return false;
    for (const auto& [name, site] : status["sites"].items()) {
        // rfind from position 0 can match only at the start, so this is a prefix test: an http
        // address, or an entry without one, means the site isn't served over https yet.
        if (site.value("address", "").rfind("https://", 0) != 0)
            return false;
    }
    return true;
}

// Measures one row of the table. Each call has a new temp folder, service and instance, so nothing
// carries over from one count to the next. Any failure prints its reason to stderr and returns
// false, which makes main stop. `temp` is declared first and so destroyed last, after the objects
// that use its files.
bool run_with(std::size_t others, int rounds)
{
    test::TempFolder temp;
    const fs::path data = temp / "data";
    const fs::path home = temp / "home";
    if (test::make_nginx_runtime(data / "runtimes" / "nginx" / "debian").empty()) {
        std::fprintf(stderr, "add-start: Debian's nginx is missing (package nginx)\n");
        return false;
    }
    // A pair of its own for the reference nginx, because it runs while the service still holds the
    // first two ports; only one of this pair is needed.
    const auto [http_port, https_port] = test::free_port_pair();
    const auto [reference_port, unused] = test::free_port_pair();
    (void)unused;
    if (http_port == 0 || reference_port == 0 || !save_projects(data, temp / "sites", others)) {
        std::fprintf(stderr, "add-start: no free ports or no config.json\n");
        return false;
    }
    const test::Environment environment = test::web_front_environment(home, http_port, https_port);
    test::ServiceProcess service(
        test::ServiceOptions{test::unique_instance_value("addstart"), data, {}, environment, {}});
    if (!service.wait_ready()) {
        std::fprintf(stderr, "add-start: the service didn't start: %s\n", service.error_output().c_str());
        return false;
    }
    // Passes the same instance, data folder and environment as the service was given, so each
    // command reaches this service.
    auto zeph = [&](const std::string& arguments) {
        return test::zeph_for(service.instance(), data, environment, arguments);
    };
    const test::CommandResult trusted = zeph("trust");
    // When `zeph trust` failed, the wait is skipped. Otherwise all the other projects must be on
    // https before the first round, or their setup would be counted in the timings.
    if (trusted.exit_code != 0 ||
        !test::wait_until([&] { return all_served_over_https(service.instance(), others); }, std::chrono::minutes(5))) {
        std::fprintf(stderr, "add-start: the projects weren't served over https: %s\n", trusted.output.c_str());
        test::quit_service(service, std::chrono::seconds(60));
        return false;
    }
    const fs::path ca = data / "certs" / "ca.pem";
    std::vector<double> totals;
    std::vector<double> firsts;
    std::vector<double> lazy;
    std::vector<double> loaded;
    int missed_first = 0;  // starts whose first https request didn't get the page
    for (int round = 0; round < rounds; ++round) {
        const std::string name = "new-" + std::to_string(round);
        const fs::path folder = temp / "new" / name;
        fs::create_directories(folder);
        std::ofstream(folder / "index.html") << "<p>" << name << "</p>\n";
        const std::string host = name + ".localhost";
        // The clock starts before `zeph add`, so the total includes the run time of both zeph
        // commands.
        const auto start = Clock::now();
        const test::CommandResult added = zeph("add " + test::shell_quote(folder.string()));
        const test::CommandResult started = zeph("start " + name);
        // The address is listed once nginx serves the name, so the first request after the start
        // must already get the page.
        std::string first_answer = curl_https(host, https_port, ca, "");
        // Looks for this round's own name in the page, so an error page or another project's page
        // doesn't count as an answer.
        bool answered = first_answer.find("<p>" + name + "</p>") != std::string::npos;
        // A failed `zeph start` isn't counted as missed; it ends the run below instead.
        if (!answered && started.exit_code == 0) {
            ++missed_first;
            std::fprintf(stderr, "add-start: the first request to %s after its start failed: %s\n", name.c_str(),
                         first_answer.c_str());
        }
        // No pause between tries, since each one already costs a curl process. The 30 seconds
        // count from before the add, and a last try begun just in time may run up to 5 seconds
        // longer.
        while (!answered && ms_since(start) < 30000)
            answered = curl_https(host, https_port, ca, "").find("<p>" + name + "</p>") != std::string::npos;
        if (added.exit_code != 0 || started.exit_code != 0 || !answered) {
            std::fprintf(stderr, "add-start: %s didn't answer: %s%s\n", name.c_str(), added.output.c_str(),
                         started.output.c_str());
            test::quit_service(service, std::chrono::seconds(60));
            return false;
        }
        // Taken before handshake_ms runs, so that its extra curl isn't part of the total.
        totals.push_back(ms_since(start));
        firsts.push_back(handshake_ms(host, https_port, ca).value_or(0));
    }
    // The last project's certificate, loaded once by the reference nginx.
    const std::string last = "new-" + std::to_string(rounds - 1);
    const fs::path sites = data / "certs" / "sites";
    auto reference = reference_nginx(temp / "reference", last + ".localhost", sites / (last + ".pem"),
                                     sites / (last + ".key"), reference_port);
    (void)test::wait_until([&] { return handshake_ms(last + ".localhost", reference_port, ca).has_value(); },
                           std::chrono::seconds(10));
    // The two servers are measured in turn, so a change in the machine's load meets both alike.
    // Failed handshakes are left out, not entered as 0. If all 21 succeed, the median is the one
    // at index 10.
    for (int pair = 0; pair < 21; ++pair) {
        if (auto one = handshake_ms(last + ".localhost", https_port, ca))
            lazy.push_back(*one);
        if (auto one = handshake_ms(last + ".localhost", reference_port, ca))
            loaded.push_back(*one);
    }
    reference.reset();
    test::quit_service(service, std::chrono::seconds(60));
    // The minimum and maximum can be dereferenced because main passes at least 1 round and every
    // finished round added a total. The columns follow main's heading: the range takes 8 + 1 + 6
    // characters, matching its 15.
    std::printf("%8zu %14.0f %8.0f-%-6.0f %12.2f %12.2f %12.2f %6d/%d\n", others, median(totals),
                *std::min_element(totals.begin(), totals.end()), *std::max_element(totals.begin(), totals.end()),
                median(firsts), median(lazy), median(loaded), missed_first, rounds);
    return true;
}

}  // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each row as it is measured
    const char* wanted = std::getenv("BENCH_ROUNDS");
    // atoi gives 0 for text that is no number, so such a value, 0 or a negative one all become 1
    // round.
    const int rounds = wanted ? std::max(1, std::atoi(wanted)) : 7;
    std::vector<std::size_t> counts = {0, 200};
    // Clamped before the cast: -5 becomes 0, where the cast alone would turn it into a huge
    // unsigned count.
    if (const char* only = std::getenv("BENCH_PROJECTS"))
        counts = {static_cast<std::size_t>(std::max(0, std::atoi(only)))};
    std::printf("load %s", test::run_shell_command("cat /proc/loadavg").output.c_str());
    std::printf("%8s %14s %15s %12s %12s %12s %8s\n", "others", "add+start ms", "range", "1st hs ms", "hs ms",
                "loaded hs ms", "missed");
    for (std::size_t others : counts) {
        if (!run_with(others, rounds))
            return 1;
    }
    // The aim is only printed for the reader to compare; the exit code is 0 whether or not the
    // figures meet it.
    std::printf("(aim: with 200 others add+start to the first https 200 in at most 300 ms and at most 1.5 times "
                "the figure with none; the handshake within 5 ms of the nginx that loaded its certificate at "
                "start)\n");
    return 0;
}
