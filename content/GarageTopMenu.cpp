#include "content/GarageTopMenu.h"

#include <string>

#include "content/ShareTellAFriend.h"
#include "content/SupportChatScreen.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "ui/CaptureInput.h"
#include "ui/CloseOpenGUI.h"
#include "ui/EventListener.h"
#include "ui/FadeOutLabel.h"
#include "ui/MoreMenuButton.h"
#include "ui/NewFeatureNotifecation.h"
#include "ui/PlayerDevMenuButton.h"
#include "ui/ShowAchievements.h"
#include "ui/ShowTutorial.h"
#include "ui/UIGridSelected.h"
#include "ui/UIToggle.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;

// The row sits under the top bar on the right, clear above the settings button; closed,
// only its toggle stays.
constexpr float kRowY = 262.0f;
constexpr float kButtonW = 164.0f, kButtonH = 48.0f, kButtonStep = 170.0f;
constexpr float kToggleX = 596.0f, kToggleSize = 48.0f;
constexpr float kFirstX = kToggleX - kToggleSize * 0.5f - 8.0f - kButtonW * 0.5f - 2.0f * kButtonStep - kToggleSize - 8.0f;
// Closed, the row waits past the right edge of the widest screen.
constexpr float kClosedShift = 1200.0f + kToggleSize + 8.0f;
// After the row's entries, before the car arrows (the last of the garage's order).
constexpr int kFirstOrder = 5;

constexpr float kTutorialDepth = 40.0f;
// The tutorial's widgets draw (and take clicks) above the garage's.
constexpr int kTutorialWidgets = 60;
constexpr float kPageStep = 1400.0f;
constexpr int kPages = 3;

GameObject* MenuButton(GameObject* row, const std::string& name, const std::string& key, const char* glyph, float x,
                       int order) {
    auto* go = theme::Button(row, name, key, {x, 0.0f}, {kButtonW, kButtonH}, 2, theme::ButtonStyle::Secondary, glyph);
    go->GetComponent<engine::UIKeyNavigation>()->order = order;
    go->AddComponent<CaptureInput>();
    return go;
}

// A "new" mark over the about button, as large as the button so a click anywhere on it
// dismisses the mark and still reaches the button.
void Badge(GameObject* row, GameObject* more) {
    auto* badge = theme::Node(row, "MoreBadge", {kFirstX, 0.0f});
    badge->SetActive(false);
    badge->AddComponent<engine::UIBoxCollider>()->size = Vector3(kButtonW, kButtonH, 0.0f);
    theme::Picture(badge, "Dot", theme::Sprites::kButton, {kButtonW * 0.5f - 8.0f, kButtonH * 0.5f - 6.0f}, {22.0f, 22.0f},
                   Colours::kBad, 8);
    theme::Literal(badge, "Mark", "!", {kButtonW * 0.5f - 8.0f, kButtonH * 0.5f - 6.0f}, TextSize::kSmall, Colours::kText, 9);
    auto* note = badge->AddComponent<NewFeatureNotifecation>();
    note->button = more;
    badge->AddComponent<CaptureInput>();
    badge->SetActive(true);
}

void BuildRow(GameObject* interfaceRoot) {
    auto* top = theme::Node(interfaceRoot, "topButtons", {0.0f, kRowY});
    auto* openAt = theme::Node(top, "OpenPlace");
    auto* closedAt = theme::Node(top, "ClosedPlace", {kClosedShift, 0.0f});
    auto* row = theme::Node(top, "Row");
    row->SetActive(false);
    auto* more = MenuButton(row, "MoreButton", "top_About", theme::Glyphs::kUsers, kFirstX, kFirstOrder);
    more->AddComponent<MoreMenuButton>();
    MenuButton(row, "CreditsButton", "top_Credits", theme::Glyphs::kFilm, kFirstX + kButtonStep, kFirstOrder + 1)
        ->AddComponent<PlayerDevMenuButton>();
    MenuButton(row, "AchievementsButton", "top_Achievements", theme::Glyphs::kTrophy, kFirstX + 2.0f * kButtonStep,
               kFirstOrder + 2)
        ->AddComponent<ShowAchievements>();
    BuildTellAFriendButton(row, kToggleX - kToggleSize - 8.0f, kToggleSize, kFirstOrder + 3);
    Badge(row, more);
    AddSupportBadge(row, kFirstX - kButtonW * 0.5f + 10.0f, kButtonH * 0.5f - 8.0f, 8);
    auto* toggle = row->AddComponent<UIToggle>();
    auto* slide = row->AddComponent<CloseOpenGUI>();
    slide->openCloseToggle = toggle;
    slide->openPos = openAt;
    slide->closePos = closedAt;
    row->SetActive(true);

    auto* menuToggle = theme::Button(top, "MenuToggle", "", {kToggleX, 0.0f}, {kToggleSize, kToggleSize}, 2,
                                     theme::ButtonStyle::Plain);
    theme::Icon(menuToggle, "Glyph", theme::Glyphs::kCog, {0.0f, 0.0f}, TextSize::kBody, Colours::kText, 4);
    menuToggle->GetComponent<engine::UIKeyNavigation>()->order = kFirstOrder + 4;
    menuToggle->AddComponent<CaptureInput>();
    auto* message = menuToggle->AddComponent<engine::UIButtonMessage>();
    message->target = row;
    message->functionName = "ToggleOpenClose";
}

GameObject* Page(GameObject* pages, int index, const char* glyph) {
    auto* page = theme::Node(pages, "TutorialPage" + std::to_string(index), {kPageStep * static_cast<float>(index), 0.0f});
    theme::Panel(page, "Card", {0.0f, 20.0f}, {760.0f, 420.0f}, 2, Colours::kPanel);
    theme::Icon(page, "Picture", glyph, {0.0f, 90.0f}, TextSize::kHuge * 2, Colours::kAccent, 4);
    theme::Text(page, "Caption", "tut_Page" + std::to_string(index + 1), {0.0f, -110.0f}, TextSize::kBody, Colours::kText, 4);
    return page;
}

void BuildTutorial() {
    auto* root = theme::UiRoot("GarageTutorial", kTutorialDepth);
    // A, D, the arrows and Return page and continue here (the tutorial reads them).
    auto* keys = root->GetComponent<engine::UIKeyScreen>();
    keys->arrowsMove = false;
    keys->returnPresses = false;
    auto* panel = theme::Node(root, "TutorialPanel");
    auto* shade = theme::Picture(panel, "Shade", theme::Sprites::kWhite, {},
                                 {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight)},
                                 Color(0.0f, 0.0f, 0.0f, 0.72f), 0);
    // The shade takes every click meant for what lies under it.
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size =
        Vector3(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight), 0.0f);
    // The title and the key hint sit inside the page's card, clear of the top bar and the row.
    theme::Text(panel, "TutorialTitle", "tut_Title", {0.0f, 190.0f}, TextSize::kTitle, Colours::kText, 4);
    theme::Text(panel, "Hint", "tut_Keys", {0.0f, -160.0f}, TextSize::kSmall, Colours::kTextDim, 4);

    auto* carouselGo = theme::Node(panel, "TutorialCarousel");
    carouselGo->SetActive(false);
    carouselGo->AddComponent<engine::UIGrid>();
    auto* grid = carouselGo->AddComponent<UIGridSelected>();
    grid->name = "GarageTutorial";
    grid->readSelected = false;
    grid->saveSelected = false;
    // The pages ride on the carousel, which slides to the chosen one.
    auto* pages = theme::Node(carouselGo, "TutorialPages");
    grid->nodesParent = pages;
    const char* glyphs[kPages] = {theme::Glyphs::kCar, theme::Glyphs::kRoad, theme::Glyphs::kTrophy};

    theme::Node(root, "Tutorial");   // the scenery's bats wait while it exists
    root->SetActive(false);
    auto* tutorial = root->AddComponent<ShowTutorial>();
    for (int i = 0; i < kPages; ++i) {
        auto* listener = Page(pages, i, glyphs[i])->AddComponent<EventListener>();
        listener->playSoundOnClick = false;
        tutorial->Pages.emplace_back(listener);
    }
    auto* cont = theme::Button(panel, "TutorialContinue", "Continue", {0.0f, -230.0f}, {240.0f, 60.0f}, 6);
    cont->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    tutorial->continueButton = cont->AddComponent<EventListener>();
    cont->SetActive(false);
    tutorial->tutorialPanel = panel;
    tutorial->grid = grid;
    carouselGo->SetActive(true);
    theme::LiftWidgets(root, kTutorialWidgets);
    root->SetActive(true);
}

// Beside the shutter's handle, bottom left; shown while the drag-to-open shutter is there.
void BuildDragHint(GameObject* interfaceRoot) {
    auto* hint = theme::Node(interfaceRoot, "DragToOpenHint");
    hint->SetActive(false);
    auto* text = theme::Text(hint, "HintText", "tut_DragToOpen", {-420.0f, -200.0f}, TextSize::kBody, Colours::kText, 8);
    auto* fade = hint->AddComponent<FadeOutLabel>();
    fade->prefKey = "Tut_OpenShutter";
    fade->target = text->gameObject();
    fade->fadeColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
}

} // namespace

void BuildGarageTopMenu(GameObject* interfaceRoot) {
    BuildRow(interfaceRoot);
    BuildTellAFriendPanel(interfaceRoot);
    BuildTutorial();
    BuildDragHint(interfaceRoot);
}

} // namespace content
