// The set-up steps run for real on a .venv the user made with Debian's Python: the upgrade to the
// runtime's Python keeps an environment that sees the system's packages seeing them.
#include "service/backends/app_setup.h"

#include <gtest/gtest.h>

#include "tests/support/debian_runtimes.h"
#include "tests/support/missing_package.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;
namespace {

using test::TempFolder;

TEST(VenvUpgrade, AnEnvironmentMadeWithTheSystemsPackagesKeepsThemAndOneWithoutStaysPrivate)
{
    if (test::run_shell_command("/usr/bin/python3 -c 'import flask'").exit_code != 0)
        FAIL() << test::missing_package("python3-flask");
    const struct {
        const char* name;
        const char* made_with;  // the user's own venv options
        const char* include;    // pyvenv.cfg's include-system-site-packages afterwards
        int import_exit;        // of `import flask` in the .venv afterwards
    } rows[] = {
        {"made with --system-site-packages", "--system-site-packages", "true", 0},
        {"made private", "", "false", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder project;
        TempFolder runtimes;
        AppSpec spec;
        spec.kind = AppKind::python;
        spec.folder = project.path();
        spec.runtime_folder = test::make_debian_python_runtime(runtimes.path(), "3.11.2");
        spec.runtime_version = "3.11.2";
        const std::string in_project = "cd " + test::shell_quote(project.path().string()) + " && ";
        ASSERT_EQ(
            test::run_shell_command(in_project + "/usr/bin/python3 -m venv --without-pip " + row.made_with + " .venv")
                .exit_code,
            0);

        const auto steps = app_setup(spec, 9601);
        ASSERT_TRUE(steps) << steps.error();
        ASSERT_EQ(steps->size(), 1U);
        const ProcessRequest& upgrade = steps->front().command.request;
        EXPECT_EQ(steps->front().command.label, "python -m venv --upgrade .venv");
        std::string command = in_project + test::shell_quote(upgrade.program.string());
        for (const std::string& arg : upgrade.args)
            command += " " + test::shell_quote(arg);
        const test::CommandResult ran = test::run_shell_command(command + " 2>&1");
        ASSERT_EQ(ran.exit_code, 0) << ran.output;

        EXPECT_EQ(pyvenv_value(project.path() / ".venv", {"include-system-site-packages"}), row.include);
        EXPECT_EQ(test::run_shell_command(in_project + ".venv/bin/python -c 'import flask' 2>/dev/null").exit_code,
                  row.import_exit);
    }
}

}  // namespace
}  // namespace zephrakon::service
