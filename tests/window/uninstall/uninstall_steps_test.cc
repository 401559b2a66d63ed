/*
 * Runs the steps of an uninstall against a temporary HOME with real certutil databases and a fake
 * service on its own channel name. The steps ask the service for its authority, take that out of
 * the browsers and the service, then stop the service and clean the chosen data. A step reports
 * through UninstallAnswer, where an empty message means the removal can go on; run_uninstall
 * chains the steps and leaves its outcome in an UninstallProgressBox. HOME and ZEPHRAKON_INSTANCE
 * have to be set before a step runs, since paths and channel are derived from them.
 */
#include <functional>
#include <mutex>

#include <gtest/gtest.h>

#include "core/desktop/user_path.h"
#include "core/encodings/base64_hex.h"
#include "core/ipc/channel_name.h"
#include "core/trust/root_store.h"
#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/missing_package.h"
#include "tests/support/openssl_certificates.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "window/shell/autostart_entry.h"
#include "window/uninstall/authority_jobs.h"
#include "window/uninstall/data_clean.h"
#include "window/uninstall/login_entries.h"
#include "window/uninstall/uninstall_screens.h"
#include "window/uninstall/uninstall_texts.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// A temporary HOME whose browsers are Chromium and one Firefox profile, each with its own database.
class UninstallHome : public ::testing::Test {
protected:
    // ASSERT and FAIL leave only this function, but googletest skips the test body after a fatal
    // failure here, so a test can count on both databases and the certificate.
    void SetUp() override
    {
        if (test::run_shell_command("command -v certutil").exit_code != 0)
            FAIL() << test::missing_package("libnss3-tools");
        environment.set("HOME", home.path().string());
        environment.set("XDG_CONFIG_HOME", (home / ".config").string());
        environment.set("XDG_DATA_HOME", (home / ".local/share").string());
        (void)home.write(".mozilla/firefox/profiles.ini", "[Profile0]\nName=default\nIsRelative=1\nPath=p.default\n");
        for (const auto& folder : {chromium(), firefox()}) {
            std::filesystem::create_directories(folder);
            // sql: picks the SQLite form of the NSS database, and the empty password keeps
            // certutil from asking for one at a terminal.
            auto made = test::run_shell_command("certutil -N -d " + test::shell_quote("sql:" + folder.string()) +
                                                " --empty-password");
            ASSERT_EQ(made.exit_code, 0) << made.output;
        }
        // holds() looks for this very name in certutil's listing, so the two texts have to change
        // together.
        der = test::openssl_self_signed(
            home.path(), "Zephrakon local CA 5e6f",
            {"nameConstraints=critical,permitted;DNS:localhost", "extendedKeyUsage=serverAuth"});
        ASSERT_FALSE(der.empty());
    }

    std::filesystem::path chromium() const { return home / ".pki/nssdb"; }
    std::filesystem::path firefox() const { return home / ".mozilla/firefox/p.default"; }

    // -L lists the nicknames in the database. A listing that fails also gives false, which is why
    // the first test checks for true before it removes anything.
    bool holds(const std::filesystem::path& folder) const
    {
        return test::run_shell_command("certutil -L -d " + test::shell_quote("sql:" + folder.string()))
                   .output.find("Zephrakon local CA 5e6f") != std::string::npos;
    }

    test::TempFolder home;
    test::EnvironmentGuard environment;
    std::vector<std::uint8_t> der;
};

// A service that answers certs.status with `status` and notes the methods it was asked.
struct CertificateService {
    explicit CertificateService(json status_reply)
        : status(std::move(status_reply))
    {
    }

    // A request is noted before it is answered. A status with a code in it goes out as an error
    // reply, another one as the result. Methods other than certs.status get an empty object, which
    // is enough for certs.remove, status and quit.
    json answer(const json& request)
    {
        const std::string method = request.value("method", "");
        {
            // Held only for the note, since a request can come in on another thread than the one
            // that calls asked().
            std::lock_guard lock(mutex);
            methods.push_back(method);
        }
        // Null unless a test sets it: the fake service is made after this object, whose answer()
        // it calls, so the pointer can only be filled in afterwards.
        if (method == "quit" && service != nullptr)
            service->close_channel_after_reply();
        if (method == "certs.status")
            return status.contains("code") ? test::error_reply_for(request, status["code"], status["message"])
                                           : test::result_reply_for(request, status);
        return test::result_reply_for(request, json::object());
    }

    std::vector<std::string> asked()
    {
        std::lock_guard lock(mutex);
        return methods;
    }

    json status;
    test::FakeService* service = nullptr;  // lets its name go on "quit", as the service does
    std::mutex mutex;
    std::vector<std::string> methods;
};

TEST_F(UninstallHome, TheAuthorityLeavesEveryBrowserDatabaseAndThenTheService)
{
    std::string error;
    // The certificate has to be in both databases first, or the checks after the removal would
    // pass without it having done anything.
    ASSERT_TRUE(test::kept(core::trust_ca(der), error)) << error;
    ASSERT_TRUE(holds(chromium()));
    ASSERT_TRUE(holds(firefox()));

    CertificateService certificates(json{{"ca", {{"der", core::base64_encode(der)}}}});
    test::FakeService service("unca", [&](const json& request) { return certificates.answer(request); });
    environment.set("ZEPHRAKON_INSTANCE", service.instance_value());
    const UninstallAnswer read = read_ca_step("no answer", "unreadable");
    EXPECT_EQ(read.message, "");
    EXPECT_EQ(read.der, der);

    const UninstallAnswer removed = remove_ca_step(read.der, "no answer");
    EXPECT_EQ(removed.message, "");
    EXPECT_FALSE(holds(chromium()));
    EXPECT_FALSE(holds(firefox()));
    EXPECT_EQ(certificates.asked(), (std::vector<std::string>{"certs.status", "certs.remove"}));
}

TEST_F(UninstallHome, WhatTheServiceSaysOfItsAuthority)
{
    struct Row {
        const char* name;
        json status;
        const char* message;
    };
    // The first two rows leave message and der empty, which lets the removal go on with no
    // certificate to take out. A certificate that can't be decoded, or decodes to nothing, gives
    // the caller's own text, and the internal error gives the service's message.
    const Row rows[] = {
        {"a damaged authority is nothing to take out", json{{"code", "ca_damaged"}, {"message", "damaged"}}, ""},
        {"no authority at all", json{{"ca", nullptr}}, ""},
        {"a certificate that isn't Base64", json{{"ca", {{"der", "%%%"}}}}, "unreadable"},
        {"an empty certificate", json{{"ca", {{"der", ""}}}}, "unreadable"},
        {"another error", json{{"code", "internal"}, {"message", "the disk is full"}}, "the disk is full"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CertificateService certificates(row.status);
        test::FakeService service("unca", [&](const json& request) { return certificates.answer(request); });
        environment.set("ZEPHRAKON_INSTANCE", service.instance_value());
        const UninstallAnswer answer = read_ca_step("no answer", "unreadable");
        EXPECT_EQ(answer.message, row.message);
        EXPECT_TRUE(answer.der.empty());
    }
}

TEST_F(UninstallHome, TheAutostartEntryAndThePathBlocksGo)
{
    environment.set("ZEPHRAKON_INSTANCE", test::unique_instance_value("unlogin"));
    const auto entry = autostart_entry_path(core::ipc::instance_name());
    ASSERT_TRUE(entry);
    std::string error;
    const base::Result<void> written =
        write_autostart_entry(*entry, "/opt/z/Zephrakon", true, core::ipc::instance_name());
    ASSERT_TRUE(written) << written.error();
    (void)home.write(".profile", "umask 022\n");
    (void)home.write(".bash_profile", ". ~/.profile\n");
    const auto shims = home / ".local/share/zephrakon/shims";
    // The profile files have text of their own beforehand, so the checks below can tell that the
    // removal leaves exactly that text.
    ASSERT_EQ(test::kept(core::add_to_user_path(shims), error), core::PathEditResult::changed) << error;
    ASSERT_TRUE(core::is_on_user_path(shims));

    EXPECT_EQ(remove_login_entries(shims), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(*entry));
    EXPECT_EQ(test::read_text(home / ".profile"), "umask 022\n");
    EXPECT_EQ(test::read_text(home / ".bash_profile"), ". ~/.profile\n");
    EXPECT_FALSE(std::filesystem::exists(home / ".config/environment.d/60-zephrakon.conf"));
    // Nothing left is no failure.
    EXPECT_EQ(remove_login_entries(shims), std::vector<std::string>{});
}

TEST_F(UninstallHome, TheCleanDeletesTheChosenDataAndKeepsEveryProject)
{
    environment.set("ZEPHRAKON_INSTANCE", test::unique_instance_value("unclean"));
    const auto data = home / "data";
    (void)home.write("data/runtimes/php-8.3/bin/php", "x");
    (void)home.write("data/downloads/php.tar.xz", "x");
    (void)home.write("data/data/mariadb-11.4/ibdata1", "x");
    (void)home.write("data/data/mariadb-10.11/shop/t.ibd", "x");
    (void)home.write("data/window.json", "{}");
    // A project registered inside a database folder keeps that folder whole.
    const auto project = data / "data/mariadb-10.11/shop";
    (void)home.write("data/config.json",
                     json{{"projects_dir", (home / "Sites").string()},
                          {"projects", {{{"name", "shop"}, {"path", project.string()}}}}}
                         .dump());
    (void)home.write("Sites/blog/index.php", "<?php");
    const auto entry = autostart_entry_path(core::ipc::instance_name());
    ASSERT_TRUE(write_autostart_entry(*entry, "/opt/z/Zephrakon", false, core::ipc::instance_name()));

    // 1 | 2 | 4 ticks all three choices, the projects folder too. Even so Sites stays: the
    // projects tick deletes nothing in this step.
    const UninstallAnswer answer = clean_step(UninstallTicks::from_bits(1 | 2 | 4), data);
    EXPECT_EQ(answer.message, "");
    EXPECT_TRUE(answer.stopped);
    // Paths are relative to the data folder, one to a line. window.json belongs to no choice and
    // stays.
    EXPECT_EQ(answer.deleted, "runtimes\ndownloads\ndata/mariadb-11.4");
    // shop lies in mariadb-10.11, so deleting that database folder would take the project with it.
    // It is kept whole and named with the reason, while mariadb-11.4 beside it goes.
    EXPECT_EQ(
        answer.problems,
        std::vector<std::string>{"data/mariadb-10.11: it's a project's folder, the projects folder or the www folder"});
    EXPECT_FALSE(std::filesystem::exists(data / "runtimes"));
    EXPECT_FALSE(std::filesystem::exists(data / "data/mariadb-11.4"));
    EXPECT_TRUE(std::filesystem::exists(project / "t.ibd"));
    EXPECT_TRUE(std::filesystem::exists(home / "Sites/blog/index.php"));
    EXPECT_TRUE(std::filesystem::exists(data / "window.json"));
    EXPECT_FALSE(std::filesystem::exists(*entry));
    EXPECT_EQ(answer.product_code, "");

    // Without config.json's word on where the projects are, nothing goes.
    (void)home.write("data/config.json", "{");
    (void)home.write("data/runtimes/node/x", "x");
    // An unfinished { can't be parsed. The clean then refuses before deleting anything, even the
    // ticked runtimes, because a project could lie inside them.
    const UninstallAnswer refused = clean_step(UninstallTicks::from_bits(1), data);
    EXPECT_EQ(refused.message,
              "config.json can't be read, so Zephrakon can't tell which folders hold projects; "
              "nothing was deleted");
    EXPECT_TRUE(std::filesystem::exists(data / "runtimes/node/x"));
}

// The www folder is kept wherever the shared settings put it, and what stays is named.
TEST_F(UninstallHome, TheCleanKeepsTheWwwFolderAndNamesWhatItCouldNotDelete)
{
    environment.set("ZEPHRAKON_INSTANCE", test::unique_instance_value("unclean"));
    struct Row {
        const char* name;
        const char* folder;  // the row's own, below HOME; its data folder is <folder>/data
        std::function<void(const std::filesystem::path& data)> prepare;
        std::uint32_t bits;
        const char* deleted;
        std::vector<std::string> problems;
        const char* kept;  // below the row's folder
    };
    // Each row's folder first gets runtimes/node/x and downloads/node.tar.xz, then its own
    // changes. The linked and locked rows have no config.json, so a missing one doesn't stop the
    // clean as a broken one does.
    const Row rows[] = {
        {"www inside downloads",
         "www",
         [&](const std::filesystem::path& data) {
             (void)home.write("www/data/downloads/www/shop/index.php", "<?php");
             (void)home.write("www/data/config.json",
                              json{{"shared", {{"on", true}, {"dir", (data / "downloads/www").string()}}}}.dump());
         },
         1,
         "runtimes",
         {"downloads: it's a project's folder, the projects folder or the www folder"},
         "data/downloads/www/shop/index.php"},
        {"linked data folder",
         "linked",
         [&](const std::filesystem::path& data) {
             (void)home.write("linked/elsewhere/mariadb-11.4/ibdata1", "x");
             // The row ticks databases alone, and the folder that would hold them is a link. It is
             // reported as data, and mariadb-11.4 behind it stays.
             std::filesystem::create_symlink(home / "linked/elsewhere", data / "data");
         },
         2,
         "",
         {"data: it's a link; Zephrakon doesn't follow links"},
         "elsewhere/mariadb-11.4/ibdata1"},
        {"folder it can't delete",
         "locked",
         [&](const std::filesystem::path& data) {
             (void)home.write("locked/data/runtimes/php-8.3/bin/php", "x");
             // Removing a file needs write permission on its folder, so read and execute alone
             // keep php in place. Root isn't held to this, so the row needs an ordinary user.
             // downloads is deleted all the same: one failure doesn't end the clean.
             std::filesystem::permissions(data / "runtimes/php-8.3/bin",
                                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         },
         1,
         "downloads",
         {"runtimes: in use by another program"},
         "data/runtimes/php-8.3/bin/php"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path folder = home / row.folder;
        const auto data = folder / "data";
        (void)home.write(std::string(row.folder) + "/data/runtimes/node/x", "x");
        (void)home.write(std::string(row.folder) + "/data/downloads/node.tar.xz", "x");
        row.prepare(data);
        const UninstallAnswer answer = clean_step(UninstallTicks::from_bits(row.bits), data);
        EXPECT_EQ(answer.message, "");
        EXPECT_EQ(answer.deleted, row.deleted);
        EXPECT_EQ(answer.problems, row.problems);
        EXPECT_TRUE(std::filesystem::exists(folder / row.kept));
        std::error_code ignored;
        // Gives the owner write permission back so that the temporary HOME can be deleted. The
        // other rows don't have this folder, hence the ignored error.
        std::filesystem::permissions(data / "runtimes/php-8.3/bin", std::filesystem::perms::owner_all, ignored);
    }
}

TEST_F(UninstallHome, ARemovalWithoutAnInstalledProgramEndsOnTheCleanUpPage)
{
    std::string error;
    ASSERT_TRUE(test::kept(core::trust_ca(der), error)) << error;
    const auto data = home / "data";
    (void)home.write("data/runtimes/php-8.3/bin/php", "x");
    (void)home.write("data/config.json", "{}");
    CertificateService certificates(json{{"ca", {{"der", core::base64_encode(der)}}}});
    test::FakeService service("unrun", [&](const json& request) { return certificates.answer(request); });
    // With this set, quit makes the fake's channel close after the reply, which is how the run can
    // see that the service has stopped.
    certificates.service = &service;
    environment.set("ZEPHRAKON_INSTANCE", service.instance_value());

    UninstallProgressBox box;
    run_uninstall(UiLanguage::english, UninstallTicks::from_bits(1), data, box);
    EXPECT_TRUE(box.finished);
    EXPECT_FALSE(box.failed);
    EXPECT_FALSE(box.handed_over);
    // 2 is the clean-up step, the last one reached: with no installed program there is nothing to
    // hand over, so the box finishes there without failing.
    EXPECT_EQ(box.step, 2);
    EXPECT_EQ(box.body,
              "The clean-up is done. Zephrakon's program files were left, because Zephrakon wasn't "
              "installed by its installer.");
    // The certificate is dealt with while the service can still answer; quit comes last.
    EXPECT_EQ(certificates.asked(), (std::vector<std::string>{"certs.status", "certs.remove", "status", "quit"}));
    EXPECT_FALSE(holds(chromium()));
    EXPECT_FALSE(std::filesystem::exists(data / "runtimes"));
}

TEST_F(UninstallHome, AServiceThatRefusesStopsTheRemovalAtTheCertificate)
{
    CertificateService certificates(json{{"code", "internal"}, {"message", "the disk is full"}});
    test::FakeService service("unrun", [&](const json& request) { return certificates.answer(request); });
    environment.set("ZEPHRAKON_INSTANCE", service.instance_value());
    (void)home.write("data/runtimes/php-8.3/bin/php", "x");
    UninstallProgressBox box;
    run_uninstall(UiLanguage::english, UninstallTicks::from_bits(1), home / "data", box);
    EXPECT_TRUE(box.failed);
    EXPECT_EQ(box.step, 0);
    EXPECT_EQ(box.body, "Zephrakon wasn't removed: the disk is full");
    // Nothing after certs.status was sent: the service wasn't told to quit, and the ticked
    // runtimes stay.
    EXPECT_EQ(certificates.asked(), std::vector<std::string>{"certs.status"});
    EXPECT_TRUE(std::filesystem::exists(home / "data/runtimes/php-8.3/bin/php"));
}

TEST(UninstallTexts, WhatTheResultPageSaysOfTheData)
{
    struct Row {
        std::uint32_t bits;
        const char* deleted;
        std::vector<std::string> kept;
    };
    // 4 reads like 0, because the projects tick has no part in these texts. 3 is 1 and 2 together:
    // both names are joined with "and", and no folder is left to list.
    const Row rows[] = {
        {0,
         "Your projects, databases and downloaded runtimes are still on this computer.",
         {"Databases: /d/z", "Downloaded runtimes: /d/z/runtimes"}},
        {4,
         "Your projects, databases and downloaded runtimes are still on this computer.",
         {"Databases: /d/z", "Downloaded runtimes: /d/z/runtimes"}},
        {1, "Downloaded runtimes and caches were deleted too.", {"Databases: /d/z"}},
        {2, "Databases were deleted too.", {"Downloaded runtimes: /d/z/runtimes"}},
        {3, "Downloaded runtimes and caches and databases were deleted too.", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bits);
        EXPECT_EQ(uninstall_closing_text(UninstallTicks::from_bits(row.bits)), row.deleted);
        // The trailing slash of /d/z/ doesn't show in the lines: they say /d/z and /d/z/runtimes,
        // not /d/z//runtimes.
        EXPECT_EQ(kept_data_lines(UninstallTicks::from_bits(row.bits), "/d/z/"), row.kept);
    }
    // The problems go into one line, separated by semicolons; no problems give no line at all.
    EXPECT_EQ(
        removal_problem_lines({"runtimes: in use by another program", "downloads: it couldn't be read"},
                              UiLanguage::english),
        std::vector<std::string>{
            "Some of what you chose stayed: runtimes: in use by another program; downloads: it couldn't be read."});
    EXPECT_TRUE(removal_problem_lines({}, UiLanguage::english).empty());
}

}  // namespace
}  // namespace zephrakon::window
