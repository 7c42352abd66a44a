/*
 * Builds the red-or-blue team choice under the race HUD and wires its parts into a TeamSelection
 * component on the screen's root. The buttons send their messages to that root, so the reactions
 * belong to the component and not to this builder. Format titles, the waiting text and the back
 * button start hidden. The HUD's rank boards are looked up by path, so they must exist before this
 * screen is built.
 */
#include "content/TeamSelectionScreen.h"

#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "race_view/hud/RankBoard.h"
#include "session/arena/TeamSelection.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Layers count up from here: backdrop 30, panel 31, buttons 32, texts 33.
constexpr int kDepth = 30;
constexpr Vector2 kJoinSize{170.0f, 40.0f};

// A null tint keeps the theme's colours, as the back button does. The message is matched by name,
// so renaming a handler means changing the string passed here too.
GameObject* SendingButton(GameObject* parent, const char* name, const char* key, Vector2 pos, GameObject* target,
                          const char* message, const Color* tint) {
    GameObject* button = theme::Button(parent, name, key, pos, kJoinSize, kDepth + 2, theme::ButtonStyle::Secondary);
    if (tint) {
        if (engine::Transform* back = button->transform()->Find("Background"))
            if (auto* sprite = back->gameObject()->GetComponent<engine::UISprite>()) sprite->SetColor(*tint);
        if (auto* colours = button->GetComponent<engine::UIButton>()) {
            // The sprite alone is not enough: the button returns to its default colour after hover
            // or press, so that has to be the tint as well.
            colours->SetDefaultColor(*tint);
            // Hover is a quarter brighter and pressed a fifth darker: a channel of 0.6 becomes
            // 0.75 and 0.48. Alpha is fixed at 1.
            colours->hover = Color(tint->r * 1.25f, tint->g * 1.25f, tint->b * 1.25f, 1.0f);
            colours->pressed = Color(tint->r * 0.8f, tint->g * 0.8f, tint->b * 0.8f, 1.0f);
        }
    }
    auto* send = button->AddComponent<engine::UIButtonMessage>();
    send->target = target;
    send->functionName = message;
    return button;
}

// A format title over the panel; hidden until the screen's set-up picks one.
GameObject* Format(GameObject* panel, const char* name, const char* key) {
    // All the format titles take this same spot, so no more than one may be active at a time.
    GameObject* node = theme::Node(panel, name, {0.0f, 58.0f});
    theme::Text(node, "Label", key, {}, 15, theme::Colours::kTextDim, kDepth + 3);
    node->SetActive(false);
    return node;
}

// Gives null when the path is not found or its node has no RankBoard; the screen's field is then
// null.
RankBoard* Board(GameObject* hud, const char* path) {
    engine::Transform* t = hud->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<RankBoard>() : nullptr;
}

} // namespace

GameObject* BuildTeamSelectionScreen(GameObject* hud) {
    GameObject* root = theme::Node(hud, "TeamSelection");
    auto* screen = root->AddComponent<TeamSelection>();
    const float w = static_cast<float>(HudLayout::kWidth), h = static_cast<float>(HudLayout::kHeight);
    auto* dim = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, {w, h}, Color(0.04f, 0.05f, 0.08f, 0.6f), kDepth);
    // The collider spans the whole layout, so clicks beside the panel stop here instead of
    // reaching the HUD below.
    dim->gameObject()->AddComponent<engine::UIBoxCollider>()->size = engine::Vector3(w, h, 0.0f);
    GameObject* panel = theme::Node(root, "Box", {0.0f, -20.0f});
    theme::Panel(panel, "Panel", {}, {420.0f, 230.0f}, kDepth + 1);
    theme::Text(panel, "Title", "ChooseTeam", {0.0f, 88.0f}, 20, theme::Colours::kText, kDepth + 3);
    screen->_1v1 = Format(panel, "_1v1", "Format1v1");
    screen->_2v2 = Format(panel, "_2v2", "Format2v2");
    screen->_3v3 = Format(panel, "_3v3", "Format3v3");
    screen->ctf = Format(panel, "ctf", "CaptureTheField");
    // Keyboard order: red, blue, back.
    screen->redTeamButton = SendingButton(panel, "RedButton", "JoinRed", {-95.0f, 10.0f}, root, "JoinRedClicked",
                                          &HudColours::kRedTeam);
    // Centres at -95 and 95 with a width of 170 leave a gap of 20 between the two join buttons.
    screen->blueTeamButton = SendingButton(panel, "BlueButton", "JoinBlue", {95.0f, 10.0f}, root, "JoinBlueClicked",
                                           &HudColours::kBlueTeam);
    // Shares the join buttons' height and sits between them, so the two are not meant to show
    // together.
    screen->progress = theme::Node(panel, "Waiting", {0.0f, 10.0f});
    theme::Text(screen->progress.get(), "Label", "JoiningTeam", {}, 17, theme::Colours::kText, kDepth + 3);
    screen->progress->SetActive(false);
    screen->timeToJoinLabel = theme::Literal(panel, "TimeToJoin", "15", {0.0f, -42.0f}, 22, theme::Colours::kText, kDepth + 3);
    screen->backButton = SendingButton(panel, "BackButton", "Back", {0.0f, -88.0f}, root, "BackButtonClicked", nullptr);
    screen->backButton->SetActive(false);
    // The node names do not tell the colour: the one ending in 2 is red's board, the other blue's.
    screen->rankBoardRed = Board(hud, "Anchor - Ranklabel2");
    screen->rankBoardBlue = Board(hud, "Anchor - Ranklabel");
    root->AddComponent<engine::UIKeyScreen>();
    return root;
}

} // namespace content
