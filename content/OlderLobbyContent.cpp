/*
 * Builds the older online lobby: a menu of switchable pages, a room screen, a track page and the
 * garage entry that opens it all. The menu's buttons send named messages to its root, where
 * OlderLobbyScreen turns pages on and off by their path. Creating a room starts the lobby's
 * routine and then swaps the menu for the room screen through GuiManager. Lists are filled by
 * scripts that get an inactive template from here. Template names, node paths and message names
 * are plain strings, so a rename has to be made at both ends.
 */
#include "content/OlderLobbyContent.h"

#include <memory>
#include <string>
#include <vector>

#include "content/GarageInterface.h"
#include "content/InterfaceRoot.h"
#include "content/OlderLobbyModes.h"
#include "content/OnlineLobbyParts.h"
#include "content/TrackPlaceholders.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "menus/PhotonModeButton.h"
#include "menus/TrackListData.h"
#include "multiplayer/ButtonMultiplayerCreate.h"
#include "multiplayer/ButtonMultiplayerStates.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/MultiplayerMenu.h"
#include "multiplayer/MultiplayerUpdateHostIcon.h"
#include "multiplayer/MultiplayerUpdatePlayerIcon.h"
#include "multiplayer/NetworkHostsFiller.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkPhysicalServersFiller.h"
#include "multiplayer/PhotonButtonMultiplayerEnd.h"
#include "multiplayer/PhotonNetworkPlayersFiller.h"
#include "multiplayer/PhotonPlayerInformation.h"
#include "multiplayer/PhotonStart.h"
#include "multiplayer/PhotonUpdatePlayerIcon.h"
#include "multiplayer/PhysicalServerInformation.h"
#include "multiplayer/ProModeButton.h"
#include "multiplayer/RoomSettingCyclers.h"
#include "multiplayer/photon_CreateRoom.h"
#include "platform/RoomClient.h"
#include "ui/EnableWhenOnline.h"
#include "ui/GuiManager.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UIGridPaging.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"


namespace content {
namespace {

using namespace theme::names;

constexpr const char* kOlderMenu = "multiplayer_menu";
// Used both to register the room screen and to open it through GuiManager, so the two always
// agree.
constexpr const char* kOlderPlayers = "multiplayer_players";
constexpr const char* kEntryObject = "MultiplayerGameButton";
constexpr const char* kEntryButton = "OlderLobbyButton";
constexpr const char* kRowBack = "OlderLobby/RowBack";

// Every camera of the interface layer draws all of it by depth: both screens take a band above
// the online menu's.
constexpr int kOlderMenuDepth = 120;      // 120..139
// Twenty depths are set aside for each screen; the highest offset the room screen passes directly
// is d + 5, which is 145.
constexpr int kOlderPlayersDepth = 140;   // 140..159

constexpr Vector2 kServerCell{72.0f, 96.0f};
// Tiles are 72 wide, so this leaves 4 between neighbours.
constexpr float kServerPitch = 76.0f;
// Rows are 50 high, so this leaves 10 between them. RowPitch turns it into world units for the
// player list.
constexpr float kRowPitch = 60.0f;
const Color kOlderBackdrop(0.05f, 0.06f, 0.09f, 0.95f);

// A translated label whose key the code sets through its UILabelDynamic: the theme's text
// follows the key, in the current language's font.
class KeyToThemeText : public engine::Behaviour {
protected:
    // Compares two keys each late frame. For example, after SetTextKey("Start") the dynamic label
    // holds "Start" while the theme text still has the empty key, so the new key is passed on and
    // gets translated. Nothing happens until both components and the label exist.
    void OnLateFrame() override {
        auto* dynamic = GetComponent<UILabelDynamic>();
        auto* text = GetComponent<ThemeText>();
        if (!dynamic || !text || !text->label) return;
        const std::string& key = dynamic->TextKey();
        if (key != text->key) text->SetKey(key);
        // The dynamic label writes its key as it is; the theme's translation goes back on.
        else if (!key.empty() && text->label->text() == key && !applied_) text->Apply();
        applied_ = text->label->text() != key;
    }

private:
    // True when the last check found the label showing something other than its raw key. The
    // translation is put back only while this is false, so a raw key that reappears first clears
    // the flag and is replaced in the next late frame.
    bool applied_ = false;
};

// A label whose text the code sets (as is, or by translation key).
UILabelDynamic* CodeLabel(GameObject* parent, const std::string& name, Vector2 pos, int size, int depth, Color colour,
                          bool translated, Pivot pivot = Pivot::Center) {
    // Both kinds start out empty; the text arrives later through the UILabelDynamic.
    GameObject* go = translated ? theme::Text(parent, name, "", pos, size, colour, depth, pivot)->gameObject()
                                : theme::Literal(parent, name, "", pos, size, colour, depth, pivot)->gameObject();
    auto* text = go->AddComponent<UILabelDynamic>();
    text->type = UILabelDynamic::Type::None;
    text->SetColor(colour);
    // Only translated labels get the follower. Names, pings and counts are shown as set, so a
    // player called "Start" would not be translated.
    if (translated) go->AddComponent<KeyToThemeText>();
    return text;
}

// Either screen closes by its back button or Escape and gives the garage back.
class OlderLobbyScreen : public engine::Behaviour {
public:
    // These names are what the buttons and the create step send. A message sent under a name not
    // registered here does not reach this class's handlers.
    OlderLobbyScreen() {
        RegisterMessage("OnBack", &OlderLobbyScreen::OnBack);
        RegisterMessage("createMultiplayerSucceed", &OlderLobbyScreen::createMultiplayerSucceed);
        RegisterMessage("ShowMain", &OlderLobbyScreen::ShowMain);
        RegisterMessage("ShowServers", &OlderLobbyScreen::ShowServers);
        RegisterMessage("ShowHosts", &OlderLobbyScreen::ShowHosts);
        RegisterMessage("ShowName", &OlderLobbyScreen::ShowName);
        RegisterMessage("ShowConnection", &OlderLobbyScreen::ShowConnection);
    }
    // Only raises a flag. The closing waits for OnLateFrame, so the screen is not cleared while
    // the click that asked for it is still being handled.
    void OnBack() { back_ = true; }
    void ShowMain() { Show(MultiplayerMenu::kMain); }
    void ShowServers() { Show("Camera/Anchor/Panel/serverScreen"); }
    void ShowHosts() { Show("Camera/Anchor/Panel/hostList"); }
    void ShowName() { Show("Camera/Anchor/Panel/name"); }
    void ShowConnection() { Show("Camera/Anchor/Panel/multiplayer_connectionTesting"); }

    // The name page's create step asked for the room: it is created on the chosen track (else
    // the catalogue's first) and the room screen takes the menu's place.
    void createMultiplayerSucceed() {
        // An empty track name counts as no choice. If the catalogue is missing or empty too, the
        // empty name is what goes to the create routine.
        std::string track = PlayerPrefsWrapper::GetString("gameTrack", "");
        if (track.empty())
            if (auto* list = TrackListData::Instance(); list && !list->tracks.empty()) track = list->tracks.front().name;
        // Name and version are set before the create routine starts, so they are in place when it
        // runs. A nickname already set is kept; otherwise the stored player name is used, or
        // "guest" with a number, such as guest57.
        auto& client = GameRoomService::Client();
        if (client.Nickname().empty())
            client.SetNickname(PlayerPrefsWrapper::GetString("playerName", "guest" + std::to_string(engine::Random::Range(0, 999))));
        client.LocalPlayer().customProperties.Set(std::string("version"), NetworkLobby::version);
        if (auto* lobby = NetworkLobby::Get()) lobby->StartRoutine(lobby->Create_Room(track));
        // The change of screen does not wait for the room to exist; until it does, StartWhenInRoom
        // keeps the start button from taking presses.
        toPlayers_ = true;
    }

protected:
    void OnFrame() override {
        // Uses the same flag as the back button, so pressing both in one frame closes the screen
        // once.
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) back_ = true;
    }
    void OnLateFrame() override {
        // Moving on to the room screen is checked first and returns early, so it wins over a back
        // request made in the same frame.
        if (toPlayers_) {
            toPlayers_ = false;
            GuiManager::ClearGui();
            GuiManager::SetGui(kOlderPlayers, "");
            return;
        }
        if (!back_) return;
        back_ = false;
        GuiManager::ClearGui();
        // Done only on a real exit; going on to the room screen skips it because the interface is
        // still covering the garage.
        GiveGarageCameraBack();
    }

private:
    void Show(const char* path) {
        // The main page is held apart from the hidden ones, so it is added to make one list of
        // pages to go through.
        std::vector<const char*> all(std::begin(MultiplayerMenu::kHidden), std::end(MultiplayerMenu::kHidden));
        all.push_back(MultiplayerMenu::kMain);
        // Turns on the page whose path equals the one asked for and turns the others off: ShowName
        // leaves just the name page on. The comparison is by text, since equal paths may be
        // different pointers. Pages that do not exist are passed over, and a path outside the list
        // would hide them all.
        for (const char* panel : all)
            if (engine::Transform* t = transform()->Find(panel)) t->gameObject()->SetActive(std::string(panel) == path);
    }
    bool back_ = false;
    bool toPlayers_ = false;
};

// The list lays its rows cellHeight apart in world units: the layout's row pitch at the
// interface's present scale.
class RowPitch : public engine::Behaviour {
protected:
    // Worked out again every late frame so that it follows a change of window size: at a vertical
    // scale of 0.5 the pitch of 60 becomes 30 world units.
    void OnLateFrame() override {
        if (auto* filler = GetComponent<PhotonNetworkPlayersFiller>())
            filler->cellHeight = kRowPitch * transform()->lossyScale().y;
    }
};

// The start button takes presses once the room exists.
class StartWhenInRoom : public engine::Behaviour {
protected:
    void OnLateFrame() override {
        const bool inRoom = GameRoomService::Client().InRoom();
        // Acts only when the state changes, so other changes to the button are not overwritten
        // every frame.
        if (inRoom == shown_) return;
        shown_ = inRoom;
        PhotonStart::SetPressable(gameObject(), inRoom);
    }

private:
    // Starts as true to match a newly built button, which can be pressed. Outside a room, the
    // first late frame therefore switches it off.
    bool shown_ = true;
};

// Both the menu and the room screen start here, which is how each gets its own handler for OnBack
// and Escape.
GameObject* OlderRoot(const std::string& name) {
    GameObject* root = ScreenRoot(name);
    root->AddComponent<OlderLobbyScreen>();
    return root;
}

// Returns the back button without linking its click; the caller has to connect it.
GameObject* Header(GameObject* root, const std::string& titleKey, int depth) {
    GameObject* back = theme::TopBar(root, depth);
    theme::Text(root, "Title", titleKey, {0.0f, theme::kTopBarY}, TextSize::kBody, Colours::kText, depth + 3);
    return back;
}

// ---- the menu

void MainPanel(GameObject* panels, GameObject* root, int d) {
    GameObject* main = theme::Node(panels, "multiplayer_main");
    auto* heading = theme::Text(main, "Heading", "OlderMainHeading", {0.0f, 150.0f}, TextSize::kBody, Colours::kText, d + 3);
    heading->gameObject()->AddComponent<ButtonMultiplayerInit>();
    theme::Text(main, "Hint", "OlderMainHint", {0.0f, 100.0f}, TextSize::kSmall, Colours::kTextDim, d + 3);
    GameObject* join = theme::Button(main, "JoinButton", "OlderFindServers", {-340.0f, -20.0f}, {320.0f, 120.0f}, d + 2,
                                     theme::ButtonStyle::Primary, theme::Glyphs::kGlobe);
    // Selection order runs left to right over the three buttons, starting here. They are 320 wide
    // and 340 apart, which leaves 20 between them.
    join->GetComponent<engine::UIKeyNavigation>()->order = 1;
    join->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    join->AddComponent<MultiplayerJoinButton>();
    // The message that turns the page goes to the root, apart from whatever the button's own
    // script does.
    theme::SendOnClick(join, root, "ShowServers");
    GameObject* create = theme::Button(main, "CreateHostButton", "OlderNewGame", {0.0f, -20.0f}, {320.0f, 120.0f}, d + 2,
                                       theme::ButtonStyle::Secondary, theme::Glyphs::kFlag);
    create->GetComponent<engine::UIKeyNavigation>()->order = 2;
    create->AddComponent<MultiplayerCreateHostButton>();
    theme::SendOnClick(create, root, "ShowName");
    GameObject* test = theme::Button(main, "ConnectionButton", "OlderConnection", {340.0f, -20.0f}, {320.0f, 120.0f}, d + 2,
                                     theme::ButtonStyle::Secondary, theme::Glyphs::kCog);
    test->GetComponent<engine::UIKeyNavigation>()->order = 3;
    theme::SendOnClick(test, root, "ShowConnection");
}

// The button's name is built from the page's, such as "hostListMainButton", so each page has a
// distinct one. Order 90 puts it after the page's own buttons, which use 1, 2 and 20.
GameObject* BackToMain(GameObject* panel, GameObject* root, int d, float y = -250.0f) {
    GameObject* back = theme::Button(panel, panel->name() + "MainButton", "OlderMainPage", {0.0f, y}, {220.0f, 50.0f}, d + 2,
                                     theme::ButtonStyle::Secondary, theme::Glyphs::kChevronLeft);
    back->GetComponent<engine::UIKeyNavigation>()->order = 90;
    return theme::SendOnClick(back, root, "ShowMain");
}

// A server of the list: its tile, name ("hostLabel") and glyph; a tap pings it.
GameObject* ServerTemplate(GameObject* root, int d) {
    GameObject* item = theme::Node(root, "PhysicalServer");
    theme::Picture(item, "Background", theme::Sprites::kButton, {}, kServerCell, Colours::kPanelLight, d + 2);
    theme::Icon(item, "Icon", theme::Glyphs::kGlobe, {0.0f, 14.0f}, TextSize::kBody, Colours::kAccent, d + 3);
    auto* name = CodeLabel(item, "hostLabel", {0.0f, -26.0f}, 12, d + 3, Colours::kText, true);
    // The name may take 66 of the tile's 72, so a long one keeps 3 clear on each side.
    theme::FitLabel(*name->Label(), kServerCell.x - 6.0f);
    theme::MakePressable(item, kServerCell, 10);
    auto* button = item->AddComponent<engine::UIButton>();
    // Hover and press colours go to the tile's background only; the glyph and the name keep
    // theirs.
    button->tweenTarget = item->transform()->Find("Background")->gameObject();
    button->hover = Colours::kSecondaryHover;
    button->pressed = Colours::kSecondaryPressed;
    item->AddComponent<PhysicalServerInformation>();
    // The template stays inactive and sits under the root, outside the list, so it is not taken
    // for one of the list's own servers.
    item->SetActive(false);
    return item;
}

void ServerPanel(GameObject* panels, GameObject* root, int d) {
    GameObject* panel = theme::Node(panels, "serverScreen");
    theme::Text(panel, "Heading", "OlderServersHeading", {0.0f, 190.0f}, TextSize::kBody, Colours::kText, d + 3);
    theme::Text(panel, "Hint", "OlderServersHint", {0.0f, 150.0f}, TextSize::kSmall, Colours::kTextDim, d + 3);
    theme::Panel(panel, "Shelf", {0.0f, 40.0f}, {1240.0f, kServerCell.y + 24.0f}, d + 1, Colours::kPanel);
    // The list lies a half cell left: its items sit from -7 to 8 cells about its origin.
    GameObject* list = theme::Node(panel, "Servers", {-kServerPitch * 0.5f, 40.0f});
    // The filler sits on the node that holds the servers, while the grid below has a node of its
    // own.
    auto* filler = list->AddComponent<NetworkPhysicalServersFiller>();
    GameObject* gridNode = theme::Node(panel, "ServerGrid", {0.0f, 40.0f});
    auto* grid = gridNode->AddComponent<UIGridSelected>();
    // Points the grid at the list's node, since the servers are not children of the grid itself.
    grid->nodesParent = list;
    GameObject* strip = theme::Node(panel, "ServerPages", {0.0f, -30.0f});
    auto* paging = strip->AddComponent<UIGridPaging>();
    // No page icons are made for the strip; it only pages the grid.
    paging->createIcons = false;
    paging->target = grid;
    GameObject* join = theme::Button(panel, "JoinServerButton", "Join", {0.0f, -100.0f}, {240.0f, 56.0f}, d + 2,
                                     theme::ButtonStyle::Primary, theme::Glyphs::kPlay);
    join->GetComponent<engine::UIKeyNavigation>()->order = 20;
    theme::SendOnClick(join, root, "ShowHosts");
    // Starts hidden, and turning pages does not bring it back; the filler receives the button
    // below.
    join->SetActive(false);
    filler->physicalServerIcon = ServerTemplate(root, d);
    filler->grid = grid;
    filler->paging = paging;
    // With the half-cell shift the outermost centres are -7 * 76 - 38 = -570 and 8 * 76 - 38 =
    // 570. Tiles 72 wide then end at 606 on either side, inside the shelf's 620. Changing the
    // pitch means checking the shelf's width as well.
    filler->cellSize = {kServerPitch, kServerCell.y};
    filler->joinButton = join;
    BackToMain(panel, root, d);
}

void HostPanel(GameObject* panels, GameObject* root, int d) {
    GameObject* panel = theme::Node(panels, "hostList");
    theme::Text(panel, "Heading", "OlderHostsHeading", {0.0f, 190.0f}, TextSize::kBody, Colours::kText, d + 3);
    GameObject* list = theme::Node(panel, "Hosts", {0.0f, 60.0f});
    auto* filler = list->AddComponent<NetworkHostsFiller>();
    // The cell the list would fill: kept as its template.
    GameObject* cell = theme::Node(root, "HostCell");
    auto* host = cell->AddComponent<MultiplayerUpdateHostIcon>();
    // The three labels are made untranslated, since a host's name, player count and ping are data
    // and not text keys.
    host->hostLabel = CodeLabel(cell, "hostLabel", {-200.0f, 0.0f}, TextSize::kSmall, d + 3, Colours::kText, false);
    host->playersLabel = CodeLabel(cell, "playersLabel", {0.0f, 0.0f}, TextSize::kSmall, d + 3, Colours::kTextDim, false);
    host->pingLabel = CodeLabel(cell, "pingLabel", {200.0f, 0.0f}, TextSize::kSmall, d + 3, Colours::kTextDim, false);
    cell->SetActive(false);
    filler->hostIcon = cell;
    theme::Text(panel, "Empty", "OlderHostsEmpty", {0.0f, 60.0f}, TextSize::kSmall, Colours::kTextDim, d + 3);
    GameObject* create = theme::Button(panel, "NewGameButton", "OlderNewGame", {0.0f, -60.0f}, {260.0f, 56.0f}, d + 2,
                                       theme::ButtonStyle::Primary, theme::Glyphs::kFlag);
    create->GetComponent<engine::UIKeyNavigation>()->order = 1;
    // This button and not the way back is selected first, so Return leads on to making a game.
    create->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    theme::SendOnClick(create, root, "ShowName");
    BackToMain(panel, root, d);
}

void NamePanel(GameObject* panels, GameObject* root, int d) {
    GameObject* panel = theme::Node(panels, "name");
    theme::Text(panel, "Heading", "OlderNameHeading", {0.0f, 190.0f}, TextSize::kBody, Colours::kText, d + 3);
    theme::Picture(panel, "Field", theme::Sprites::kPanel, {0.0f, 60.0f}, {420.0f, 52.0f}, Colours::kPanelLight, d + 2);
    // One label serves two scripts: the input field writes the typed name into it and the create
    // step is given the same label. It starts 15 inside the field's left edge at -210.
    auto* typed = theme::Literal(panel, "ServerName", "", {-195.0f, 60.0f}, TextSize::kSmall, Colours::kText, d + 3, Pivot::Left);
    // The press area has its own node over the field's picture, with the same centre and size; the
    // two have to be moved and resized together.
    GameObject* field = theme::Node(panel, "serverName", {0.0f, 60.0f});
    theme::MakePressable(field, {420.0f, 52.0f}, 1);
    auto* input = field->AddComponent<engine::UIInput>();
    input->label = typed;
    input->maxChars = 24;
    // Typing starts from what the label already holds, which is empty here.
    input->useLabelTextAtStart = true;
    GameObject* create = theme::Button(panel, "CreateButton", "OlderCreate", {0.0f, -60.0f}, {260.0f, 56.0f}, d + 2,
                                       theme::ButtonStyle::Primary, theme::Glyphs::kCheck);
    create->GetComponent<engine::UIKeyNavigation>()->order = 2;
    create->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    auto* step = create->AddComponent<ButtonMultiplayerCreate>();
    step->serverLabel = typed;
    // The step reports to the root by message name. "createMultiplayerSucceed" must stay equal to
    // the name registered in OlderLobbyScreen, or the room would never be asked for.
    step->sender = root;
    step->onSucceed = "createMultiplayerSucceed";
    step->onFailed = "createMultiplayerFailed";
    BackToMain(panel, root, d);
}

// A page with just a line of text and the way back. Its node name is the last part of the path it
// is shown by, as "multiplayer_connectionTesting" is for ShowConnection.
void QuietPanel(GameObject* panels, GameObject* root, const std::string& name, const std::string& key, int d) {
    GameObject* panel = theme::Node(panels, name);
    theme::Text(panel, "Text", key, {0.0f, 60.0f}, TextSize::kSmall, Colours::kTextDim, d + 3);
    BackToMain(panel, root, d);
}

GameObject* BuildOlderMenu() {
    const int d = kOlderMenuDepth;
    GameObject* root = OlderRoot(kOlderMenu);
    root->AddComponent<MultiplayerMenu>();
    theme::Backdrop(root, kOlderBackdrop, d);
    // Header returns the back button, which is linked here to the root's OnBack.
    theme::SendOnClick(Header(root, "OlderLobbyTitle", d), root, "OnBack");
    // The three nested nodes exist for the path: pages are looked up from the root as
    // "Camera/Anchor/Panel/" plus their name. Renaming or leaving out one of them would stop Show
    // from finding the pages.
    GameObject* panels = theme::Node(theme::Node(theme::Node(root, "Camera"), "Anchor"), "Panel");
    MainPanel(panels, root, d);
    QuietPanel(panels, root, "customize", "OlderCustomize", d);
    QuietPanel(panels, root, "multiplayer_connectionTesting", "OlderConnectionHint", d);
    ServerPanel(panels, root, d);
    HostPanel(panels, root, d);
    NamePanel(panels, root, d);
    return root;
}

// ---- the room screen

GameObject* PlayerRowTemplate(GameObject* root, int d) {
    // Places in the row are measured from its edges, 280 to either side of the middle. The mark is
    // centred at -256, the name starts at -232 and may run to 20, the state stands at 60, the ping
    // at 150 and the kick button at 240.
    constexpr float width = 560.0f;
    GameObject* row = theme::Node(root, "PlayerRow");
    row->AddComponent<PhotonPlayerInformation>();
    auto* look = row->AddComponent<PhotonUpdatePlayerIcon>();
    look->background = theme::DynamicPicture(row, "Background", kRowBack, {}, {width, 50.0f}, d + 2);
    look->icon = theme::DynamicPicture(row, "HostMark", "OlderLobby/HostMark", {-width * 0.5f + 24.0f, 0.0f}, {26.0f, 26.0f}, d + 3);
    look->nameLabel = CodeLabel(row, "Name", {-width * 0.5f + 48.0f, 0.0f}, TextSize::kSmall, d + 4, Colours::kText, false, Pivot::Left);
    theme::FitLabel(*look->nameLabel->Label(), width * 0.45f);
    look->pingLabel = CodeLabel(row, "Ping", {width * 0.5f - 130.0f, 0.0f}, 14, d + 4, Colours::kTextDim, false);
    // The three state labels share one spot, so no more than one of them should be on at a time;
    // otherwise they would print over each other.
    look->readyLabel = theme::Text(row, "ReadyLabel", "Ready", {60.0f, 0.0f}, 14, Colours::kGood, d + 4)->gameObject();
    look->startLabel = theme::Text(row, "StartLabel", "Started", {60.0f, 0.0f}, 14, Colours::kSelection, d + 4)->gameObject();
    look->waitingLabel = theme::Text(row, "WaitingLabel", "Waiting", {60.0f, 0.0f}, 14, Colours::kTextDim, d + 4)->gameObject();
    GameObject* kick = theme::Button(row, "KickButton", "", {width * 0.5f - 40.0f, 0.0f}, {36.0f, 36.0f}, d + 3,
                                     theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    // The button has no message target; its work is left to this component.
    kick->AddComponent<PhotonCickPlayer>();
    row->SetActive(false);
    return row;
}

// The older row the older player list would fill: its template only.
GameObject* OlderRowTemplate(GameObject* root, int d) {
    GameObject* row = theme::Node(root, "OlderPlayerRow");
    row->AddComponent<MultiplayerPlayerInformation>();
    auto* look = row->AddComponent<MultiplayerUpdatePlayerIcon>();
    look->nameLabel = CodeLabel(row, "Name", {-200.0f, 0.0f}, TextSize::kSmall, d + 4, Colours::kText, false);
    // One translated label carries the state here, where the newer row has three separate labels.
    // Name and ping stay untranslated.
    look->stateLabel = CodeLabel(row, "State", {0.0f, 0.0f}, TextSize::kSmall, d + 4, Colours::kTextDim, true);
    look->pingLabel = CodeLabel(row, "Ping", {200.0f, 0.0f}, TextSize::kSmall, d + 4, Colours::kTextDim, false);
    // A bare node with no picture or press area: it only carries the component.
    GameObject* kick = theme::Node(row, "Kick");
    kick->AddComponent<MultiplayerCickPlayer>();
    row->SetActive(false);
    return row;
}

// A setting line of the room panel: its name, its value and the cycler's button.
template <class Cycler>
Cycler* SettingLine(GameObject* panel, const std::string& name, const std::string& key, float y, int order, int d) {
    // The caption takes the line's name plus "Name", which leaves the plain name for the button
    // itself.
    theme::Text(panel, name + "Name", key, {-150.0f, y}, TextSize::kSmall, Colours::kTextDim, d + 3, Pivot::Left);
    GameObject* button = theme::Button(panel, name, "", {120.0f, y}, {150.0f, 40.0f}, d + 2, theme::ButtonStyle::Secondary);
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    // Any Cycler type used here needs a label member that accepts a UILabelDynamic pointer. The
    // value is drawn on the button, so the text that shows the choice is also the thing to press.
    auto* cycler = button->AddComponent<Cycler>();
    cycler->label = CodeLabel(button, "Value", {}, TextSize::kSmall, d + 4, Colours::kText, true);
    return cycler;
}

void RoomSettings(GameObject* root, int d) {
    GameObject* panel = theme::Node(root, "RoomSettings", {330.0f, 60.0f});
    theme::Panel(panel, "Back", {0.0f, 0.0f}, {520.0f, 330.0f}, d + 1, Colours::kPanel);
    theme::Text(panel, "Heading", "OlderRoomSettings", {0.0f, 135.0f}, TextSize::kBody, Colours::kText, d + 3);
    // The four lines step down by 50, at 80, 30, -20 and -70, and their orders 20 to 23 follow the
    // same way. They come after the start and leave buttons, which have 1 and 2.
    auto* mode = SettingLine<multiplayer_changeModeButton>(panel, "multiplayer_changeModeButton", "OlderMode", 80.0f, 20, d);
    mode->pref = "olderGameMode";
    mode->modes = {{"OlderModeRace", {}}, {"OlderModeDrift", {}}, {"OlderModeFree", {}}};
    auto* difficulty = SettingLine<multiplayer_changeDifficultyButton>(panel, "multiplayer_changeDifficultyButton",
                                                                        "OlderDifficulty", 30.0f, 21, d);
    // The same key is read below for the line's text, so a change here has to be made there too.
    difficulty->pref = "gameDifficulty";
    difficulty->difficulties = {{"Easy", {}}, {"Medium", {}}, {"Hard", {}}};
    // The cycler leaves itself off when it starts: its line shows the stored difficulty.
    difficulty->label->SetTextKey(PlayerPrefsWrapper::GetString("gameDifficulty", "Easy"));
    auto* laps = SettingLine<multiplayer_changeLap>(panel, "multiplayer_changeLap", "OlderLaps", -20.0f, 22, d);
    laps->pref = "olderLaps";
    laps->lapes = {1, 3, 5};
    auto* players = SettingLine<multiplayer_changeMaxPlayers>(panel, "multiplayer_changeMaxPlayers", "OlderMaxPlayers",
                                                               -70.0f, 23, d);
    players->pref = "multiplayerMaxPlayers";
    players->players = {2, 4, 6};
    theme::Text(panel, "MaxPlayersName", "OlderTrackPlayers", {-150.0f, -120.0f}, TextSize::kSmall, Colours::kTextDim, d + 3,
                Pivot::Left);
    // Untranslated because it shows a number. The figure is that of the first track in the
    // catalogue, and the label stays empty when there is no catalogue or it has no tracks.
    auto* max = CodeLabel(panel, "NetWorkMaxPlayersLabel", {120.0f, -120.0f}, TextSize::kSmall, d + 3, Colours::kText, false);
    if (auto* list = TrackListData::Instance(); list && !list->tracks.empty())
        max->SetTextKey(std::to_string(list->tracks.front().maxPlayers));
    // The pro-mode switch is made with the panel and removes itself.
    GameObject* pro = theme::Node(panel, "ProModeButton", {0.0f, -150.0f});
    pro->AddComponent<ProModeButton>();
}

GameObject* BuildOlderPlayers() {
    const int d = kOlderPlayersDepth;
    GameObject* root = OlderRoot(kOlderPlayers);
    theme::Backdrop(root, kOlderBackdrop, d);
    GameObject* back = Header(root, "OlderPlayersTitle", d);
    // Both buttons that leave, this one and "garageButton", carry the same component and also send
    // OnBack, so the component runs alongside the closing of the screen.
    back->AddComponent<ButtonMultiplayerEnd>();
    theme::SendOnClick(back, root, "OnBack");
    theme::Text(root, "PlayersHeading", "OlderPlayersHeading", {-330.0f, 245.0f}, TextSize::kBody, Colours::kText, d + 3);
    GameObject* list = theme::Node(root, "PlayersList", {-330.0f, 185.0f});
    auto* filler = list->AddComponent<PhotonNetworkPlayersFiller>();
    // Only a starting value in layout units; RowPitch on the same node replaces it with the scaled
    // one in its late frames.
    filler->cellHeight = kRowPitch;
    filler->playerPref = PlayerRowTemplate(root, d);
    list->AddComponent<RowPitch>();
    list->AddComponent<PhotonButtonMultiplayerEnd>();
    // The older filler has its own node and row template, so the rows of the two lists do not mix.
    GameObject* older = theme::Node(root, "OlderPlayers", {-330.0f, -200.0f});
    auto* olderList = older->AddComponent<NetworkPlayersFiller>();
    olderList->playerPref = OlderRowTemplate(root, d);
    olderList->cellHeight = kRowPitch;
    RoomSettings(root, d);
    GameObject* start = theme::Button(root, "StartButton", "", {470.0f, -300.0f}, {220.0f, 56.0f}, d + 3);
    // The button is made without a caption because this label takes its place. Its key can be
    // changed later by code, and KeyToThemeText translates it.
    CodeLabel(start, "Label", {}, TextSize::kBody, d + 5, Colours::kTextDark, true)->SetTextKey("Start");
    start->GetComponent<engine::UIKeyNavigation>()->order = 1;
    // The start button is the first one selected, even while it cannot be pressed yet.
    start->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    start->AddComponent<ButtonMultiplayerStart>();
    start->AddComponent<StartWhenInRoom>();
    GameObject* leave = theme::Button(root, "garageButton", "OnlineLeaveRoom", {-470.0f, -300.0f}, {220.0f, 56.0f}, d + 3,
                                      theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    leave->GetComponent<engine::UIKeyNavigation>()->order = 2;
    leave->AddComponent<ButtonMultiplayerEnd>();
    theme::SendOnClick(leave, root, "OnBack");
    return root;
}

// ---- pictures

std::shared_ptr<engine::Asset> Flat(Color fill, Color edge, int w, int h, int border) {
    auto picture = std::make_shared<engine::Texture2D>(w, h);
    std::vector<Color> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A pixel belongs to the rim when it is within border of any side. For 64 by 16 with a
            // border of 1 that is x = 0 or 63 and y = 0 or 15; the host mark, 16 by 16 with a
            // border of 3, keeps a 10 by 10 middle.
            const bool rim = x < border || y < border || x >= w - border || y >= h - border;
            pixels[static_cast<std::size_t>(y * w + x)] = rim ? edge : fill;
        }
    picture->SetPixels(pixels);
    return picture;
}

void RegisterOlderPictures() {
    // The rows ask for their pictures without this prefix, so it has to match the theme folder
    // that the dynamic pictures look in.
    const std::string theme = "theme1/HD/";
    engine::Resources::RegisterAsset(theme + kRowBack, [] {
        return Flat(Color(0.20f, 0.22f, 0.27f, 1.0f), Color(0.42f, 0.45f, 0.52f, 1.0f), 64, 16, 1);
    });
    // The second look of the row, under the same name with "_d" added. Size and rim equal those of
    // the plain one, so swapping them changes only the colours.
    engine::Resources::RegisterAsset(theme + kRowBack + std::string("_d"), [] {
        return Flat(Color(0.16f, 0.30f, 0.20f, 1.0f), Color(0.30f, 0.78f, 0.40f, 1.0f), 64, 16, 1);
    });
    engine::Resources::RegisterAsset(theme + "OlderLobby/HostMark", [] {
        return Flat(Color(1.0f, 0.86f, 0.25f, 1.0f), Color(0.78f, 0.42f, 0.05f, 1.0f), 16, 16, 3);
    });
}

// Searches depth first and returns the first match: a child is tested before its own children, and
// its whole branch before the next sibling. The starting transform is not tested and must not be
// null; no match gives null.
engine::Transform* FindBelow(engine::Transform* t, const std::string& name) {
    for (engine::Transform* child : t->children()) {
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

void OpenOlderLobby() {
    // Uses the scene's existing entry object if there is one and otherwise makes it, so opening
    // works even where BuildOlderLobbyEntry has not run. The click is then raised by code.
    auto* entry = engine::FindObjectOfType<MultiplayerGameButton>();
    if (!entry) entry = GameObject::Create(kEntryObject)->AddComponent<MultiplayerGameButton>();
    entry->OnClick();
}

} // namespace

void RegisterOlderLobbyContent() {
    RegisterOlderPictures();
    engine::Resources::RegisterTemplate(kOlderMenu, &BuildOlderMenu);
    engine::Resources::RegisterTemplate(kOlderPlayers, &BuildOlderPlayers);
    RegisterOlderLobbyTrackPage();
    RegisterOlderModePage();
    // Adds the button under the name that BuildOlderLobbyEntry later searches for in the garage's
    // row.
    GarageEntries::Add(kEntryButton, theme::Glyphs::kGlobe, "OlderLobbyEntry", &OpenOlderLobby);
}

void BuildOlderLobbyEntry() {
    // Checked first so that a repeated call does not leave two entry objects in the scene.
    if (!engine::FindObjectOfType<MultiplayerGameButton>())
        GameObject::Create(kEntryObject)->AddComponent<MultiplayerGameButton>();
    GameObject* row = GarageEntryRow();
    // Without a row, or without the button in it, the function stops here: the entry object exists
    // but no offline sign is made.
    engine::Transform* found = row ? FindBelow(row->transform(), kEntryButton) : nullptr;
    if (!found) return;
    GameObject* entry = found->gameObject();
    // Offline the glyph gives way to an "Offline" sign and the entry takes no click.
    entry->SetActive(false);
    auto* sign = theme::Text(entry, "OfflineSign", "Offline", {0.0f, 10.0f}, TextSize::kSmall, Colours::kTextDim, 4);
    // The sign is added to a finished button, so it takes the button's layer for the same cameras
    // to draw it.
    sign->gameObject()->SetLayer(entry->layer());
    sign->gameObject()->SetActive(false);
    // Added while the entry is inactive, so the component does not start until both of its objects
    // are set; switching the entry on again below lets it run.
    auto* online = entry->AddComponent<EnableWhenOnline>();
    // If the button has no "Icon" child, the component is left with only the sign to switch.
    if (engine::Transform* icon = entry->transform()->Find("Icon")) online->enable = icon->gameObject();
    online->disable = sign->gameObject();
    entry->SetActive(true);
}

} // namespace content

// ---- the older track page

namespace content {
namespace {

using namespace theme::names;

constexpr const char* kTrackPage = "photon_select_track_gui";
constexpr int kTrackPageDepth = 160;   // 160..179, above the older lobby's screens
constexpr Vector2 kTrackItem{240.0f, 180.0f};
// Items are 240 wide, so 20 stays free between them.
constexpr float kTrackPitch = 260.0f;

// The page's back button and Escape close it; the menu under it stays.
class TrackPageBack : public engine::Behaviour {
public:
    TrackPageBack() { RegisterMessage("OnBack", &TrackPageBack::OnBack); }
    void OnBack() { engine::Destroy(gameObject()); }

protected:
    void OnFrame() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBack();
    }
};

// The two numbers are not interchangeable: index goes to the button's index, while place sets the
// position and guiIndex. Place 2, for example, puts the item at x = 520.
PhotonTrackButton* PageTrack(GameObject* list, const TrackData& data, int index, int place) {
    const int d = kTrackPageDepth;
    GameObject* item = theme::Node(list, data.name, {kTrackPitch * static_cast<float>(place), 0.0f});
    auto* background = theme::Panel(item, "Background", {}, kTrackItem, d + 2, Colours::kPanelLight);
    theme::Icon(item, "Icon", theme::Glyphs::kRoad, {0.0f, 16.0f}, TextSize::kHuge, Colours::kAccent, d + 3);
    theme::Text(item, "Name", data.readableName, {0.0f, -66.0f}, TextSize::kSmall, Colours::kText, d + 3);
    // Gets the same place that is stored as guiIndex below, so the press and the button speak of
    // the same item.
    CarouselItemPress(item, background, kTrackItem, place, d + 4);
    auto* track = item->AddComponent<PhotonTrackButton>();
    track->index = index;
    track->guiIndex = place;
    return track;
}

GameObject* BuildOlderTrackPage() {
    const int d = kTrackPageDepth;
    GameObject* root = ScreenRoot(kTrackPage);
    if (auto* keys = root->GetComponent<engine::UIKeyScreen>()) {   // Left, Right and Return move the carousel
        keys->arrowsMove = false;
        keys->returnPresses = false;
    }
    auto* page = root->AddComponent<photon_select_track_gui>();
    root->AddComponent<TrackPageBack>();
    BuildOlderPageFrame(root, d, "OlderTrackTitle", "OnlineChooseTrack");
    // Starts at -390 so that the first four items, at -390, -130, 130 and 390, lie evenly about
    // the middle.
    GameObject* list = theme::Node(root, "items", {-390.0f, 40.0f});
    // Equal to the pitch PageTrack uses, so a new layout by the grid keeps the items at the same
    // spacing.
    list->AddComponent<engine::UIGrid>()->cellWidth = kTrackPitch;
    auto* grid = list->AddComponent<UIGridSelected>();
    grid->name = "older_track";
    page->grid = grid;
    FollowCarouselChoice(root, grid);
    // PageTrack is passed as the maker of a single item; the filling code supplies the track, its
    // index and its place.
    FillTrackCarousel(list, &PageTrack);
    auto* strip = theme::Node(root, "Pages", {0.0f, -90.0f})->AddComponent<UIGridPaging>();
    strip->createIcons = false;
    strip->target = grid;
    // The private switch over the password panel (the check box inside tells the panel apart).
    OnlineSwitch(root, "PrivateSwitch", "OnlinePrivateRoom", {-580.0f, -170.0f}, root, "OnPrivateGame", false, 40, d);
    const PasswordPanel password = BuildPasswordPanel(root, {-120.0f, -170.0f}, -32.0f, d);
    // The page needs both widgets from the panel; they are handed over here because the panel is
    // built separately from the page's own script.
    page->password = password.password;
    page->checkBox = password.checkBox;
    return root;
}

} // namespace

void RegisterOlderLobbyTrackPage() { engine::Resources::RegisterTemplate(kTrackPage, &BuildOlderTrackPage); }

} // namespace content
