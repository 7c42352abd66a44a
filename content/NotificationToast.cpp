/*
 * Mirrors the platform's current desktop notification as a strip inside the game. In each late
 * frame the view compares the current toast's serial with the last one it handled, and only on a
 * change does it rewrite the labels and switch the strip and its camera. A click travels the other
 * way: it closes the notification on the platform side, and the view then hides the strip when it
 * finds no current toast.
 */
#include "content/NotificationToast.h"

#include "content/InterfaceRoot.h"
#include "content/ui/Theme.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "platform/DesktopNotifications.h"

namespace content {
namespace {

// The strip's centre: with a height of 96 it spans 252 to 348.
constexpr float kStripY = 300.0f;
constexpr float kStripWidth = 720.0f, kStripHeight = 96.0f;

// A click on the strip closes the toast.
class ToastClose : public engine::Behaviour {
public:
    ToastClose() { RegisterMessage("OnClick", &ToastClose::OnClick); }
    void OnClick() { platform::DesktopNotifications::Close(); }
};

// Follows the toast on screen; it lives on the root so it runs while the strip is hidden.
class ToastView : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> strip;
    engine::Ref<engine::GameObject> camera;   // on only while a toast shows: dialogs are not drawn twice
    engine::Ref<engine::UILabel> title;
    engine::Ref<engine::UILabel> text;

    // Lists the class's Ref fields one by one; a new Ref has to be added here to be remapped with
    // the rest.
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(strip);
        map.Remap(camera);
        map.Remap(title);
        map.Remap(text);
    }

protected:
    void OnLateFrame() override {
        if (!strip) return;
        const auto toast = platform::DesktopNotifications::Current();
        // No toast counts as serial 0, so a toast going away is a change just like a new one
        // arriving.
        const int serial = toast ? toast->serial : 0;
        if (serial == shown_) return;
        shown_ = serial;
        // When the toast ends the old text stays in the labels, unseen, until the next toast
        // replaces it.
        if (toast) {
            if (title) title->SetText(toast->title);
            if (text) text->SetText(toast->text);
        }
        strip->SetActive(toast.has_value());
        if (camera) camera->SetActive(toast.has_value());
    }

private:
    // Differs from the 0 that stands for no toast, so the first check sets the strip and camera
    // even when nothing is showing.
    int shown_ = -1;
};

} // namespace

engine::GameObject* BuildNotificationToast() {
    auto* root = DialogRoot("NotificationToast");
    engine::DontDestroyOnLoad(root);
    auto* strip = theme::Node(root, "Toast", {0.0f, kStripY});
    theme::Panel(strip, "Background", {}, {kStripWidth, kStripHeight}, theme::kAlertDepth);
    theme::Picture(strip, "Edge", theme::Sprites::kWhite, {-kStripWidth * 0.5f + 3.0f, 0.0f}, {6.0f, kStripHeight},
                   theme::Colours::kAccent, theme::kAlertDepth + 1);
    theme::Icon(strip, "Bell", theme::Glyphs::kEnvelope, {-kStripWidth * 0.5f + 40.0f, 0.0f}, theme::TextSize::kTitle,
                theme::Colours::kAccent, theme::kAlertDepth + 2);
    auto* title = theme::Literal(strip, "ToastTitle", "", {-kStripWidth * 0.5f + 80.0f, 18.0f}, theme::TextSize::kBody,
                                 theme::Colours::kText, theme::kAlertDepth + 2, engine::UIWidget::Pivot::Left);
    auto* text = theme::Literal(strip, "ToastText", "", {-kStripWidth * 0.5f + 80.0f, -18.0f}, theme::TextSize::kSmall,
                                theme::Colours::kTextDim, theme::kAlertDepth + 2, engine::UIWidget::Pivot::Left);
    theme::MakePressable(strip, {kStripWidth, kStripHeight});
    strip->AddComponent<ToastClose>();
    auto* follow = root->AddComponent<ToastView>();
    follow->strip = strip;
    // The camera is found by name under the dialog root; if it is missing the reference stays
    // empty and the camera steps are skipped.
    if (auto* cam = root->transform()->Find("Dialog Camera")) follow->camera = cam->gameObject();
    follow->title = title;
    follow->text = text;
    FinishDialog(root);
    // Switched off last, after the tree is finished and linked; from here on ToastView decides
    // when both are on.
    strip->SetActive(false);
    if (follow->camera) follow->camera->SetActive(false);
    return root;
}

} // namespace content
