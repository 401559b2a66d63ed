#pragma once

#include <string>

#include "window/projects/server_status.h"
#include "window/shell/canvas.h"
#include "window/shell/theme_palette.h"
#include "window/wizard/wizard_flow.h"
#include "window/wizard/wizard_layout.h"

// The new-project wizard's painting in the main window's two passes: shapes first, then texts.
// UI thread only.
namespace zephrakon::window {

struct WizardScene {
    const WizardGeometry* geometry = nullptr;
    const WizardLayout* layout = nullptr;
    const WizardFlow* flow = nullptr;
    const CreateJob* job = nullptr;
    const ServerStatus* servers = nullptr;
    const Palette* palette = nullptr;
    std::string name;  // the name field's text
    WizardItem hover;  // the item under the mouse
    WizardItem focus;  // the item with a focus ring; none while the name field has the keyboard
};

void paint_wizard(Canvas& canvas, const WizardScene& scene, int pass);

// The address line under the name: "Its address: ..." for a valid name, else the naming rule.
[[nodiscard]] std::string wizard_address_text(const std::string& name, const ServerStatus& servers,
                                              UiLanguage language);
// "The project folder: <folder>/<name>", with "…" for a name that isn't valid.
[[nodiscard]] std::string wizard_folder_text(const std::string& folder, const std::string& name, UiLanguage language);
// The title of the step: on the making step it follows the creation's state.
[[nodiscard]] std::string wizard_status_text(WizardStep step, const std::string& job_state, const std::string& name,
                                             UiLanguage language);

}  // namespace zephrakon::window
