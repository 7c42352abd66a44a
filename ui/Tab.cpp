/*
 * Carries a click from a tab to its siblings by messages: Tab sends itself to the parent object as
 * "Activate", and TabSelect there calls Show on its tabs, with true only for the sender.
 */
#include "ui/Tab.h"

#include "core/MessageArg.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace {

void SetShown(engine::Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}

// Looks at immediate children only and returns the first with that name, or null.
engine::Transform* DirectChild(engine::Transform* parent, const std::string& name) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (engine::Transform* c = parent->GetChild(i); c->gameObject()->name() == name) return c;
    return nullptr;
}

} // namespace

Tab::Tab() { RegisterMessage("OnClick", &Tab::OnClick); }

void Tab::FindIcons() {
    if (!icon) icon = DirectChild(transform(), "icon");
    if (!icon_d) icon_d = DirectChild(transform(), "icon_d");
}

void Tab::OnCreate() {
    FindIcons();
    SetShown(icon.get(), true);
    SetShown(icon_d.get(), false);
}

void Tab::OnActivated() {
    // Runs at each activation, so a tab with this flag takes the choice back whenever it is
    // activated again.
    if (activateOnStart) OnClick();
}

void Tab::OnClick() {
    FindIcons();
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    parent->gameObject()->SendMessage("Activate", engine::Value(this), engine::SendMessageOptions::RequireReceiver);
}

void Tab::Show(bool chosen) {
    SetShown(icon.get(), !chosen);
    SetShown(icon_d.get(), chosen);
    SetShown(activateObject.get(), chosen);
    // Iterates over a copy, since activating a page can run handlers that change the list.
    const auto pages = activateObjects;
    for (const auto& page : pages) SetShown(page.get(), chosen);
}

void Tab::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(icon);
    map.Remap(icon_d);
    map.Remap(activateObject);
    map.Remap(activateObjects);
}

// The cast picks the MessageArg overload, as Activate has two.
TabSelect::TabSelect() { RegisterMessage("Activate", static_cast<void (TabSelect::*)(MessageArg)>(&TabSelect::Activate)); }

void TabSelect::OnCreate() { FetchTabs(); }

void TabSelect::FetchTabs() {
    tabs.clear();
    for (Tab* t : GetComponentsInChildren<Tab>(false)) tabs.emplace_back(t);
}

void TabSelect::Activate(MessageArg arg) {
    if (Tab* tab = arg.Get<Tab*>(nullptr)) Activate(tab);
}

void TabSelect::Activate(Tab* tab) {
    // A click can arrive before OnCreate has filled the list.
    if (tabs.empty()) FetchTabs();
    const auto all = tabs;
    for (const auto& t : all)
        if (t) t->Show(t.get() == tab);
}

void TabSelect::RemapReferences(const engine::ReferenceMap& map) { map.Remap(tabs); }
