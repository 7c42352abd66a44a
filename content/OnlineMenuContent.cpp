/*
 * Builds the online multiplayer interface in code: a menu with tabs, a room browser, a page for
 * creating a room and a screen of a room's players. Each builder assembles a tree of game objects
 * and stores its parts in the fields of the controller that runs that screen; registration at the
 * end ties the builders to template names. Small behaviours sit on the trees and do their work in
 * the late frame, on start or on destruction: they close the menu, page the list, swap tints and
 * keep pictures, the scroll bar and notes up to date. A page looks for the open menu by name when
 * it starts and moves under it, so the menu has to be up first for the two to share scale and
 * keys. The lobby's static fields, such as guiState and withAI, outlive all these screens, which
 * is why they are read again or cleared as screens open and close.
 */
#include "content/OnlineMenuContent.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/ClubRoomsScreen.h"
#include "content/GarageInterface.h"
#include "content/InterfaceRoot.h"
#include "content/LeaderboardContent.h"
#include "content/OlderLobbyModes.h"
#include "content/OnlineLobbyParts.h"
#include "content/TrackPlaceholders.h"
#include "content/tracks/TrackPicture.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "core/TimerUtil.h"
#include "menus/PhotonModeButton.h"
#include "menus/TrackListData.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/HostsFilter.h"
#include "multiplayer/JoinWatchButton.h"
#include "multiplayer/JoinedPlayersGUI.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonCreateRoomButton.h"
#include "multiplayer/PhotonHostIcon.h"
#include "multiplayer/PhotonNetworkHostsFiller.h"
#include "multiplayer/PhotonRoomGui.h"
#include "multiplayer/PhotonShowAllRoomsButton.h"
#include "multiplayer/PhotonStartMultiPlayer.h"
#include "multiplayer/ServerCountStart.h"
#include "multiplayer/photon_CreateRoom.h"
#include "platform/RoomClient.h"
#include "social/InviteItem.h"
#include "ui/BetterList.h"
#include "ui/EnableWhenOnline.h"
#include "ui/GuiManager.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UIDragParent.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UIRadioButton.h"
#include "ui/UITextureDynamic.h"
#include "ui/UIToggle.h"

namespace content {
namespace {

using namespace theme::names;

// Each name is given to ScreenRoot by its builder and used again as the template's key at
// registration. OnlineMenuPage also finds the open menu by kMenu, so the name has to stay the same
// in all these places.
constexpr const char* kMenu = "photon_multiplayer_menu";
constexpr const char* kHosts = "photon_multiplayer_hosts";
constexpr const char* kCreatePage = "photon_CreateRoom";
constexpr const char* kPlayers = "photon_multiplayer_players";

// Every camera of the interface layer draws all of it by depth: the menu and the page shown
// under it take bands of their own.
constexpr int kMenuDepth = 40;   // 40..49
// Pages start above the menu's last depth, 49, so a page's panels cover the menu's backdrop. A
// builder that adds depth to this base has to stay at 69 or below to remain in the band.
constexpr int kPageDepth = 50;   // 50..69

constexpr Vector2 kTabSize{190.0f, 46.0f};
// The pitch is the distance between row centres: 84 less the cell's height of 76 leaves a gap of 8
// between rows.
constexpr float kCellPitch = 84.0f;
constexpr Vector2 kCellSize{1160.0f, 76.0f};
constexpr int kVisibleRows = 5;
// One spare cell waits above the visible rows and one below, so a list that is partly dragged
// still has a cell at each edge.
constexpr int kCells = kVisibleRows + 2;
// The clip, the scroll bar and the two messages shown in place of the list use this same height,
// so they move together.
constexpr float kListY = -40.0f;

const Color kBackdrop(0.05f, 0.06f, 0.09f, 0.94f);

// ---- the menu's own behaviour

void GiveGarageBack() {
    auto* lobby = NetworkLobby::Get();
    // In these two states the lobby is on its way into a match, so the connection is left open.
    // Closing the menu at that moment would otherwise cut the connection the match is about to
    // use.
    const bool starting = lobby && (lobby->state == "DoStartGame" || lobby->state == "DoConnect");
    if (auto* client = platform::RoomClient::Game(); client && client->IsConnected() && !starting) client->Disconnect();
    // guiState is shared, so it is cleared only while it still holds this menu's value. Any other
    // value was set for another screen and has to survive.
    if (NetworkLobby::guiState == PhotonStartMultiPlayer::kGuiState) NetworkLobby::guiState.clear();
    GiveGarageCameraBack();
}

// The menu gives the garage back when it closes, by its back button or by Escape.
class OnlineMenuScreen : public engine::Behaviour {
public:
    OnlineMenuScreen() { RegisterMessage("OnBack", &OnlineMenuScreen::OnBack); }
    // Only a flag is raised here. The closing waits for the late frame, so the screen is not
    // destroyed while the message of its own back button is still being handled.
    void OnBack() { back_ = true; }

protected:
    void OnLateFrame() override {
        if (!back_) return;
        // Reset before ClearGui, because that call destroys this object and no member should be
        // touched after it.
        back_ = false;
        GuiManager::ClearGui();   // destroys this screen
    }
    // The clean-up hangs on destruction and not on OnBack, so every way of closing the menu passes
    // through it once.
    void OnDestroyed() override {
        // With a scene on its way the garage is being left, so neither its camera nor the
        // connection is handed back.
        if (engine::SceneManager::HasPendingLoads()) return;   // a match is loading
        // After the screens' own destruction has run: leaving the service calls back into them.
        TimerUtil::RunOnGameThread(&GiveGarageBack);
    }

private:
    bool back_ = false;
};

// The browser's keys: moving the selection below the last visible row pages the list on by a
// row, as a drag of one row does; above the first visible row pages back.
class HostsKeys : public engine::Behaviour {
public:
    engine::Ref<PhotonNetworkHostsFiller> filler;
    // The map replaces a reference to an object of one tree with its counterpart in another. Every
    // Ref that a builder fills in these behaviours has to be passed here, or it would go on
    // pointing into the tree it was built with. References found at run time, such as menuKeys_ in
    // OnlineMenuPage, do not need it.
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(filler); }

protected:
    // Works on the cell indices given by the builder: 1 to 5 are in view, 0 is the spare above and
    // 6 the spare below. When the keys land on cell 6, the list is dragged by +84 and the
    // selection returns to cell 5; on cell 0 the drag is -84 and the selection goes to cell 1. The
    // selection therefore stays in view while the rooms move past it.
    void OnLateFrame() override {
        if (!filler) return;
        GameObject* selected = engine::UIKeyNavigation::selected();
        auto* cell = selected ? selected->GetComponent<PhotonHostIcon>() : nullptr;
        // A selected tab, the search field or no selection at all has no PhotonHostIcon, and the
        // list is left alone.
        if (!cell) return;
        const auto& cells = filler->Cells();
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (cells[k] != cell) continue;
            if (k > static_cast<std::size_t>(kVisibleRows)) {
                filler->Drag(Vector2(0.0f, kCellPitch));
                engine::UIKeyNavigation::Select(cells[static_cast<std::size_t>(kVisibleRows)]->gameObject());
            } else if (k == 0) {
                filler->Drag(Vector2(0.0f, -kCellPitch));
                engine::UIKeyNavigation::Select(cells[1]->gameObject());
            }
            // One cell at most can be the selected one, and the list has just been moved, so the
            // walk ends here: a row is paged at most once a frame.
            break;
        }
    }
};

// The browser's scroll bar shows only while the list holds more rooms than its rows.
class HostsScrollLook : public engine::Behaviour {
public:
    engine::Ref<engine::UIScrollBar> bar;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(bar); }

protected:
    // The bar's size is the share of the list in view, so a list that fits gives about 1. The
    // limit of 0.999 absorbs rounding that would otherwise show a bar with nothing to scroll.
    void OnLateFrame() override {
        if (!bar) return;
        const bool needed = bar->barSize() < 0.999f;
        // SetActive is called on a change only, not in every frame.
        if (bar->gameObject()->activeSelf() != needed) bar->gameObject()->SetActive(needed);
    }
};

// A page of the menu joins the open menu's root: drawn at its scale and reached by the same
// keys as the menu's tabs. Without a menu (a room joined from an invitation) it stays a screen
// of its own. A page that keeps the arrows and Return takes them from the menu while it lives.
class OnlineMenuPage : public engine::Behaviour {
public:
    // Set by PageRoot before the page starts; OnStart reads it once, so a later change has no
    // effect on the menu's keys.
    bool ownKeys = false;

protected:
    void OnStart() override {
        GameObject* menu = GameObject::Find(kMenu);
        // Without a menu the page returns with its own UIRoot and UIKeyScreen in place, and needs
        // both to be scaled and reached by keys.
        if (!menu || menu == gameObject()) return;
        // Both components go at once and before the move: left in place, the page would sit under
        // the menu with a second root scaling it and a second key screen beside the menu's.
        if (auto* uiRoot = GetComponent<engine::UIRoot>()) engine::DestroyImmediate(uiRoot);
        if (auto* keys = GetComponent<engine::UIKeyScreen>()) engine::DestroyImmediate(keys);
        transform()->SetParent(menu->transform(), false);
        transform()->SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
        // Position and scale are set afresh after the move, since the values the page had as a
        // screen of its own would otherwise be applied on top of the menu's.
        transform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
        if (!ownKeys) return;
        if (auto* keys = menu->GetComponent<engine::UIKeyScreen>()) {
            keys->arrowsMove = false;
            keys->returnPresses = false;
            // Remembered only when the keys were really taken, so an empty reference tells
            // OnDestroyed that there is nothing to give back.
            menuKeys_ = keys;
        }
    }
    void OnDestroyed() override {
        if (!menuKeys_) return;
        // Both are simply set to true rather than to saved values, which relies on the menu having
        // both on whenever no page holds them.
        menuKeys_->arrowsMove = true;
        menuKeys_->returnPresses = true;
    }

private:
    engine::Ref<engine::UIKeyScreen> menuKeys_;
};

// Makes the root of a page. The keys are turned off on the page's own key screen as well, because
// that one stays in use when no menu is open; under a menu OnlineMenuPage removes it and turns off
// the menu's instead.
GameObject* PageRoot(const std::string& name, bool ownKeys) {
    GameObject* root = ScreenRoot(name);
    if (ownKeys)
        if (auto* keys = root->GetComponent<engine::UIKeyScreen>()) {
            keys->arrowsMove = false;
            keys->returnPresses = false;
        }
    root->AddComponent<OnlineMenuPage>()->ownKeys = ownKeys;
    return root;
}

// ---- builders

// A translated label whose key the code changes.
UILabelDynamic* KeyLabel(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, int size,
                         int depth, Color colour) {
    // The label draws the text, and UILabelDynamic on the same object chooses the words from a key
    // and the font from the language. Callers keep the returned component to change the key later;
    // the key may start empty, as the countdown's does.
    GameObject* go = theme::Node(parent, name, pos);
    auto* label = go->AddComponent<engine::UILabel>();
    label->SetDepth(depth);
    label->SetColor(colour);
    auto* text = go->AddComponent<UILabelDynamic>();
    text->type = UILabelDynamic::Type::Localization;
    text->fonts = {{LanguageCode::EN, "English"}, {LanguageCode::AR, "Arabic"}};
    text->SetColor(colour);
    text->SetTextKey(key);
    // The size of the text is carried by the node's scale, so scaling this node for another
    // purpose would change the letters.
    go->transform()->SetLocalScale(Vector3(static_cast<float>(size), static_cast<float>(size), 1.0f));
    return text;
}

// A tab shows the accent while its radio button is the chosen one (the button's own tints
// start from that colour).
class TabLook : public engine::Behaviour {
protected:
    void OnLateFrame() override {
        auto* radio = GetComponent<UIRadioButton>();
        auto* button = GetComponent<engine::UIButton>();
        // Works on a change only. shownActive_ starts as false, which matches the secondary style
        // a tab is built with, so an unchosen tab is not touched, while one already chosen is
        // tinted in its first late frame.
        if (!radio || !button || radio->isActive == shownActive_) return;
        shownActive_ = radio->isActive;
        // The default and hover colours are replaced along with the state; if only the shown
        // colour changed, the button's next hover tween would bring back the old tint.
        button->SetDefaultColor(shownActive_ ? Colours::kAccent : Colours::kSecondary);
        button->hover = shownActive_ ? Colours::kAccentHover : Colours::kSecondaryHover;
        button->UpdateColor(button->isEnabled(), true);
    }

private:
    bool shownActive_ = false;
};

// A tab of the menu: a radio button of the menu's group, tinted while chosen.
GameObject* Tab(GameObject* root, const std::string& name, const std::string& key, float x, const std::string& glyph,
                int order) {
    // Tabs are 190 wide and their callers place them 200 apart, which leaves 10 between
    // neighbours.
    GameObject* tab = theme::Button(root, name, key, {x, theme::kTopBarY}, kTabSize, kMenuDepth + 2, theme::ButtonStyle::Secondary, glyph);
    tab->GetComponent<engine::UIKeyNavigation>()->order = order;
    auto* radio = tab->AddComponent<UIRadioButton>();
    // The number only has to be the same for all tabs of this menu and different from other radio
    // groups: choosing one button releases the others of its group.
    radio->myGroup = 97;
    radio->activeColor = Colours::kAccent;
    radio->orginalColor = Colours::kSecondary;
    tab->AddComponent<TabLook>();
    return tab;
}

// Assembles the bar of tabs only; the pages are templates of their own. The back button's message
// goes to the root because OnlineMenuScreen, which has registered OnBack, sits there.
engine::GameObject* BuildMenu() {
    GameObject* root = ScreenRoot(kMenu);
    root->AddComponent<OnlineMenuScreen>();
    theme::Backdrop(root, kBackdrop, kMenuDepth);
    theme::SendOnClick(theme::TopBar(root, kMenuDepth), root, "OnBack");
    GameObject* rooms = Tab(root, "RoomsTab", "OnlineRooms", -365.0f, theme::Glyphs::kGlobe, 1);
    rooms->AddComponent<PhotonShowAllRoomsButton>();
    GameObject* create = Tab(root, "CreateTab", "OnlineCreate", -165.0f, theme::Glyphs::kFlag, 2);
    create->AddComponent<PhotonCreateHostButton>();
    MakeOlderModesTab(Tab(root, "ModesTab", "older_ModesTab", 35.0f, theme::Glyphs::kRoad, 3));
    theme::Text(root, "Title", "OnlineMenuTitle", {470.0f, theme::kTopBarY}, TextSize::kBody, Colours::kText, kMenuDepth + 3);
    return root;
}

// ---- the room browser

// The cell's track picture is the track drawn from above; a room on a track of no catalogue
// entry leaves the picture as it was.
class CellTrackLook : public engine::Behaviour {
public:
    engine::Ref<UITextureDynamic> picture;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(picture); }

protected:
    void OnLateFrame() override {
        auto* cell = GetComponent<PhotonHostIcon>();
        if (!cell || !picture) return;
        const PropertyTable* props = cell->currentWebRoom ? &cell->currentWebRoom->CreateOptions.CustomProperties
                                     : cell->currentRoom  ? &cell->currentRoom->customProperties
                                                          : nullptr;
        // A cell that holds no room at the moment keeps its last picture.
        if (!props) return;
        const std::string track = PropertyOr<std::string>(*props, "gameTrack", "");
        // The name is remembered only once the catalogue knows it, so an unknown or empty track is
        // looked up again in the next frame, whereas a known one costs a single string comparison.
        if (track == shown_ || !TrackListData::GetDataOf(track)) return;
        shown_ = track;
        if (auto texture = tracks::TrackPicture(track)) {
            // The material is made anew for this picture, so changing its texture does not reach
            // the pictures of other cells.
            picture->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored")));
            picture->SetTexture(texture);
        }
    }

private:
    std::string shown_;
};

// The row's watch button: shown for a running game, it joins as a watcher.
JoinWatchButton* WatchButton(GameObject* cell, int k, int depth) {
    GameObject* go = theme::Button(cell, "WatchButton" + std::to_string(k), "WatchMatch", {-196.0f, 0.0f}, {100.0f, 40.0f}, depth,
                                   theme::ButtonStyle::Secondary, theme::Glyphs::kVideo);
    // The button shares the key order of its cell, 10 + k, so the two stay together when the keys
    // walk the list.
    theme::MakePressable(go, {100.0f, 40.0f}, 10 + k);
    // The cell's own tap takes the depth of everything in it: the button, nearer the camera,
    // is hit first.
    go->transform()->SetLocalPosition(go->transform()->localPosition() + Vector3(0.0f, 0.0f, -1.0f));
    auto* watch = go->AddComponent<JoinWatchButton>();
    // The same component can also join as a player; this flag keeps the button to watching.
    watch->watchOnly = true;
    if (engine::Transform* label = go->transform()->Find("Label")) watch->watchLabel = label->gameObject();
    // Starts hidden, as the row has no room yet.
    go->SetActive(false);
    return watch;
}

// Builds row k of the list and fills in the fields of its PhotonHostIcon. With 5 visible rows,
// cell 1 stands at 84 * 2 = 168 and cell 5 at 168 - 336 = -168, so the view is centred on the
// list; cell 0 lands at 252 and cell 6 at -252, just outside it.
PhotonHostIcon* Cell(GameObject* list, int k) {
    const float y = kCellPitch * (static_cast<float>(kVisibleRows) * 0.5f - 0.5f) - kCellPitch * static_cast<float>(k - 1);
    GameObject* go = theme::Node(list, "Cell" + std::to_string(k), {0.0f, y});
    auto* cell = go->AddComponent<PhotonHostIcon>();
    const float left = -kCellSize.x * 0.5f;
    const int d = kPageDepth + 2;
    cell->backBg = theme::DynamicPicture(go, "Background", "Skorvane/BlueStripe", {}, kCellSize, d);
    cell->pingLabel = theme::Literal(go, "Row", "", {left + 30.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, d + 2);
    cell->flagIcon = theme::DynamicPicture(go, "iconFlag", "flags/flag_ZD", {left + 80.0f, 0.0f}, {36.0f, 24.0f}, d + 2);
    cell->hostLabel = theme::Literal(go, "Host", "", {left + 112.0f, 0.0f}, TextSize::kBody, Colours::kText, d + 2, Pivot::Left);
    // The host's name starts at -468 and is fitted into 220, so it ends at -248, just short of the
    // watch button, whose left edge is at -246. A wider limit would run under that button.
    theme::FitLabel(*cell->hostLabel, 220.0f);
    go->AddComponent<CellTrackLook>()->picture = theme::DynamicPicture(go, "Track", "Skorvane/RowBack", {-90.0f, 0.0f}, {96.0f, 64.0f}, d + 2);
    cell->gameStateLabel = KeyLabel(go, "State", "Waiting", {40.0f, 0.0f}, TextSize::kSmall, d + 2, Colours::kTextDim);
    cell->playersLabel = theme::Literal(go, "Players", "", {160.0f, 0.0f}, TextSize::kBody, Colours::kText, d + 2);
    cell->fullLabel = theme::Text(go, "Full", "RoomFull", {160.0f, 0.0f}, TextSize::kSmall, Colours::kBad, d + 2)->gameObject();
    cell->redVsBlueLabel = theme::Literal(go, "Teams", "", {255.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, d + 2);
    cell->signalStrengthIcon = theme::DynamicPicture(go, "Signal", "signalStrength4", {330.0f, 0.0f}, {30.0f, 22.0f}, d + 2);
    // The four format marks share one place, so no more than one should be active at a time. The
    // same holds for the players' count and the full mark, the join and too-late labels, and the
    // two version notes.
    cell->_1v1 = theme::Text(go, "_1v1", "Format1v1", {400.0f, 0.0f}, TextSize::kSmall, Colours::kText, d + 2)->gameObject();
    cell->_2v2 = theme::Text(go, "_2v2", "Format2v2", {400.0f, 0.0f}, TextSize::kSmall, Colours::kText, d + 2)->gameObject();
    cell->_3v3 = theme::Text(go, "_3v3", "Format3v3", {400.0f, 0.0f}, TextSize::kSmall, Colours::kText, d + 2)->gameObject();
    cell->_ctf = theme::Icon(go, "_ctf", theme::Glyphs::kFlag, {400.0f, 0.0f}, TextSize::kSmall, Colours::kText, d + 2)->gameObject();
    cell->withAIIcon = theme::Icon(go, "WithAI", theme::Glyphs::kCar, {455.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, d + 2)->gameObject();
    cell->footballIcon = theme::Icon(go, "Football", theme::Glyphs::kFutbol, {485.0f, 0.0f}, TextSize::kSmall, Colours::kText, d + 2)->gameObject();
    cell->tapBg = theme::Picture(go, "TapBg", theme::Sprites::kButton, {535.0f, 0.0f}, {72.0f, 40.0f}, Colours::kAccent, d + 1)->gameObject();
    cell->tapLabel = theme::Text(go, "TapLabel", "JoinRoom", {535.0f, 0.0f}, TextSize::kSmall, Colours::kTextDark, d + 3)->label.get();
    cell->lateToJoinLabel = theme::Text(go, "LateToJoin", "LateToJoin", {535.0f, 0.0f}, TextSize::kSmall, Colours::kBad, d + 3)->gameObject();
    cell->notAllowedByTeam = theme::Text(go, "NotAllowed", "NotYourTeam", {40.0f, -24.0f}, 14, Colours::kBad, d + 3)->gameObject();
    cell->newClient = theme::Text(go, "newClient", "NewerVersion", {left + 112.0f, -26.0f}, 14, Colours::kSelection, d + 3, Pivot::Left)->gameObject();
    cell->oldClient = theme::Text(go, "oldClient", "OlderVersion", {left + 112.0f, -26.0f}, 14, Colours::kSelection, d + 3, Pivot::Left)->gameObject();
    // Everything that depends on the room starts hidden, so an empty row shows none of the marks
    // that overlap. A new conditional mark belongs in this list too.
    for (GameObject* hidden : {cell->fullLabel.get(), cell->_1v1.get(), cell->_2v2.get(), cell->_3v3.get(), cell->_ctf.get(),
                               cell->withAIIcon.get(), cell->footballIcon.get(), cell->lateToJoinLabel.get(),
                               cell->notAllowedByTeam.get(), cell->newClient.get(), cell->oldClient.get(), cell->tapBg.get()})
        hidden->SetActive(false);
    // Hidden apart from the list above because the field holds the label itself and not its game
    // object.
    cell->tapLabel->gameObject()->SetActive(false);
    theme::MakePressable(go, kCellSize, 10 + k);
    auto* button = go->AddComponent<engine::UIButton>();
    // The tints go to the background picture, so the texts and icons of the row keep their colours
    // under the pointer.
    button->tweenTarget = cell->backBg->gameObject();
    button->hover = Color(1.15f, 1.15f, 1.15f, 1.0f);
    button->pressed = Color(0.8f, 0.8f, 0.8f, 1.0f);
    button->duration = 0.08f;
    cell->joinRoomButton = go->AddComponent<PhotonRoomGui>();
    cell->watchButton = WatchButton(go, k, d + 4);
    auto* drag = go->AddComponent<UIDragParent>();
    drag->dragDir = UIGridSelected::Alighnment::Vertical;
    return cell;
}

engine::GameObject* BuildHosts() {
    GameObject* root = PageRoot(kHosts, false);
    const int d = kPageDepth;
    // The rows below are placed in the page's own coordinates, where the cells reach from -580 to
    // 580; this caption starts at the same left edge.
    theme::Text(root, "ServersLabel", "OnlineRoomsCount", {-580.0f, 250.0f}, TextSize::kBody, Colours::kTextDim, d + 2, Pivot::Left);
    auto* count = theme::Literal(root, "Server count", "0", {-330.0f, 250.0f}, TextSize::kBody, Colours::kText, d + 2);
    // The search field.
    GameObject* search = theme::Node(root, "Search", {420.0f, 250.0f});
    theme::Picture(search, "Field", theme::Sprites::kPanel, {}, {340.0f, 44.0f}, Colours::kPanelLight, d + 1);
    theme::Icon(search, "Icon", theme::Glyphs::kGlobe, {-150.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, d + 2);
    auto* typed = theme::Literal(search, "text", "", {-128.0f, 0.0f}, TextSize::kSmall, Colours::kText, d + 2, Pivot::Left);
    auto* hint = theme::Text(search, "Hint", "SearchRooms", {-128.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, d + 2, Pivot::Left);
    // The field comes after the cells in the key order, which take 10 to 16.
    theme::MakePressable(search, {340.0f, 44.0f}, 30);
    auto* input = search->AddComponent<engine::UIInput>();
    input->label = typed;
    input->maxChars = 24;
    search->AddComponent<HostsFilter>()->input = input;
    // The clipped list of cells.
    GameObject* clip = theme::Node(root, "Hosts", {0.0f, kListY});
    auto* panel = clip->AddComponent<engine::UIPanel>();
    panel->clipping = engine::UIPanel::Clipping::HardClip;
    // The window is 1168 by 420: 4 to spare on either side of the cells, and exactly five pitches
    // high. It reaches from -210 to 210, while the spare cell above has its lower edge at 252 - 38
    // = 214, so at rest the spares are fully clipped.
    panel->clipRange = engine::Vector4(0.0f, 0.0f, kCellSize.x + 8.0f, kCellPitch * kVisibleRows);
    GameObject* list = theme::Node(clip, "List");
    auto* filler = list->AddComponent<PhotonNetworkHostsFiller>();
    filler->serversCount = count;
    filler->rowsCount = kVisibleRows;
    // The filler is given the pitch as the row's height, not the cell's 76, so that a step of the
    // list includes the gap and agrees with the drags of HostsKeys.
    filler->cellSize = Vector2(kCellSize.x, kCellPitch);
    // The order of creation matters: HostsKeys takes index 0 for the spare above and anything past
    // 5 for the one below.
    for (int k = 0; k < kCells; ++k) Cell(list, k);
    filler->noserversLabel =
        theme::Text(root, "NoServers", "NoServersAvailable", {0.0f, kListY}, TextSize::kBody, Colours::kTextDim, d + 2)->gameObject();
    // Of the two messages in the same place only the connecting one starts visible, as the page
    // opens before any rooms have arrived.
    filler->noserversLabel->SetActive(false);
    filler->connectingLabel =
        theme::Text(root, "Connecting", "OnlineConnecting", {0.0f, kListY}, TextSize::kBody, Colours::kTextDim, d + 2)->gameObject();
    // Right of the cells, as tall as the visible rows.
    const float barHeight = kCellPitch * static_cast<float>(kVisibleRows) - 8.0f;
    // The bar's centre is at 594 and it is 10 wide, so it covers 589 to 599, clear of the clip's
    // right edge at 584. It hangs on the root because inside the clip it would be cut away.
    GameObject* bar = theme::Node(root, "HostsScrollBar", {kCellSize.x * 0.5f + 14.0f, kListY});
    auto* scroll = bar->AddComponent<engine::UIScrollBar>();
    scroll->background = theme::Picture(bar, "Track", theme::Sprites::kBar, {}, {10.0f, barHeight}, Colours::kPanelLight, d + 2);
    scroll->foreground = theme::Picture(bar, "Thumb", theme::Sprites::kBarFill, {}, {10.0f, barHeight}, Colours::kText, d + 3);
    scroll->direction = engine::UIScrollBar::Direction::Vertical;
    filler->scrollbar = scroll;
    bar->SetActive(false);
    // The component sits on the root and not on the bar: it has to keep running while the bar is
    // inactive in order to show it again.
    root->AddComponent<HostsScrollLook>()->bar = scroll;
    theme::Node(root, "ServersHints");
    root->AddComponent<HostsKeys>()->filler = filler;
    (void)hint;
    return root;
}

// ---- the create-room page

GameObject* ModeTab(GameObject* root, photon_CreateRoom* screen, const std::string& name, const std::string& key, float x,
                    int order) {
    GameObject* tab = theme::Node(root, name, {x, 250.0f});
    // The tab carries two complete looks, one over the other, and the toggle is given both to
    // switch between. Their parts share depths, so only one look should be active at a time.
    auto* on = theme::Node(tab, "On");
    theme::Picture(on, "Background", theme::Sprites::kButton, {}, {170.0f, 44.0f}, Colours::kAccent, kPageDepth + 2);
    theme::Text(on, "Label", key, {}, TextSize::kSmall, Colours::kTextDark, kPageDepth + 4);
    auto* off = theme::Node(tab, "Off");
    theme::Picture(off, "Background", theme::Sprites::kButton, {}, {170.0f, 44.0f}, Colours::kPanelLight, kPageDepth + 2);
    theme::Text(off, "Label", key, {}, TextSize::kSmall, Colours::kText, kPageDepth + 4);
    theme::MakePressable(tab, {170.0f, 44.0f}, order);
    tab->AddComponent<engine::UIButton>();
    // The press goes to the controller's object, while the toggle only carries the state and the
    // looks.
    theme::SendOnClick(tab, screen->gameObject(), "selectMode");
    auto* toggle = tab->AddComponent<UIToggle>();
    toggle->on = on;
    toggle->off = off;
    // The place in this list is the number of the mode, so tabs have to be built in the order of
    // the modes.
    screen->modes.emplace_back(toggle);
    return tab;
}

// Builds one item of the carousel, in the form that FillTrackCarousel calls for each track. Items
// are 240 wide and 260 apart, the same step as the grid's cellWidth; changing one without the
// other would put the items out of line with the grid.
PhotonTrackButton* TrackItem(GameObject* list, const TrackData& data, int index, int place) {
    const Vector2 size(240.0f, 200.0f);
    GameObject* item = theme::Node(list, data.name, {260.0f * static_cast<float>(place), 0.0f});
    auto* background = theme::Panel(item, "Background", {}, size, kPageDepth + 2, Colours::kPanelLight);
    auto* art = theme::Node(item, "Art", {0.0f, 18.0f});
    // The picture takes its size from the node's scale, 200 by 136, which is why nothing else is
    // placed under this node.
    art->transform()->SetLocalScale(Vector3(200.0f, 136.0f, 1.0f));
    art->AddComponent<engine::UITexture>()->SetDepth(kPageDepth + 3);
    art->AddComponent<UITextureDynamic>()->SetFile("ItemArt");
    theme::Icon(item, "Icon", theme::Glyphs::kRoad, {0.0f, 18.0f}, TextSize::kHuge, Colours::kAccent, kPageDepth + 4);
    tracks::ShowTrackPicture(item, data.name);
    theme::Text(item, "Name", data.readableName, {0.0f, -76.0f}, TextSize::kSmall, Colours::kText, kPageDepth + 4);
    // The frame's depth lies above every other part of the item, which go up to 4 over the page's
    // base, so the selection is never covered.
    CarouselItemPress(item, background, size, place, kPageDepth + 5)->duration = 0.08f;
    auto* track = item->AddComponent<PhotonTrackButton>();
    // The two numbers can differ: index is the one handed over for the track, place is the
    // position in the row, which also sets the item's offset and key order.
    track->index = index;
    track->guiIndex = place;
    return track;
}

// The computer-driver switch shows the controller's setting, which outlives the page.
class AISwitchLook : public engine::Behaviour {
public:
    engine::Ref<UICheckboxDynamic> box;
    engine::Ref<GameObject> noAI;
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(box);
        map.Remap(noAI);
    }

protected:
    // The switch was already given withAI by the builder, but the setting can have changed by the
    // time the page starts, so it is read again here. The line about missing computer drivers is
    // shown exactly when the setting is off.
    void OnStart() override {
        if (box) box->SetValue(NetworkLobby::withAI, false);
        if (noAI) noAI->SetActive(!NetworkLobby::withAI);
    }
};

// The invite list's note: with the friends header up and not one row holding a player to
// invite, a line says so in place of the empty rows.
class InviteListNote : public engine::Behaviour {
public:
    engine::Ref<GameObject> header;
    engine::Ref<GameObject> rows;
    engine::Ref<GameObject> note;
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(header);
        map.Remap(rows);
        map.Remap(note);
    }

protected:
    void OnLateFrame() override {
        if (!note) return;
        bool anyone = false;
        // Inactive rows are searched as well, and a row counts only if it holds a member. With no
        // rows object nobody counts, so the note then follows the header alone.
        if (rows)
            for (InviteItem* row : rows->GetComponentsInChildren<InviteItem>(true)) anyone = anyone || row->member != nullptr;
        const bool show = header && header->activeSelf() && !anyone;
        if (note->activeSelf() != show) note->SetActive(show);
    }
};

engine::GameObject* BuildCreatePage() {
    GameObject* root = PageRoot(kCreatePage, true);   // Left and Right move the carousel, Return creates
    // The controller is added first because the tabs, switches and messages built below refer to
    // it or send to its object.
    auto* screen = root->AddComponent<photon_CreateRoom>();
    // The two arrays go together by index: a mode's tab and the line that explains it. A further
    // mode needs an entry in both and a higher limit in the loop.
    const char* modeKeys[] = {"Format1v1", "Format2v2", "Format3v3", "CaptureTheField"};
    const char* modeLines[] = {"OnlineTwoPlayers", "OnlineFourPlayers", "OnlineSixPlayers", "OnlineCaptureLine"};
    for (int i = 0; i < 4; ++i) {
        ModeTab(root, screen, "Mode" + std::to_string(i), modeKeys[i], -450.0f + 185.0f * static_cast<float>(i), i + 1);
        // All four lines stand in one place and start hidden. The label's left edge is -450 - 85 =
        // -535, which is also the left edge of the first tab, as a tab is 170 wide.
        GameObject* line = theme::Node(root, "ModeLine" + std::to_string(i), {-450.0f, 200.0f});
        theme::Text(line, "Label", modeLines[i], {-85.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, kPageDepth + 3, Pivot::Left);
        line->SetActive(false);
        // Despite its name this list holds the explaining lines, not the tabs, whose toggles are
        // in screen->modes; both are filled in the same pass, so equal indices mean the same mode.
        screen->tabs.emplace_back(line);
    }
    // The carousel of tracks that have a level.
    GameObject* list = theme::Node(root, "items", {-390.0f, 20.0f});
    list->AddComponent<engine::UIGrid>()->cellWidth = 260.0f;
    auto* grid = list->AddComponent<UIGridSelected>();
    // The grid's own name, separate from that of its game object, which is "items".
    grid->name = "online_track";
    screen->grid = grid;
    FollowCarouselChoice(root, grid);
    FillTrackCarousel(list, &TrackItem);
    theme::Text(root, "TrackHint", "OnlineChooseTrack", {0.0f, -110.0f}, TextSize::kSmall, Colours::kTextDim, kPageDepth + 3);
    // The switches and the password.
    OnlineSwitch(root, "PrivateSwitch", "OnlinePrivateRoom", {-580.0f, -170.0f}, root, "OnPrivateGame", false, 40, kPageDepth);
    // The panel comes hidden. Its field and check box are handed to the controller, which receives
    // OnPrivateGame from the switch above.
    const PasswordPanel password = BuildPasswordPanel(root, {-120.0f, -170.0f}, -10.0f, kPageDepth);
    screen->password = password.password;
    screen->checkBox = password.checkBox;
    auto* ai = OnlineSwitch(root, "AISwitch", "OnlineComputerDrivers", {-580.0f, -225.0f}, root, "OnEnableAI",
                            NetworkLobby::withAI, 42, kPageDepth);
    screen->no_ai_label =
        theme::Text(root, "no_ai_label", "OnlineNoComputerDrivers", {-120.0f, -225.0f}, TextSize::kSmall, Colours::kTextDim,
                    kPageDepth + 3, Pivot::Left)->gameObject();
    auto* look = root->AddComponent<AISwitchLook>();
    look->box = ai;
    // Taken from the controller's field, so the label has to be built before this line.
    look->noAI = screen->no_ai_label;
    return root;
}

// ---- the room players screen

JoinedPlayerGUI* PlayerRow(GameObject* parent, const std::string& name, Vector2 pos, float width, bool kick) {
    // Builds one row for a player. A row with a kick button is used for players without a team;
    // team rows leave cickButton empty, so code that handles rows of both kinds has to check it.
    GameObject* go = theme::Node(parent, name, pos);
    auto* row = go->AddComponent<JoinedPlayerGUI>();
    const int d = kPageDepth + 2;
    const float left = -width * 0.5f;
    row->background = theme::DynamicPicture(go, "Background", "Skorvane/RowBack", {}, {width, 50.0f}, d);
    row->image = theme::DynamicPicture(go, "Avatar", "Profile", {left + 28.0f, 0.0f}, {38.0f, 38.0f}, d + 1);
    row->nameLabel = theme::Literal(go, "Name", "", {left + 56.0f, 0.0f}, TextSize::kSmall, Colours::kText, d + 2, Pivot::Left);
    // The name gets 45 percent of the row: in a row of 520 that is 234, from -204 to 30, which
    // leaves the right half to the state, the button and the ping.
    theme::FitLabel(*row->nameLabel, width * 0.45f);
    row->pingLabel = theme::Literal(go, "Ping", "", {width * 0.5f - 30.0f, 0.0f}, 14, Colours::kTextDim, d + 2);
    // With a kick button the state moves further from the edge to make room: a row of 520 puts it
    // at 260 - 150 = 110, the button at 190 and the ping at 230. A team row of 440 has no button
    // and also gets 220 - 110 = 110.
    const float state = width * 0.5f - (kick ? 150.0f : 110.0f);
    row->readyLabel = theme::Text(go, "ReadyLabel", "OnlineReady", {state, 0.0f}, 14, Colours::kGood, d + 2)->gameObject();
    row->startLabel = theme::Text(go, "StartLabel", "OnlineHost", {state, 0.0f}, 14, Colours::kSelection, d + 2)->gameObject();
    row->waitingLabel = theme::Text(go, "WaitingLabel", "Waiting", {state, 0.0f}, 14, Colours::kTextDim, d + 2)->gameObject();
    // The three states lie on the same spot, so all start hidden until the row has a player.
    for (GameObject* label : {row->readyLabel.get(), row->startLabel.get(), row->waitingLabel.get()}) label->SetActive(false);
    if (kick) {
        GameObject* button = theme::Button(go, "KickButton", "", {width * 0.5f - 70.0f, 0.0f}, {36.0f, 36.0f}, d + 2,
                                           theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
        // The message is matched by its text, so this spelling has to stay equal to the one the
        // row's component registers.
        theme::SendOnClick(button, go, "onCkickPlayerPressed");
        button->SetActive(false);
        row->cickButton = button;
    }
    return row;
}

engine::GameObject* BuildPlayers() {
    GameObject* root = PageRoot(kPlayers, false);
    const int d = kPageDepth;
    // The controller sits on the root, and every button and switch below sends its message there.
    auto* screen = root->AddComponent<JoinedPlayersGUI>();
    // Over the menu its backdrop serves; alone (a room joined from an invitation) the screen has its own.
    screen->backgroundObjects = theme::Node(root, "backgroundObjects");
    theme::Backdrop(screen->backgroundObjects.get(), kBackdrop, d);
    theme::Text(root, "Title", "OnlineRoomPlayers", {-330.0f, 245.0f}, TextSize::kBody, Colours::kText, d + 3);
    // Six rows 60 apart run from 185 down to -115, which covers a full room of two teams of three
    // before anyone has chosen a side. The invite list starts below them, at -150.
    for (int i = 0; i < 6; ++i)
        screen->unteamedPlayers.emplace_back(
            PlayerRow(root, "Player" + std::to_string(i), {-330.0f, 185.0f - 60.0f * static_cast<float>(i)}, 520.0f, true));
    theme::Text(root, "RedHeader", "OnlineRedTeam", {250.0f, 245.0f}, TextSize::kSmall, Colours::kBad, d + 3);
    theme::Text(root, "BlueHeader", "OnlineBlueTeam", {250.0f, 40.0f}, TextSize::kSmall, Colours::kSecondaryHover, d + 3);
    // Each pass adds one row to either team, so equal indices mean equal places. Rows are 50 high
    // and 50 apart: red at 190, 140 and 90, blue at -15, -65 and -115.
    for (int i = 0; i < 3; ++i) {
        screen->team1Players.emplace_back(
            PlayerRow(root, "Red" + std::to_string(i), {300.0f, 190.0f - 50.0f * static_cast<float>(i)}, 440.0f, false));
        screen->team2Players.emplace_back(
            PlayerRow(root, "Blue" + std::to_string(i), {300.0f, -15.0f - 50.0f * static_cast<float>(i)}, 440.0f, false));
    }
    screen->joinTeam1Button = theme::SendOnClick(theme::Button(root, "JoinRedButton", "JoinRed", {440.0f, 245.0f}, {160.0f, 40.0f},
                                                               d + 3, theme::ButtonStyle::Secondary),
                                                 root, "OnJoinTeam1Clicked");
    screen->joinTeam2Button = theme::SendOnClick(theme::Button(root, "JoinBlueButton", "JoinBlue", {440.0f, 40.0f}, {160.0f, 40.0f},
                                                               d + 3, theme::ButtonStyle::Secondary),
                                                 root, "OnJoinTeam2Clicked");
    screen->progress = theme::Text(root, "progress", "JoiningTeam", {300.0f, -170.0f}, TextSize::kSmall, Colours::kText, d + 3)->gameObject();
    // Shown only while a change of team is under way, so it starts hidden.
    screen->progress->SetActive(false);
    screen->enableTeam1AI = OnlineSwitch(root, "EnableTeam1AI", "OnlineRedDrivers", {100.0f, -215.0f}, root, "OnEnableTeam1AI",
                                         true, 60, kPageDepth);
    screen->enableTeam2AI = OnlineSwitch(root, "EnableTeam2AI", "OnlineBlueDrivers", {100.0f, -260.0f}, root, "OnEnableTeam2AI",
                                         true, 61, kPageDepth);
    // The start button: "Start" for the room's master, "Ready" for the others.
    GameObject* start = theme::Button(root, "StartButton", "", {470.0f, -300.0f}, {220.0f, 56.0f}, d + 3);
    theme::Text(start, "Start", "Start", {}, TextSize::kBody, Colours::kTextDark, d + 5);
    auto* ready = theme::Text(start, "Ready", "OnlineReadyButton", {}, TextSize::kBody, Colours::kTextDark, d + 5);
    ready->gameObject()->SetActive(false);
    theme::SendOnClick(start, root, "OnStartButtonClicked");
    // The keys begin on this button, so Return works at once without moving the selection.
    start->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    screen->startButton = start;
    GameObject* count = theme::Node(root, "ServerCountStart", {100.0f, -300.0f});
    auto* countdown = count->AddComponent<ServerCountStart>();
    countdown->titleLabel = theme::Literal(count, "title", "", {}, TextSize::kSmall, Colours::kText, d + 3);
    // The key is empty until the countdown supplies one.
    countdown->label = KeyLabel(count, "count", "", {60.0f, 0.0f}, TextSize::kBody, d + 3, Colours::kText);
    screen->startCounter = countdown;
    GameObject* close = theme::Button(root, "CloseButton", "OnlineLeaveRoom", {-470.0f, -300.0f}, {200.0f, 50.0f}, d + 3,
                                      theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    theme::SendOnClick(close, root, "OnCloseClicked");
    // Has to run before the note is wired, since the note copies the friends header and the list
    // from the controller's fields.
    BuildInviteList(root, screen, {-330.0f, -150.0f}, d);
    auto* note = root->AddComponent<InviteListNote>();
    note->header = screen->friendsHeader;
    // Without a list the reference stays empty, which InviteListNote treats as nobody to invite.
    if (screen->betterList) note->rows = screen->betterList->gameObject();
    note->note = theme::Text(root, "NoFriendsToInvite", "rooms_NoFriendsToInvite", {-330.0f, -190.0f}, TextSize::kSmall,
                             Colours::kTextDim, d + 3)->gameObject();
    note->note->SetActive(false);
    return root;
}

// ---- pictures

std::shared_ptr<engine::Asset> Stripe(Color fill, Color edge) {
    constexpr int w = 64, h = 16;
    auto picture = std::make_shared<engine::Texture2D>(w, h);
    std::vector<Color> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y * w + x)] = x < 3 ? edge : fill;
    picture->SetPixels(pixels);
    return picture;
}

// Draws four bars that grow to the right, with 4 - level of them bright and the rest grey: level 0
// lights all four, level 3 only the shortest, level 4 none. The ground stays transparent, so the
// row shows through between them.
std::shared_ptr<engine::Asset> Bars(int level) {
    constexpr int w = 30, h = 22;
    auto picture = std::make_shared<engine::Texture2D>(w, h);
    std::vector<Color> pixels(static_cast<std::size_t>(w * h), Color(0.0f, 0.0f, 0.0f, 0.0f));
    for (int bar = 0; bar < 4; ++bar) {
        const Color ink = bar < 4 - level ? Color(0.95f, 0.96f, 0.94f, 1.0f) : Color(0.4f, 0.42f, 0.46f, 1.0f);
        // The first bar gives 21 - 5 = 16 and the fourth 21 - 20 = 1, so with y running to 21 they
        // are 6 and 21 rows high. The row index is turned over when writing, which makes the bars
        // stand on row 0, the bottom of the texture.
        const int top = h - 1 - (bar + 1) * 5;
        for (int y = std::max(0, top); y < h; ++y)
            for (int x = bar * 7 + 1; x < bar * 7 + 6; ++x) pixels[static_cast<std::size_t>((h - 1 - y) * w + x)] = ink;
    }
    picture->SetPixels(pixels);
    return picture;
}

// Registers a function for each picture rather than the picture itself. The screens ask for names
// such as Skorvane/RowBack without the theme's folder, while the registration carries it.
void RegisterPictures() {
    const std::string theme = "theme1/HD/";
    engine::Resources::RegisterAsset(theme + "Skorvane/BlueStripe",
                                     [] { return Stripe(Color(0.16f, 0.20f, 0.30f, 1.0f), Color(0.30f, 0.52f, 0.90f, 1.0f)); });
    engine::Resources::RegisterAsset(theme + "Skorvane/RedStripe",
                                     [] { return Stripe(Color(0.24f, 0.15f, 0.17f, 1.0f), Color(0.86f, 0.26f, 0.24f, 1.0f)); });
    engine::Resources::RegisterAsset(theme + "Skorvane/RowBack",
                                     [] { return Stripe(Color(0.22f, 0.24f, 0.28f, 1.0f), Color(0.5f, 0.52f, 0.56f, 1.0f)); });
    // Flags of a few countries the leaderboards do not draw.
    const auto& drawn = LeaderboardFlagCodes();
    float hue = 0.05f;
    for (const char* code : {"ES", "MX", "AR", "FR", "DE", "GB", "US", "TR", "MA", "DZ", "TN", "JO", "LB", "IQ"}) {
        // Stepped before the check for flags already drawn, so a country's colours depend on its
        // place in the list alone and do not shift when others are skipped.
        hue += 0.07f;
        if (std::find(drawn.begin(), drawn.end(), code) != drawn.end()) continue;
        // For the first code hue is 0.12, giving a fill of (0.12, 0.5, 0.88) and a band of (0.88,
        // 0.8, 0.12). Stripe puts the second colour at the left edge, whatever the names here
        // suggest. The function captures both by value because it can run after the loop has
        // ended.
        const Color top(hue, 0.5f, 1.0f - hue, 1.0f), bottom(1.0f - hue, 0.8f, hue, 1.0f);
        engine::Resources::RegisterAsset(theme + "flags/flag_" + code, [top, bottom] { return Stripe(top, bottom); });
    }
    // Level 0 is the region of the lowest ping: full bars.
    for (int level = 0; level <= 4; ++level)
        engine::Resources::RegisterAsset(theme + "signalStrength" + std::to_string(level), [level] { return Bars(level); });
}

} // namespace

// Has to run before any of these screens is opened by name. The pictures and the templates are
// independent of each other here, as the builders refer to pictures by name only.
void RegisterOnlineMenuContent() {
    RegisterPictures();
    engine::Resources::RegisterTemplate(kMenu, &BuildMenu);
    engine::Resources::RegisterTemplate(kHosts, &BuildHosts);
    engine::Resources::RegisterTemplate(kCreatePage, &BuildCreatePage);
    engine::Resources::RegisterTemplate(kPlayers, &BuildPlayers);
}

} // namespace content
