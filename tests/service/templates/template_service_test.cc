/*
 * Runs TemplateService on real folders with fake hooks for templates, installs and registration.
 * create() either refuses a request at once with a code or returns an id, and the job then goes on
 * by itself: look up the template, install runtimes, make the folder, write files, run steps,
 * register the project. Tests follow it by polling job() until the state is no longer running. The
 * point where a job ends matters: before the folder is made nothing is left behind, after it the
 * folder stays and the error says so.
 */
#include "service/templates/template_service.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "service/host/requests/template_requests.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using test::TempFolder;

// The job as create.get answers it; nothing for an unknown id.
std::optional<json> job_json(TemplateService& service, std::int64_t id)
{
    const std::optional<TemplateJobView> job = service.job(id);
    return job ? std::optional<json>(template_job_json(*job)) : std::nullopt;
}

ProjectTemplate make_template(const std::string& id, const char* config)
{
    ProjectTemplate made;
    made.id = id;
    // ordered_json keeps the keys in the order they're written in, where plain json would sort
    // them.
    made.config = nlohmann::ordered_json::parse(config);
    return made;
}

// A stand-in for Python that the steps run: what it does is its first argument.
constexpr const char* FakePython = R"(#!/bin/sh
case "$1" in
progress) printf '10%%\r20%%\r30%%\n\nsecond line\r\n%05000d\nlast line' 0 ;;
fail) exit 3 ;;
show) printf '%s|' "$@" ; pwd ;;
wait) exec sleep 600 ;;
esac
)";

// The template service over a data folder with fake hooks: templates from a map, installs that
// succeed unless told to wait for the cancel flag, and a registry that answers the name it's given.
class TemplateJobs : public ::testing::Test {
protected:
    // Sets up a Python 3.11.9 that counts as installed: the marker names its kind and version, and
    // a template asking for 3.11 runs it without an install. The script needs its execute
    // permission because the steps start it as a program.
    TemplateJobs()
    {
        fs::create_directories(parent_);
        const fs::path python = temp_.write("data/runtimes/python/3.11.9/python", FakePython);
        fs::permissions(python, fs::perms::owner_all);
        test::write_runtime_marker(python.parent_path(), "python", "3.11.9");
        add(make_template("static-site", "{}"));
        templates_["static-site"].files = {{"index.html", "<h1>hi</h1>\n"}, {"css/site.css", "h1 {}\n"}};
    }

    // std::move is only a cast here, so made.id is still whole when it picks the slot; the
    // contents move in the assignment itself. Adding an id again replaces the earlier template.
    void add(ProjectTemplate made) { templates_[made.id] = std::move(made); }

    // Templates from the map, installs noted (held until cancelled when told), registrations
    // answered with the name plus "-2"; no database.
    class FakeHooks final : public TemplateHooks {
    public:
        explicit FakeHooks(TemplateJobs& test)
            : test_(test)
        {
        }
        base::Result<ProjectTemplate> lookup_template(const std::string& id) override
        {
            const auto found = test_.templates_.find(id);
            if (found != test_.templates_.end())
                return found->second;
            // The hook gives no text for an unknown id. The message a test expects, "there's no
            // template called nothing", is put together by the service.
            return base::failed(std::string());
        }
        base::Result<void> ensure_runtime(const std::string& kind, const std::string& version,
                                          const std::atomic<bool>& cancel,
                                          const std::function<void(const std::string&)>&) override
        {
            {
                // The inner block frees lock_ before the wait below. If a held install kept it,
                // the second job couldn't note its own install and installs() would block, so the
                // test with two jobs would get stuck.
                const std::lock_guard guard(test_.lock_);
                test_.installs_.push_back(kind + " " + version);
            }
            if (!test_.hold_installs_)
                return base::succeeded();
            // The wait has an end, so a cancel that never arrives shows up as the error "never
            // cancelled" instead of a hanging test.
            const bool cancelled = test::wait_until([&] { return cancel.load(); }, 60s);
            return base::failed(cancelled ? "cancelled" : "never cancelled");
        }
        base::Result<std::string> register_project(const fs::path& folder, const std::string& name) override
        {
            // Written without lock_, so read it only once finished() has seen the job end.
            test_.registered_ = core::path_to_utf8(folder);
            // The changed name shows whose answer the job reports: a request for shop must end
            // with the project shop-2.
            return name + "-2";
        }
        base::Result<DatabaseLogin> get_database_login(const std::string&) override
        {
            return base::failed(std::string());
        }

    private:
        TemplateJobs& test_;
    };

    // The hooks refer back to the fixture, so the service that owns them must be destroyed first.
    // Each test keeps its service as a local, which goes before the fixture's members do, even
    // when a job was just started.
    std::unique_ptr<TemplateHooks> hooks() { return std::make_unique<FakeHooks>(*this); }

    // Waits up to 60 seconds for the job to leave the running state, then returns its last view.
    // After a timeout the test is marked failed but goes on with a job that still runs. The id
    // must belong to a job the service still keeps, since the answer is dereferenced unchecked.
    json finished(TemplateService& service, std::int64_t id)
    {
        EXPECT_TRUE(test::wait_until([&] { return job_json(service, id)->at("state") != "running"; }, 60s));
        return *job_json(service, id);
    }

    // Returns a copy made under the lock, because jobs may be adding entries while the test looks.
    std::vector<std::string> installs()
    {
        const std::lock_guard guard(lock_);
        return installs_;
    }

    CreateRequest request(const std::string& id, const std::string& name) const { return {id, name, parent_, {}}; }

    // The ending an error gets when a job stops after its folder was made. A cancel during an
    // install reads just "cancelled"; one during a step reads "cancelled." with this text behind
    // it.
    std::string note(const std::string& name) const
    {
        return " The folder " + core::path_to_utf8(parent_ / name) + " is left as it is.";
    }

    // Must stay above data_ and parent_, which are built from it: members are initialised in the
    // order they're declared.
    TempFolder temp_;
    fs::path data_ = temp_ / "data";
    fs::path parent_ = temp_ / "sites";
    std::map<std::string, ProjectTemplate> templates_;
    // Atomic because jobs read it while they run. Set it before create(), or an install may
    // already have passed the check.
    std::atomic<bool> hold_installs_{false};
    // Guards installs_ alone. templates_ is read by jobs without it, so add templates before the
    // first create().
    std::mutex lock_;
    std::vector<std::string> installs_;
    std::string registered_;
};

TEST_F(TemplateJobs, RefusesARequestAtItsFirstFault)
{
    temp_.write("sites/full/file.txt", "x");
    fs::create_directories(parent_ / "empty");
    temp_.write("a-file", "x");
    TemplateService service(data_, hooks());
    // The order of the checks shows in the rows: the first has both a bad name and a relative
    // parent and must report the name. The last names a folder that exists but is empty, which
    // passes the folder check, so its versions are what's refused. Messages are compared by their
    // start, so a row may give only the first part.
    const struct {
        const char* name;
        CreateRequest request;
        const char* code;
        std::string message;
    } rows[] = {
        {"a bad name before a bad parent",
         {"static-site", "-shop", "relative", {}},
         "bad_name",
         "the name -shop can't be used: "},
        {"a name that isn't UTF-8",
         {"static-site", "sh\xffop", parent_, {}},
         "bad_name",
         "the name sh\xffop can't be used: the name may use only a-z, 0-9 and -"},
        {"phpMyAdmin's name",
         {"static-site", "phpmyadmin", parent_, {}},
         "bad_name",
         "phpmyadmin.localhost is kept for phpMyAdmin; choose another name"},
        {"a relative parent",
         {"static-site", "shop", "sites", {}},
         "bad_folder",
         "the folder to make it in must be an existing full path on this computer"},
        {"a parent that is a file",
         {"static-site", "shop", temp_ / "a-file", {}},
         "bad_folder",
         "the folder to make it in must be an existing full path on this computer"},
        {"a folder with a file",
         {"static-site", "full", parent_, {}},
         "folder_exists",
         core::path_to_utf8(parent_ / "full") + " already exists and isn't an empty folder"},
        {"another versions key",
         {"static-site", "empty", parent_, {{"ruby", "3"}}},
         "bad_params",
         "versions take php, node, python, database and web"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto refused = service.create(row.request);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.refusal().code, row.code);
        EXPECT_TRUE(refused.error().starts_with(row.message)) << refused.error();
    }
    // A refusal leaves the existing folder as it was.
    EXPECT_TRUE(fs::is_empty(parent_ / "empty"));
}

TEST_F(TemplateJobs, MakesTheProjectWritesItsFilesAndLeavesNoWorkFolder)
{
    // A target that already exists is accepted as long as it's empty.
    fs::create_directories(parent_ / "shop");
    TemplateService service(data_, hooks());
    CreateRequest asked = request("static-site", "shop");
    // A version without a value counts as not asked for: Node.js is neither installed nor written
    // to zephrakon.json, while PHP 8.2 is both.
    asked.versions = {{"php", "8.2"}, {"node", std::nullopt}};
    const auto id = service.create(asked);
    ASSERT_TRUE(id) << id.error();
    EXPECT_EQ(*id, 1);
    const json job = finished(service, *id);
    const std::string target = core::path_to_utf8(parent_ / "shop");
    EXPECT_EQ(job,
              json({{"id", 1},
                    {"state", "done"},
                    {"step", "Done"},
                    {"folder", target},
                    {"project", "shop-2"},
                    {"log",
                     {"Installing PHP 8.2…", "Installing nginx…", "Making " + target, "Wrote index.html",
                      "Wrote css/site.css", "Adding the project…", "Done"}}}));
    // nginx is asked for with an empty version, which leaves the space at the end of "nginx ".
    EXPECT_EQ(installs(), (std::vector<std::string>{"php 8.2", "nginx "}));
    EXPECT_EQ(registered_, target);
    EXPECT_EQ(test::read_text(parent_ / "shop/css/site.css"), "h1 {}\n");
    EXPECT_EQ(test::read_text(parent_ / "shop/zephrakon.json"), "{\n  \"php\": \"8.2\"\n}\n");
    EXPECT_FALSE(fs::exists(data_ / "templates/job-1"));

    // A finished job and an unknown id get the same answer: there's nothing to cancel.
    EXPECT_FALSE(service.cancel(*id));
    EXPECT_FALSE(service.cancel(99));
    EXPECT_EQ(job_json(service, 99), std::nullopt);
}

TEST_F(TemplateJobs, TemplateFilesStayInsideTheProject)
{
    add(make_template("escape", "{}"));
    templates_["escape"].files = {{"ok.txt", "fine"}, {"../escaped.txt", "outside"}};
    TemplateService service(data_, hooks());
    const auto id = service.create(request("escape", "shop"));
    ASSERT_TRUE(id);
    const json job = finished(service, *id);
    EXPECT_EQ(job["state"], "failed");
    EXPECT_EQ(job["error"], "the template's file ../escaped.txt isn't a plain path inside the project." + note("shop"));
    EXPECT_TRUE(fs::exists(parent_ / "shop/ok.txt"));
    EXPECT_FALSE(fs::exists(parent_ / "escaped.txt"));
    EXPECT_TRUE(registered_.empty());
}

TEST_F(TemplateJobs, FailuresBeforeTheFolderLeaveNoFolder)
{
    add(make_template("no-php", "{}"));
    TemplateService service(data_, hooks());
    const struct {
        const char* name;
        CreateRequest request;
        std::string error;
    } rows[] = {
        {"an unknown template", request("nothing", "a"), "there's no template called nothing"},
        {"a version the settings refuse", {"no-php", "b", parent_, {{"php", "eight"}}}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto id = service.create(row.request);
        ASSERT_TRUE(id) << id.error();
        const json job = finished(service, *id);
        EXPECT_EQ(job["state"], "failed");
        if (!row.error.empty()) {
            EXPECT_EQ(job["error"], row.error);
        }
        EXPECT_FALSE(fs::exists(parent_ / row.request.name));
    }
}

TEST_F(TemplateJobs, TwoJobsRunAtOnceAndCancelledOnesEndWithoutAFolder)
{
    // Holds both jobs in their installs, which keeps them running for as long as the test needs
    // and stops them before any folder is made.
    hold_installs_ = true;
    TemplateService service(data_, hooks());
    const auto first = service.create(request("static-site", "one"));
    const auto second = service.create(request("static-site", "two"));
    ASSERT_TRUE(first) << first.error();
    ASSERT_TRUE(second) << second.error();
    // Two jobs may run at once, so the third is refused, and cleaning can't begin either while
    // they run.
    const auto third = service.create(request("static-site", "three"));
    ASSERT_FALSE(third);
    EXPECT_EQ(third.refusal().code, "busy");
    EXPECT_EQ(third.error(), "a new project is still being made; try again when it's done");
    EXPECT_TRUE(service.any_running());
    EXPECT_FALSE(service.begin_cleaning());

    // The cancel lands while the first job waits for its install.
    ASSERT_TRUE(test::wait_until([&] { return installs().size() == 2; }, 30s));
    ASSERT_TRUE(service.cancel(*first));
    EXPECT_EQ(finished(service, *first),
              json({{"id", 1},
                    {"state", "cancelled"},
                    {"step", "Installing nginx…"},
                    {"folder", core::path_to_utf8(parent_ / "one")},
                    {"log", {"Installing nginx…"}},
                    {"error", "cancelled"}}));
    EXPECT_FALSE(fs::exists(parent_ / "one"));
    // The cancelled job has freed a place, so this isn't refused as busy. Nothing is on disk under
    // that name yet; the refusal comes from the running job that has claimed the folder.
    const auto same_folder = service.create(request("static-site", "two"));
    ASSERT_FALSE(same_folder);
    EXPECT_EQ(same_folder.refusal().code, "folder_exists");
    EXPECT_EQ(same_folder.error(), core::path_to_utf8(parent_ / "two") + " is already being made");

    // Stopping cancels the job that still runs before it returns, and refuses later ones.
    service.stop();
    // Read without waiting: the job has to be over by the time stop() returns.
    EXPECT_EQ(job_json(service, *second)->at("state"), "cancelled");
    const auto after_stop = service.create(request("static-site", "four"));
    ASSERT_FALSE(after_stop);
    EXPECT_EQ(after_stop.refusal().code, "stopping");
    EXPECT_EQ(after_stop.error(), "Zephrakon is stopping");
}

TEST_F(TemplateJobs, TheCleaningMarkHoldsNewJobsBack)
{
    TemplateService service(data_, hooks());
    ASSERT_TRUE(service.begin_cleaning());
    // The mark doesn't nest. A second begin is refused while it's held, and a single
    // end_cleaning() lets new jobs in again.
    EXPECT_FALSE(service.begin_cleaning());
    const auto held = service.create(request("static-site", "shop"));
    ASSERT_FALSE(held);
    EXPECT_EQ(held.refusal().code, "busy");
    EXPECT_EQ(held.error(), "Zephrakon is removing leftover downloads; try again in a moment");
    service.end_cleaning();
    EXPECT_TRUE(service.create(request("static-site", "shop")));
}

TEST_F(TemplateJobs, OnlyEightFinishedJobsAreKept)
{
    TemplateService service(data_, hooks());
    // Each job is waited for before the next starts. Otherwise create() would refuse a third
    // running job, and the number of finished jobs at the tenth call would depend on timing.
    for (int index = 1; index <= 10; ++index) {
        const auto id = service.create(request("static-site", "p" + std::to_string(index)));
        ASSERT_TRUE(id) << id.error();
        EXPECT_EQ(finished(service, *id)["state"], "done");
    }
    // The tenth create saw nine finished jobs and let the first go.
    EXPECT_EQ(job_json(service, 1), std::nullopt);
    // Finished jobs are dropped during create(), not when a job ends: of the nine there, job 1
    // goes, which leaves eight beside the new one.
    EXPECT_TRUE(job_json(service, 2));
}

TEST_F(TemplateJobs, StepsRunInTheNewFolderAndTheirOutputIsLogged)
{
    ProjectTemplate made = make_template("python-app", R"({"python": "3.11"})");
    // The three steps cover filled-in arguments, awkward output and a failure. {dir} becomes the
    // project's folder and {name} the requested name, also inside a longer argument.
    made.steps = {{"python", {"show", "{dir}/x", "{name} here"}}, {"python", {"progress"}}, {"python", {"fail"}}};
    add(std::move(made));
    TemplateService service(data_, hooks());
    const auto id = service.create(request("python-app", "app"));
    ASSERT_TRUE(id);
    const json job = finished(service, *id);
    const std::string target = core::path_to_utf8(parent_ / "app");
    EXPECT_EQ(job["state"], "failed");
    EXPECT_EQ(job["error"], "python ended with exit code 3." + note("app"));
    std::vector<std::string> log = job["log"];
    ASSERT_GE(log.size(), 9u);
    log.erase(log.begin(), log.begin() + 2);  // "Installing nginx…", "Making ..."
    // Quotes are added in the log only, around an argument with a space. The script gets app here
    // as one argument, as the next line shows, and the folder printed after the last bar is where
    // the step ran.
    EXPECT_EQ(log[0], "$ python show " + target + "/x \"app here\"");
    EXPECT_EQ(log[1], "show|" + target + "/x|app here|" + target);
    EXPECT_EQ(log[2], "$ python progress");
    // A carriage return starts the line over, as a progress display does, so of 10%, 20% and 30%
    // only the last is logged. The empty line after it is dropped, and the \r\n after "second
    // line" counts as one line end.
    EXPECT_EQ(log[3], "30%");
    EXPECT_EQ(log[4], "second line");
    // The script prints 5000 zeros; a logged line is cut at 1000 characters and marked with three
    // dots.
    EXPECT_EQ(log[5], std::string(1000, '0') + "...");
    // This text has no newline after it, so what's left when the step ends must still be logged.
    EXPECT_EQ(log[6], "last line");
    EXPECT_EQ(log[7], "$ python fail");
    // Nothing follows the failed step's command: its exit code goes into the error, not the log.
    EXPECT_EQ(log.size(), 8u);
    EXPECT_FALSE(fs::exists(data_ / "templates/job-1"));
    EXPECT_TRUE(registered_.empty());
}

TEST_F(TemplateJobs, ACancelStopsARunningStep)
{
    ProjectTemplate made = make_template("python-app", R"({"python": "3.11"})");
    made.steps = {{"python", {"wait"}}};
    add(std::move(made));
    // The step's group is noted while it runs, so a crashed service's next start would end it.
    const fs::path groups = temp_ / "process-groups";
    // Declared before the service, which is given a pointer to it, so that it's destroyed after
    // the service.
    core::ProcessGroupLedger ledger(groups);
    TemplateService service(data_, hooks(), &ledger);
    const auto id = service.create(request("python-app", "app"));
    ASSERT_TRUE(id);
    ASSERT_TRUE(test::wait_until([&] { return job_json(service, *id)->at("step") == "$ python wait"; }, 30s));
    // The step's name can show before its process is noted. Waiting for the ledger as well makes
    // sure the cancel meets a process that really runs.
    ASSERT_TRUE(test::wait_until([&] { return !test::read_text(groups).empty(); }, 30s));
    ASSERT_TRUE(service.cancel(*id));
    const auto asked = std::chrono::steady_clock::now();
    const json job = finished(service, *id);
    // The step would sleep for 600 seconds, so ending within 5 shows that it was stopped and not
    // waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
    EXPECT_EQ(job["state"], "cancelled");
    EXPECT_EQ(job["error"], "cancelled." + note("app"));
    EXPECT_FALSE(fs::exists(data_ / "templates/job-1"));
    // The note is taken out once the step is over, so a later start finds no group to end.
    EXPECT_EQ(test::read_text(groups), "");
}

}  // namespace
}  // namespace zephrakon::service
