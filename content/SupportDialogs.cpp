/*
 * Shows the platform's mail composer and store-review prompt as modal game windows. Registration
 * gives each service a presenter, which builds a window from the service's current texts and puts
 * a SupportDialog on its root. The buttons send OnFirst or OnSecond to that root, and the
 * component passes the answer on to the service. A click does not close the window itself: each
 * frame the component asks the service whether it is still open and destroys the window once it is
 * not. Both kinds share one live-dialog reference, so opening one replaces the other.
 */
#include "content/SupportDialogs.h"

#include "content/AlertDialog.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "platform/MailComposer.h"
#include "platform/StoreReview.h"
#include "ui/GuiManager.h"

namespace content {
namespace {

using engine::GameObject;
using theme::Colours;
using theme::TextSize;

constexpr engine::Vector2 kSupportWindow{760.0f, 470.0f};
constexpr float kSupportCameraDepth = 40.0f;   // above every screen

engine::Ref<GameObject>& LiveSupportDialog() {
    static engine::Ref<GameObject> dialog;
    return dialog;
}

// The style also decides the answer: Primary sends OnFirst, any other style OnSecond. The button's
// centre lies 56 above the window's lower edge: -470 * 0.5 + 56 = -179.
GameObject* SupportAnswer(GameObject* root, const char* name, const char* key, float x, theme::ButtonStyle style, const char* glyph) {
    auto* button = theme::Button(root, name, key, {x, -kSupportWindow.y * 0.5f + 56.0f}, {260.0f, 64.0f}, theme::kAlertDepth + 4, style, glyph);
    auto* message = button->AddComponent<engine::UIButtonMessage>();
    message->target = root;
    message->functionName = style == theme::ButtonStyle::Primary ? "OnFirst" : "OnSecond";
    return button;
}

GameObject* SupportWindow(const char* name, bool mail) {
    if (LiveSupportDialog()) engine::Destroy(LiveSupportDialog().get());
    auto* root = theme::UiRoot(name, kSupportCameraDepth);
    // A scene load would otherwise remove the window while its service still waits for an answer.
    engine::DontDestroyOnLoad(root);
    // Three times the layout in both directions, so the dimming still reaches the edges when the
    // view is wider or taller than the layout. It has the lowest depth of the window; panel, texts
    // and buttons follow at +1, +3 and +4.
    theme::Picture(root, "Dim", theme::Sprites::kWhite, {}, {3.0f * theme::kLayoutWidth, 3.0f * theme::kLayoutHeight},
                   engine::Color(0.0f, 0.0f, 0.0f, 0.55f), theme::kAlertDepth);
    theme::Panel(root, "Window", {}, kSupportWindow, theme::kAlertDepth + 1);
    // The flag defaults to true, so the review window depends on this assignment to reach the
    // right service.
    root->AddComponent<SupportDialog>()->mail = mail;
    LiveSupportDialog() = root;
    return root;
}

engine::UILabel* MailParagraph(GameObject* root, const char* name, const std::string& text, float y) {
    auto* label = theme::Literal(root, name, text, {0.0f, y}, TextSize::kSmall, Colours::kText, theme::kAlertDepth + 3);
    // 760 - 80 = 680, which leaves 40 free on each side of the centred text.
    label->SetLineWidth(static_cast<int>(kSupportWindow.x) - 80);
    label->SetMultiLine(true);
    return label;
}

void PresentMail() {
    const auto& mail = platform::MailComposer::Last();
    auto* root = SupportWindow(SupportDialog::kMailName, true);
    theme::Text(root, "MailTitle", "mail_Title", {0.0f, 190.0f}, TextSize::kTitle, Colours::kAccent, theme::kAlertDepth + 3);
    // Recipient, subject and body are the mail's own words and go in as literals; the title and
    // buttons use text keys.
    theme::Literal(root, "MailTo", mail.recipient, {0.0f, 140.0f}, TextSize::kBody, Colours::kText, theme::kAlertDepth + 3);
    theme::Literal(root, "MailSubject", mail.subject, {0.0f, 104.0f}, TextSize::kBody, Colours::kTextDim, theme::kAlertDepth + 3);
    MailParagraph(root, "MailBody", mail.body, -20.0f);
    // The keyboard starts on Send. The result of GetComponent is used unchecked, so theme::Button
    // has to supply the UIKeyNavigation.
    SupportAnswer(root, "MailSend", "mail_Send", 150.0f, theme::ButtonStyle::Primary, theme::Glyphs::kEnvelope)
        ->GetComponent<engine::UIKeyNavigation>()
        ->startsSelected = true;
    SupportAnswer(root, "MailCancel", "mail_Cancel", -150.0f, theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
}

void PresentReview() {
    auto* root = SupportWindow(SupportDialog::kReviewName, false);
    theme::Text(root, "ReviewTitle", KeyOfText(platform::StoreReview::Title()), {0.0f, 150.0f}, TextSize::kTitle, Colours::kAccent,
                theme::kAlertDepth + 3);
    auto* text = theme::Text(root, "ReviewText", KeyOfText(platform::StoreReview::Message()), {0.0f, 40.0f}, TextSize::kBody,
                             Colours::kText, theme::kAlertDepth + 3);
    text->label->SetLineWidth(static_cast<int>(kSupportWindow.x) - 80);
    text->label->SetMultiLine(true);
    SupportAnswer(root, "ReviewRate", "review_Rate", 150.0f, theme::ButtonStyle::Primary, theme::Glyphs::kCheck)
        ->GetComponent<engine::UIKeyNavigation>()
        ->startsSelected = true;
    SupportAnswer(root, "ReviewLater", "review_Later", -150.0f, theme::ButtonStyle::Secondary, theme::Glyphs::kClock);
}

} // namespace

void RegisterSupportDialogs() {
    platform::MailComposer::SetPresenter(&PresentMail);
    platform::StoreReview::SetPresenter(&PresentReview);
}

SupportDialog::SupportDialog() {
    // These names must match the functionName strings set in SupportAnswer.
    RegisterMessage("OnFirst", &SupportDialog::OnFirst);
    RegisterMessage("OnSecond", &SupportDialog::OnSecond);
}

void SupportDialog::OnFirst() {
    if (mail) platform::MailComposer::Send();
    else platform::StoreReview::Rate();
}

void SupportDialog::OnSecond() {
    if (mail) platform::MailComposer::Cancel();
    else platform::StoreReview::Later();
}

void SupportDialog::OnFrame() {
    const bool open = mail ? platform::MailComposer::IsOpen() : platform::StoreReview::IsShown();
    // Escape answers the dialog and is not also the back key of the screen under it.
    if (open) GuiManager::TakeBackKey();
    if (open && engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnSecond();
    // The service is asked again rather than reusing open, because OnSecond may just have closed
    // it; the window then goes in the same frame as the key press.
    if (!(mail ? platform::MailComposer::IsOpen() : platform::StoreReview::IsShown())) engine::Destroy(gameObject());
}

} // namespace content
