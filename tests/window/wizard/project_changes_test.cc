/*
 * Drives the removal and renaming of projects through hooks that stand in for the window, the
 * service and the user. A removal starts work that announces itself, the test hands that
 * announcement back, a request goes out, and the service's reply is fed in through the snapshot; a
 * folder bound for the Trash then brings a second announcement. A rename asks and sends directly,
 * and finishes with its reply. Replies are matched to changes by request id, and applying them
 * also edits the project list in the snapshot. The last test checks the wording and rules of the
 * rename question by themselves.
 */
#include "window/wizard/project_changes.h"

#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"
#include "window/wizard/rename_question.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// One request as it reached the send hook, with the id that a reply has to carry to be matched to
// it.
struct Sent {
    std::string method;
    json params;
    RequestId id = 0;
};

// The main window as the flows see it: a snapshot, the requests sent, the notices shown, and
// questions answered by the test.
class RemoveAndRename : public ::testing::Test {
protected:
    RemoveAndRename()
    {
        // The Trash lies under the data home, so this keeps the moved folder inside the temporary
        // folder and out of the real Trash of whoever runs the tests.
        environment_.set("XDG_DATA_HOME", (temp_ / "data").string());
        // The shop has a folder on disk with something in it; the blog exists only in the list.
        fs::create_directories(temp_ / "projects/shop/public");
        snapshot_.state = ConnectionState::connected;
        snapshot_.projects_dir = (temp_ / "projects").string();
        snapshot_.projects.resize(2);
        snapshot_.projects[0].name = "shop";
        snapshot_.projects[0].path = (temp_ / "projects/shop").string();
        snapshot_.projects[0].address = "https://shop.localhost";
        snapshot_.projects[1].name = "blog";
        snapshot_.projects[1].path = (temp_ / "projects/blog").string();
        ProjectChangeHooks hooks;
        hooks.snapshot = [this]() -> const Snapshot& { return snapshot_; };
        hooks.send = [this](const client::Request& request) {
            // The size is read before the push, so ids run 1, 2, 3 and the default id 0 is not
            // given to a request.
            sent_.push_back({std::string(request.method), request.params, sent_.size() + 1});
            return sent_.back().id;
        };
        hooks.notice = [this](const std::string& text, bool error) { notices_.emplace_back(text, error); };
        hooks.refresh = [] {};
        hooks.quit = [this] { ++quits_; };
        hooks.repaint = [] {};
        // Answers at once as a user who confirms, leaves the first box off and wants the folder
        // moved.
        hooks.ask_remove = [this](const window::RemoveQuestion& question, bool& drop, bool& move) {
            asked_remove_ = question;
            drop = false;
            move = true;
            return true;
        };
        // The test must set rename_answer_ before asking for a rename, because calling an empty
        // std::function throws.
        hooks.ask_rename = [this](const std::string& current, const window::RenameCheck& check, std::string& new_name,
                                  bool& rename_folder) {
            return rename_answer_(current, check, new_name, rename_folder);
        };
        changes_ = std::make_unique<ProjectChanges>(std::move(hooks), UiLanguage::english, temp_ / "zephrakon");
        changes_->set_trash_target([this] { ++announced_; });
    }

    // What the window does with the mover's message once the threads have announced `count`.
    void trash_message_after(int count)
    {
        // The count is a total since the fixture was made, not the number of new announcements:
        // the second one of a test is waited for with 2. A failed assertion here leaves this
        // helper but doesn't stop the test that called it.
        ASSERT_TRUE(test::wait_until([&] { return announced_ >= count; }, 10s));
        changes_->on_trash_message();
    }

    // Answers request `id`.
    void reply(const std::string& method, RequestId id, json result)
    {
        MethodResult entry;
        entry.method = method;
        entry.request = id;
        entry.result = std::move(result);
        snapshot_.method_results.push_back(std::move(entry));
        // Apply takes the results it recognises out of the snapshot and may change the project
        // list. The renames it returns replace those of the previous reply, so a test has to look
        // at them before the next one.
        renamed_ = changes_->apply(snapshot_);
    }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    Snapshot snapshot_;
    std::vector<Sent> sent_;
    std::vector<std::pair<std::string, bool>> notices_;
    std::vector<std::pair<std::string, std::string>> renamed_;
    window::RemoveQuestion asked_remove_;
    std::function<bool(const std::string&, const window::RenameCheck&, std::string&, bool&)> rename_answer_;
    int quits_ = 0;
    // Atomic because it is raised from another thread while the test thread polls it.
    std::atomic<int> announced_ = 0;
    // Declared last so that it is destroyed first: its hooks point at the members above, which
    // must still be alive while it shuts down.
    std::unique_ptr<ProjectChanges> changes_;
};

TEST_F(RemoveAndRename, ARemovedProjectsFolderGoesToTheTrashAfterTheServiceAnswers)
{
    const std::string folder = snapshot_.projects[0].path;
    changes_->begin_remove("shop");
    // This announcement comes before any reply from the service; the question and the request are
    // looked at once it has been handled.
    trash_message_after(1);
    EXPECT_EQ(asked_remove_.heading, "Remove shop from Zephrakon?");
    EXPECT_EQ(asked_remove_.recycle_label, "Also move the project folder to the Trash");
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].method, "projects.remove");
    EXPECT_EQ(sent_[0].params, json::parse(R"({"name":"shop"})"));
    // While the service hasn't answered, the project counts as busy and its folder stays in place,
    // so a refusal would leave nothing to undo on disk.
    EXPECT_TRUE(changes_->busy("shop"));
    EXPECT_TRUE(fs::exists(folder));

    // The reply gives the same path as the list, which is what lets the folder be moved.
    reply("projects.remove", sent_[0].id, json{{"name", "shop"}, {"path", folder}});
    EXPECT_TRUE(snapshot_.method_results.empty());
    // The project leaves the list with the reply, before the folder's move is reported.
    ASSERT_EQ(snapshot_.projects.size(), 1u);
    EXPECT_EQ(snapshot_.projects[0].name, "blog");
    trash_message_after(2);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0],
              std::make_pair(std::string("shop is removed from Zephrakon, and its folder is in the Trash."), false));
    EXPECT_FALSE(fs::exists(folder));
    // The line breaks on both sides pin the whole Path line, so a longer path that merely begins
    // with this folder would not match.
    EXPECT_NE(test::read_text(temp_ / "data/Trash/info/shop.trashinfo").find("\nPath=" + folder + "\n"),
              std::string::npos);
}

TEST_F(RemoveAndRename, AskInTheLanguageTheWindowWasMadeAgainIn)
{
    changes_->set_language(UiLanguage::arabic);
    changes_->begin_remove("shop");
    trash_message_after(1);
    EXPECT_EQ(asked_remove_.heading, "أتريد إزالة \u202Ashop\u202C من \u202AZephrakon\u202C؟");
}

TEST_F(RemoveAndRename, AFolderTheServiceReportsDifferentlyStays)
{
    changes_->begin_remove("shop");
    trash_message_after(1);
    // The service names another path than the list does. The removal stands, but the folder is not
    // touched, and the notice comes during this reply without a further announcement.
    reply("projects.remove", sent_.back().id, json{{"name", "shop"}, {"path", "/elsewhere/shop"}});
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].first,
              "shop is removed from Zephrakon, but its folder stayed where it was: Zephrakon "
              "doesn't move this folder to the Trash");
    EXPECT_TRUE(notices_[0].second);
    EXPECT_TRUE(fs::exists(temp_ / "projects/shop"));

    // A refused removal shows why and hides nothing.
    changes_->begin_remove("blog");
    // The first removal moved nothing and so announced itself once, which makes this the second
    // announcement.
    trash_message_after(2);
    ASSERT_EQ(sent_.size(), 2u);
    MethodResult refused;
    refused.method = "projects.remove";
    refused.request = sent_.back().id;
    refused.error = "the project is busy";
    // Pushed by hand because the reply helper fills in a result, whereas a refusal carries an
    // error.
    snapshot_.method_results.push_back(refused);
    (void)changes_->apply(snapshot_);
    EXPECT_EQ(notices_.back().first, "Couldn't remove blog: the project is busy");
}

TEST_F(RemoveAndRename, ARenameAnsweredWhileAQuitWaitsIsSentBeforeTheWindowQuits)
{
    // The user quits while the rename question is open, then answers Rename: the rename goes to
    // the service, and the quit follows its reply.
    bool quit_at_once = true;
    std::string first_help;
    rename_answer_ = [&](const std::string& current, const window::RenameCheck& check, std::string& new_name,
                         bool& rename_folder) {
        // Checked with the name unchanged, so the address in the help text is still the shop's
        // own.
        first_help = check(current).help;
        // Called while the question is still open. The false answer holds the quit back, and the
        // quit hook runs later, once the rename has been answered.
        quit_at_once = changes_->quit_may_go_now();
        new_name = "outlet";
        rename_folder = true;
        return check(new_name).acceptable;
    };

    changes_->ask_rename("shop");
    EXPECT_FALSE(quit_at_once);
    EXPECT_EQ(first_help,
              "Letters a\u2013z, digits and -. The address becomes https://shop.localhost; the old address stops "
              "working.");
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].method, "projects.rename");
    EXPECT_EQ(sent_[0].params, json::parse(R"({"name":"shop","new_name":"outlet","rename_folder":true})"));
    EXPECT_EQ(quits_, 0);

    // Copied before the reply, since applying it rewrites the path in the snapshot.
    const std::string old_path = snapshot_.projects[0].path;
    const std::string new_path = (temp_ / "projects/outlet").string();
    reply("projects.rename", sent_.back().id, json{{"name", "outlet"}, {"path", new_path}, {"old_path", old_path}});
    EXPECT_EQ(quits_, 1);
    EXPECT_EQ(notices_.back().first, "shop is now outlet, and so is its folder.");
    EXPECT_EQ(renamed_, (std::vector<std::pair<std::string, std::string>>{{"shop", "outlet"}}));
    // The list still from before the rename shows the new name, address and folder at once.
    EXPECT_EQ(snapshot_.projects[0].name, "outlet");
    EXPECT_EQ(snapshot_.projects[0].address, "https://outlet.localhost");
    EXPECT_EQ(snapshot_.projects[0].path, new_path);
}

// A removal and a rename out at once: each reply finishes the change of the project its request
// named, in whatever order they come, and a reply to a request of another sender is left alone.
TEST_F(RemoveAndRename, EachReplyFinishesTheChangeItsRequestStarted)
{
    rename_answer_ = [](const std::string&, const window::RenameCheck&, std::string& new_name, bool& rename_folder) {
        new_name = "journal";
        rename_folder = false;
        return true;
    };
    changes_->begin_remove("shop");
    trash_message_after(1);
    changes_->ask_rename("blog");
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_TRUE(changes_->removing("shop"));

    const std::string blog_path = snapshot_.projects[1].path;
    // With two requests sent, this id is 12, which belongs to neither. The method and the project
    // name both look right, so the id alone marks the reply as foreign.
    reply("projects.remove", sent_[1].id + 10, json{{"name", "blog"}, {"path", blog_path}});
    EXPECT_EQ(snapshot_.method_results.size(), 1u);
    // The foreign result was left in the snapshot for its own sender; the test takes it out before
    // the next reply.
    snapshot_.method_results.clear();
    EXPECT_TRUE(notices_.empty());
    // Sent second but answered first. The old and new path are equal because the folder keeps its
    // name, so the notice speaks of the project alone.
    reply("projects.rename", sent_[1].id, json{{"name", "journal"}, {"path", blog_path}, {"old_path", blog_path}});
    EXPECT_EQ(renamed_, (std::vector<std::pair<std::string, std::string>>{{"blog", "journal"}}));
    EXPECT_EQ(notices_.back().first, "blog is now journal.");
    EXPECT_TRUE(changes_->removing("shop"));
    // A differing path again keeps the mover out of it, so there is no announcement to wait for.
    reply("projects.remove", sent_[0].id, json{{"name", "shop"}, {"path", "/elsewhere/shop"}});
    EXPECT_FALSE(changes_->removing("shop"));
    ASSERT_EQ(snapshot_.projects.size(), 1u);
    EXPECT_EQ(snapshot_.projects[0].name, "journal");
}

TEST(RenameQuestion, NamesTheFirstFaultOfTheTypedName)
{
    ProjectInfo shop;
    shop.name = "shop";
    std::vector<ProjectInfo> projects(2);
    // The project being renamed is in the list too, so its own name must not be reported as taken
    // by another.
    projects[0].name = "shop";
    projects[1].name = "blog";
    struct Row {
        const char* name;
        std::string typed;
        std::optional<std::string> error;
    };
    // The long name has 64 letters, one above the limit. The name xn--shop is made of permitted
    // characters, so it needs a rule of its own.
    const Row rows[] = {
        {"empty", "", "Type the new name."},
        {"too long", std::string(64, 'a'), "The name can be at most 63 characters."},
        {"capitals", "Shop", "Use only letters a\u2013z, digits and -, and not - at the start or end."},
        {"punycode", "xn--shop", "The name can't start with xn--."},
        {"phpmyadmin", "phpmyadmin", "phpmyadmin is kept for phpMyAdmin."},
        {"another project's", "blog", "There's already a project called blog."},
        {"its own", "shop", std::nullopt},
        {"free", "outlet", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rename_name_error(shop, row.typed, projects, UiLanguage::english), row.error);
    }
    // The unchanged name has no fault to report, yet the question can't be accepted with it.
    EXPECT_FALSE(rename_question(shop, "shop", projects, {}, UiLanguage::english).acceptable);
    shop.database = "mariadb-11.4";
    shop.database_name = "test";
    // The database name follows the project name with - turned into _, so my-shop gives my_shop.
    EXPECT_EQ(rename_question(shop, "my-shop", projects, {}, UiLanguage::english).database_note,
              "Zephrakon never makes a database called test (it's one of MariaDB's names), so its database takes the "
              "new name: my_shop.");
}

}  // namespace
}  // namespace zephrakon::window
