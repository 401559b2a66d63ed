/*
 * Pins the table of request methods and what dispatch_request does with it when the service has no
 * data folder. The first test compares each method's name, kind and place with a written list. The
 * second sends every method to an empty Service and checks whether it's answered or refused, and
 * in which words. A new method needs a row in both lists, as both compare their length with the
 * table's.
 */
#include "service/host/requests/method_table.h"

#include <gtest/gtest.h>

#include "service/host/service.h"
#include "tests/support/parsed_request.h"

namespace zephrakon::service {
using namespace core;

namespace {

// Place counts as well as content: the rows are compared index by index, so a method moved within
// the table fails here even when its name and kind are right.
TEST(MethodTable, StatusFirstQuitLastAndTheFamiliesInOrder)
{
    const struct {
        const char* name;
        // Written out for each method because the name doesn't tell it: database.get is work while
        // database.root is status, and php.get is work while shared.get is status.
        MethodKind kind;
    } expected[] = {
        {"status", MethodKind::status},
        {"runtimes.list", MethodKind::status},
        {"runtimes.install", MethodKind::work},
        {"runtimes.remove", MethodKind::work},
        {"runtimes.default", MethodKind::work},
        {"jobs.get", MethodKind::status},
        {"jobs.cancel", MethodKind::status},
        {"projects.list", MethodKind::status},
        {"projects.add", MethodKind::work},
        {"projects.remove", MethodKind::work},
        {"projects.set", MethodKind::work},
        {"projects.use", MethodKind::work},
        {"projects.log", MethodKind::status},
        {"projects.php", MethodKind::work},
        {"projects.rename", MethodKind::work},
        {"shared.get", MethodKind::status},
        {"shared.set", MethodKind::work},
        {"php.get", MethodKind::work},
        {"php.set", MethodKind::work},
        {"php.custom_ini", MethodKind::work},
        {"php.final_ini", MethodKind::work},
        {"certs.status", MethodKind::status},
        {"certs.ensure_ca", MethodKind::work},
        {"certs.remove", MethodKind::work},
        {"web.status", MethodKind::status},
        {"web.reload", MethodKind::work},
        {"web.settings.get", MethodKind::status},
        {"web.settings.set", MethodKind::work},
        {"apache.get", MethodKind::status},
        {"apache.set", MethodKind::work},
        {"apache.custom_conf", MethodKind::work},
        {"apache.final_conf", MethodKind::work},
        {"databases.list", MethodKind::status},
        {"databases.login", MethodKind::work},
        {"shared.login", MethodKind::work},
        {"database.get", MethodKind::work},
        {"database.set", MethodKind::work},
        {"database.server", MethodKind::work},
        {"database.custom_ini", MethodKind::work},
        {"database.final_ini", MethodKind::work},
        {"database.root", MethodKind::status},
        {"database.root_set", MethodKind::work},
        {"folders.get", MethodKind::status},
        {"folders.set", MethodKind::work},
        {"folders.clean", MethodKind::work},
        {"phpmyadmin.login", MethodKind::work},
        {"templates.list", MethodKind::status},
        {"projects.create", MethodKind::work},
        {"create.get", MethodKind::status},
        {"create.cancel", MethodKind::status},
        {"updates.status", MethodKind::status},
        {"updates.check", MethodKind::work},
        {"updates.cancel", MethodKind::status},
        {"backup.plan", MethodKind::status},
        {"backup.inspect", MethodKind::status},
        {"backup.start", MethodKind::work},
        {"backup.get", MethodKind::status},
        {"backup.cancel", MethodKind::status},
        {"backup.restore", MethodKind::work},
        {"projects.from_backup", MethodKind::work},
        {"quit", MethodKind::quit},
    };
    auto table = method_table();
    // Has to stop the test when the lengths differ, since the loop uses the table's index to read
    // the expected rows and would run past their end with a longer table.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t index = 0; index < table.size(); ++index) {
        // Names the expected method in a failure's output. After an insertion in the middle, the
        // first name reported shows where the two lists part.
        SCOPED_TRACE(expected[index].name);
        EXPECT_EQ(table[index].name, expected[index].name);
        EXPECT_EQ(table[index].kind, expected[index].kind);
    }
}

// Without a data folder the service has none of its services: every method that needs one is
// refused before its handler runs (which would otherwise reach for a service that isn't there),
// naming what the folder would keep; the rest still answer.
TEST(MethodTable, WithoutADataFolderEveryMethodThatNeedsAServiceIsRefused)
{
    // The wording most rows share. The other families name what they would keep themselves:
    // runtimes (which the jobs requests use too), certificates and the update.
    const std::string settings = "its settings";
    const struct {
        const char* method;
        std::string keeps;  // empty: answered
    } rows[] = {
        {"status", ""},
        {"runtimes.list", "runtimes"},
        {"runtimes.install", "runtimes"},
        {"runtimes.remove", "runtimes"},
        {"runtimes.default", "runtimes"},
        {"jobs.get", "runtimes"},
        {"jobs.cancel", "runtimes"},
        {"projects.list", settings},
        {"projects.add", settings},
        {"projects.remove", settings},
        {"projects.set", settings},
        {"projects.use", settings},
        {"projects.log", settings},
        {"projects.php", settings},
        {"projects.rename", settings},
        {"shared.get", settings},
        {"shared.set", settings},
        {"php.get", settings},
        {"php.set", settings},
        {"php.custom_ini", settings},
        {"php.final_ini", settings},
        {"certs.status", "certificates"},
        {"certs.ensure_ca", "certificates"},
        {"certs.remove", "certificates"},
        {"web.status", settings},
        {"web.reload", settings},
        {"web.settings.get", settings},
        {"web.settings.set", settings},
        {"apache.get", settings},
        {"apache.set", settings},
        {"apache.custom_conf", settings},
        {"apache.final_conf", settings},
        {"databases.list", settings},
        {"databases.login", settings},
        {"shared.login", settings},
        {"database.get", settings},
        {"database.set", settings},
        {"database.server", settings},
        {"database.custom_ini", settings},
        {"database.final_ini", settings},
        {"database.root", settings},
        {"database.root_set", settings},
        {"folders.get", settings},
        {"folders.set", settings},
        {"folders.clean", settings},
        {"phpmyadmin.login", settings},
        {"templates.list", settings},
        {"projects.create", settings},
        {"create.get", settings},
        {"create.cancel", settings},
        {"updates.status", "the update"},
        {"updates.check", "the update"},
        {"updates.cancel", "the update"},
        {"backup.plan", settings},
        {"backup.inspect", settings},
        {"backup.start", settings},
        {"backup.get", settings},
        {"backup.cancel", settings},
        {"backup.restore", settings},
        {"projects.from_backup", settings},
        {"quit", ""},
    };
    // Catches a method added to the table without a row here. The order of these rows isn't
    // compared, only their number.
    ASSERT_EQ(std::size(rows), method_table().size());
    // Nothing is wired up, so there's no data folder and no service behind the handlers. All rows
    // share this one object, and quit is the last row, so no request follows it.
    Service service;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        // No params are passed, although methods such as runtimes.install need some: the missing
        // folder has to be reported before the params are looked at, or the code would be another
        // one.
        const auto reply =
            nlohmann::json::parse(dispatch_request(service, method_table(), test::parsed_request(1, row.method)).reply);
        // Only status and quit have nothing to keep; they must give a result even in this state.
        if (row.keeps.empty()) {
            EXPECT_TRUE(reply.contains("result"));
            continue;
        }
        // The code is the same for every refused method, so a caller can act on it without reading
        // the message.
        EXPECT_EQ(reply["error"]["code"], "no_data_folder");
        // The row's text goes into the middle of the sentence: certs.status gives "Zephrakon can't
        // find a folder to keep certificates in (XDG_DATA_HOME or HOME)".
        EXPECT_EQ(reply["error"]["message"],
                  "Zephrakon can't find a folder to keep " + row.keeps + " in (XDG_DATA_HOME or HOME)");
    }
}

}  // namespace
}  // namespace zephrakon::service
