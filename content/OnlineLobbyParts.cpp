/*
 * Shared pieces for the online lobby's pages: a labelled switch, a row of track items, the press
 * behaviour of a carousel item, a password panel, and the release of the garage camera. The
 * builders add nodes under a parent the caller supplies and return the components the caller goes
 * on to wire up. The track row leaves the look of each item to a callback and does the filtering
 * and linking itself.
 */
#include "content/OnlineLobbyParts.h"

#include "content/TrackPlaceholders.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UISprite.h"
#include "garage/CameraRotate.h"
#include "menus/PhotonModeButton.h"
#include "menus/TrackListData.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UITextureDynamic.h"

namespace content {

using namespace theme::names;

UICheckboxDynamic* OnlineSwitch(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos,
                                GameObject* target, const std::string& message, bool checked, int order, int depth) {
    const Vector2 size(300.0f, 36.0f);
    // The position given is the switch's left edge, while the node sits at its centre. With pos.x
    // at 0 the node is at 150, the box is centred at 16 and the label starts at 42.
    GameObject* go = theme::Node(parent, name, {pos.x + size.x * 0.5f, pos.y});
    theme::Picture(go, "Box", theme::Sprites::kButton, {-size.x * 0.5f + 16.0f, 0.0f}, {28.0f, 28.0f}, Colours::kPanelLight,
                   depth + 2);
    auto* tick = theme::DynamicPicture(go, "Checkmark", theme::Sprites::kCheckmark, {-size.x * 0.5f + 16.0f, 0.0f},
                                       {22.0f, 22.0f}, depth + 3, Colours::kAccent);
    theme::Text(go, "Label", key, {-size.x * 0.5f + 42.0f, 0.0f}, TextSize::kSmall, Colours::kText, depth + 3, Pivot::Left);
    theme::MakePressable(go, size, order);
    auto* box = go->AddComponent<UICheckboxDynamic>();
    box->checkmark = tick;
    box->target = target;
    box->functionName = message;
    box->useDefault = false;
    box->isChecked = checked;
    // Set by hand so that the picture agrees with isChecked from the start.
    tick->gameObject()->SetActive(checked);
    return box;
}

void FillTrackCarousel(GameObject* list, TrackItemBuilder item) {
    auto* tracks = TrackListData::Instance();
    if (!tracks) return;
    PhotonTrackButton* previous = nullptr;
    int place = 0;
    for (std::size_t i = 0; i < tracks->tracks.size(); ++i) {
        const TrackData& data = tracks->tracks[i];
        // Tracks without a registered scene, or with only a placeholder for one, get no item.
        if (!engine::SceneRegistry::Has(data.name) || IsTrackPlaceholder(data.name)) continue;
        // The two numbers differ once a track is skipped: i is the index in the full track list,
        // place the position in the row. If the second of three tracks is left out, the third gets
        // index 2 and place 1.
        PhotonTrackButton* made = item(list, data, static_cast<int>(i), place++);
        // Links neighbours both ways across skipped tracks. The first item's Left and the last
        // one's Right are not touched here.
        if (previous) {
            previous->Right = made;
            made->Left = previous;
        }
        previous = made;
    }
}

engine::UIButton* CarouselItemPress(GameObject* item, engine::UISprite* background, Vector2 size, int place, int frameDepth) {
    auto* frame = theme::Picture(item, "Selected", theme::Sprites::kFrame, {}, size + Vector2(10.0f, 10.0f), Colours::kSelection,
                                 frameDepth);
    // Hidden until the component from FollowCarouselChoice shows the chosen item's frame.
    frame->gameObject()->SetActive(false);
    theme::MakePressable(item, size, 20 + place);
    auto* button = item->AddComponent<engine::UIButton>();
    // The hover and pressed colours go to the background, not to the item's icon or text.
    button->tweenTarget = background->gameObject();
    button->hover = Colours::kSecondaryHover;
    button->pressed = Colours::kSecondaryPressed;
    return button;
}

PasswordPanel BuildPasswordPanel(GameObject* root, Vector2 pos, float hintX, int depth) {
    PasswordPanel made;
    made.panel = theme::Node(root, "PasswordPanel", pos);
    // Spans -20 to 260 in the panel, so the typed text, starting at 0, has a margin of 20. The
    // hint ends at hintX, which should lie left of -20 to stay clear of the field.
    theme::Picture(made.panel, "Field", theme::Sprites::kPanel, {120.0f, 0.0f}, {280.0f, 40.0f}, Colours::kPanelLight, depth + 2);
    theme::Text(made.panel, "Hint", "OnlinePassword", {hintX, 0.0f}, TextSize::kSmall, Colours::kTextDim, depth + 3, Pivot::Right);
    auto* typed = theme::Literal(made.panel, "text", "", {0.0f, 0.0f}, TextSize::kSmall, Colours::kText, depth + 3, Pivot::Left);
    GameObject* field = theme::Node(made.panel, "password", {120.0f, 0.0f});
    theme::MakePressable(field, {280.0f, 40.0f}, 41);
    made.password = field->AddComponent<engine::UIInput>();
    made.password->label = typed;
    made.password->maxChars = 16;
    GameObject* marker = theme::Node(made.panel, "checkBox");
    made.checkBox = marker->AddComponent<UICheckboxDynamic>();
    // The marker has no picture and stays inactive; callers reach its checkbox through the
    // returned struct.
    marker->SetActive(false);
    // The panel starts hidden, so the caller has to activate it.
    made.panel->SetActive(false);
    return made;
}

void GiveGarageCameraBack() {
    CameraRotate* camera = CameraRotate::instance.get();
    // The camera may be absent or already on its way to destruction, and is then left alone.
    if (!camera || camera->gameObject()->destroyPending()) return;
    camera->EnableGUI();
    camera->DisableRotating = 0.0f;
}

} // namespace content
