/*
 * Shows a share sheet drawn with immediate GUI and reports the choice through a callback. Share
 * logs and records the content, then either answers at once for a named app or opens the panel and
 * disables the event cameras. Choose closes the sheet, and both ways of answering go through
 * SheetAnswer, which queues the callback instead of calling it. SheetStep, run by the frame hook,
 * gives the cameras back and then delivers the queued answers. All of them share the one
 * SheetState.
 */
#include "platform/ShareSheet.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UICamera.h"
#include "platform/AdvertFonts.h"
#include "platform/FrameHook.h"

namespace platform {
namespace {

struct SheetState {
    bool shown = false;
    ShareContent content;
    ShareSheet::Done done;
    std::vector<std::string> installed;
    std::vector<ShareContent> shared;
    // The cameras Share disabled, kept so that only these are enabled again.
    std::vector<engine::Ref<engine::UICamera>> heldCameras;
    bool restoreCameras = false;
    std::vector<std::function<void()>> due;   // answers of the next frame
    FrameHook hook;
};

SheetState& Sheet() {
    static SheetState state;
    return state;
}

// The labels also serve as identifiers: Choose compares with "Cancel" and reports any other label
// as the app.
const std::vector<std::string> kShareTargets = {"Mail", "Messages", "Copy link", "Cancel"};

void SheetStep() {
    SheetState& s = Sheet();
    // If a new sheet opens before this step, the cameras stay held until that one closes.
    if (s.restoreCameras && !s.shown) {
        for (auto& camera : s.heldCameras)
            if (camera) camera->SetEnabled(true);
        s.heldCameras.clear();
        s.restoreCameras = false;
    }
    // Moved out first, because an answer may call Share and queue another; that one waits for the
    // next step instead of changing the list being walked.
    auto due = std::move(s.due);
    s.due.clear();
    for (auto& answer : due) answer();
}

void SheetAnswer(ShareResultState result, const std::string& app) {
    SheetState& s = Sheet();
    // Taken out of the state so that each callback is answered at most once. Without a callback
    // the result is only logged.
    auto done = std::move(s.done);
    s.done = nullptr;
    Debug::Log(std::string("ShareSheet : ") + ShareSheet::ResultName(result) + " " + app);
    if (!done) return;
    s.hook.Ensure(&SheetStep);
    s.due.push_back([done = std::move(done), result, app] { done(result, app); });
}

// Draws the sheet while it is shown; kept across scene loads.
class SharePanel : public engine::Behaviour {
public:
    void OnImmediateGui() override {
        if (!ShareSheet::IsShown()) return;
        const ShareContent content = ShareSheet::Current();
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        engine::GUIStyle dim;
        dim.normal.backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 0.6f);
        // The dimming box goes first so the panel is drawn over it.
        engine::GUI::Box(engine::Rect(0.0f, 0.0f, w, h), engine::GUIContent(""), dim);
        // On a 1280 by 720 screen the panel is 620 wide at x 330, y 400; narrower screens keep 20
        // pixels free on each side.
        const float pw = std::min(620.0f, w - 40.0f), ph = 300.0f;
        const float x = (w - pw) / 2.0f, y = h - ph - 20.0f;
        engine::GUIStyle panel = engine::GUI::activeSkin().box;
        panel.fontSize = 22;
        panel.font = PlaceholderFont(22);
        panel.alignment = engine::TextAnchor::UpperCenter;
        panel.padding = engine::RectOffset{12, 12, 14, 12};
        panel.normal.backgroundColor = engine::Color(0.93f, 0.93f, 0.95f, 1.0f);
        panel.normal.textColor = engine::Color(0.1f, 0.1f, 0.12f, 1.0f);
        engine::GUI::Box(engine::Rect(x, y, pw, ph), engine::GUIContent("Share"), panel);
        engine::GUIStyle line = engine::GUI::activeSkin().label;
        line.fontSize = 16;
        line.font = PlaceholderFont(16);
        line.wordWrap = true;
        line.normal.textColor = panel.normal.textColor;
        float rowY = y + 50.0f;
        for (const std::string& row : {content.emailSubject, content.text, content.url, content.filePath}) {
            // Empty fields take no row. With all four filled, the last label ends at y + 216,
            // above the buttons at y + 240.
            if (row.empty()) continue;
            engine::GUI::Label(engine::Rect(x + 20.0f, rowY, pw - 40.0f, 40.0f), engine::GUIContent(row), line);
            rowY += 42.0f;
        }
        engine::GUIStyle button = engine::GUI::activeSkin().button;
        button.fontSize = 18;
        button.font = PlaceholderFont(18);
        // Four buttons with 20 pixels at each side and three gaps of 10: a panel of 620 gives
        // 137.5 each. The 4 and the 30 must follow the number of targets.
        const float bw = (pw - 40.0f - 30.0f) / 4.0f;
        float bx = x + 20.0f;
        for (const std::string& target : ShareSheet::Targets()) {
            if (engine::GUI::Button(engine::Rect(bx, y + ph - 60.0f, bw, 44.0f), engine::GUIContent(target), button))
                ShareSheet::Choose(target);
            bx += bw + 10.0f;
        }
    }
};

engine::Ref<SharePanel>& Panel() {
    static engine::Ref<SharePanel> panel;
    return panel;
}

// The subject takes the place of the text, so an e-mail's body is not logged.
void LogShare(const ShareContent& c) {
    std::string line = "ShareSheet : share";
    if (!c.emailSubject.empty()) line += " e-mail \"" + c.emailSubject + "\"";
    else if (!c.text.empty()) line += " \"" + c.text + "\"";
    if (!c.url.empty()) line += " " + c.url;
    if (!c.filePath.empty()) line += " file " + c.filePath;
    if (!c.app.empty()) line += " to " + c.app;
    Debug::Log(line);
}

} // namespace

void ShareSheet::Share(const ShareContent& content, Done done) {
    SheetState& s = Sheet();
    // Needed even without a callback, since SheetStep also enables the cameras again.
    s.hook.Ensure(&SheetStep);
    s.shared.push_back(content);
    LogShare(content);
    if (s.shown) SheetAnswer(ShareResultState::NotShared, "");   // the sheet open before gives way
    s.done = std::move(done);
    if (!content.app.empty()) {
        // A named app needs no panel. Names must match exactly, and the list is empty until
        // SetInstalledApps fills it.
        if (IsAppInstalled(content.app)) SheetAnswer(ShareResultState::Shared, content.app);
        else SheetAnswer(ShareResultState::NotShared, "");
        return;
    }
    s.content = content;
    // A sheet that replaces an open one finds the cameras already held, so they are not collected
    // twice.
    if (!s.shown) {
        for (engine::UICamera* camera : engine::UICamera::eventCameras()) {
            camera->SetEnabled(false);
            s.heldCameras.emplace_back(camera);
        }
    }
    s.shown = true;
    if (!Panel()) {
        auto* object = engine::GameObject::Create("ShareSheet");
        engine::DontDestroyOnLoad(object);
        Panel() = object->AddComponent<SharePanel>();
    }
}

bool ShareSheet::IsAppInstalled(const std::string& app) {
    const auto& apps = Sheet().installed;
    return std::find(apps.begin(), apps.end(), app) != apps.end();
}

void ShareSheet::SetInstalledApps(std::vector<std::string> apps) { Sheet().installed = std::move(apps); }

const char* ShareSheet::ResultName(ShareResultState result) {
    switch (result) {
    case ShareResultState::Shared: return "Shared";
    case ShareResultState::NotShared: return "NotShared";
    case ShareResultState::Unknown: break;
    }
    return "Unknown";
}

bool ShareSheet::IsShown() { return Sheet().shown; }
// Stays true after a choice until SheetStep has enabled the cameras again.
bool ShareSheet::HoldsInput() { return Sheet().shown || Sheet().restoreCameras; }
ShareContent ShareSheet::Current() { return Sheet().content; }
const std::vector<std::string>& ShareSheet::Targets() { return kShareTargets; }

// Does nothing when no sheet is shown, so a second choice can't answer twice. The target is not
// checked against Targets().
void ShareSheet::Choose(const std::string& target) {
    SheetState& s = Sheet();
    if (!s.shown) return;
    s.shown = false;
    s.restoreCameras = true;   // next frame, so the choosing key stays with the sheet
    if (target == "Cancel") SheetAnswer(ShareResultState::NotShared, "");
    else SheetAnswer(ShareResultState::Shared, target);
}

const std::vector<ShareContent>& ShareSheet::shared() { return Sheet().shared; }

void ShareSheet::ResetForTests() {
    // Answers still queued are dropped without being called.
    Sheet() = SheetState{};
    Panel() = nullptr;
}

} // namespace platform
