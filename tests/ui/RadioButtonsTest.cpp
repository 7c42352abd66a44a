/*
 * Drives radio buttons, tabs and toggles with a simulated mouse and whole frames, then checks the
 * messages they sent, their colours and pictures, and which pages are active. Buttons are built
 * inactive under the scene root, given their fields and only then activated, because look-ups by
 * name and the initial deactivation happen when the object wakes. Two small receiver components
 * record messages, which reach them by registered name. A click moves the pointer, presses and
 * releases with a frame after each step, so the order of input and frames matters throughout. The
 * log is also checked in several tests, since some missing names must be reported and others
 * passed over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "startup/CreateOnAwake.h"
#include "tests/engine/UiTestRig.h"
#include "tests/ui/LocalizeFixture.h"
#include "ui/Tab.h"
#include "ui/UIRadioButton.h"
#include "ui/UIRadioButton2.h"
#include "ui/UIRadioButton3.h"
#include "ui/UITextureDynamic.h"
#include "ui/UIToggle.h"

using engine::Input;
using uitest::Scene;

namespace {

// Counts the activation messages its object gets.
class ActivationCounter : public engine::Behaviour {
public:
    int activations = 0, deactivations = 0;
    ActivationCounter() {
        // Messages arrive by their text name, so these strings must match what the buttons send.
        // Renaming a method here changes nothing, while changing a string silences the counter.
        RegisterMessage("Activate", &ActivationCounter::Activate);
        RegisterMessage("DeActivate", &ActivationCounter::DeActivate);
    }
    void Activate() { ++activations; }
    void DeActivate() { ++deactivations; }
};

// A group object's receiver of the choosers' messages.
class ChoiceReceiver : public engine::Behaviour {
public:
    // Senders are kept in order of arrival as plain object pointers, enough to compare identity
    // and count.
    std::vector<engine::Object*> quality, picks;
    ChoiceReceiver() {
        // Only these two names are registered. A later test relies on this when it gives a button
        // the function name "NoSuchMethod".
        RegisterMessage("ChangeQualityTo", &ChoiceReceiver::ChangeQualityTo);
        RegisterMessage("Pick", &ChoiceReceiver::Pick);
    }
    void ChangeQualityTo(UIRadioButton2* b) { quality.push_back(b); }
    void Pick(UIRadioButton3* b) { picks.push_back(b); }
};

class RadioButtons : public LocalizeFixture {
protected:
    // The base fixture comes up first and the scene is built on it. The mouse is declared present
    // because these tests work by hovering and clicking.
    void SetUp() override {
        LocalizeFixture::SetUp();
        ui = std::make_unique<Scene>();
        Input::SetMousePresent(true);
    }
    void TearDown() override {
        // The scene is destroyed before the base fixture, the reverse of the set-up order, so its
        // objects are gone before what they were built on.
        ui.reset();
        LocalizeFixture::TearDown();
    }

    // An inactive 100 x 60 button at root point (x, 0); activate it when set up.
    engine::GameObject* ButtonObject(const std::string& name, float x, engine::GameObject* parent = nullptr) {
        // A null parent means the scene root. The object is switched off straight away, so
        // components added later do not wake until the test has filled their fields and calls
        // SetActive(true).
        auto* go = Scene::Button(parent ? parent : ui->root, name, {x, 0, 0}, {100, 60}, 1)->gameObject();
        go->SetActive(false);
        return go;
    }

    // Builds a complete but still inactive radio button. The counter sits on the button's own
    // object, so it records the activation messages that the button sends to itself.
    UIRadioButton* Radio(const std::string& name, int group, float x, engine::GameObject* parent = nullptr) {
        auto* go = ButtonObject(name, x, parent);
        Scene::Child(go, "Background", {0, 0, 0}, {1, 1, 1})->AddComponent<engine::UISprite>();
        auto* r = go->AddComponent<UIRadioButton>();
        r->myGroup = group;
        r->activeColor = engine::Color::red();
        r->orginalColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
        go->AddComponent<ActivationCounter>();
        return r;
    }

    static engine::Color Background(UIRadioButton* r) {
        return r->transform()->Find("Background")->gameObject()->GetComponent<engine::UISprite>()->color();
    }
    static ActivationCounter* Counter(engine::GameObject* g) { return g->GetComponent<ActivationCounter>(); }
    static ActivationCounter* Counter(engine::Component* c) { return Counter(c->gameObject()); }

    void MoveTo(float x, float y) {
        // Root point (0, 0) is the screen point (640, 360), so a button placed at x = -200 is
        // reached with the mouse at 440. The frame lets the toolkit notice what is now under the
        // pointer.
        Input::SetMousePosition(640 + x, 360 + y);
        RunFrames(1);
    }
    // Press and release each get their own frame, because a press undone before a frame runs would
    // not be seen. The pointer stays over the button afterwards.
    void Click(float x, float y) {
        MoveTo(x, y);
        Input::SetMouseButton(0, true);
        RunFrames(1);
        Input::SetMouseButton(0, false);
        RunFrames(1);
    }

    std::unique_ptr<Scene> ui;
};

TEST_F(RadioButtons, TriggerTable) {
    // The counts are running totals, so the difference between neighbouring columns is what one
    // step added. OnHold goes from 1 to 4: one activation in the frame of the press and one for
    // each of the three held frames.
    struct Case {
        UIRadioButton::Trigger trigger;
        int onHover, afterPress, afterHold, afterRelease, afterLeave;
    } cases[] = {
        // Activations counted after: hovering, pressing, holding three frames, releasing (a
        // click; the toolkit hovers the button again), leaving.
        {UIRadioButton::Trigger::OnClick, 0, 0, 0, 1, 1},
        {UIRadioButton::Trigger::OnMouseOver, 1, 1, 1, 2, 2},
        {UIRadioButton::Trigger::OnMouseOut, 0, 0, 0, 0, 1},
        {UIRadioButton::Trigger::OnPress, 0, 1, 1, 1, 1},
        {UIRadioButton::Trigger::OnRelease, 0, 0, 0, 1, 1},
        {UIRadioButton::Trigger::OnHold, 0, 1, 4, 4, 4},
        {UIRadioButton::Trigger::None, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.trigger));
        UIRadioButton* r = Radio("Radio", 1, 0);
        r->trigger = c.trigger;
        r->gameObject()->SetActive(true);
        // The button covers 50 units to each side of the centre and 30 up and down. Parking the
        // pointer at (300, 300) makes the following move to (0, 0) a real change of hover.
        MoveTo(300, 300);
        ActivationCounter* n = Counter(r);
        MoveTo(0, 0);
        EXPECT_EQ(n->activations, c.onHover);
        Input::SetMouseButton(0, true);
        RunFrames(1);
        EXPECT_EQ(n->activations, c.afterPress);
        RunFrames(3);
        EXPECT_EQ(n->activations, c.afterHold);
        Input::SetMouseButton(0, false);
        RunFrames(1);
        EXPECT_EQ(n->activations, c.afterRelease);
        MoveTo(300, 300);
        RunFrames(2);
        EXPECT_EQ(n->activations, c.afterLeave);
        // Leaving does not deactivate: a button that was activated at least once stays active, so
        // only the None row ends inactive.
        EXPECT_EQ(r->isActive, c.afterLeave > 0);
        // Each row needs a new button at the same spot and in the same group. Removing the old one
        // at once keeps it from taking the next row's input.
        DestroyImmediate(r->gameObject());
    }
}

TEST_F(RadioButtons, ActivationDeactivatesTheOtherButtonsOfItsGroupOnly) {
    auto* pageA = Scene::Child(ui->root, "PageA", {0, 0, 0}, {1, 1, 1});
    auto* pageB = Scene::Child(ui->root, "PageB", {0, 0, 0}, {1, 1, 1});
    auto* forward = Scene::Child(ui->root, "Forward", {0, 0, 0}, {1, 1, 1});
    forward->AddComponent<ActivationCounter>();
    UIRadioButton* a = Radio("A", 2, -200);
    // The null entry checks that an empty slot in a list is passed over.
    a->onActivateEnable = {pageA, nullptr};
    a->onDeActivateDisable = {pageA};
    a->forwardActivate = {forward};
    // The missing name comes first on purpose: it must not keep the name after it from being
    // reached.
    a->forwardActivateByName = {"Nowhere", "Forward"};
    UIRadioButton* b = Radio("B", 2, 0);
    b->onActivateEnable = {pageB};
    b->onDeActivateDisable = {pageB};
    UIRadioButton* c = Radio("C", 3, 200);
    UIRadioButton* hidden = Radio("Hidden", 2, 400);
    for (auto* r : {a, b, c}) r->gameObject()->SetActive(true);
    hidden->gameObject()->SetActive(true);
    // The flag is set only after the object has been activated, since a button deactivates itself
    // at creation by default. Hiding the object afterwards leaves an active button that the group
    // search cannot see.
    hidden->isActive = true;
    hidden->gameObject()->SetActive(false);   // inactive: not found by the group search
    RunFrames(1);
    EXPECT_FALSE(pageA->activeSelf());         // deactivated when created
    EXPECT_FALSE(pageB->activeSelf());

    // The button of group 3 is activated first, so it would be switched off by the two later
    // clicks if the search ignored the group number.
    Click(200, 0);
    EXPECT_TRUE(c->isActive);
    Click(-200, 0);
    EXPECT_TRUE(a->isActive);
    EXPECT_TRUE(pageA->activeSelf());
    EXPECT_EQ(Background(a), engine::Color::red());
    EXPECT_EQ(Counter(forward)->activations, 2);   // by reference and by name
    EXPECT_TRUE(c->isActive);                       // another group
    Click(0, 0);
    EXPECT_TRUE(b->isActive);
    EXPECT_FALSE(a->isActive);
    EXPECT_TRUE(pageB->activeSelf());
    EXPECT_FALSE(pageA->activeSelf());
    // Deactivation puts the background back to orginalColor, not to the colour the sprite happened
    // to have before.
    EXPECT_EQ(Background(a), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(c->isActive);
    EXPECT_TRUE(hidden->isActive);
    EXPECT_EQ(debugLog.Errors(), 0);   // the missing name is skipped silently
}

TEST_F(RadioButtons, NameListsResolveByNameThenPathAndNeverPastTheList) {
    auto* page = Scene::Child(ui->root, "Page", {0, 0, 0}, {1, 1, 1});
    auto* holder = Scene::Child(ui->root, "Holder", {0, 0, 0}, {1, 1, 1});
    auto* hiddenParent = Scene::Child(holder, "Closed", {0, 0, 0}, {1, 1, 1});
    auto* deep = Scene::Child(hiddenParent, "Deep", {0, 0, 0}, {1, 1, 1});
    hiddenParent->SetActive(false);
    UIRadioButton* r = Radio("Radio", 1, 0);
    // Turns off the deactivation at creation, so that activating the object is left to fill the
    // lists from their names.
    r->deactivateOnWake = false;
    // Four empty slots meet a single name: slot 0 receives the page, slots 1 to 3 stay null and
    // the size stays 4. The names must not be read past their own end.
    r->onActivateEnable.assign(4, nullptr);          // longer than its list
    r->onActivateEnable_N = {"Page"};
    // The opposite case: the object list is empty and grows to the two names. The first is a full
    // path to an object under an inactive parent, which must still be found. The second leaves its
    // slot null.
    r->onActivateDisable_N = {"/UI Root/Holder/Closed/Deep", "Ghost"};
    r->forwardDeActivate = {page};
    r->forwardDeActivate_N = {"Ghost2"};              // a filled slot is not looked up
    r->gameObject()->SetActive(true);

    ASSERT_EQ(r->onActivateEnable.size(), 4u);
    EXPECT_EQ(r->onActivateEnable[0].get(), page);
    EXPECT_EQ(r->onActivateDisable.size(), 2u);
    EXPECT_EQ(r->onActivateDisable[0].get(), deep);
    EXPECT_FALSE(r->onActivateDisable[1]);
    EXPECT_EQ(r->forwardDeActivate[0].get(), page);
    EXPECT_TRUE(debugLog.Has("/UI Root/Radio not found [Ghost]"));
    EXPECT_FALSE(debugLog.Contains("Ghost2"));
    // The one error belongs to "Ghost". A look-up for the slot that was already filled would have
    // added a second one for "Ghost2".
    EXPECT_EQ(debugLog.Errors(), 1);
    Click(0, 0);                                      // empty slots are skipped
    EXPECT_TRUE(r->isActive);
}

TEST_F(RadioButtons, AnObjectACreatorMakesIsFoundAtCreation) {
    auto* templ = engine::GameObject::Create("Made");
    templ->SetActive(false);
    auto* holder = Scene::Child(ui->root, "Holder", {0, 0, 0}, {1, 1, 1});
    // While the holder is inactive, activating the button inside it wakes nothing. The button and
    // the creator both wake in the later holder->SetActive(true), so the name has to resolve to an
    // object made during that same activation.
    holder->SetActive(false);
    UIRadioButton* r = Radio("Radio", 1, 0, holder);
    r->onActivateEnable_N = {"/UI Root/Holder/Creator/Made"};
    r->gameObject()->SetActive(true);                 // activated with its holder
    auto* creator = Scene::Child(holder, "Creator", {0, 0, 0}, {1, 1, 1})->AddComponent<CreateOnAwake>();
    CreateOnAwake::prefabRef entry;
    entry.prefab = templ;
    creator->prefabs.push_back(entry);
    holder->SetActive(true);
    ASSERT_TRUE(r->onActivateEnable[0]);
    // The template carries the name "Made" as well, so the parent is compared to prove that the
    // copy under the creator was found.
    EXPECT_EQ(r->onActivateEnable[0]->transform()->parent(), creator->transform());
    EXPECT_EQ(debugLog.Errors(), 0);
}

TEST_F(RadioButtons, QualityButtonGreysAndStopsTakingClicksWhenInactive) {
    auto* group = Scene::Child(ui->root, "Quality", {0, 0, 0}, {1, 1, 1});
    auto* receiver = group->AddComponent<ChoiceReceiver>();
    auto* go = ButtonObject("High", 0);
    auto* b = go->AddComponent<UIRadioButton2>();
    b->label = Scene::Child(go, "Label", {0, 0, 0}, {1, 1, 1})->AddComponent<engine::UILabel>();
    b->icon_active = Scene::Child(go, "On", {0, 0, 0}, {1, 1, 1})->AddComponent<UITextureDynamic>();
    b->icon_inactive = Scene::Child(go, "Off", {0, 0, 0}, {1, 1, 1})->AddComponent<UITextureDynamic>();
    b->icon_selected = Scene::Child(go, "Selected", {0, 0, 0}, {1, 1, 1})->AddComponent<UITextureDynamic>();
    b->Group = group;
    go->SetActive(true);
    Click(0, 0);
    ASSERT_EQ(receiver->quality.size(), 1u);
    EXPECT_EQ(receiver->quality[0], b);

    // This is the button's own SetActive, not the game object's. The object stays active and
    // visible in its grey look, but the click that follows sends nothing, so the receiver's count
    // stays at 1.
    b->SetActive(false);
    EXPECT_EQ(b->label->color(), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(b->icon_active->enabled());
    EXPECT_TRUE(b->icon_inactive->enabled());
    Click(0, 0);
    EXPECT_EQ(receiver->quality.size(), 1u);
    b->SetActive(true);
    EXPECT_EQ(b->label->color(), engine::Color::white());
    // Selection is a separate mark, set by the caller. It switches icon_selected on and off
    // directly, without a click.
    b->Select(true);
    EXPECT_TRUE(b->icon_selected->enabled());
    b->Select(false);
    EXPECT_FALSE(b->icon_selected->enabled());
}

TEST_F(RadioButtons, GroupButtonsSelectOneAndADestroyedGroupIsDropped) {
    auto* group = Scene::Child(ui->root, "Group", {0, 0, 0}, {1, 1, 1});
    auto* receiver = group->AddComponent<ChoiceReceiver>();
    std::vector<UIRadioButton3*> buttons;
    for (int i = 0; i < 3; ++i) {
        // The buttons lie at -200, 0 and 200 and are 100 wide, so they do not overlap and each
        // click reaches exactly one of them.
        auto* go = ButtonObject("Choice" + std::to_string(i), -200.0f + 200.0f * static_cast<float>(i));
        auto* b = go->AddComponent<UIRadioButton3>();
        b->icon_active = Scene::Child(go, "On", {0, 0, 0}, {1, 1, 1})->AddComponent<UITextureDynamic>();
        b->icon_inactive = Scene::Child(go, "Off", {0, 0, 0}, {1, 1, 1})->AddComponent<UITextureDynamic>();
        b->function = i == 2 ? "NoSuchMethod" : "Pick";
        b->Group = group;
        go->SetActive(true);
        buttons.push_back(b);
    }
    // The id is taken while the group is alive. The registry is keyed by it, and the destroyed
    // object can no longer be asked for it at the end.
    const std::uint64_t id = group->GetInstanceID();
    // The buttons entered the group through their Group field when they were activated; nothing
    // here registers them by hand.
    EXPECT_EQ(UIRadioButton3::GroupOf(group).size(), 3u);

    Click(0, 0);
    ASSERT_EQ(receiver->picks.size(), 1u);
    EXPECT_EQ(receiver->picks[0], buttons[1]);
    // Selecting one button must turn the others off, so all three are checked: only index 1 may
    // show its active picture.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->icon_active->enabled(), i == 1);

    Click(200, 0);                                    // no receiver method: still selected
    EXPECT_TRUE(debugLog.Contains("NoSuchMethod"));
    EXPECT_TRUE(buttons[2]->icon_active->enabled());
    EXPECT_FALSE(buttons[1]->icon_active->enabled());

    DestroyImmediate(buttons[0]->gameObject());       // a destroyed button leaves
    EXPECT_EQ(UIRadioButton3::GroupOf(group).size(), 2u);
    DestroyImmediate(group);
    Click(200, 0);
    // Clicking a button whose group is gone must not fail, and by then the group's entry must have
    // left the registry.
    EXPECT_EQ(UIRadioButton3::groups.count(id), 0u);
}

TEST_F(RadioButtons, TabsShowTheirPagesAndAnActivateOnStartTabSelectsItselfWhenEnabled) {
    auto* tabsGo = Scene::Child(ui->root, "Tabs", {0, 0, 0}, {1, 1, 1});
    // The parent is inactive during the wiring, so both tabs and the TabSelect wake together,
    // after the pages and the start flag are set.
    tabsGo->SetActive(false);
    std::vector<Tab*> tabs;
    std::vector<engine::GameObject*> pages;
    for (int i = 0; i < 2; ++i) {
        auto* go = Scene::Button(tabsGo, "Tab" + std::to_string(i), {-100.0f + 200.0f * static_cast<float>(i), 0, 0},
                                 {100, 60}, 1)->gameObject();
        Scene::Child(go, "icon", {0, 0, 0}, {1, 1, 1});
        Scene::Child(go, "icon_d", {0, 0, 0}, {1, 1, 1});
        auto* page = Scene::Child(ui->root, "Page" + std::to_string(i), {0, 0, 0}, {1, 1, 1});
        auto* tab = go->AddComponent<Tab>();
        tab->activateObject = page->transform();
        pages.push_back(page);
        tabs.push_back(tab);
    }
    tabs[1]->activateOnStart = true;
    tabsGo->AddComponent<TabSelect>();
    tabsGo->SetActive(true);
    EXPECT_TRUE(pages[1]->activeSelf());
    // A selected tab hides icon and shows icon_d; an unselected one has them the other way round.
    EXPECT_FALSE(tabs[1]->icon->gameObject()->activeSelf());
    EXPECT_TRUE(tabs[1]->icon_d->gameObject()->activeSelf());

    Click(-100, 0);
    EXPECT_TRUE(pages[0]->activeSelf());
    EXPECT_FALSE(pages[1]->activeSelf());
    EXPECT_TRUE(tabs[1]->icon->gameObject()->activeSelf());
    EXPECT_FALSE(tabs[1]->icon_d->gameObject()->activeSelf());

    // The other tab is selected at this point. Switching the component off and on must make the
    // activateOnStart tab take the selection back, so that flag acts at each enabling and not only
    // the first.
    tabs[1]->SetEnabled(false);
    tabs[1]->SetEnabled(true);
    EXPECT_TRUE(pages[1]->activeSelf());
    EXPECT_FALSE(pages[0]->activeSelf());

    // An argument that is no tab is ignored quietly.
    tabsGo->SendMessage("Activate", engine::Value(tabsGo));
    EXPECT_TRUE(pages[1]->activeSelf());
    EXPECT_EQ(debugLog.Errors(), 0);
}

TEST_F(RadioButtons, ToggleStartsWithItsDefaultUnlessWrittenBefore) {
    struct Case {
        bool defaultValue;
        std::optional<bool> writtenBeforeStart;
        bool onShown;
    } cases[] = {
        {true, std::nullopt, true},
        {false, std::nullopt, false},
        {true, false, false},
        {false, true, true},
    };
    for (const Case& c : cases) {
        auto* go = Scene::Child(ui->root, "Toggle", {0, 0, 0}, {1, 1, 1});
        auto* on = Scene::Child(go, "on", {0, 0, 0}, {1, 1, 1});
        auto* off = Scene::Child(go, "off", {0, 0, 0}, {1, 1, 1});
        auto* t = go->AddComponent<UIToggle>();
        t->defaultValue = c.defaultValue;
        t->on = on;
        t->off = off;
        // Writes the state before the first frame, hence before the toggle has started. With a
        // default of true and a written false, the toggle must still show false after starting:
        // the default applies only if nothing was written.
        if (c.writtenBeforeStart) t->SetState(*c.writtenBeforeStart);
        RunFrames(1);
        EXPECT_EQ(t->State(), c.onShown);
        EXPECT_EQ(on->activeSelf(), c.onShown);
        EXPECT_EQ(off->activeSelf(), !c.onShown);
        // After the start a write takes effect at once, with no frame needed, and swaps the two
        // objects.
        t->SetState(!c.onShown);
        EXPECT_EQ(on->activeSelf(), !c.onShown);
        DestroyImmediate(go);
    }
}

} // namespace
