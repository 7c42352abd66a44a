/*
 * Builds the garage's on-screen interface and keeps the paged row of entries in it.
 * BuildGarageInterface makes the root, the cameras and the key handling, hangs the top bar, car
 * arrows and first row page on them, then lets other features add their parts. Entries registered
 * through GarageEntries::Add go into a list that outlasts a single garage; BuildPages gives a new
 * row its pager, and Fill copies the list into it. That live pager is shared by Add, Page and
 * PageCount. Fill must follow BuildPages once, and a new name added between the two would appear
 * twice.
 */
#include "content/DevToolsContent.h"
#include "content/GarageInterface.h"
#include "content/OlderLobbyContent.h"
#include "content/InboxScreen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "content/ClubRoomsScreen.h"
#include "content/FuelScreens.h"
#include "content/NewsStrip.h"
#include "content/GarageGUI.h"
#include "content/GarageScene.h"
#include "content/GarageTopMenu.h"
#include "content/GarageWidgets.h"
#include "content/GiftContent.h"
#include "content/HudContent.h"
#include "content/LeaderboardContent.h"
#include "content/MenuContent.h"
#include "content/MusicContent.h"
#include "content/PaintEditorContent.h"
#include "content/ProfileContent.h"
#include "content/QuickMatchEntries.h"
#include "content/SettingsContent.h"
#include "content/ReplayHistoryContent.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "garage/CameraRotate.h"
#include "garage/CarInformationSetter.h"
#include "garage/scrollerNextButton.h"
#include "profile/BuyCurrencyButton.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"

namespace content {
namespace {

using namespace theme::names;

constexpr float kTopY = 318.0f;
constexpr float kCarNameY = -172.0f;
constexpr float kArrowX = 440.0f, kArrowY = 10.0f, kArrowSize = 84.0f;
// Keyboard order: Single player first; the arrows last, the next-car arrow selected when the
// garage opens, so one Tab reaches Single player.
constexpr int kEntryOrder = 0, kPreviousOrder = 10, kNextOrder = 11;
constexpr int kTopBarOrder = 9;
// Icon glyphs sit high in their line: their centre is lowered by this share of their size.
constexpr float kGlyphDrop = 0.0f;

// Declared ahead because DressGarageEntry and DressAddedGarageEntry call it before its body, which
// stands in the second unnamed namespace block; within one source file both blocks are the same
// namespace.
void DressEntryAt(GameObject* go, const std::string& key, const std::string& glyph, GarageLayout::Slot slot, bool primary,
                  bool available);

// A count with its icon on a small panel; the value label is returned.
engine::UILabel* Counter(GameObject* parent, const std::string& name, const char* sprite, float x) {
    // BuildCounters sets these 150-wide pills 160 apart (226, 386, 546), which leaves 10 between
    // neighbours. The label is pivoted on its left at -26, so a longer number grows away from the
    // icon, whose right edge is at -35.
    auto* pill = theme::Node(parent, name, {x, kTopY});
    theme::Panel(pill, "Background", {}, {150.0f, 46.0f}, 2);
    theme::Picture(pill, "Icon", sprite, {-50.0f, 0.0f}, {30.0f, 30.0f}, Color::white(), 4);
    return theme::Literal(pill, name + "Count", "0", {-26.0f, 0.0f}, TextSize::kBody, Colours::kText, 4, Pivot::Left);
}

// Coins and gems share one BuyCurrencyButton that holds both labels, while the fuel label goes to
// BuildFuelDisplay. A further currency needs its label handed to something that refreshes it, or
// it stays at the "0" it is created with.
void BuildCounters(GameObject* top) {
    auto* coins = Counter(top, "Coins", theme::Sprites::kCoin, 226.0f);
    auto* gems = Counter(top, "Gems", theme::Sprites::kGem, 386.0f);
    auto* fuel = Counter(top, "Fuel", theme::Sprites::kFuel, 546.0f);
    // The landed balance labels: the store's balance sync refreshes them.
    auto* currency = theme::Node(top, "CurrencyButton");
    auto* balances = currency->AddComponent<BuyCurrencyButton>();
    balances->coinsLabel = coins;
    balances->gemsLabel = gems;
    BuildFuelDisplay(fuel);
}

// The competition button's text lines: left edge, width and the distance between lines.
constexpr float kCompetitionTextX = -66.0f, kCompetitionTextW = 206.0f, kCompetitionLineY = 21.0f;

// The competition button: caption, the player's rank and the countdown of the running
// competition (shown once the server answered); the garage's online clients put the
// competition client on it.
void BuildCompetitionButton(GameObject* top, GarageOnlineClients* online) {
    auto* button = theme::Button(top, "CompetitionButton", "", {-470.0f, kTopY - 6.0f}, {300.0f, 72.0f}, 2,
                                 theme::ButtonStyle::Secondary, theme::Glyphs::kTrophy);
    if (engine::Transform* icon = button->transform()->Find("Icon"))
        icon->SetLocalPosition(icon->localPosition() - Vector3(0.0f, kGlyphDrop * icon->localScale().y, 0.0f));
    // Three lines right of the trophy, each as wide as the button leaves: a long caption or rank
    // (Spanish, a rank in the thousands) never runs into the other.
    theme::Text(button, "Caption", "Competition", {kCompetitionTextX, kCompetitionLineY}, TextSize::kSmall, Colours::kText, 4, Pivot::Left);
    auto* rank = theme::Literal(button, "Rank", "", {kCompetitionTextX, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    auto* countdown = theme::Literal(button, "Countdown", "", {kCompetitionTextX, -kCompetitionLineY}, TextSize::kSmall, Colours::kText, 4, Pivot::Left);
    // From its left edge at -66 a width of 206 ends at 140, 10 short of the right edge of the
    // 300-wide button. The limit is put on the labels here because both start empty and get their
    // text later.
    theme::FitLabel(*rank, kCompetitionTextW);
    theme::FitLabel(*countdown, kCompetitionTextW);
    countdown->gameObject()->SetActive(false);
    // The online clients reach the button's parts through these fields, so the GarageOnlineClients
    // component has to exist before the top bar is built.
    online->competitionButton = button;
    online->rankLabel = rank->gameObject()->AddComponent<UILabelDynamic>();
    online->countdownLabel = countdown->gameObject()->AddComponent<UILabelDynamic>();
    online->competitionImage = BuildCompetitionPicture(button);
    button->GetComponent<engine::UIKeyNavigation>()->order = kTopBarOrder;   // after the top menu, before the arrows
}

void BuildTopBar(GameObject* top, GarageOnlineClients* online) {
    BuildCounters(top);
    BuildCompetitionButton(top, online);
    // Shares the competition button's height and keyboard order: 9 comes after the entries' 0 and
    // before the car arrows' 10 and 11.
    BuildWeeklyButton(top, {-170.0f, kTopY - 6.0f}, kTopBarOrder);
}

// The two car arrows differ in name, glyph, the sign of x and the scroll type. BuildLineUpControls
// takes both the key navigation and the scroller from the returned object, so both components must
// sit on the button itself.
GameObject* Arrow(GameObject* parent, const std::string& name, const char* glyph, float x,
                  scrollerNextButton::NextType type, UIGridSelected* grid) {
    auto* go = theme::Button(parent, name, "", {x, kArrowY}, {kArrowSize, kArrowSize}, 4, theme::ButtonStyle::Plain);
    theme::Icon(go, "Arrow", glyph, {0.0f, -kGlyphDrop * TextSize::kTitle}, TextSize::kTitle, Colours::kText, 6);
    auto* arrow = go->AddComponent<scrollerNextButton>();
    arrow->grid = grid;
    arrow->type = type;
    arrow->loopNext = true;
    return go;
}

// Both grid and rig may be null. Without a grid the name label is not signed up for selections;
// without a rig the arrows and the label are still built, and just the rig's references to them
// are skipped.
void BuildLineUpControls(GameObject* content, UIGridSelected* grid, CameraRotate* rig) {
    auto* previous = Arrow(content, "PreviousCarButton", theme::Glyphs::kChevronLeft, -kArrowX, scrollerNextButton::NextType::Left, grid);
    auto* next = Arrow(content, "NextCarButton", theme::Glyphs::kChevronRight, kArrowX, scrollerNextButton::NextType::Right, grid);
    previous->GetComponent<engine::UIKeyNavigation>()->order = kPreviousOrder;
    auto* nav = next->GetComponent<engine::UIKeyNavigation>();
    nav->order = kNextOrder;
    nav->startsSelected = true;
    // The carousel tells the name label of every selection.
    auto* name = theme::Literal(content, "CarName", "", {0.0f, kCarNameY}, TextSize::kTitle, Colours::kText, 4);
    name->gameObject()->AddComponent<CarInformationSetter>()->name = name;
    if (grid) grid->forwardOnSelect.emplace_back(name->gameObject());
    if (!rig) return;
    rig->selectPrevCar = previous->GetComponent<scrollerNextButton>();
    rig->selectNextCar = next->GetComponent<scrollerNextButton>();
    rig->carNameLabel = name;
}

// Single player, then the leaderboards and replays, on the row's first page (returned); the
// online entries' buttons join that page.
GameObject* BuildEntryRow(GameObject* content) {
    auto* row = theme::Node(content, "Entries");
    theme::Panel(row, "Shelf", {0.0f, GarageLayout::kRowY}, {1220.0f, GarageLayout::kEntryHeight + 24.0f}, 0,
                 Color(0.10f, 0.11f, 0.16f, 0.85f));
    GameObject* page = GarageEntries::BuildPages(row);
    GameObject* single = BuildSinglePlayerEntry();
    // The old root is remembered before the move, because afterwards parent() gives the page. It
    // is destroyed only once the entry has left it, since destroying a parent takes its children
    // along.
    engine::Transform* ownRoot = single->transform()->parent();
    single->transform()->SetParent(page->transform(), false);
    // The entry comes dressed for a screen of its own; the row dresses it as its other entries.
    for (const char* part : {"Background", "Icon", "Label"})
        if (engine::Transform* t = single->transform()->Find(part)) engine::DestroyImmediate(t->gameObject());
    if (ownRoot) engine::DestroyImmediate(ownRoot->gameObject());
    // Has to follow the removal above: dressing makes new children named Background, Icon and
    // Label, and the old ones would otherwise remain beside them under the same names.
    DressGarageEntry(single, "Single Player", theme::Glyphs::kUser, GarageLayout::SinglePlayer, true);
    auto* leaderboards = theme::Node(page, "LeaderboardButton");
    DressGarageEntry(leaderboards, "Leaderboards", theme::Glyphs::kTrophy, GarageLayout::Leaderboards, true);
    WireLeaderboardEntry(leaderboards);
    auto* replays = theme::Node(page, "ReplaysButton");
    DressGarageEntry(replays, "Replays", theme::Glyphs::kFilm, GarageLayout::Replays, true);
    WireReplaysEntry(replays);
    return page;
}

} // namespace

Vector2 GarageLayout::EntryAt(Slot slot) {
    // Centres the seven slots on x 0: first is -171 * 6 / 2 = -513, so SinglePlayer is at -513,
    // FreeRoam (slot 3) at 0 and Replays (slot 6) at 513. Values past the last slot are not
    // wrapped: InboxEntry, 13, would land at 1710, so places on later pages are reduced to a slot
    // before they come here.
    const float first = -kEntryStep * (static_cast<float>(kSlots) - 1.0f) * 0.5f;
    return {first + kEntryStep * static_cast<float>(slot), kRowY};
}

// Can be used on a root that already has a UIRoot or UIPanel: each is added only when absent,
// while the layer, the scaling style and the height are set in either case.
void MakeLayoutRoot(GameObject* root) {
    root->SetLayer(theme::kUiLayer);
    auto* uiRoot = root->GetComponent<engine::UIRoot>();
    if (!uiRoot) uiRoot = root->AddComponent<engine::UIRoot>();
    uiRoot->scalingStyle = engine::UIRoot::Scaling::FixedSize;
    uiRoot->manualHeight = theme::kLayoutHeight;
    if (!root->GetComponent<engine::UIPanel>()) root->AddComponent<engine::UIPanel>();
}

void DressGarageEntry(GameObject* go, const std::string& key, const std::string& glyph, GarageLayout::Slot slot,
                      bool available) {
    DressEntryAt(go, key, glyph, slot, slot == GarageLayout::SinglePlayer, available);
}

// The remainder turns a running place into a slot on its page: place 7 gives 0 and place 13 gives
// 6. Slot 0 equals SinglePlayer, so primary is passed as false here and not worked out from the
// slot; otherwise the first entry of each later page would take the accent colour.
void DressAddedGarageEntry(GameObject* go, const std::string& key, const std::string& glyph, int place) {
    DressEntryAt(go, key, glyph, static_cast<GarageLayout::Slot>(place % GarageLayout::kSlots), false, true);
}

namespace {

void DressEntryAt(GameObject* go, const std::string& key, const std::string& glyph, GarageLayout::Slot slot, bool primary,
                  bool available) {
    const Vector2 size(GarageLayout::kEntryWidth, GarageLayout::kEntryHeight);
    go->SetLayer(theme::kUiLayer);
    const Vector2 at = GarageLayout::EntryAt(slot);
    go->transform()->SetLocalPosition(Vector3(at.x, at.y, 0.0f));
    const Color normal = primary ? Colours::kAccent : Colours::kSecondary;
    auto* background = theme::Picture(go, "Background", theme::Sprites::kButton, {}, size, normal, 2);
    theme::MakePressable(go, size, kEntryOrder);
    // A UIButton already on the object is reused, so that two of them don't tint the same
    // background.
    auto* button = go->GetComponent<engine::UIButton>();
    if (!button) button = go->AddComponent<engine::UIButton>();
    button->tweenTarget = background->gameObject();
    button->hover = primary ? Colours::kAccentHover : Colours::kSecondaryHover;
    button->pressed = primary ? Colours::kAccentPressed : Colours::kSecondaryPressed;
    button->disabledColor = Colours::kDisabled;
    button->duration = 0.08f;
    // Availability is checked first, so an unavailable entry is dim even when it is the primary
    // one. Dark ink is kept for the accent tile of an available primary entry.
    const Color ink = !available ? Colours::kTextDim : primary ? Colours::kTextDark : Colours::kText;
    theme::Icon(go, "Icon", glyph, {0.0f, 10.0f - kGlyphDrop * 40.0f}, 40, ink, 4);
    theme::Text(go, "Label", key, {0.0f, -36.0f}, TextSize::kSmall, ink, 4);
    if (!available) {
        // On a tile of 164 by 116 this puts the lock at (64, 40), 18 in from the right and top
        // edges.
        theme::Icon(go, "Lock", theme::Glyphs::kLock, {size.x * 0.5f - 18.0f, size.y * 0.5f - 18.0f - kGlyphDrop * TextSize::kSmall}, TextSize::kSmall,
                    Colours::kTextDim, 4);
        // Comes last, once the button has its target and its disabled colour.
        theme::SetButtonAvailable(go, false);
    }
}

// The row object itself, not its first page: BuildGarageInterface takes the parent of the page
// that BuildEntryRow returns, so GarageEntryRow covers every page.
engine::Ref<GameObject> entryRow;

// An interface camera object of its own on layer, drawing above depth.
GameObject* CameraOf(const std::string& name, int layer, float depth) {
    auto* go = GameObject::Create(name);
    go->SetLayer(layer);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1.0f;
    cam->nearClipPlane = -10.0f;
    cam->farClipPlane = 10.0f;
    // The same single bit chooses what the camera draws and, below, what it sends events to, so it
    // reacts to the layer it shows. For the garage layer, 20, both masks are 1 << 20.
    cam->cullingMask = 1 << layer;
    cam->depth = depth;
    // Clears depth alone, which leaves the picture of the cameras below in place; clearing colour
    // as well would blank the garage behind the interface.
    cam->clearFlags = engine::CameraClearFlags::Depth;
    go->AddComponent<engine::UICamera>()->eventReceiverMask = 1 << layer;
    return go;
}

} // namespace

GameObject* GarageEntryRow() { return entryRow.get(); }

void BuildGarageInterface(UIGridSelected* grid) {
    CameraRotate* rig = GarageRig();
    // "GarageGUI" is the rig's interface: shown, hidden and faded as one.
    auto* root = GameObject::Create("GarageGUI");
    MakeLayoutRoot(root);
    // Left, Right and Return are the garage's own keys; Tab and Space move and press here.
    auto* keys = root->AddComponent<engine::UIKeyScreen>();
    keys->arrowsMove = false;
    keys->returnPresses = false;
    CameraOf("GuiCamera", kGarageGuiLayer, 10.0f)->AddComponent<GarageInterfaceReturn>();
    // Screens and dialogs over the garage draw and take clicks through this one.
    CameraOf("TipsCamera", theme::kUiLayer, 11.0f);
    auto* online = root->AddComponent<GarageOnlineClients>();
    auto* top = theme::Node(root, "TopBar");
    auto* content = theme::Node(root, "Content");
    BuildTopBar(top, online);
    BuildGarageProfile(top, root);
    BuildLineUpControls(content, grid, rig);
    GameObject* firstPage = BuildEntryRow(content);
    entryRow = firstPage->transform()->parent()->gameObject();
    auto* aside = root->AddComponent<GarageInterfaceSwitch>();
    aside->hidden.emplace_back(content);
    BuildQuickMatchEntries(firstPage);
    BuildGarageTopMenu(root);
    BuildNewsStrip(root, rig);
    BuildSettingsEntry(content);
    BuildDeveloperEntry(content);
    if (rig) BuildGarageShop(content, top, rig, grid);
    // MakeLayoutRoot and DressEntryAt put their objects on theme::kUiLayer, which TipsCamera
    // draws. This moves what has been built under the root so far to the garage's own layer, so it
    // has to come after those builders.
    SetLayerBelow(root, kGarageGuiLayer);
    // Runs after the layer change because the pager keeps the layer it is given and sets it on
    // each entry and dot it makes, including entries added while the garage is open.
    GarageEntries::Fill(kGarageGuiLayer);
    BuildOlderLobbyEntry();
    BuildInboxScreen(false);
    DressInboxEntry();
    BuildGiftingPage();
    DressClubRoomsEntry();
    if (rig) rig->guiObject = root;
    BuildPaintEditor(root);
    PlaceSceneMusic(false);
}

} // namespace content

namespace content::GarageEntries {
namespace {

using engine::GameObject;
using engine::Vector2;

struct Entry {
    std::string name, icon, labelKey;
    std::function<void()> onPress;
};

// A function-local static is made on first use, so Add can be called before main without depending
// on the order of other statics. The list belongs to no garage, which is how each newly built row
// can be filled from it.
std::vector<Entry>& Added() {
    static std::vector<Entry> entries;
    return entries;
}

constexpr int kPerPage = GarageLayout::kSlots;
// The outer tiles end at 513 + 82 = 595, and an arrow 34 wide centred on 612 spans 595 to 629, so
// it meets the tiles without covering them. A change to the entries' width or step has to be
// matched here.
constexpr Vector2 kPageArrowSize{34.0f, GarageLayout::kEntryHeight};
constexpr float kPageArrowX = 612.0f;                                        // between the row's ends and the screen's
// Works out as -282 - 58 - 6 = -346. Dots 6 high then span -349 to -343, between the tiles' lower
// edge at -340 and the shelf's at -352.
constexpr float kDotsY = GarageLayout::kRowY - GarageLayout::kEntryHeight * 0.5f - 6.0f;   // the shelf's lower margin
constexpr Vector2 kDotSize{16.0f, 6.0f};
constexpr float kDotStep = 24.0f;

// An added entry's press.
class GarageEntryPress : public engine::Behaviour {
public:
    GarageEntryPress() { RegisterMessage("OnClick", &GarageEntryPress::OnClick); }
    GarageEntryPress(const GarageEntryPress&) = default;
    std::function<void()> onPress;
    void OnClick() {
        if (onPress) onPress();
    }
};

// On the row: its pages, one shown; the arrows turn them.
class GarageEntryPager : public engine::Behaviour {
public:
    // The page arrows send these names as plain strings, so they must match the ones BuildPages
    // gives to PageArrow; the compiler cannot notice a difference.
    GarageEntryPager() {
        RegisterMessage("NextPage", &GarageEntryPager::NextPage);
        RegisterMessage("PreviousPage", &GarageEntryPager::PreviousPage);
    }
    GarageEntryPager(const GarageEntryPager&) = default;

    std::vector<engine::Ref<GameObject>> pages;
    engine::Ref<GameObject> previous, next, dots;
    int page = 0;
    int count = kPerPage;   // the row's own entries fill the first page
    int layer = 0;

    void NextPage() { Turn(1); }
    void PreviousPage() { Turn(-1); }

    void Append(const Entry& e) {
        // Counting starts at 7, whatever the first page really holds, so the first added entry
        // gets place 7: page 7 / 7 = 1, slot 0. Place 13 is the last on that page, and place 14
        // makes the loop below open page 2.
        const int place = count++;
        const auto onPage = static_cast<std::size_t>(place / kPerPage);
        while (pages.size() <= onPage) AddPage();
        auto* go = theme::Node(pages[onPage].get(), e.name);
        DressAddedGarageEntry(go, e.labelKey, e.icon, place);
        go->AddComponent<GarageEntryPress>()->onPress = e.onPress;
        // Set after dressing, because DressEntryAt puts the object on theme::kUiLayer.
        SetLayerBelow(go, layer);
        // Showing the current page again keeps the player where they are, while the arrows and
        // dots take account of a page that may just have been added.
        Show(page);
    }

    void Show(int p) {
        const int n = static_cast<int>(pages.size());
        // A page past either end becomes the nearest one, so turning at an end changes nothing.
        // std::clamp needs its upper bound to be no lower than 0, hence at least one page;
        // BuildPages adds Page0 before anything can call this.
        page = std::clamp(p, 0, n - 1);
        for (int i = 0; i < n; ++i)
            if (pages[static_cast<std::size_t>(i)]) pages[static_cast<std::size_t>(i)]->SetActive(i == page);
        if (previous) previous->SetActive(page > 0);
        if (next) next->SetActive(page < n - 1);
        ShowDots(n);
    }

private:
    // The new page starts hidden, and the Show at the end of Append settles whether it is seen.
    // Its name uses the size before it is added, so the second page is "Page1".
    void AddPage() {
        auto* go = theme::Node(gameObject(), "Page" + std::to_string(pages.size()));
        go->SetActive(false);
        pages.emplace_back(go);
    }

    // One dot a page, the shown one lit; none for a single page.
    void ShowDots(int n) {
        if (!dots) return;
        dots->SetActive(n > 1);
        engine::Transform* t = dots->transform();
        // Makes just the missing dots, and none are removed because pages only grow. Child i
        // stands for page i, so nothing else may be put under this object.
        while (static_cast<int>(t->childCount()) < n) {
            const int i = static_cast<int>(t->childCount());
            theme::Picture(dots.get(), "Dot" + std::to_string(i), theme::Sprites::kButton, {}, kDotSize,
                           theme::Colours::kTextDim, 3);
            SetLayerBelow(dots.get(), layer);
        }
        // Centres the dots on the row: two pages give -12 and 12, three give -24, 0 and 24.
        const float left = -kDotStep * static_cast<float>(n - 1) * 0.5f;
        for (int i = 0; i < n; ++i) {
            GameObject* dot = t->GetChild(i)->gameObject();
            dot->transform()->SetLocalPosition(engine::Vector3(left + kDotStep * static_cast<float>(i), 0.0f, 0.0f));
            if (auto* sprite = dot->GetComponent<engine::UISprite>())
                sprite->SetColor(i == page ? theme::Colours::kAccent : theme::Colours::kTextDim);
        }
    }

    // A turn by keys leaves the selection on the page turned to when its arrow went away.
    void Turn(int by) {
        GameObject* arrow = by > 0 ? next.get() : previous.get();
        // Has to be read before Show, which may hide the arrow that holds the selection. When
        // byKeys is true the arrow is also known to be non-null, which the check after Show relies
        // on.
        const bool byKeys = arrow && engine::UIKeyNavigation::selected() == arrow;
        Show(page + by);
        if (!byKeys || arrow->activeInHierarchy()) return;
        // Turning forward selects the leftmost entry and turning back the rightmost, so the
        // keyboard carries on from the side the page came in.
        if (GameObject* edge = EdgeEntry(by > 0)) engine::UIKeyNavigation::Select(edge);
    }

    // The shown page's first (or last) entry from the left.
    GameObject* EdgeEntry(bool first) const {
        // Compares x as measured from each object's parent, which orders entries correctly as long
        // as they sit directly under the page. Returns null when the page has nothing navigable,
        // and Turn then leaves the selection alone.
        GameObject* best = nullptr;
        for (auto* nav : pages[static_cast<std::size_t>(page)]->GetComponentsInChildren<engine::UIKeyNavigation>(false)) {
            GameObject* go = nav->gameObject();
            if (!engine::UIKeyNavigation::IsNavigable(go)) continue;
            const float x = go->transform()->localPosition().x;
            if (!best || (first ? x < best->transform()->localPosition().x : x > best->transform()->localPosition().x))
                best = go;
        }
        return best;
    }
};

// The pager of the row built last; each BuildPages replaces it. With none, Add just stores the
// entry and Fill does nothing.
engine::Ref<GarageEntryPager> live;

// The row is the message target because BuildPages puts the pager on it. The arrow starts hidden,
// and Show turns it on once there is a page on its side.
GameObject* PageArrow(GameObject* row, const std::string& name, const char* glyph, float x, const std::string& message) {
    auto* go = theme::Button(row, name, "", {x, GarageLayout::kRowY}, kPageArrowSize, 3, theme::ButtonStyle::Plain);
    theme::Icon(go, "Arrow", glyph, {}, theme::TextSize::kBody, theme::Colours::kText, 5);
    auto* send = go->AddComponent<engine::UIButtonMessage>();
    send->target = row;
    send->functionName = message;
    go->SetActive(false);
    return go;
}

} // namespace

// A known name keeps its place in the list and gets the new icon, label and action there. A row
// already on screen is not touched in that case, as its entry holds its own copy of the action;
// only a new name is appended to it.
void Add(const std::string& name, const std::string& icon, const std::string& labelKey, std::function<void()> onPress) {
    // Content registered again (every start of the game in one process) keeps one entry a name.
    for (auto& e : Added())
        if (e.name == name) {
            e = {name, icon, labelKey, std::move(onPress)};
            return;
        }
    Added().push_back({name, icon, labelKey, std::move(onPress)});
    if (live) live->Append(Added().back());
}

// Empties the list alone; entries already placed on a live row stay there.
void Clear() { Added().clear(); }

GameObject* BuildPages(GameObject* row) {
    auto* pager = row->AddComponent<GarageEntryPager>();
    auto* first = theme::Node(row, "Page0");
    // Must be the first in the list, since Append finds a page by dividing the place by seven and
    // counts this one as page 0.
    pager->pages.emplace_back(first);
    pager->previous = PageArrow(row, "PreviousEntriesButton", theme::Glyphs::kChevronLeft, -kPageArrowX, "PreviousPage");
    pager->next = PageArrow(row, "NextEntriesButton", theme::Glyphs::kChevronRight, kPageArrowX, "NextPage");
    pager->dots = theme::Node(row, "EntryPages", {0.0f, kDotsY});
    pager->dots->SetActive(false);
    live = pager;
    return first;
}

void Fill(int layer) {
    GarageEntryPager* pager = live.get();
    if (!pager) return;
    pager->layer = layer;
    // Appends the whole list without looking for entries already on the row, so it is meant to run
    // once for each BuildPages. The layer is set first because Append uses it.
    for (const Entry& e : Added()) pager->Append(e);
    pager->Show(0);
}

int Page() { return live ? live->page : 0; }

int PageCount() { return live ? static_cast<int>(live->pages.size()) : 1; }

} // namespace content::GarageEntries
