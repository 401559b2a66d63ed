#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tests/window/shell/fake_text_measure.h"
#include "window/main/main_layout.h"

// Three laid-out rows of the main window's list, which its layout and hit test cases measure.
namespace zephrakon::window {

inline std::vector<ProjectInfo> three_projects()
{
    std::vector<ProjectInfo> projects(3);
    projects[0].name = "alpha";
    projects[0].address = "https://alpha.localhost";
    projects[0].state = ProjectState::running;
    projects[1].name = "beta";
    projects[1].chips = {"PHP 8.2", "MariaDB 11.4"};
    projects[2].name = "gamma";
    return projects;
}

class MainLayoutTest : public ::testing::Test {
protected:
    std::vector<RowLayout> rows(std::int32_t scroll = 0)
    {
        // One badge for each project, in the same order; a project added above needs its own here
        // and its index in the list below.
        std::vector<RowBadge> badges = {
            {"On", BadgeKind::state}, {"Download 2 runtimes", BadgeKind::download}, {"Off", BadgeKind::state}};
        return layout_rows(metrics_, projects_, {0, 1, 2}, badges, scroll, measure_, fonts_, false);
    }

    MainMetrics metrics_{1120, 720, 96, 120};
    std::vector<ProjectInfo> projects_ = three_projects();
    test::FakeTextMeasure measure_;
    UiFonts fonts_;
};

}  // namespace zephrakon::window
