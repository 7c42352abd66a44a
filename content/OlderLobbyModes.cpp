/*
 * Builds the page where the player picks an online mode, and the tab behaviour that leads to it.
 * Pressing the tab starts a routine that waits for the room client to connect, then asks
 * GuiManager for the page by its template name, which RegisterOlderModePage must have registered
 * before. The page is a carousel built from one table of modes, and a component on its root
 * redraws the choice frames each late frame. The page frame and the choice follower are exported
 * for other pages to reuse.
 */
#include "content/OlderLobbyModes.h"

#include <iterator>
#include <string>

#include "content/InterfaceRoot.h"
#include "content/OnlineLobbyParts.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "garage/CameraRotate.h"
#include "menus/PhotonModeButton.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonShowAllRoomsButton.h"
#include "platform/RoomClient.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"

namespace content {
namespace {

using namespace theme::names;

constexpr const char* kModesPage = "photon_select_mode_gui";
constexpr const char* kModesMenu = "photon_multiplayer_menu";
constexpr int kModesPageDepth = 180;   // 180..199, above the track page it hands over to
constexpr Vector2 kModeItem{300.0f, 200.0f};
// Centre to centre, so items 300 wide stand 40 apart.
constexpr float kModePitch = 340.0f;
// Seconds, as the wait adds up frame times.
constexpr float kModesRegionWait = 2.0f;

// The catalogue's online modes, in the order shown, with their texts.
struct OnlineModeItem {
    int index;   // place in the mode catalogue
    const char* key;
    const char* glyph;
};
// The page takes its item count and width from this table, so a new row needs no layout change.
// The index also names the item, as in "mode_4".
constexpr OnlineModeItem kOnlineModes[] = {
    {4, "older_ModeMatch", theme::Glyphs::kFlag},
    {5, "older_ModeCapture", theme::Glyphs::kTrophy},
};

// The tab: once the room service answers, the mode page under the online menu.
class OlderModesTab : public engine::Behaviour {
public:
    OlderModesTab() {
        RegisterMessage("OnPress", &OlderModesTab::OnPress);
        RegisterRoutine("connect", &OlderModesTab::Connect);
    }
    void OnPress(bool isPressed) {
        if (!isPressed) return;
        // A second press while still connecting restarts the routine instead of running two side
        // by side.
        StopRoutine("connect");
        StartRoutine("connect");
    }

private:
    engine::Routine Connect() {
        auto& client = GameRoomService::Client();
        GuiManager::ShowConnectingSmallIcon(10.0f);
        // The room list button has a routine of the same name; it is stopped so that both do not
        // work on the connection at once.
        if (auto* rooms = PhotonShowAllRoomsButton::Instance.get()) rooms->StopRoutine("connect");
        // Gives the region search up to two seconds to finish, then connects whether or not it
        // has.
        for (float waited = 0.0f; NetworkLobby::FindingBestRegion && waited < kModesRegionWait;
             waited += engine::Time::deltaTime())
            co_await engine::NextFrame();
        NetworkLobby::Connect();
        // Has no time limit: it checks once a second and calls Connect again when
        // RequireConnection asks for it. Nothing below runs until the client is connected, so the
        // game type and the screen stay as they were until then.
        while (!client.IsConnected()) {
            co_await engine::WaitForSeconds(1.0f);
            if (NetworkLobby::RequireConnection()) NetworkLobby::Connect();
        }
        GuiManager::DestroyLastProgress();
        PlayerPrefsWrapper::SetString("gameType", "multiplayer");
        GuiManager::SetGui(kModesPage, kModesMenu);
        // GiveGarageCameraBack sets this back to zero.
        if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 1000.0f;
    }
};

// The page's back button closes it; the menu under it stays (Escape does the same through
// the screen tree).
class ModesPageBack : public engine::Behaviour {
public:
    ModesPageBack() { RegisterMessage("OnBack", &ModesPageBack::OnBack); }
    void OnBack() { engine::Destroy(gameObject()); }
};

// The chosen item's frame follows the carousel.
class CarouselChoiceFrames : public engine::Behaviour {
public:
    engine::Ref<UIGridSelected> grid;
    // The grid is another object's component, so the reference has to go through the map to follow
    // a remapped page.
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(grid); }

protected:
    // Runs every late frame and reads the children afresh, so items added after this component are
    // covered too. Items without a "Selected" child are skipped, and with nothing selected every
    // frame is hidden. The name must match the one CarouselItemPress gives the frame.
    void OnLateFrame() override {
        if (!grid) return;
        for (engine::Transform* item : grid->transform()->children())
            if (engine::Transform* frame = item->Find("Selected"))
                frame->gameObject()->SetActive(item->gameObject() == grid->Selected());
    }
};

void ModeItem(GameObject* list, const OnlineModeItem& mode, int place) {
    const int d = kModesPageDepth;
    GameObject* item = theme::Node(list, std::string("mode_") + std::to_string(mode.index),
                                   {kModePitch * static_cast<float>(place), 0.0f});
    auto* background = theme::Panel(item, "Background", {}, kModeItem, d + 2, Colours::kPanelLight);
    theme::Icon(item, "Icon", mode.glyph, {0.0f, 24.0f}, TextSize::kHuge, Colours::kAccent, d + 3);
    theme::Text(item, "Name", mode.key, {0.0f, -66.0f}, TextSize::kBody, Colours::kText, d + 3);
    // The frame's depth is one above the icon and the text, which share d + 3.
    CarouselItemPress(item, background, kModeItem, place, d + 4);
    item->AddComponent<PhotonModeButton>()->index = mode.index;
}

GameObject* BuildModesPage() {
    const int d = kModesPageDepth;
    GameObject* root = ScreenRoot(kModesPage);
    root->AddComponent<ModesPageBack>();
    BuildOlderPageFrame(root, d, "older_ModesTitle", "older_ModesHint");
    // Distance between the first and last item centres: two modes give 340, so the list starts at
    // -170 and the items stand at -170 and 170, centred on the page.
    const float width = kModePitch * static_cast<float>(std::size(kOnlineModes) - 1);
    GameObject* list = theme::Node(root, "items", {-width * 0.5f, 20.0f});
    list->AddComponent<engine::UIGrid>()->cellWidth = kModePitch;
    auto* grid = list->AddComponent<UIGridSelected>();
    grid->name = "online_mode";
    FollowCarouselChoice(root, grid);
    int place = 0;
    for (const OnlineModeItem& mode : kOnlineModes) ModeItem(list, mode, place++);
    return root;
}

} // namespace

void RegisterOlderModePage() { engine::Resources::RegisterTemplate(kModesPage, &BuildModesPage); }

void MakeOlderModesTab(engine::GameObject* tab) {
    if (tab) tab->AddComponent<OlderModesTab>();
}

void BuildOlderPageFrame(GameObject* root, int d, const char* titleKey, const char* hintKey) {
    theme::Backdrop(root, engine::Color(0.05f, 0.06f, 0.09f, 0.96f), d);
    // The root needs a component that handles "OnBack"; on the mode page that is ModesPageBack.
    theme::SendOnClick(theme::TopBar(root, d), root, "OnBack");
    theme::Text(root, "Title", titleKey, {0.0f, theme::kTopBarY}, TextSize::kBody, Colours::kText, d + 3);
    theme::Text(root, "Hint", hintKey, {0.0f, 200.0f}, TextSize::kSmall, Colours::kTextDim, d + 3);
}

void FollowCarouselChoice(GameObject* root, UIGridSelected* grid) { root->AddComponent<CarouselChoiceFrames>()->grid = grid; }

} // namespace content
