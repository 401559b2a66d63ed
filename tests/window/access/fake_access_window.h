#pragma once

#include <string>
#include <utility>
#include <vector>

#include "window/access/access_events.h"
#include "window/access/access_source.h"

// A window that hands out a tree the test sets and records what providers ask of it, and a sink
// that records every event as one line of text.
namespace zephrakon::window::access {

// An element with its id, role, name and rectangle; the rest as UiElement has it.
inline UiElement made(std::string id, ElementRole role, std::string name, window::Rect rect)
{
    UiElement element;
    element.id = std::move(id);
    element.role = role;
    element.name = std::move(name);
    element.rect = rect;
    return element;
}

class FakeAccessWindow : public AccessSource {
public:
    const ElementTree* element_tree() override { return has_tree ? &tree : nullptr; }
    void queue_action(const std::string& id, ElementAction action) override { actions.emplace_back(id, action); }
    void set_scroll_percent(const std::string& id, double percent) override { scrolls.emplace_back(id, percent); }
    bool has_keyboard_focus() const override { return focused; }
    bool takes_actions() const override { return taking_actions; }

    ElementTree tree;
    bool has_tree = true;
    bool focused = true;
    bool taking_actions = true;  // false: a modal dialog is over the window
    std::vector<std::pair<std::string, ElementAction>> actions;
    std::vector<std::pair<std::string, double>> scrolls;
};

class RecordingEvents : public AccessEvents {
public:
    void raise(const AccessEvent& event) override { lines.push_back(describe(event)); }
    bool clients_listening() const override { return listening; }

    static std::string describe(const AccessEvent& event)
    {
        const char* kinds[] = {"focus", "name", "toggle", "selection", "value", "enabled", "removed", "added", "say"};
        std::string line = kinds[static_cast<int>(event.kind)];
        line += " [" + event.id + "]";
        switch (event.kind) {
        case AccessEventKind::name_changed:
        case AccessEventKind::value_changed:
            line += " \"" + event.text + "\"";
            break;
        case AccessEventKind::toggle_changed:
        case AccessEventKind::selection_changed:
        case AccessEventKind::enabled_changed:
            line += event.on ? " on" : " off";
            break;
        case AccessEventKind::child_removed:
        case AccessEventKind::child_added:
            line += " " + event.text + " at " + std::to_string(event.index);
            break;
        case AccessEventKind::announcement:
            line += " " + event.activity + (event.on ? " important" : "") + " \"" + event.text + "\"";
            break;
        case AccessEventKind::focus_changed:
            break;
        }
        return line;
    }

    std::vector<std::string> lines;
    bool listening = true;
};

}  // namespace zephrakon::window::access
