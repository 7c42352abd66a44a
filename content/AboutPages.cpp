/*
 * Builds the about page and the credits screen in code and registers their builders as templates.
 * Both start from a root with a click-stopping backdrop and a close button, and end by lifting
 * their widgets above the garage's. The about page's link buttons reach their actions by method
 * name through the root. The credits screen puts its lines on a layer of their own, which a second
 * camera scrolls over the page.
 */
#include "content/AboutPages.h"

#include <string>

#include "content/DevAboutInfo.h"
#include "content/HudContent.h"
#include "content/SupportChatScreen.h"
#include "content/SupportDialogs.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "menus/AboutPage.h"
#include "ui/CloseWhenClicked.h"
#include "ui/CreditPage.h"
#include "ui/CreditScrollUp.h"
#include "ui/PlayerDevMenuButton.h"
#include "ui/PopGuiButton.h"
#include "ui/Translations.h"
#include "ui/UILabelAnimated.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;

constexpr float kPageDepth = 20.0f;
constexpr int kPageWidgets = 100;   // above the garage's widgets, as the boards are
constexpr int kCreditsLayer = 22;          // the scrolling column, drawn by its own camera
constexpr float kCreditsCameraDepth = 21.0f;
constexpr float kLineStep = 44.0f;
constexpr float kScrollSpeed = -60.0f;     // pixels a second down the column

struct CreditLine {
    const char* role;   // translation key
    const char* name;   // shown as it is
};

// One entry for each name, so a role with several people is repeated. Column takes its length from
// this table, and a new entry needs no other change.
constexpr CreditLine kCredits[] = {
    {"credits_Design", "Mira Halvorsen"},   {"credits_Code", "Tavi Rosk"},     {"credits_Code", "Ilse Brandt"},
    {"credits_Cars", "Oskar Lind"},         {"credits_Tracks", "Nadia Kuhn"},  {"credits_Sound", "Felix Aro"},
    {"credits_Music", "The Halt Quartet"},  {"credits_Testing", "Jun Okada"},  {"credits_Testing", "Sara Velez"},
    {"credits_Thanks", "Every driver of the beta"},
};

void Backdrop(GameObject* root) {
    const Vector2 size(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    // Widget depth 0 keeps the shade behind the page's texts and buttons, which start at 4.
    auto* shade = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, size, Colours::kBackground, 0);
    // Clicks meant for the garage under the page stop here.
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(size.x, size.y, 0.0f);
}

// Returns the button without a closing action, because the two pages close differently: the caller
// adds CloseWhenClicked or PopGuiButton.
GameObject* CloseButton(GameObject* root) {
    auto* close = theme::Button(root, "CloseButton", "", {590.0f, 312.0f}, {52.0f, 52.0f}, 4, theme::ButtonStyle::Plain);
    theme::Icon(close, "Cross", theme::Glyphs::kTimes, {0.0f, 0.0f}, TextSize::kBody, Colours::kText, 6);
    close->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    return close;
}

// A button of the page that calls the page's method by name.
void PageButton(GameObject* root, const char* name, const char* key, Vector2 at, Vector2 size, const char* glyph, const char* method) {
    auto* button = theme::Button(root, name, key, at, size, 4, theme::ButtonStyle::Secondary, glyph);
    auto* message = button->AddComponent<engine::UIButtonMessage>();
    // The method is looked up by its name on the root when the button is clicked. The compiler
    // cannot check the string, so renaming such a method means changing it in BuildLinks too.
    message->target = root;
    message->functionName = method;
}

// The game's pages, the support mail and the review prompt.
void BuildLinks(GameObject* root) {
    struct Link {
        const char *name, *key, *glyph, *method;
    };
    const Link links[] = {
        {"SocialButton", "about_Social", theme::Glyphs::kUsers, "DoFB"},
        {"MicroBlogButton", "about_MicroBlog", theme::Glyphs::kFlag, "DoTwitter"},
        {"VideoButton", "about_Video", theme::Glyphs::kVideo, "DoYouTube"},
        {"ShortVideoButton", "about_ShortVideo", theme::Glyphs::kFilm, "DoVine"},
        {"WebsiteButton", "about_Website", theme::Glyphs::kGlobe, "DoWebsite"},
    };
    // Five buttons 230 apart run from -460 to 460 and so stay centred; at 210 wide they leave gaps
    // of 20. Another link would need a new start value.
    float x = -460.0f;
    for (const Link& link : links) {
        PageButton(root, link.name, link.key, {x, -170.0f}, {210.0f, 56.0f}, link.glyph, link.method);
        x += 230.0f;
    }
    PageButton(root, "MailSupportButton", "about_Mail", {-150.0f, -260.0f}, {270.0f, 56.0f}, theme::Glyphs::kEnvelope, "DoEmail");
    PageButton(root, "RateUsButton", "about_RateUs", {150.0f, -260.0f}, {270.0f, 56.0f}, theme::Glyphs::kTrophy, "DoRateUs");
}

GameObject* BuildAboutPage() {
    auto* root = theme::UiRoot("AboutPage", kPageDepth, true);
    Backdrop(root);
    root->AddComponent<CreditPage>();
    theme::Text(root, "AboutTitle", "about_Title", {0.0f, 250.0f}, TextSize::kTitle, Colours::kText, 4);
    theme::Text(root, "Text", "about_Text", {0.0f, 120.0f}, TextSize::kBody, Colours::kTextDim, 4);
    theme::Literal(root, "Version", "Brimhalt " + GameConfig::bundleVersion(), {0.0f, 40.0f}, TextSize::kSmall,
                   Colours::kTextDim, 4);
    auto* credits = theme::Button(root, "CreditsButton", "top_Credits", {0.0f, -80.0f}, {240.0f, 60.0f}, 4,
                                  theme::ButtonStyle::Secondary, theme::Glyphs::kFilm);
    credits->AddComponent<PlayerDevMenuButton>();
    CloseButton(root)->AddComponent<CloseWhenClicked>();
    root->AddComponent<AboutPage>();
    BuildLinks(root);
    BuildSupportEntries(root);
    BuildPlayerIdInfo(root);
    RegisterSupportDialogs();
    // Comes after the last builder call so that the links, support entries and player info are
    // lifted as well.
    theme::LiftWidgets(root, kPageWidgets);
    return root;
}

// The column of credit lines: role above name, one after another downwards.
GameObject* Column(GameObject* root) {
    auto* column = theme::Node(root, "CreditLines", {0.0f, -120.0f});
    float y = 0.0f;
    for (const auto& line : kCredits) {
        theme::Text(column, std::string("Role") + line.role, line.role, {0.0f, y}, TextSize::kSmall, Colours::kAccent, 4);
        theme::Literal(column, std::string("Name ") + line.name, line.name, {0.0f, y - 26.0f}, TextSize::kBody, Colours::kText, 4);
        // One entry takes 44 + 26 = 70: the first role is at 0 with its name at -26, the second
        // role at -70 with its name at -96.
        y -= kLineStep + 26.0f;
    }
    // Done after the loop so that it reaches every line. A line left on another layer would be
    // missed by the credits camera, whose mask holds this layer alone.
    SetLayerBelow(column, kCreditsLayer);
    return column;
}

GameObject* BuildPlayerCredits() {
    auto* root = theme::UiRoot(PlayerDevMenuButton::kScreen, kPageDepth, true);
    Backdrop(root);
    root->AddComponent<PlayersCreditPage>();
    // The title starts empty because UILabelAnimated fills it in. That takes finished text, hence
    // the translation is fetched here and not left to a key.
    auto* title = theme::Literal(root, "CreditsTitle", "", {0.0f, 300.0f}, TextSize::kTitle, Colours::kText, 4);
    auto* typed = title->gameObject()->AddComponent<UILabelAnimated>();
    typed->CPS = 20;
    typed->Text(Translations::Get("credits_Title"));
    GameObject* column = Column(root);
    auto* camGo = theme::Node(root, "CreditsCamera");
    // The object stays inactive while it is put together, so that its components do not start
    // before the mask, the depth, the bounds root and the speed are set.
    camGo->SetActive(false);
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1.0f;
    cam->nearClipPlane = -10.0f;
    cam->farClipPlane = 10.0f;
    cam->cullingMask = 1 << kCreditsLayer;
    cam->depth = kCreditsCameraDepth;
    // The column is drawn over the picture already there; clearing would wipe out the page behind
    // it.
    cam->clearFlags = engine::CameraClearFlags::Nothing;
    auto* drag = camGo->AddComponent<engine::UIDraggableCamera>();
    drag->rootForBounds = column->transform();
    camGo->AddComponent<CreditScrollUp>()->speed = kScrollSpeed;
    camGo->SetActive(true);
    CloseButton(root)->AddComponent<PopGuiButton>();
    theme::LiftWidgets(root, kPageWidgets);
    return root;
}

} // namespace

void RegisterAboutPages() {
    engine::Resources::RegisterTemplate("AboutPage", &BuildAboutPage);
    RegisterSupportChat();
    // The same constant names the template and the root object, so the two cannot drift apart.
    engine::Resources::RegisterTemplate(PlayerDevMenuButton::kScreen, &BuildPlayerCredits);
}

} // namespace content
