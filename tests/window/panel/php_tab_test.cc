// The PHP tab's state without a window: opening asks for the series' card once, typed values
// become the save's differences, the save's reply, the refused line, and the question before
// unsaved changes are left, with a quit asked for while it is on screen.
#include "window/panel/php_tab.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using nlohmann::json;
constexpr auto English = window::UiLanguage::english;

// Stands in for everything around the tab. The hooks record each card read, save and question
// instead of carrying them out, and the tests then hand replies back through apply_results, so a
// test decides when a reply comes and in what order.
class PhpTabTest : public ::testing::Test {
protected:
    PhpTabTest()
        : tab_(PhpTabHooks{[this](const std::string& series, const std::string& name) {
                               // Reads and saves take their ids from one counter, so no read
                               // shares an id with a save. Counting up before returning makes the
                               // first id 1, which keeps 0 free as the starting value of
                               // last_read_ and last_save_.
                               reads_.push_back(series + "/" + name);
                               return last_read_ = ++last_id_;
                           },
                           [this](const std::string& name, json params) {
                               saves_.push_back({name, std::move(params)});
                               return last_save_ = ++last_id_;
                           },
                           [this](const std::string& question) {
                               questions_.push_back(question);
                               // Plays a quit that arrives while the question is on screen, so
                               // hold_quit is called from inside leave. It must return true here,
                               // meaning that the quit waits for the answer.
                               if (quit_during_question_) {
                                   EXPECT_TRUE(tab_.hold_quit());
                               }
                               return answer_;
                           },
                           nullptr, nullptr})
    {
        project_.name = "shop";
        project_.php = "8.3.6";
        project_.wants = window::ProjectWants{};
        project_.wants->php_ini = {{"memory_limit", "256M"}};
    }

    // Builds the reply to the latest save, with the project's entry as it stands afterwards. It
    // takes last_save_ when called, so call it after save. The name stays "shop" even after a
    // rename, as in a reply to a request sent before it.
    window::RequestResult saved_reply(const std::string& memory)
    {
        json entry = {{"name", "shop"}, {"php", "8.3.6"}, {"wants", {{"php_ini", {{"memory_limit", memory}}}}}};
        return {"shop", "", entry, "", true, last_save_};
    }

    // Leaves with the question allowed. Passing false as the first argument, as the tests do to
    // reset the tab, drops unsaved changes without asking.
    bool leave(const LeaveAction& action, bool& quit) { return tab_.leave(true, action, English, true, quit); }

    window::ProjectInfo project_;
    std::vector<std::string> reads_;
    std::uint64_t last_id_ = 0;
    std::uint64_t last_read_ = 0;  // the id of the last card read sent
    std::uint64_t last_save_ = 0;  // and of the last save
    std::vector<std::pair<std::string, json>> saves_;
    std::vector<std::string> questions_;
    SaveAnswer answer_ = SaveAnswer::cancel;
    bool quit_during_question_ = false;
    std::vector<std::string> notices_;
    // Declared last so that it is built after the members its hooks write to and destroyed before
    // them.
    PhpTab tab_;
};

TEST_F(PhpTabTest, OpeningReadsTheCardOnceAndWaitsForTheConnection)
{
    // Opened without a connection, the tab must send nothing but remember that it needs the card;
    // load_waiting then sends that read.
    tab_.open(project_, {}, false, English);
    EXPECT_TRUE(reads_.empty());
    tab_.load_waiting(true);
    EXPECT_EQ(reads_, (std::vector<std::string>{"8.3/shop"}));
    bool quit = false;
    ASSERT_TRUE(tab_.leave(false, {}, English, true, quit));
    // The first read has had no reply yet, and opening again still doesn't send a second one.
    tab_.open(project_, {}, true, English);
    EXPECT_EQ(reads_.size(), 1U);
    EXPECT_EQ(tab_.line_names().back(), "");
    EXPECT_EQ(tab_.line_value(0), "256M");
}

TEST_F(PhpTabTest, ATypedValueIsSavedAndTheReplyBecomesTheBaseline)
{
    tab_.open(project_, {}, true, English);
    // The blanks are trimmed before comparing and sending, so the request below holds "1G". The
    // line shows up as a change because the saved value is 256M.
    tab_.line_typed(0, " 1G ");
    EXPECT_TRUE(tab_.changed());
    ASSERT_TRUE(tab_.save(true, English));
    ASSERT_EQ(saves_.size(), 1U);
    EXPECT_EQ(saves_[0].second, json::parse(R"({"name": "shop", "ini": {"memory_limit": "1G"}})"));
    EXPECT_TRUE(tab_.saving());
    // Typing while the save is under way changes nothing.
    tab_.line_typed(0, "2G");
    EXPECT_EQ(tab_.edits().ini.at("memory_limit"), "1G");
    // No value comes back because nobody asked to leave while the save ran. The reply's entry
    // becomes the new saved state, which is why changed turns false with 1G still in the line.
    EXPECT_EQ(tab_.apply_results({saved_reply("1G")}, English, notices_), std::nullopt);
    EXPECT_FALSE(tab_.saving());
    EXPECT_FALSE(tab_.changed());
    EXPECT_EQ(tab_.status(), "Saved.");
    EXPECT_EQ(tab_.saved().ini.at("memory_limit"), "1G");
}

TEST_F(PhpTabTest, ARefusalMarksTheLineItNamesAndABadTypedLineIsNotSent)
{
    tab_.open(project_, {}, true, English);
    // The last line is the empty one, which takes a whole "name = value". Text that can't be split
    // stops the entire save before a request is made, so it has to be cleared below before the
    // next attempt.
    tab_.line_typed(tab_.line_names().size() - 1, "no equals here");
    EXPECT_FALSE(tab_.save(true, English));
    EXPECT_EQ(tab_.status(), "Write another setting as name = value.");
    EXPECT_TRUE(saves_.empty());
    tab_.line_typed(tab_.line_names().size() - 1, "");
    tab_.line_typed(1, "lots");
    ASSERT_TRUE(tab_.save(true, English));
    // A refusal has no entry but an error text, and carries the save's id. The tab finds the line
    // to mark from the name at the start of that text.
    window::RequestResult refused{"shop", "", std::nullopt, "upload_max_filesize: lots isn't a size", true, last_save_};
    EXPECT_EQ(tab_.apply_results({refused}, English, notices_), std::nullopt);
    EXPECT_EQ(tab_.problem_key(), "upload_max_filesize");
    EXPECT_EQ(tab_.status(), "Couldn't save: upload_max_filesize: lots isn't a size");
    EXPECT_TRUE(tab_.status_error());
    // The saved state stays as it was, so the edit is kept and can be corrected and saved again.
    // Typing in the marked line clears the mark.
    EXPECT_TRUE(tab_.changed());
    tab_.line_typed(1, "64M");
    EXPECT_EQ(tab_.problem_key(), "");
    // Not connected: nothing is sent.
    EXPECT_FALSE(tab_.save(false, English));
    EXPECT_EQ(tab_.status(), "Couldn't save: Zephrakon stopped answering. Trying again…");
}

TEST_F(PhpTabTest, LeavingAsksAndActsOnTheAnswer)
{
    // left is what leave returns at once, which is false for "save" too: the tab can't close until
    // the reply shows that the save went through.
    struct Row {
        const char* name;
        SaveAnswer answer;
        bool left;
        std::size_t saves;
    };
    const Row rows[] = {
        {"cancel keeps the tab", SaveAnswer::cancel, false, 0},
        {"don't save leaves", SaveAnswer::dont_save, true, 0},
        {"save waits for the reply", SaveAnswer::save, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both lists are emptied for each row because the counts below are per row. The tab is
        // then closed without a question, since the cancel row leaves it open with its change.
        saves_.clear();
        questions_.clear();
        bool quit = false;
        (void)tab_.leave(false, {}, English, true, quit);
        tab_.open(project_, {}, true, English);
        tab_.line_typed(0, "1G");
        answer_ = row.answer;
        // The action is where the user wanted to go. The tab has to keep it, unchanged, for as
        // long as the save runs.
        LeaveAction action{LeaveKind::select_project, PanelTab::general, "blog"};
        EXPECT_EQ(leave(action, quit), row.left);
        EXPECT_FALSE(quit);
        EXPECT_EQ(questions_, (std::vector<std::string>{"Save the PHP changes for shop?"}));
        EXPECT_EQ(saves_.size(), row.saves);
        EXPECT_EQ(tab_.active(), !row.left);
        if (row.answer == SaveAnswer::save) {
            // A second request while the save runs is refused without a question.
            EXPECT_FALSE(leave(action, quit));
            EXPECT_EQ(questions_.size(), 1U);
            // The successful reply releases the kept action, and returning it tells the caller to
            // carry it out now. The tab is closed by the same call.
            EXPECT_EQ(tab_.apply_results({saved_reply("1G")}, English, notices_), action);
            EXPECT_FALSE(tab_.active());
        }
    }
}

TEST_F(PhpTabTest, AQuitDuringTheQuestionGoesWithItsAnswer)
{
    // quit_now is the value leave puts in its last argument. It is true when the tab is left at
    // once with a quit held. With "save" both wait for the reply, and with "cancel" both are
    // dropped.
    struct Row {
        const char* name;
        SaveAnswer answer;
        bool left;
        bool quit_now;
        std::size_t saves;
    };
    const Row rows[] = {
        {"don't save quits at once", SaveAnswer::dont_save, true, true, 0},
        {"save quits once saved", SaveAnswer::save, false, false, 1},
        {"cancel keeps the program", SaveAnswer::cancel, false, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        saves_.clear();
        bool quit = false;
        (void)tab_.leave(false, {}, English, true, quit);
        tab_.open(project_, {}, true, English);
        tab_.line_typed(0, "1G");
        answer_ = row.answer;
        quit_during_question_ = true;
        // The request itself is to close the panel; the quit comes in through the question hook
        // while this call is still running.
        EXPECT_EQ(leave({LeaveKind::close_panel, PanelTab::general, {}}, quit), row.left);
        quit_during_question_ = false;
        EXPECT_EQ(quit, row.quit_now);
        ASSERT_EQ(saves_.size(), row.saves);
        if (row.saves > 0) {
            EXPECT_EQ(saves_[0].second, json::parse(R"({"name": "shop", "ini": {"memory_limit": "1G"}})"));
            // The held quit takes the place of close_panel as the action handed back, so one
            // answer settles both requests.
            EXPECT_EQ(tab_.apply_results({saved_reply("1G")}, English, notices_),
                      (LeaveAction{LeaveKind::quit, PanelTab::general, {}}));
        }
    }
    // With no question on screen there is nothing for a quit to wait for, and the caller can go on
    // with its own quit.
    EXPECT_FALSE(tab_.hold_quit());
}

// A rename of the tab's project: a save already sent under the old name still ends with its
// reply, the next save and the card go under the new name, and a card asked for under the old
// name is still taken.
TEST_F(PhpTabTest, ARenamedProjectKeepsItsTabAndItsRepliesEndTheSave)
{
    // Naming 8.3.6 as installed lets the tab read the card, whose request goes out as id 1 under
    // the old name. The save below is id 2, so both are waiting when the rename comes.
    tab_.open(project_, {{"php", {"8.3.6"}}}, true, English);
    ASSERT_EQ(reads_, (std::vector<std::string>{"8.3/shop"}));
    tab_.line_typed(0, "1G");
    ASSERT_TRUE(tab_.save(true, English));
    tab_.rename_project("shop", "outlet");
    EXPECT_EQ(tab_.project(), "outlet");
    auto card = json::parse(R"({"series": "8.3", "version": "8.3.6", "ini": {"memory_limit": "128M"}})");
    // Both results still say "shop" while the tab is now on "outlet". Their ids tie them to the
    // tab's requests; matched by name alone they would leave it loading and saving for good.
    EXPECT_EQ(tab_.apply_results({{"shop", "8.3", card, "", false, last_read_}, saved_reply("1G")}, English, notices_),
              std::nullopt);
    EXPECT_FALSE(tab_.saving());
    EXPECT_FALSE(tab_.loading());
    EXPECT_EQ(tab_.status(), "Saved.");
    ASSERT_NE(tab_.card(), nullptr);
    EXPECT_TRUE(notices_.empty());

    tab_.line_typed(0, "2G");
    ASSERT_TRUE(tab_.save(true, English));
    ASSERT_EQ(saves_.size(), 2U);
    // The new name must be in both places: the argument given to the hook and the "name" inside
    // the request.
    EXPECT_EQ(saves_[1].first, "outlet");
    EXPECT_EQ(saves_[1].second["name"], "outlet");
    window::RequestResult refused{"outlet", "", std::nullopt, "memory_limit: 2G is too much", true, last_save_};
    EXPECT_EQ(tab_.apply_results({refused}, English, notices_), std::nullopt);
    EXPECT_FALSE(tab_.saving());
    EXPECT_EQ(tab_.status(), "Couldn't save: memory_limit: 2G is too much");
    // Open again on the renamed project: its card is known, nothing is read again.
    bool quit = false;
    // The refused 2G is still an unsaved change, so the tab is closed without the question.
    ASSERT_TRUE(tab_.leave(false, {}, English, true, quit));
    project_.name = "outlet";
    tab_.open(project_, {{"php", {"8.3.6"}}}, true, English);
    EXPECT_EQ(reads_.size(), 1U);
}

// Results of the project's PHP that the tab didn't ask for (another sender's card or save of the
// same project) leave its read and its save waiting.
TEST_F(PhpTabTest, OnlyTheResultsOfItsOwnRequestsEndTheTabsReadAndSave)
{
    tab_.open(project_, {{"php", {"8.3.6"}}}, true, English);
    tab_.line_typed(0, "1G");
    ASSERT_TRUE(tab_.save(true, English));
    auto card = json::parse(R"({"series": "8.3", "version": "8.3.6", "ini": {"memory_limit": "128M"}})");
    // These ids lie beyond any the tab was given: its read is 1 and its save 2, so these are 3 and
    // 4. Project and series are the same as the tab's own, which leaves the id as the difference.
    window::RequestResult other_card{"shop", "8.3", card, "", false, last_id_ + 1};
    window::RequestResult other_save{"shop", "", std::nullopt, "the file is busy", true, last_id_ + 2};
    EXPECT_EQ(tab_.apply_results({other_card, other_save}, English, notices_), std::nullopt);
    EXPECT_TRUE(tab_.loading());
    EXPECT_TRUE(tab_.saving());
    // Another sender's failed save isn't shown as the tab's status but still has to reach the
    // user, so it becomes a notice. The other card adds none.
    EXPECT_EQ(notices_, (std::vector<std::string>{"Couldn't change shop: the file is busy"}));
    EXPECT_EQ(tab_.apply_results({{"shop", "8.3", card, "", false, last_read_}, saved_reply("1G")}, English, notices_),
              std::nullopt);
    EXPECT_FALSE(tab_.loading());
    EXPECT_FALSE(tab_.saving());
}

TEST_F(PhpTabTest, AFailedSaveTheTabNoLongerWaitsForIsANotice)
{
    // No tab is open and no id is given, so nothing here waits for this result. The error would
    // otherwise be lost, and the notice names the project because no tab shows which one is meant.
    window::RequestResult refused{"blog", "", std::nullopt, "no such project", true};
    EXPECT_EQ(tab_.apply_results({refused}, English, notices_), std::nullopt);
    EXPECT_EQ(notices_, (std::vector<std::string>{"Couldn't change blog: no such project"}));
}

}  // namespace
}  // namespace zephrakon::window
