/*
 * Runs the whole runtime service against a scripted transport: it fetches the signed list, queues
 * installs as jobs, downloads and unpacks them, and answers listings, removals and template
 * requests. Tests publish a list with serve(), build a service with make(), start a job and poll
 * it until it is finished. GatedTransport can hold a request in place, so that a test can look at
 * a job while it is checking or downloading. Services built in one test share its data folder, and
 * so a later one finds the list and installs an earlier one stored.
 */
#include "service/runtimes/runtime_service.h"

#include <chrono>
#include <condition_variable>
#include <thread>

#include <gtest/gtest.h>

#include "core/digest/sha256.h"
#include "core/encodings/base64_hex.h"
#include "service/host/requests/runtime_answers.h"
#include "service/host/requests/runtime_requests.h"
#include "tests/service/runtimes/fake_transport.h"
#include "tests/support/archive_builder.h"
#include "tests/support/list_signer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/thread_limit.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The service reads this through its clock option. The lists served below expire a day later, so
// they stay valid whenever the tests run.
constexpr std::int64_t Now = 1'800'000'000;
const std::string ListUrl = "https://feed/manifest.json";
const std::string SignatureUrl = "https://feed/manifest.json.sig";

// The fake transport behind a gate: while it is closed every request waits.
class GatedTransport final : public HttpTransport {
public:
    // Counts itself before it looks at the gate, so that wait_for_a_request can see it while it is
    // held. The lock is dropped before the inner transport runs, so the gate can be moved during a
    // transfer.
    HttpResponse get(std::string_view address, const GetOptions& options, const BodySink& sink) override
    {
        {
            std::unique_lock lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            // The condition is checked first, so a request passes at once while the gate is open,
            // and a wakeup meant for someone else doesn't let it through.
            changed_.wait(lock, [this] { return open_; });
            --waiting_;
        }
        return inner.get(address, options, sink);
    }
    // Wakes nobody, as no thread waits for the gate to close. A request that has already passed
    // goes on.
    void close()
    {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Call this with the gate closed. Through an open gate a request is counted and uncounted
    // again at once, and the wait could miss it and never end.
    void wait_for_a_request()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_ > 0; });
    }

    test::FakeTransport inner;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Open from the start, so tests that don't need the gate can ignore it.
    bool open_ = true;
    int waiting_ = 0;
};

// Size and digest are taken from the bytes, so the entry matches the file served for it. The
// address holds name, version and variant, which keeps php 8.4.16 and its ts variant apart. The
// platform isn't in it, so entries that differ in nothing else would share an address.
json entry_json(const std::string& name, const std::string& version, const std::string& bytes,
                const std::string& variant = "", const std::string& platform = "linux-x64")
{
    json entry = {{"name", name},         {"version", version},
                  {"platform", platform}, {"archive", "zip"},
                  {"size", bytes.size()}, {"sha256", hex_encode(sha256(bytes))},
                  {"license", "MIT"},     {"urls", {"https://feed/files/" + name + "-" + version + variant + ".zip"}}};
    // An entry without a variant leaves the field out instead of giving it as an empty string.
    if (!variant.empty())
        entry["variant"] = variant;
    return entry;
}

class RuntimeServiceTest : public ::testing::Test {
protected:
    RuntimeServiceTest() { transport_->inner.block_size = 100; }
    // A test may end with the gate closed. Opening it here lets a request that is still held go on
    // before the members are destroyed.
    ~RuntimeServiceTest() override { transport_->open(); }

    // A null transport stands for a platform without downloads. The text in builtin_templates is a
    // JSON array, as catalogue() makes it. Each service gets the fixture's one data folder, so
    // calling this twice acts like a restart.
    std::unique_ptr<RuntimeService> make(bool with_transport = true, std::string builtin_templates = "")
    {
        RuntimeServiceOptions options;
        options.builtin_templates = std::move(builtin_templates);
        options.data_folder = folder_.path();
        options.platform = "linux-x64";
        options.trusted_keys = {signer_.trusted_key()};
        options.list_url = ListUrl;
        options.signature_url = SignatureUrl;
        options.clock = [] { return Now; };
        // Returns at once, so a retry delay takes no time in the tests.
        options.sleep = [](std::int64_t) {};
        return std::make_unique<RuntimeService>(std::move(options),
                                                with_transport ? transport_ : std::shared_ptr<GatedTransport>());
    }
    // Serves a list of the entries, each with its file.
    void serve(const std::vector<std::pair<json, std::string>>& entries, std::int64_t sequence = 3,
               const json& templates = nullptr)
    {
        // Each entry's first address is made to answer with its bytes, so an entry passed in has
        // to have at least one address.
        json runtimes = json::array();
        for (const auto& [entry, bytes] : entries) {
            runtimes.push_back(entry);
            transport_->inner.answer(entry["urls"][0], {200, bytes});
        }
        json manifest = {
            {"schema", 1}, {"sequence", sequence}, {"expires", "2027-01-16T08:00:00Z"}, {"runtimes", runtimes}};
        // With the default null the key is left out altogether, which is how a list without
        // templates looks.
        if (!templates.is_null())
            manifest["templates"] = templates;
        // The one dumped text is both served and signed, since the signature holds for these exact
        // bytes.
        const std::string list = manifest.dump();
        transport_->inner.answer(ListUrl, {200, list});
        transport_->inner.answer(SignatureUrl, {200, signer_.sign(list)});
    }
    // Polls until the job is in a finished state. An id the service doesn't know ends the wait at
    // once and gives a null json. After 60 seconds the test is marked as failed but goes on with
    // the last view of the job.
    json wait_finished(RuntimeService& service, std::int64_t id)
    {
        std::optional<json> job;
        const bool finished = test::wait_until(
            [&] {
                const std::optional<RuntimeJobView> view = service.job(id);
                job = view ? std::optional<json>(runtime_job_json(*view)) : std::nullopt;
                return !job || is_finished_state((*job)["state"].get<std::string>());
            },
            std::chrono::seconds(60));
        EXPECT_TRUE(finished) << "job " << id << " is still " << job.value_or(json()).dump();
        return job.value_or(json());
    }
    // An ASSERT can't be used in a function that returns a value, so a refusal is recorded with
    // EXPECT and 0 is returned in place of an id.
    std::int64_t start(RuntimeService& service, const std::string& name, const std::string& version = "")
    {
        auto id = service.start_job(name, version);
        EXPECT_TRUE(id) << id.error();
        return id ? *id : 0;
    }

    test::TempFolder folder_;
    test::ListSigner signer_{"release-1"};
    std::shared_ptr<GatedTransport> transport_ = std::make_shared<GatedTransport>();
    const std::string php_zip_ = test::build_zip({{"php-8.4.16/php", std::string(1000, 'p')}});
};

TEST_F(RuntimeServiceTest, InstallsTheNewestFittingVersionAndForgetsTheDownload)
{
    // 8.4 fits 8.4.16 and 8.4.3. Compared as numbers 16 beats 3, although as text 8.4.3 would come
    // out later. 8.40.1 starts with the same characters but belongs to 8.40, and 8.5.1 isn't an
    // 8.4 at all.
    serve({{entry_json("php", "8.4.16", php_zip_), php_zip_},
           {entry_json("php", "8.5.1", php_zip_, "ts"), php_zip_},
           {entry_json("php", "8.40.1", php_zip_), php_zip_},
           {entry_json("php", "8.4.3", php_zip_), php_zip_}});
    auto service = make();
    const std::int64_t id = start(*service, "php", "8.4");
    const json job = wait_finished(*service, id);
    // The whole view is compared, so an added or missing field fails here too. The job keeps the
    // version asked for, 8.4, beside the one that was chosen, 8.4.16.
    EXPECT_EQ(job,
              (json{{"id", id},
                    {"kind", "install"},
                    {"name", "php"},
                    {"requested", "8.4"},
                    {"version", "8.4.16"},
                    {"state", "done"},
                    {"received", php_zip_.size()},
                    {"total", php_zip_.size()},
                    {"message", "php 8.4.16 is installed in " + (folder_ / "runtimes/php/8.4.16").string()}}));
    EXPECT_TRUE(fs::exists(folder_ / "runtimes/php/8.4.16/.zephrakon-runtime.json"));
    // The downloads folder itself stays. Only the archive in it goes once it has been unpacked.
    EXPECT_TRUE(fs::is_empty(folder_ / "downloads"));
    // The list and its sequence were kept.
    EXPECT_TRUE(fs::exists(folder_ / "state/manifest.json"));
    EXPECT_TRUE(fs::exists(folder_ / "state/manifest.json.sig"));
    EXPECT_NE(test::read_text(folder_ / "state/manifest-state.json").find("\"release-1\": 3"), std::string::npos);

    // Asking for an installed version isn't an error. The job ends as done, and the message alone
    // tells that nothing had to be installed.
    const json again = wait_finished(*service, start(*service, "php", "8.4.16"));
    EXPECT_EQ(again["state"], "done");
    EXPECT_EQ(again["message"], "php 8.4.16 is already installed");
}

TEST_F(RuntimeServiceTest, FailedJobsSayWhy)
{
    // 8.5.2 exists only as a ts build, so the message about the missing 9.1 doesn't offer it.
    serve({{entry_json("php", "8.5.1", php_zip_), php_zip_},
           {entry_json("php", "8.4.16", php_zip_), php_zip_},
           {entry_json("php", "8.5.2", php_zip_, "ts"), php_zip_}});
    auto service = make();
    struct Row {
        const char* name;
        std::string runtime;
        std::string version;
        std::string expected;
    };
    const Row rows[] = {
        {"no such version", "php", "9.1", "the runtime list has no php 9.1 for linux-x64 (it has 8.5.1 8.4.16)"},
        {"no such runtime", "node", "", "the runtime list has no node for linux-x64"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The request itself is accepted in both rows. The list is looked at only once the job
        // runs, so the cause shows up in the job and not in the refusal of start_job.
        const json job = wait_finished(*service, start(*service, row.runtime, row.version));
        EXPECT_EQ(job["state"], "failed");
        EXPECT_EQ(job["message"], row.expected);
    }
}

TEST_F(RuntimeServiceTest, AnInstallNoThreadCanBeHadForIsRefusedAndTheNextOneRuns)
{
    serve({{entry_json("php", "8.4.16", php_zip_), php_zip_}});
    auto service = make();
    {
        // Holds for this block only, so the install after it can have its thread again. The check
        // below makes sure that the limit could be set, as the refusal would otherwise prove
        // nothing.
        test::NoNewThreads limit;
        ASSERT_EQ(limit.failure(), "");
        const auto refused = service->start_job("php", "8.4");
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.refusal().code, "busy");
        EXPECT_EQ(refused.error(),
                  "Zephrakon couldn't start the install: can't start a thread (Resource temporarily unavailable); try "
                  "again");
    }
    // The refused job must not stay behind as unfinished. Equal requests share a job, so this one
    // would be given the id of a job that no thread runs.
    EXPECT_EQ(wait_finished(*service, start(*service, "php", "8.4"))["state"], "done");
}

TEST_F(RuntimeServiceTest, AListWhoseSequenceCantBeSavedIsNotUsed)
{
    serve({{entry_json("php", "8.4.16", php_zip_), php_zip_}});
    // A folder where the state file belongs makes saving the sequence fail.
    fs::create_directories(folder_ / "state/manifest-state.json");
    auto service = make();
    const json job = wait_finished(*service, start(*service, "php"));
    EXPECT_EQ(job["state"], "failed");
    EXPECT_TRUE(job["message"].get<std::string>().starts_with(
        "the runtime list can't be used because its sequence number couldn't be saved"))
        << job["message"];
    // The sequence is what lets the service refuse an older list later on. If it can't be kept,
    // the list isn't stored and nothing is installed from it.
    EXPECT_FALSE(fs::exists(folder_ / "state/manifest.json"));
    EXPECT_FALSE(fs::exists(folder_ / "runtimes/php"));
}

TEST_F(RuntimeServiceTest, RefusesBadRequests)
{
    auto service = make();
    auto without_transport = make(false);
    struct Row {
        const char* name;
        RuntimeService* service;
        std::string runtime;
        std::string version;
        std::string code;
        std::string message;
    };
    // Each row is refused by start_job itself, before there is a job. The last one has a valid
    // name and an empty version, so the missing transport is the only cause left.
    const Row rows[] = {
        {"capitals", service.get(), "PHP", "", "bad_params",
         "\"PHP\" isn't a runtime name such as php, mariadb or node"},
        {"empty name", service.get(), "", "", "bad_params", "\"\" isn't a runtime name such as php, mariadb or node"},
        {"bad version", service.get(), "php", "8.x", "bad_params", "\"8.x\" isn't a version such as 8.5 or 8.5.12"},
        {"no transport", without_transport.get(), "php", "", "downloads_unavailable",
         "downloads aren't available on this platform yet"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto refused = row.service->start_job(row.runtime, row.version);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.refusal().code, row.code);
        EXPECT_EQ(refused.error(), row.message);
    }
}

TEST_F(RuntimeServiceTest, UnfinishedJobsAreSharedBoundedAndBlockRemovalAndCleanup)
{
    serve({{entry_json("php", "8.4.16", php_zip_), php_zip_}});
    // Closed before the first job starts, so that job stops at its first request and the later
    // ones pile up behind it.
    transport_->close();
    auto service = make();
    const std::int64_t first = start(*service, "php", "8.4");
    transport_->wait_for_a_request();  // the first job is checking now; the others wait in the queue
    // An equal request gets the job that is already there. 8.4.0 is another request than 8.4 and
    // gets a job of its own.
    EXPECT_EQ(start(*service, "php", "8.4"), first);
    const std::int64_t exact = start(*service, "php", "8.4.0");
    EXPECT_NE(exact, first);
    EXPECT_EQ(service->job(first)->state, "checking");
    EXPECT_EQ(service->job(exact)->state, "queued");

    // A job cancelled while queued isn't reused.
    EXPECT_TRUE(service->cancel(exact));
    // Sharing the cancelled job would give the new caller an install that is never going to
    // happen.
    const std::int64_t fresh = start(*service, "php", "8.4.0");
    EXPECT_NE(fresh, exact);

    // The block goes by the runtime's name: 8.3.1 isn't what is being installed, and it isn't even
    // there. The running install is reported before the folder is looked for.
    const auto removal = service->remove("php", "8.3.1");
    ASSERT_FALSE(removal);
    EXPECT_EQ(removal.refusal().code, "busy");
    EXPECT_EQ(removal.error(), "an install of php is still running");
    EXPECT_TRUE(service->busy());
    EXPECT_FALSE(service->begin_download_cleanup());

    // Three unfinished so far (the cancelled one still waits in the queue); up to 16.
    for (int at = 0; at < 13; ++at)
        start(*service, "node", "1." + std::to_string(at));
    // The first, the cancelled and the fresh php job and 13 node jobs make 16, so this one would
    // be the seventeenth.
    const auto too_many = service->start_job("node", "2");
    ASSERT_FALSE(too_many);
    EXPECT_EQ(too_many.refusal().code, "busy");
    EXPECT_EQ(too_many.error(), "too many installs are waiting; try again when they're done");
    // Sharing an unfinished job takes no new place, so it works with a full queue too.
    EXPECT_EQ(start(*service, "php", "8.4"), first);

    transport_->open();
    EXPECT_EQ(wait_finished(*service, first)["state"], "done");
    const json cancelled = wait_finished(*service, exact);
    EXPECT_EQ(cancelled["state"], "cancelled");
    EXPECT_EQ(cancelled["message"], "cancelled");
}

TEST_F(RuntimeServiceTest, StoppingCancelsTheDownloadAndTheQueue)
{
    const std::string big = test::build_zip({{"php/php", std::string(200'000, 'x'), false}});
    serve({{entry_json("php", "8.4.16", big), big}});
    auto service = make();
    // The list is fetched first, so that the job is held in its download.
    const auto list = service->manifest(false);
    ASSERT_TRUE(list) << list.error();
    // The list is in memory by now, so the next request to be held is the one for the zip.
    transport_->close();
    const std::int64_t downloading = start(*service, "php");
    transport_->wait_for_a_request();
    const json held = runtime_job_json(*service->job(downloading));
    EXPECT_EQ(held["state"], "downloading");
    EXPECT_EQ(held["version"], "8.4.16");
    // The total is known from the list's entry before a single byte has arrived.
    EXPECT_EQ(held["total"], big.size());
    const std::int64_t waiting = start(*service, "node");
    // The gate opens only after this call, so stop() has to return while the download is still
    // held and can't wait for it to end.
    service->stop();
    transport_->open();

    const auto refused = service->start_job("mariadb", "");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().code, "stopping");
    EXPECT_EQ(refused.error(), "Zephrakon is stopping");
    const json first = wait_finished(*service, downloading);
    EXPECT_EQ(first["state"], "cancelled");
    EXPECT_EQ(first["message"], "cancelled");
    const json second = wait_finished(*service, waiting);
    EXPECT_EQ(second["state"], "cancelled");
    // This job never ran, so it has no message, while the one stopped in its download says that it
    // was cancelled.
    EXPECT_EQ(second["message"], "");
    // Destroyed before the look at the downloads folder, so that the service is done with its
    // files by then.
    service.reset();
    EXPECT_TRUE(fs::is_empty(folder_ / "downloads"));
}

// By their effect here, the three flags of list() ask for a fresh fetch, for the installs alone,
// and for the stored list without any fetch.
TEST_F(RuntimeServiceTest, ListShowsInstallsAndTheOfferForThisPlatform)
{
    auto service = make();
    // Nothing fetched, nothing stored.
    json listed = runtime_list_json(service->list(false, false, true), nullptr);
    EXPECT_EQ(listed["list"], nullptr);
    EXPECT_EQ(listed["list_error"], "there's no runtime list on this computer yet");

    serve({{entry_json("php", "8.4.16", php_zip_), php_zip_},
           {entry_json("php", "8.4.16", php_zip_, "ts"), php_zip_},
           {entry_json("nginx", "1.26.3", php_zip_, "", "windows-x64"), php_zip_}});
    ASSERT_EQ(wait_finished(*service, start(*service, "php"))["state"], "done");
    // The install has already fetched the list. Counting requests from here shows whether a
    // listing goes to the network again.
    const auto requests = transport_->inner.requests.size();
    listed = runtime_list_json(service->list(false, false, false), nullptr);
    EXPECT_EQ(transport_->inner.requests.size(), requests);  // the cached list answers
    EXPECT_EQ(listed["platform"], "linux-x64");
    EXPECT_EQ(
        listed["list"],
        (json{
            {"sequence", 3}, {"expires", "2027-01-16T08:00:00Z"}, {"key", "release-1"}, {"warnings", json::array()}}));
    // Three entries were served, but nginx is for windows-x64 and isn't offered here.
    ASSERT_EQ(listed["available"].size(), 2u);
    EXPECT_EQ(listed["available"][0]["installed"], true);
    EXPECT_EQ(listed["available"][1]["variant"], "ts");
    // Both entries have version 8.4.16, so the variant has to be compared as well: the plain build
    // is installed and the ts build isn't.
    EXPECT_EQ(listed["available"][1]["installed"], false);
    ASSERT_EQ(listed["installed"].size(), 1u);
    EXPECT_EQ(listed["installed"][0]["folder"], "8.4.16");
    EXPECT_EQ(listed["installed"][0]["path"], (folder_ / "runtimes/php/8.4.16").string());

    (void)service->list(true, false, false);
    // The two requests are the list and its signature.
    EXPECT_EQ(transport_->inner.requests.size(), requests + 2);  // a refresh fetches again

    const json installed_only = runtime_list_json(service->list(false, true, false), nullptr);
    EXPECT_FALSE(installed_only.contains("list"));
    EXPECT_EQ(installed_only["available"], json::array());

    // A new service without network reads the stored list only when asked for the cached one.
    service.reset();
    transport_->inner.answer(ListUrl, {0, "", "couldn't connect to the server"});
    auto offline = make();
    // The fetch fails, and a listing that wasn't asked for the stored list doesn't fall back to
    // it.
    EXPECT_EQ(runtime_list_json(offline->list(false, false, false), nullptr)["list"], nullptr);
    const json stored = runtime_list_json(offline->list(false, false, true), nullptr);
    // A list read back from disk comes without the id of its key, while its sequence is kept.
    EXPECT_EQ(stored["list"]["key"], "");
    EXPECT_EQ(stored["list"]["sequence"], 3);

    // Removing works from the folder tree alone, so it needs no network.
    const auto removed = offline->remove("php", "8.4.16");
    EXPECT_TRUE(removed) << removed.error();
    EXPECT_EQ(runtime_list_json(offline->list(false, true, false), nullptr)["installed"], json::array());
}

// A catalogue of one template with the id.
std::string catalogue(const std::string& id)
{
    // json::array spells out that this is a list even with one element. The text serves as the
    // built-in catalogue as it stands, and serve() takes it parsed.
    return json::array({{{"id", id},
                         {"title", {{"en", id}}},
                         {"description", {{"en", id}}},
                         {"mark", "T"},
                         {"mark_bg", "#000000"},
                         {"mark_fg", "#FFFFFF"}}})
        .dump();
}

// An error gives an empty list, so a comparison with the expected ids fails instead of reading a
// value that isn't there.
std::vector<std::string> ids(const base::Result<std::vector<ProjectTemplate>>& templates)
{
    std::vector<std::string> found;
    if (!templates)
        return found;
    for (const auto& entry : *templates)
        found.push_back(entry.id);
    return found;
}

TEST_F(RuntimeServiceTest, TemplatesComeFromTheListElseTheStoredOneElseTheBuiltInOnes)
{
    transport_->inner.answer(ListUrl, {0, "", "couldn't connect to the server"});
    EXPECT_EQ(ids(make(true, catalogue("builtin"))->templates(true)), (std::vector<std::string>{"builtin"}));
    // With an empty built-in catalogue, no network and nothing stored, no source is left, and that
    // is the case that gives an error.
    const auto none = make(true, "[]")->templates(true);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(),
              "the project templates couldn't be loaded; connect to the internet and open New project again");

    serve({}, 3, json::parse(catalogue("listed")));
    auto service = make(true, catalogue("builtin"));
    // stored_templates doesn't fetch. The listed template is ready on the server, yet the built-in
    // one is returned until templates(true) gets the list.
    EXPECT_EQ(ids(service->stored_templates()), (std::vector<std::string>{"builtin"}));
    EXPECT_EQ(ids(service->templates(true)), (std::vector<std::string>{"listed"}));
    // The fetch stored the list; a service that can't fetch takes the templates from it.
    transport_->inner.answer(ListUrl, {0, "", "couldn't connect to the server"});
    EXPECT_EQ(ids(make(true, catalogue("builtin"))->templates(false)), (std::vector<std::string>{"listed"}));

    // A stored list without templates gives way to the built-in ones.
    serve({}, 4);
    service = make(true, catalogue("builtin"));
    // Fetching stores the new list in place of the one with templates. Its sequence of 4 comes
    // after the stored 3, so it isn't refused as older.
    const auto list = service->manifest(true);
    ASSERT_TRUE(list) << list.error();
    EXPECT_EQ(ids(service->templates(false)), (std::vector<std::string>{"builtin"}));
}

}  // namespace
}  // namespace zephrakon::service
