#pragma once

#include "platform/ui/native_window.h"
#include "platform/ui/text_measure.h"
#include "window/main/main_hit_test.h"
#include "window/main/main_layout.h"
#include "window/shell/ui_fonts.h"
#include "window/shell/ui_language.h"
#include "window/worker/service_worker.h"
#include "window/worker/snapshot.h"

// What each part of the main window reads of the window it lies in: the native window, its
// geometry, the service's last snapshot, the language, the fonts and the theme. The main window
// answers it; a part holds it for its whole life and never keeps what it answers. UI thread only.
namespace zephrakon::window {

class MainView {
public:
    virtual ~MainView() = default;
    // Null before the window is made and after it went for good; while a re-creation is under
    // way, the window being replaced.
    [[nodiscard]] virtual platform::NativeWindow* native() const = 0;
    [[nodiscard]] virtual const MainMetrics& metrics() const = 0;
    [[nodiscard]] virtual const Snapshot& snapshot() const = 0;
    // Null before the window is made and after it quit.
    [[nodiscard]] virtual ServiceWorker* worker() const = 0;
    [[nodiscard]] virtual UiLanguage language() const = 0;
    [[nodiscard]] virtual bool right_to_left() const = 0;
    [[nodiscard]] virtual bool dark() const = 0;
    [[nodiscard]] virtual const UiFonts& fonts() const = 0;
    [[nodiscard]] virtual platform::TextMeasure& measure() = 0;
    // What the pointer is over, as the window last saw it.
    [[nodiscard]] virtual const HitTarget& hover() const = 0;

    // Paints the window again; nothing while there is none.
    void invalidate() const
    {
        if (auto* window = native())
            window->invalidate();
    }
};

}  // namespace zephrakon::window
