/*
 * Builds the single-player screen and its two choosers, one for modes and one for tracks, from
 * shared parts. Page lays out the backdrop, title and back button, Carousel adds the item list and
 * its strip of dots, and Item makes one entry; the page builders then attach the mode or track
 * buttons and chain the neighbours. RegisterMenuContent registers these builders by name, and the
 * dot templates must be registered before a page is built, because Carousel loads them. While a
 * page is open, small behaviours compare each frame with the last to keep carousel, keyboard
 * selection and captions in step.
 */
#include "content/MenuContent.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/InterfaceRoot.h"
#include "content/TrackPlaceholders.h"
#include "content/tracks/TrackPageModes.h"
#include "content/tracks/TrackPicture.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "menus/LevelInformation.h"
#include "menus/ModeButton.h"
#include "menus/ModeListData.h"
#include "menus/SinglePlayerButton.h"
#include "menus/TrackButton.h"
#include "menus/TrackListData.h"
#include "replay/GameManager.h"
#include "ui/BackWhenClicked.h"
#include "ui/EventListener.h"
#include "ui/GuiManager.h"
#include "ui/PaggingButtonClick.h"
#include "ui/SelectModeGUI.h"
#include "ui/SinglePlayerGUI.h"
#include "ui/UIGridChangeAlphaOnSelect.h"
#include "ui/UIGridPaging.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"
#include "ui/select_mode_gui.h"

namespace content {
namespace {

namespace theme = content::theme;
using engine::GameObject;
using engine::Vector2;

// Items are 260 wide, so a step of 300 leaves a gap of 40. The selection frame reaches 6 past its
// item on each side and still clears the neighbours.
constexpr float kItemSpacing = 300.0f;
constexpr Vector2 kItemSize{260.0f, 300.0f};
constexpr Vector2 kBackSize{180.0f, 56.0f};
constexpr Vector2 kArtSize{220.0f, 150.0f};
// The highest part of an item is the track page's selection frame, at 30 + 2 + 4 = 36.
constexpr int kDotDepth = 40;   // above both pages' items (only one page is open at a time)

// The page dot templates.
constexpr const char* kPageDot = "menus/PageDot";
constexpr const char* kPageDotSelected = "menus/PageDotSelected";
constexpr const char* kPageDotLocked = "menus/PageDotLocked";
constexpr const char* kPageDotSelectedLocked = "menus/PageDotSelectedLocked";

// A carousel item's look: its frame shows while the carousel has it selected, and the
// keyboard's selection moves the carousel with it.
class CarouselItemLook : public engine::Behaviour {
public:
    engine::Ref<GameObject> frame;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(frame); }

protected:
    // Carousel and keyboard each have a selection, and either may move first. Only changes since
    // the last frame are passed on: with the keyboard on A, a click that selects B makes B take
    // the keyboard, while A, keyed for some time already, does not pull the carousel back.
    void OnLateFrame() override {
        UIGridSelected* carousel = Carousel();
        if (!carousel) return;
        GameObject* me = gameObject();
        // The keyboard moved onto the item: the carousel follows; a click chose it: the
        // keyboard's selection follows.
        const bool keyed = engine::UIKeyNavigation::selected() == me;
        // Acts only on the frame the keyboard arrives. Without the test of keyed_, an item the
        // keyboard rests on would undo each move of the carousel made by other means.
        if (keyed && !keyed_ && carousel->Selected() != me) carousel->SetSelected(me);
        const bool selected = carousel->Selected() == me;
        // The keyboard's selection is moved only if there is one, so choosing by pointer alone
        // does not start a keyboard selection.
        if (selected && !selected_ && engine::UIKeyNavigation::selected() && !keyed) engine::UIKeyNavigation::Select(me);
        // Read again, since Select may just have changed it; the older value would make the next
        // frame look like a new arrival of the keyboard.
        keyed_ = engine::UIKeyNavigation::selected() == me;
        selected_ = selected;
        if (frame && frame->activeSelf() != selected) frame->SetActive(selected);
    }

private:
    // Climbs from the item's parent to the nearest UIGridSelected above it. An item outside a
    // carousel gets null, and OnLateFrame then leaves it as it is.
    UIGridSelected* Carousel() const {
        for (auto* t = transform()->parent(); t; t = t->parent())
            if (auto* grid = t->gameObject()->GetComponent<UIGridSelected>()) return grid;
        return nullptr;
    }
    // The state at the end of the last frame. Both flags start false, so an item that is already
    // selected on its first frame counts as newly selected.
    bool keyed_ = false;
    bool selected_ = false;
};

// A lit dot's caption: the page strip sets the item's title as its key, shown in the current
// language (also after the strip switched the caption off and on again).
class DotCaption : public engine::Behaviour {
protected:
    // A changed key is handed to ThemeText; with the key unchanged, the text is applied again on
    // the frame the caption goes from off to on. Since shown_ starts false, a caption that is on
    // from the start goes through this too.
    void OnLateFrame() override {
        auto* dynamic = GetComponent<UILabelDynamic>();
        auto* text = GetComponent<ThemeText>();
        if (!dynamic || !text) return;
        const bool on = dynamic->enabled();
        if (dynamic->TextKey() != text->key) text->SetKey(dynamic->TextKey());
        else if (on && !shown_) text->Apply();
        shown_ = on;
    }

private:
    bool shown_ = false;
};

// Beside the back button's own back key: once the last page is closed, the single-player
// screen it leaves empty closes too.
class PageBack : public engine::Behaviour {
public:
    PageBack() { RegisterMessage("OnClick", &PageBack::OnClick); }
    // Looks at what is on top at the moment of the click. If that is still a page, or nothing, the
    // names do not match and nothing more is closed.
    void OnClick() {
        auto top = GuiManager::peek_gui("");
        if (top && top->name == SinglePlayerButton::kScreen) GuiManager::OnEscape();
    }
};

struct PageStyle {
    int depth;          // the page's lowest widget depth: a later page draws above
    const char* title;  // translation key
};

// Makes what both choosers share and returns the root for the caller to fill. Widget depths are
// counted from style.depth: backdrop at 0, back button at 2, title at 4.
GameObject* Page(const std::string& name, const PageStyle& style) {
    auto* root = ScreenRoot(name);
    // The choosers' keys move the carousel and Return taps its selection (Tab and Space
    // still reach the back button).
    if (auto* keys = root->GetComponent<engine::UIKeyScreen>()) {
        keys->arrowsMove = false;
        keys->returnPresses = false;
    }
    auto* backdrop = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight)},
                                    engine::Color(0.06f, 0.07f, 0.10f, 0.94f), style.depth);
    // The backdrop takes the clicks meant for what lies below the page.
    backdrop->gameObject()->AddComponent<engine::UIBoxCollider>()->size = {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight), 0.0f};
    theme::Text(root, "Title", style.title, {0.0f, 290.0f}, theme::TextSize::kTitle, theme::Colours::kText, style.depth + 4);
    auto* back = theme::Button(root, "BackButton", "Back", {-520.0f, -300.0f}, kBackSize, style.depth + 2,
                               theme::ButtonStyle::Secondary, theme::Glyphs::kChevronLeft);
    back->GetComponent<engine::UIKeyNavigation>()->order = 100;
    back->AddComponent<BackWhenClicked>();
    back->AddComponent<PageBack>();
    return root;
}

// Returns the list node, and items must be created below it: CarouselItemLook finds its carousel
// by walking up from the item. The dot strip is a separate node that refers to the grid through
// target.
GameObject* Carousel(GameObject* page, const std::string& name) {
    auto* list = theme::Node(page, "items", {0.0f, 10.0f});
    list->AddComponent<engine::UIGrid>()->cellWidth = kItemSpacing;
    auto* grid = list->AddComponent<UIGridSelected>();
    grid->name = name;
    auto* paging = theme::Node(page, "paging", {0.0f, -190.0f})->AddComponent<UIGridPaging>();
    paging->target = grid;
    paging->offset = {40.0f, 0.0f};
    paging->page_icon = engine::Resources::LoadTemplate(kPageDot);
    paging->page_selected = engine::Resources::LoadTemplate(kPageDotSelected);
    paging->page_icon_locked = engine::Resources::LoadTemplate(kPageDotLocked);
    paging->page_selected_locked = engine::Resources::LoadTemplate(kPageDotSelectedLocked);
    return list;
}

struct ItemLook {
    std::string caption;   // translation key
    std::string glyph;
    // When false, the item is drawn dim with a lock and gets neither press handling nor hover
    // colours, but it still takes its place in the row.
    bool available = true;
};

// Places the item by its index, so index 2 stands at x = 600. Parts are layered upwards from
// depth: background 0, picture 1, glyph and texts 2, lock 3, selection frame 4.
GameObject* Item(GameObject* list, const std::string& name, int index, const ItemLook& look, int depth) {
    auto* item = theme::Node(list, name, {kItemSpacing * static_cast<float>(index), 0.0f});
    const engine::Color panel = look.available ? theme::Colours::kPanelLight : theme::Colours::kPanel;
    const engine::Color ink = look.available ? theme::Colours::kText : theme::Colours::kTextDim;
    auto* background = theme::Panel(item, "Background", {}, kItemSize, depth, panel);
    auto* art = theme::Node(item, "Art", {0.0f, 30.0f});
    // The picture gets its size of 220 by 150 from the node's scale, not from a size of its own.
    art->transform()->SetLocalScale(engine::Vector3(kArtSize.x, kArtSize.y, 1.0f));
    auto* picture = art->AddComponent<UITextureDynamic>();
    picture->SetFile("ItemArt");
    // There may be no texture after SetFile, hence the test before setting its depth.
    if (picture->Texture()) picture->Texture()->SetDepth(depth + 1);
    theme::Icon(item, "Icon", look.glyph, {0.0f, 0.0f}, theme::TextSize::kHuge + 32, look.available ? theme::Colours::kAccent : theme::Colours::kTextDim, depth + 2);
    theme::Text(item, "Name", look.caption, {0.0f, -90.0f}, theme::TextSize::kBody, ink, depth + 2);
    if (!look.available) {
        theme::Picture(item, "Lock", theme::Sprites::kLock, {90.0f, 110.0f}, {40.0f, 40.0f}, theme::Colours::kTextDim, depth + 3);
        theme::Text(item, "Locked", "Locked", {0.0f, -122.0f}, theme::TextSize::kSmall, theme::Colours::kTextDim, depth + 2);
    }
    auto* frame = theme::Picture(item, "Selected", theme::Sprites::kFrame, {}, kItemSize + Vector2(12.0f, 12.0f), theme::Colours::kSelection, depth + 4);
    // Starts hidden; CarouselItemLook shows it on the first late frame that finds the item
    // selected.
    frame->gameObject()->SetActive(false);
    item->AddComponent<CarouselItemLook>()->frame = frame->gameObject();
    // A press shows the picture's pressed twin, dimming, and clicks; the selected item is
    // drawn in full, the others faded.
    item->AddComponent<EventListener>();
    item->AddComponent<UIGridChangeAlphaOnSelect>();
    if (look.available) {
        theme::MakePressable(item, kItemSize, index);
        auto* button = item->AddComponent<engine::UIButton>();
        // Hovering and pressing tint the background panel, so the picture and texts keep their
        // colours.
        button->tweenTarget = background->gameObject();
        button->hover = theme::Colours::kSecondaryHover;
        button->pressed = theme::Colours::kSecondaryPressed;
        button->duration = 0.08f;
    }
    return item;
}

// Matches the exact mode name, and a name not listed gets the globe. A glyph does not mean the
// mode can be played: captureTheField has one but is refused by ModeOffered.
std::string ModeGlyph(const std::string& mode) {
    if (mode == "free") return theme::Glyphs::kRoad;
    if (mode == "time") return theme::Glyphs::kClock;
    if (mode == "singleAI") return theme::Glyphs::kUsers;
    if (mode == "race") return theme::Glyphs::kTrophy;
    if (mode == "captureTheField") return theme::Glyphs::kFlag;
    return theme::Glyphs::kGlobe;
}

// Online modes are not started from the single-player road.
bool ModeOffered(const std::string& mode) {
    // Any other name, including that of a newly added mode, gives a locked item until it is listed
    // here.
    return mode == "free" || mode == "time" || mode == "singleAI" || mode == "race";
}

// Holds one container for the modes and one for the arenas, with the arenas switched off at first.
// PageBack recognises this screen by its object name, so the name must stay
// SinglePlayerButton::kScreen.
engine::GameObject* BuildSinglePlayerScreen() {
    auto* root = theme::Node(nullptr, SinglePlayerButton::kScreen);
    auto* gui = root->AddComponent<SinglePlayerGUI>();
    gui->modeSelection = theme::Node(root, "modeSelection");
    gui->arenaSelection = theme::Node(root, "arenaSelection");
    gui->arenaSelection->SetActive(false);
    return root;
}

// The mode page's items end at 10 + 2 + 4 = 16, well below the track page's backdrop at 30.
constexpr int kModeDepth = 10, kTrackDepth = 30;

// Makes one item per entry of the mode list, in list order, so a button's index is also its place
// in that list. Without mode data the count is 0 and the page shows only its frame and an empty
// carousel.
engine::GameObject* BuildModePage() {
    auto* root = Page(SinglePlayerButton::kModePage, {kModeDepth, "Choose a mode"});
    auto* list = Carousel(root, "mode");
    const auto modes = ModeListData::Get();
    const int count = modes ? static_cast<int>(modes->modes.size()) : 0;
    auto* keys = root->AddComponent<select_mode_gui>();
    keys->grid = list->GetComponent<UIGridSelected>();
    auto* listed = root->AddComponent<SelectModeGUI>();
    ModeButton* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        const ModeData& data = modes->modes[static_cast<std::size_t>(i)];
        auto* item = Item(list, data.name, i, {data.readableName, ModeGlyph(data.name), ModeOffered(data.name)}, kModeDepth + 2);
        auto* button = item->AddComponent<ModeButton>();
        button->index = i;
        listed->Moodes.emplace_back(button);
        // Links each button with the one before it. For A, B, C this gives A-B and B-C; the ends
        // are not joined, so the row does not wrap round.
        if (previous) {
            previous->right = button;
            button->left = previous;
        }
        previous = button;
    }
    return root;
}

// Follows the mode page, with a line above the items for the chosen mode and a lock on each track
// that has no level. A missing track list gives an empty carousel.
engine::GameObject* BuildTrackPage() {
    auto* root = Page(SinglePlayerButton::kTrackPage, {kTrackDepth, "Choose a track"});
    auto* list = Carousel(root, "track");
    auto* keys = root->AddComponent<select_track_gui>();
    keys->grid = list->GetComponent<UIGridSelected>();
    // Which mode the tracks are chosen for: a translated line per mode, else the general label.
    if (const auto modes = ModeListData::Get()) {
        // These lines share one position and would overlap, so each starts hidden. The object's
        // name is the mode's readableName, the same string as its translation key.
        for (const ModeData& mode : modes->modes)
            theme::Text(root, mode.readableName, mode.readableName, {0.0f, 245.0f}, theme::TextSize::kBody, theme::Colours::kAccent, kTrackDepth + 4)
                ->gameObject()->SetActive(false);
    }
    auto* modeLabel = theme::Literal(root, "ModeLabel", "", {0.0f, 245.0f}, theme::TextSize::kBody, theme::Colours::kAccent, kTrackDepth + 4);
    modeLabel->gameObject()->SetActive(false);
    keys->gameModeLabel = modeLabel;
    auto* tracks = TrackListData::Instance();
    const int count = tracks ? static_cast<int>(tracks->tracks.size()) : 0;
    TrackButton* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        const TrackData& data = tracks->tracks[static_cast<std::size_t>(i)];
        // Both tests are needed: a placeholder can be registered as a scene and must still count
        // as locked.
        const bool built = engine::SceneRegistry::Has(data.name) && !IsTrackPlaceholder(data.name);
        auto* item = Item(list, data.name, i, {data.readableName, theme::Glyphs::kRoad, built}, kTrackDepth + 2);
        // A track without a level shows a locked dot.
        auto* level = item->AddComponent<LevelInformation>();
        level->isLocked = !built;
        level->name = data.name;
        level->trackIndex = i;
        // Locked tracks keep the general picture that Item gave them.
        if (built) tracks::ShowTrackPicture(item, data.name);
        auto* button = item->AddComponent<TrackButton>();
        // Both indices are equal because each track in the list gets an item, locked or not.
        button->index = i;
        button->guiIndex = i;
        if (previous) {
            previous->right = button;
            button->left = previous;
        }
        previous = button;
    }
    tracks::AddTrackPageModes(root);
    return root;
}

// A page dot: a collider, its picture and, on lit dots, the item's caption below it.
GameObject* BuildDot(const char* name, const char* picture, float size, bool caption) {
    auto* root = theme::Node(nullptr, name);
    // The collider is larger than the picture (16 or 20), which makes the dot easier to hit, yet
    // narrower than the strip's offset of 40.
    root->AddComponent<engine::UIBoxCollider>()->size = {36.0f, 36.0f, 0.0f};
    root->AddComponent<PaggingButtonClick>();
    auto* art = theme::Node(root, "Picture");
    art->transform()->SetLocalScale(engine::Vector3(size, size, 1.0f));
    auto* dot = art->AddComponent<UITextureDynamic>();
    dot->SetFile(picture);
    if (dot->Texture()) dot->Texture()->SetDepth(kDotDepth);
    if (caption) {
        auto* text = theme::Text(root, "Caption", "", {0.0f, -26.0f}, theme::TextSize::kSmall, theme::Colours::kText, kDotDepth);
        // DotCaption looks for UILabelDynamic on its own object, so both go on the caption and not
        // on the dot's root.
        text->gameObject()->AddComponent<UILabelDynamic>();
        text->gameObject()->AddComponent<DotCaption>();
    }
    return root;
}

// The click of the choosers' items: a short falling tone (the game ships no sound files).
std::shared_ptr<engine::AudioClip> ClickClip() {
    constexpr int kRate = 22050, kSamples = kRate / 20;
    auto clip = engine::AudioClip::Create(EventListener::kClickSound, kSamples, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(kSamples));
    for (int i = 0; i < kSamples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        // Falls in a straight line from 1 to nearly 0, so the tone does not break off with a
        // crack.
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(kSamples);
        // The pitch heard is the rate of change of the phase, 1800 - 18000t, not the bracket
        // itself: it falls from 1800 Hz to about 900 Hz at the end.
        data[static_cast<std::size_t>(i)] = 0.2f * fade * std::sin(6.2831853f * (1800.0f - 9000.0f * t) * t);
    }
    clip->SetData(data, 0);
    return clip;
}

} // namespace

// Each dot's template name is also its object name. Lit dots are larger, 20 against 16, and only
// they carry a caption.
void RegisterMenuContent() {
    engine::Resources::RegisterTemplate(kPageDot, [] { return BuildDot(kPageDot, "PageDot", 16.0f, false); });
    engine::Resources::RegisterTemplate(kPageDotSelected, [] { return BuildDot(kPageDotSelected, "PageDotSelected", 20.0f, true); });
    engine::Resources::RegisterTemplate(kPageDotLocked, [] { return BuildDot(kPageDotLocked, "PageDotLocked", 16.0f, false); });
    engine::Resources::RegisterTemplate(kPageDotSelectedLocked, [] { return BuildDot(kPageDotSelectedLocked, "PageDotSelectedLocked", 20.0f, true); });
    engine::Resources::RegisterAsset(EventListener::kClickSound, [] { return ClickClip(); });
    engine::Resources::RegisterTemplate(SinglePlayerButton::kScreen, &BuildSinglePlayerScreen);
    engine::Resources::RegisterTemplate(SinglePlayerButton::kModePage, &BuildModePage);
    engine::Resources::RegisterTemplate(SinglePlayerButton::kTrackPage, &BuildTrackPage);
}

// Returns the button, not the root above it, so the caller can move the button alone. Its depth of
// 4 keeps it below the mode page, which starts at 10.
engine::GameObject* BuildSinglePlayerEntry() {
    // Under a root of its own until the garage places it in its row.
    auto* root = ScreenRoot("SinglePlayerEntry");
    auto* go = theme::Button(root, "SinglePlayerButton", "Single player", {0.0f, -300.0f}, {280.0f, 64.0f}, 4,
                             theme::ButtonStyle::Primary, theme::Glyphs::kUser);
    go->AddComponent<SinglePlayerButton>();
    return go;
}

} // namespace content
