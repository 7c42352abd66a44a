/*
 * Keeps a single alert in shared state and reports the player's answer through two events. Show
 * stores the texts, then either calls the presenter or makes sure a box object exists that draws
 * the alert on each GUI pass. Both ways of drawing answer through PressButton or Cancel, which do
 * nothing unless an alert is shown, so one alert gives at most one answer.
 */
#include "platform/NativeAlert.h"

#include <utility>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Screen.h"
#include "engine/ui/GUI.h"

namespace platform {

engine::Event<std::string> NativeAlert::OnButton;
engine::Event<> NativeAlert::OnCancelled;

namespace {

struct AlertState {
    bool shown = false;
    std::string title, text, button;
    int shownCount = 0;
    std::function<void()> presenter;
};

AlertState& S() {
    static AlertState s;
    return s;
}

// Draws the shown alert; kept across scene loads.
class NativeAlertBox : public engine::Behaviour {
public:
    void OnImmediateGui() override {
        if (!NativeAlert::IsShown() || S().presenter) return;
        const float w = 420.0f, h = 170.0f;
        // Centred: on a 1280 by 720 screen the box starts at 430, 275 and its button at 694, 399,
        // which leaves 16 units to the right edge.
        const float x = (static_cast<float>(engine::Screen::width()) - w) / 2.0f;
        const float y = (static_cast<float>(engine::Screen::height()) - h) / 2.0f;
        engine::GUI::Box(engine::Rect(x, y, w, h), engine::GUIContent(NativeAlert::Title()));
        engine::GUI::Label(engine::Rect(x + 16.0f, y + 36.0f, w - 32.0f, 80.0f), engine::GUIContent(NativeAlert::Text()));
        if (engine::GUI::Button(engine::Rect(x + w - 156.0f, y + h - 46.0f, 140.0f, 32.0f),
                                engine::GUIContent(NativeAlert::ButtonText())))
            NativeAlert::PressButton();
    }
};

engine::Ref<NativeAlertBox>& Box() {
    static engine::Ref<NativeAlertBox> box;
    return box;
}

void Hide() { S().shown = false; }

} // namespace

void NativeAlert::Show(const std::string& title, const std::string& text, const std::string& button) {
    AlertState& s = S();
    s.shown = true;
    s.title = title;
    s.text = text;
    s.button = button;
    // Counts calls, so an alert that replaces one still shown counts too; the replaced one raises
    // no event.
    ++s.shownCount;
    if (s.presenter) {
        const auto presenter = s.presenter;   // it may set another
        presenter();
        return;
    }
    if (!Box()) {
        auto* object = engine::GameObject::Create("NativeAlert");
        engine::DontDestroyOnLoad(object);
        Box() = object->AddComponent<NativeAlertBox>();
    }
}

bool NativeAlert::IsShown() { return S().shown; }
std::string NativeAlert::Title() { return S().title; }
std::string NativeAlert::Text() { return S().text; }
std::string NativeAlert::ButtonText() { return S().button; }
int NativeAlert::ShownCount() { return S().shownCount; }

void NativeAlert::SetPresenter(std::function<void()> presenter) { S().presenter = std::move(presenter); }

void NativeAlert::PressButton() {
    if (!S().shown) return;
    // The text is copied and the alert hidden before the event, because a listener may call Show.
    // Hiding afterwards would close that new alert.
    const std::string button = S().button;
    Hide();
    OnButton.Raise(button);
}

void NativeAlert::Cancel() {
    if (!S().shown) return;
    Hide();
    OnCancelled.Raise();
}

// Forgetting the box makes the next Show without a presenter create another. Listeners of the two
// events stay.
void NativeAlert::ResetForTests() {
    S() = AlertState{};
    Box() = nullptr;
}

} // namespace platform
