#pragma once
// Tab buttons under a common parent: a click on a Tab tells the parent's TabSelect, which
// shows that tab's pages and highlighted icon and hides those of the other tabs.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

struct MessageArg;

class Tab : public engine::Behaviour {
public:
    Tab();
    Tab(const Tab&) = default;

    engine::Ref<engine::Transform> icon, icon_d;
    bool activateOnStart = false;
    engine::Ref<engine::Transform> activateObject;
    std::vector<engine::Ref<engine::Transform>> activateObjects;

    void OnClick();
    // Shows the tab as chosen or not: its pages and the highlighted icon.
    void Show(bool chosen);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void FindIcons();
};

class TabSelect : public engine::Behaviour {
public:
    TabSelect();
    TabSelect(const TabSelect&) = default;

    std::vector<engine::Ref<Tab>> tabs;

    // The argument is the chosen Tab; any other argument is ignored.
    void Activate(MessageArg arg);
    void Activate(Tab* tab);

protected:
    void OnCreate() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void FetchTabs();
};
