/*
 * Draws the platform's alert as a game dialog. NativeAlert calls Present, which reads the title,
 * text and button caption from it and builds a new root. The answer goes back to NativeAlert, and
 * the dialog checks IsShown each frame and destroys itself once the alert is over. Live holds the
 * current dialog so that the next alert can replace it.
 */
#include "content/AlertDialog.h"

#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "platform/NativeAlert.h"
#include "ui/Translations.h"

namespace content {
namespace {

namespace theme = content::theme;
using engine::GameObject;

constexpr engine::Vector2 kWindow{640.0f, 320.0f};
constexpr float kCameraDepth = 40.0f;   // above every screen

engine::Ref<GameObject>& Live() {
    static engine::Ref<GameObject> dialog;
    return dialog;
}

// The shown alert as a dialog of its own, kept across scene loads until it is answered.
void Present() {
    // If an answer raises another alert, IsShown stays true and the old dialog would not remove
    // itself, so it is removed here.
    if (Live()) engine::Destroy(Live().get());   // the answer may come from inside it
    auto* root = theme::UiRoot(AlertDialog::kName, kCameraDepth);
    engine::DontDestroyOnLoad(root);
    // Three layouts wide and high, so the dim still reaches the edges of a window shaped
    // differently from the layout.
    theme::Picture(root, "Dim", theme::Sprites::kWhite, {}, {3.0f * theme::kLayoutWidth, 3.0f * theme::kLayoutHeight},
                   engine::Color(0.0f, 0.0f, 0.0f, 0.55f), theme::kAlertDepth);
    theme::Panel(root, "Window", {}, kWindow, theme::kAlertDepth + 1);
    theme::Text(root, "Title", KeyOfText(platform::NativeAlert::Title()), {0.0f, 110.0f}, theme::TextSize::kTitle,
                theme::Colours::kAccent, theme::kAlertDepth + 3);
    auto* body = theme::Text(root, "Text", KeyOfText(platform::NativeAlert::Text()), {0.0f, 10.0f}, theme::TextSize::kBody,
                             theme::Colours::kText, theme::kAlertDepth + 3);
    // Lines wrap at 560, which leaves 40 free on either side of the window.
    body->label->SetLineWidth(static_cast<int>(kWindow.x) - 80);
    body->label->SetMultiLine(true);
    auto* button = theme::Button(root, AlertDialog::kButtonName, KeyOfText(platform::NativeAlert::ButtonText()),
                                 {0.0f, -105.0f}, {280.0f, 68.0f}, theme::kAlertDepth + 4, theme::ButtonStyle::Primary, theme::Glyphs::kRepeat);
    auto* message = button->AddComponent<engine::UIButtonMessage>();
    message->target = root;
    message->functionName = "OnAnswer";
    Live() = root;
    root->AddComponent<AlertDialog>();
}

} // namespace

void RegisterAlertDialog() { platform::NativeAlert::SetPresenter(&Present); }

// A text that is already a key comes back as it is. Otherwise the whole table is searched for a
// row with that English text; if two keys share it, the first one met wins.
std::string KeyOfText(const std::string& text) {
    const auto& table = Translations::Dictionary();
    if (table.count(text)) return text;
    for (const auto& [key, row] : table)
        if (row.translations[0] && *row.translations[0] == text) return key;
    Debug::LogWarning("No translation for \"" + text + "\"");
    return text;
}

AlertDialog::AlertDialog() { RegisterMessage("OnAnswer", &AlertDialog::OnAnswer); }

void AlertDialog::OnAnswer() { platform::NativeAlert::PressButton(); }

// Escape is handled before the check, so an alert that it ends loses its dialog in the same frame.
void AlertDialog::OnFrame() {
    if (platform::NativeAlert::IsShown() && engine::Input::GetKeyDown(engine::KeyCode::Escape)) platform::NativeAlert::Cancel();
    if (!platform::NativeAlert::IsShown()) engine::Destroy(gameObject());
}

} // namespace content
