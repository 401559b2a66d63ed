#include "window/main/main_hit_test.h"

namespace zephrakon::window {

namespace {

HitTarget row_target(HitKind kind, int index, const RowLayout& row)
{
    return {kind, index, row.name};
}

}  // namespace

HitTarget hit_test(const HitScene& scene, std::int32_t x, std::int32_t y)
{
    const auto& m = scene.metrics;
    if (scene.banner_shown && status_strip_rect(m).contains(x, y))
        return {HitKind::banner, -1, {}};
    if (scene.list_bar_owns)
        return {};
    if (new_button_rect(m).contains(x, y))
        return {HitKind::new_project, -1, {}};
    if (settings_button_rect(m).contains(x, y))
        return {HitKind::settings, -1, {}};
    if (scene.rows == nullptr || !list_view_rect(m).contains(x, y))
        return {};
    for (std::size_t i = 0; i < scene.rows->size(); ++i) {
        const auto& row = (*scene.rows)[i];
        if (!row.row.contains(x, y))
            continue;
        auto index = static_cast<int>(i);
        if (row.switch_rect.contains(x, y))
            return row_target(HitKind::row_switch, index, row);
        if (row.badge_kind == BadgeKind::download && row.badge.contains(x, y))
            return row_target(HitKind::row_download, index, row);
        if (row.address.contains(x, y))
            return row_target(HitKind::row_address, index, row);
        return row_target(HitKind::row, index, row);
    }
    return {};
}

platform::CursorKind pointer_cursor(const HitTarget& target, bool banner_clickable, bool busy)
{
    using platform::CursorKind;
    if (busy)
        return CursorKind::busy;
    switch (target.kind) {
    case HitKind::row_switch:
    case HitKind::row_address:
    case HitKind::row_download:
        return CursorKind::hand;
    case HitKind::banner:
        return banner_clickable ? CursorKind::hand : CursorKind::arrow;
    default:
        return CursorKind::arrow;
    }
}

}  // namespace zephrakon::window
