#include "content/DialogTemplates.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UICheckbox.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "profile/DailyReward.h"
#include "profile/JQWeeklyRewards.h"
#include "profile/LevelUpPopup.h"
#include "profile/RewardClaimGui.h"
#include "social/BuyGiftMessage.h"
#include "ui/DialogTable.h"
#include "ui/DontAskAgain.h"
#include "ui/GuiManager.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/MessageCaption.h"
#include "ui/MessageInput.h"
#include "ui/NoFuelMessage.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

constexpr int kUiLayer = 5;

// What the rows sharing one template ask of it.
struct TemplateShape {
    int captions = 0;
    int buttons = 0;
    TemplateInput input = TemplateInput::None;
    std::map<int, std::string> buttonActions;
    std::string component;
    bool imageChild = false;
    bool friendCheckbox = false;
};

engine::GameObject* Child(engine::GameObject* parent, const std::string& name, float y = 0.0f) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(kUiLayer);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition({0.0f, y, 0.0f});
    return go;
}

engine::UILabel* Label(engine::GameObject* go, const std::string& text) {
    auto* label = go->AddComponent<engine::UILabel>();
    label->SetText(text);
    return label;
}

engine::GameObject* Root(const std::string& resource) {
    const auto slash = resource.rfind('/');
    return Child(nullptr, slash == std::string::npos ? resource : resource.substr(slash + 1));
}

void AddCaptions(Message* message, engine::GameObject* root, int count) {
    for (int i = 0; i < count; ++i) {
        auto* go = Child(root, "caption " + std::to_string(i), 40.0f * static_cast<float>(count - i));
        Label(go, "");
        message->Captions.push_back(go->AddComponent<MessageCaption>());
    }
}

void AddInput(Message* message, engine::GameObject* root, TemplateInput kind) {
    auto* go = Child(root, "input", -20.0f);
    auto* label = Label(go, "");
    go->AddComponent<engine::UIBoxCollider>()->size = {300.0f, 40.0f, 0.0f};
    auto* widget = go->AddComponent<engine::UIInput>();
    widget->label = label;
    widget->isPassword = kind == TemplateInput::Masked;
    label->SetPassword(widget->isPassword);
    auto* input = go->AddComponent<MessageInput>();
    input->Owner = message;
    input->label = label;
    input->input = widget;
    message->Inputs.push_back(input);
}

void AddButtons(Message* message, engine::GameObject* root, const TemplateShape& shape) {
    for (int i = 0; i < shape.buttons; ++i) {
        auto* go = Child(root, "button " + std::to_string(i), -80.0f);
        go->transform()->SetLocalPosition({-150.0f + 100.0f * static_cast<float>(i), -80.0f, 0.0f});
        go->AddComponent<engine::UIBoxCollider>()->size = {90.0f, 40.0f, 0.0f};
        Label(Child(go, "label"), "");
        auto* button = go->AddComponent<MessageButton>();
        button->Owner = message;
        button->trigger = MessageButton::Trigger::OnPress;
        if (auto it = shape.buttonActions.find(i); it != shape.buttonActions.end()) button->Action = it->second;
        message->Buttons.push_back(button);
    }
}

void AddDaySlots(DailyReward* reward, engine::GameObject* root) {
    for (int day = 0; day < 7; ++day) {
        auto* slot = Child(root, "day " + std::to_string(day + 1));
        reward->daySlots.push_back({Child(slot, "overlay"), Child(slot, "tick")});
    }
}

void AddComponentByName(engine::GameObject* root, Message* message, const std::string& name) {
    if (name == "LevelUpPopup") root->AddComponent<LevelUpPopup>()->productId = "levelup_reward";
    else if (name == "JQWeeklyFriendReward") root->AddComponent<JQWeeklyFriendReward>()->productId = "weekly_friend";
    else if (name == "JQWeeklyCountryReward") root->AddComponent<JQWeeklyCountryReward>()->productId = "weekly_country";
    else if (name == "JQWeeklyOverallReward") root->AddComponent<JQWeeklyOverallReward>()->productId = "weekly_overall";
    else if (name == "DailyReward") AddDaySlots(root->AddComponent<DailyReward>(), root);
    else if (name == "NoFuelMessage") {
        auto* countdown = root->AddComponent<NoFuelMessage>();
        countdown->timerLabel = Label(Child(root, "timer", 80.0f), "");
        if (!message->Buttons.empty()) countdown->Button = message->Buttons.front();
    }
}

engine::GameObject* BuildDialog(const std::string& resource, const TemplateShape& shape) {
    auto* root = Root(resource);
    auto* message = root->AddComponent<Message>();
    AddCaptions(message, root, shape.captions);
    if (shape.input != TemplateInput::None) AddInput(message, root, shape.input);
    AddButtons(message, root, shape);
    if (shape.imageChild) Child(root, "image", 60.0f)->AddComponent<engine::UITexture>();
    if (shape.friendCheckbox) {
        auto* box = Child(root, "friend request", 20.0f);
        box->AddComponent<engine::UIBoxCollider>()->size = {40.0f, 40.0f, 0.0f};
        box->AddComponent<UICheckboxDynamic>();
    }
    AddComponentByName(root, message, shape.component);
    return root;
}

void Merge(TemplateShape& shape, const DialogRow& row) {
    for (const auto& fill : row.captions) shape.captions = std::max(shape.captions, fill.part + 1);
    for (const auto& wire : row.buttons) {
        shape.buttons = std::max(shape.buttons, wire.button + 1);
        if (wire.send == ButtonSend::TemplateMessage) shape.buttonActions[wire.button] = wire.action;
    }
    if (!row.inputs.empty() || !row.edits.empty()) shape.input = std::max(shape.input, TemplateInput::Plain);
    shape.input = std::max(shape.input, row.templateInput);
    if (!row.component.empty()) shape.component = row.component;
    shape.imageChild = shape.imageChild || row.imageChild;
    shape.friendCheckbox = shape.friendCheckbox || row.friendCheckbox;
}

// Every modal dialog gets at least one button that closes it.
std::map<std::string, TemplateShape> ShapesFromTable() {
    std::map<std::string, TemplateShape> shapes;
    for (const auto& row : DialogTable()) {
        if (row.resource.empty()) continue;
        auto& shape = shapes[row.resource];
        Merge(shape, row);
        if (row.kind == DialogKind::Modal) shape.buttons = std::max(shape.buttons, 1);
    }
    return shapes;
}

engine::GameObject* BuildBanner(const std::string& name, float lifeTime) {
    auto* root = Root(name);
    Label(root, name);
    root->AddComponent<Message>()->TimeToDelete = lifeTime;
    return root;
}

engine::GameObject* BuildGiftDialog() {
    auto* root = Root("BuyGiftMessage");
    root->AddComponent<Message>();
    auto* gift = root->AddComponent<BuyGiftMessage>();
    auto* icon = Child(root, "icon", 60.0f);
    icon->AddComponent<engine::UITexture>();
    gift->icon = icon->AddComponent<UITextureDynamic>();
    gift->countLabel = Label(Child(root, "count", 20.0f), "");
    gift->lockObject = Child(root, "lock", 20.0f);
    gift->coinPriceLabel = Label(Child(Child(root, "coins", -40.0f), "price"), "");
    gift->goldPriceLabel = Label(Child(Child(root, "gold", -80.0f), "price"), "");
    return root;
}

engine::GameObject* BuildPage(const std::string& name) {
    auto* root = Root(name);
    Label(Child(root, "title", 200.0f), name);
    return root;
}

} // namespace

const std::vector<std::string>& BannerNames() {
    static const std::vector<std::string> names = {
        "ServerStarted", "DriftClubIsNotAvailableInOffline", "FriendsAreNotAvailableInOffline",
        "DriftOnlineIsNotAvailableForOffline", "CannotFindRoom", "TimeLimitExceeded", "GameIsOldVersion",
        "UpdateToJoin", "RoomIsFull", "LessThanTwoMinutesLeft", "ProblemInConnectingServer", "FailedToJoinRoom",
        "WaitingOtherPlayers", "HighDelay", "RestartGameToApplyChanges"};
    return names;
}

const std::vector<std::string>& AchievementNames() {
    static const std::vector<std::string> names = {"ShameGoal", "LongGoal", "OverTimeGoal", "HatTrick",
                                                   "PoolShot",  "ExtraTimeAdded", "golden_ball", "SaveGoal"};
    return names;
}

void RegisterDialogTemplates() {
    for (const auto& [resource, shape] : ShapesFromTable()) {
        engine::Resources::RegisterTemplate(resource, [resource = resource, shape = shape] { return BuildDialog(resource, shape); });
    }
    for (const auto& name : BannerNames())
        engine::Resources::RegisterTemplate("Messages/" + name, [name] { return BuildBanner(name, 3.0f); });
    for (const auto& name : AchievementNames())
        engine::Resources::RegisterTemplate("InGameAchievement/" + name, [name] { return BuildBanner(name, 2.0f); });
    engine::Resources::RegisterTemplate("Messages/CustomLabelMessage", [] { return BuildBanner("", 3.0f); });
    engine::Resources::RegisterTemplate("Messages/BuyGiftMessage", [] { return BuildGiftDialog(); });
    engine::Resources::RegisterTemplate("claim_reward", [] {
        auto* root = BuildPage("claim_reward");
        root->AddComponent<RewardClaimGui>();
        return root;
    });
    engine::Resources::RegisterTemplate("SoccerArenaInfoPage", [] { return BuildPage("SoccerArenaInfoPage"); });
}

engine::GameObject* BuildSceneGuiManager() {
    // The banner timer hides the camera three levels above the message label.
    auto* cameraGo = Child(nullptr, "GuiManager Camera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->depth = 10.0f;
    camera->cullingMask = 1 << kUiLayer;
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->SetEnabled(false);     // as the banner timer leaves it until a banner shows
    auto* achievements = Child(cameraGo, "Achievements");
    auto* banners = Child(achievements, "Banners");
    auto* labelGo = Child(banners, "message");
    labelGo->AddComponent<engine::UILabel>();
    auto* message = labelGo->AddComponent<UILabelDynamic>();

    auto* managerGo = Child(nullptr, "GuiManager");
    managerGo->AddComponent<GuiManager>()->message = message;
    return managerGo;
}

} // namespace content
