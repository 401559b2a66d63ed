#pragma once

#include <string>
#include <vector>

#include "window/access/announcement.h"
#include "window/access/element_tree.h"
#include "window/wizard/wizard_flow.h"

// What screen readers are given of the new-project wizard: one subtree "wizard" that follows its
// step, with its items as targets (the main window's hit kinds 23 to 31), and its announcements.
// Built from the flow's state and its last layout; UI thread.
namespace zephrakon::window {

struct WizardElementInputs {
    const WizardFlow* flow = nullptr;
    const CreateJob* job = nullptr;
    bool connected = false;
    std::string name;  // the name field's text
    std::int32_t dpi = 96;
};

// Adds the subtree and replaces the tree's announcements; nothing while the wizard has no card.
void wizard_elements(access::ElementTree& tree, const WizardElementInputs& in);

// The element id of the wizard's item; empty for none (and for the name field, a real control).
[[nodiscard]] std::string wizard_element_id(const WizardFlow& flow, const WizardItem& item);

// The step with its position, a template list that failed, and what became of the creation.
[[nodiscard]] std::vector<access::Announcement> wizard_announcements(const WizardFlow& flow, const CreateJob& job,
                                                                     UiLanguage language);

// The step names without their leading numbers ("1 Template" is read "Template").
[[nodiscard]] std::vector<std::string> wizard_step_names(bool has_versions, UiLanguage language);

// A template card: its title, description and chips read as one name.
[[nodiscard]] access::UiElement wizard_card_element(const TemplateInfo& item, bool selected, int position, int count,
                                                    UiLanguage language);

}  // namespace zephrakon::window
