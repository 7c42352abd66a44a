/*
 * Turns the dialog table into templates that build their dialogs in code. Rows naming the same
 * resource are merged into one shape, which says how many captions and buttons, which input and
 * which extras that template needs. At registration the shapes are copied into builders, and a
 * builder then makes the frame, the parts and finally the special component, all hanging on one
 * Message. The panel's height is worked out from the shape, and the rows are placed from its top
 * and bottom edges. Banners, reward screens and the scene's GuiManager are set up here as well.
 */
#include "content/DialogTemplates.h"

#include <algorithm>
#include <functional>
#include <map>

#include "content/AdvertFreeNos.h"
#include "content/DialogBody.h"
#include "content/FuelScreens.h"
#include "content/GiftContent.h"
#include "content/InterfaceRoot.h"
#include "content/MessageBanners.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISprite.h"
#include "ui/Translations.h"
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
#include "content/RewardScreens.h"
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
    // Captions and buttons are counts, one more than the highest index any merged row uses.
    int captions = 0;
    int buttons = 0;
    TemplateInput input = TemplateInput::None;
    // Keyed by button index; a button without an entry keeps the default action of MessageButton.
    std::map<int, std::string> buttonActions;
    std::string component;
    bool imageChild = false;
    bool friendCheckbox = false;
    bool indicator = false;
    std::string body;   // the body's translation key, if any
};

namespace theme = content::theme;

// The dialog's panel: wide enough for a line of buttons, tall enough for its parts.
constexpr float kPanelWidth = 640.0f;
// Three buttons with two gaps take 3 * 190 + 2 * 20 = 610, which still fits the panel's 640.
constexpr float kButtonWidth = 190.0f, kButtonHeight = 56.0f, kButtonGap = 20.0f;
constexpr int kDialogDepth = 100;
constexpr float kInputY = -20.0f, kInputHeight = 52.0f, kButtonsFromBottom = 60.0f, kFriendRowHeight = 50.0f;

// A dialog label follows its text's script: Amiri for Arabic, DejaVu otherwise.
class ScriptFont : public engine::Behaviour {
public:
    // Has to equal the size the label was styled with, because the font is made again at this size
    // whenever the text changes.
    int size = theme::TextSize::kBody;
    engine::Ref<engine::UILabel> label;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(label); }

protected:
    void OnLateFrame() override {
        // Compared with the text last handled, so the font is chosen again only after a change and
        // not on every frame.
        if (!label || label->text() == shown_) return;
        shown_ = label->text();
        bool arabic = false;
        // In UTF-8 the bytes D8 to DB lead the two-byte letters U+0600 to U+06FF; U+0633, for
        // example, is D8 B3. Continuation bytes lie between 80 and BF and cannot be mistaken for
        // them. One such letter switches the whole label.
        for (unsigned char c : shown_) arabic = arabic || (c >= 0xD8 && c <= 0xDB);
        label->SetTrueTypeFont(theme::FontOf(arabic ? theme::ArabicFontPath() : theme::LatinFontPath(), size));
    }

private:
    // Starts as a text no label is expected to show, so that even an empty label counts as changed
    // and gets its font on the first pass.
    std::string shown_ = "\x01";
};

// The size goes in twice, as the object's scale and as the font's size, so both must change
// together. The label is returned to let calls be nested.
engine::UILabel* StyleLabel(engine::UILabel* label, int size, engine::Color colour, int depth) {
    label->transform()->SetLocalScale({static_cast<float>(size), static_cast<float>(size), 1.0f});
    label->SetTrueTypeFont(theme::FontOf(theme::LatinFontPath(), size));
    label->SetColor(colour);
    label->SetDepth(depth);
    label->SetFixArabic(true);
    auto* script = label->gameObject()->AddComponent<ScriptFont>();
    script->size = size;
    script->label = label;
    return label;
}

// "NoFuel" reads "No Fuel" where the table has no text for it.
std::string Readable(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A space goes in only where a capital follows a small letter, so runs of capitals stay
        // together: "JQWeeklyFriendReward" becomes "JQWeekly Friend Reward".
        if (i > 0 && c >= 'A' && c <= 'Z' && name[i - 1] >= 'a' && name[i - 1] <= 'z') out += ' ';
        out += c == '_' ? ' ' : c;
    }
    return out;
}

// Adds up the room for the parts: one caption, a plain input and two buttons give 150 + 44 + 70 +
// 80 = 344. AddFrame sizes the panel with it and BuildDialog places the rows by it, so a new kind
// of part needs its share here or it will crowd the others.
float PanelHeight(const TemplateShape& shape) {
    float h = 150.0f + 44.0f * static_cast<float>(shape.captions);
    if (shape.input != TemplateInput::None) h += 70.0f;
    if (shape.buttons > 0) h += 80.0f;
    if (shape.imageChild || shape.component == "NoFuelMessage") h += 60.0f;
    if (shape.component == "FuelRefillPopup") h += kFuelRefillRows;
    if (!shape.body.empty()) h += kDialogBodyHeight;
    if (shape.friendCheckbox) h += kFriendRowHeight;
    return h;
}

engine::GameObject* Child(engine::GameObject* parent, const std::string& name, float y = 0.0f) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(kUiLayer);
    // The false keeps the child's local values instead of its place in the world; a null parent
    // leaves the object at the top of the scene.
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

void AddCaptions(Message* message, engine::GameObject* root, int count, float top) {
    for (int i = 0; i < count; ++i) {
        // The step of 44 is the height PanelHeight grants per caption; change both together.
        auto* go = Child(root, "caption " + std::to_string(i), top - 44.0f * static_cast<float>(i));
        StyleLabel(Label(go, ""), theme::TextSize::kBody, theme::Colours::kText, kDialogDepth + 3);
        // Pushed in order, so a caption's place in the list is the part number used by the table.
        message->Captions.push_back(go->AddComponent<MessageCaption>());
    }
}

void AddInput(Message* message, engine::GameObject* root, TemplateInput kind) {
    auto* go = Child(root, "input", kInputY);
    theme::Picture(go, "Field", theme::Sprites::kPanel, {}, {420.0f, kInputHeight}, theme::Colours::kPanelLight, kDialogDepth + 2);
    auto* label = StyleLabel(Label(Child(go, "text"), ""), theme::TextSize::kBody, theme::Colours::kText, kDialogDepth + 3);
    // The pressable area repeats the size of the field picture, 420 by kInputHeight, and should
    // follow it.
    theme::MakePressable(go, {420.0f, 52.0f});
    auto* widget = go->AddComponent<engine::UIInput>();
    widget->label = label;
    // Masking is set on both the input widget and its label, since the label is what draws the
    // text.
    widget->isPassword = kind == TemplateInput::Masked;
    label->SetPassword(widget->isPassword);
    auto* input = go->AddComponent<MessageInput>();
    input->Owner = message;
    input->label = label;
    input->input = widget;
    message->Inputs.push_back(input);
}

// Button 0 confirms; a second one declines.
const char* ButtonKey(int index, int count) {
    if (count == 1) return "Ok";
    return index == 0 ? "Ok" : "Cancel";
}

void AddButtons(Message* message, engine::GameObject* root, const TemplateShape& shape, float y) {
    const float row = static_cast<float>(shape.buttons) * kButtonWidth + static_cast<float>(shape.buttons - 1) * kButtonGap;
    for (int i = 0; i < shape.buttons; ++i) {
        // Centres the row on the panel. Two buttons make a row of 400, so their middles fall at
        // -200 + 95 = -105 and at 105; a single button lands on 0.
        const float x = -row * 0.5f + kButtonWidth * 0.5f + (kButtonWidth + kButtonGap) * static_cast<float>(i);
        auto* go = Child(root, "button " + std::to_string(i), y);
        go->transform()->SetLocalPosition({x, y, 0.0f});
        const bool primary = i == 0;
        auto* background = theme::Picture(go, "Background", theme::Sprites::kButton, {}, {kButtonWidth, kButtonHeight},
                                          primary ? theme::Colours::kAccent : theme::Colours::kSecondary, kDialogDepth + 2);
        // The index doubles as the key navigation order, with the first button selected at the
        // start.
        theme::MakePressable(go, {kButtonWidth, kButtonHeight}, i);
        go->GetComponent<engine::UIKeyNavigation>()->startsSelected = primary;
        auto* tint = go->AddComponent<engine::UIButton>();
        tint->tweenTarget = background->gameObject();
        tint->hover = primary ? theme::Colours::kAccentHover : theme::Colours::kSecondaryHover;
        tint->pressed = primary ? theme::Colours::kAccentPressed : theme::Colours::kSecondaryPressed;
        tint->duration = 0.08f;
        auto* text = theme::Text(go, "label", ButtonKey(i, shape.buttons), {}, theme::TextSize::kBody,
                                 primary ? theme::Colours::kTextDark : theme::Colours::kText, kDialogDepth + 4);
        (void)text;
        auto* button = go->AddComponent<MessageButton>();
        button->Owner = message;
        button->trigger = MessageButton::Trigger::OnPress;
        // Only buttons wired to send a template message have an action in the map.
        if (auto it = shape.buttonActions.find(i); it != shape.buttonActions.end()) button->Action = it->second;
        // The order in this list matches the button indexes, and AddComponentByName takes its
        // front.
        message->Buttons.push_back(button);
    }
}

// Gives the root the special behaviour named by the table. An empty or unlisted name adds nothing,
// so a new component in the table needs a branch here too.
void AddComponentByName(engine::GameObject* root, Message* message, const std::string& name) {
    if (name == "LevelUpPopup") root->AddComponent<LevelUpPopup>()->productId = "levelup_reward";
    else if (name == "JQWeeklyFriendReward") root->AddComponent<JQWeeklyFriendReward>()->productId = "weekly_friend";
    else if (name == "JQWeeklyCountryReward") root->AddComponent<JQWeeklyCountryReward>()->productId = "weekly_country";
    else if (name == "JQWeeklyOverallReward") root->AddComponent<JQWeeklyOverallReward>()->productId = "weekly_overall";
    else if (name == "DailyReward") BuildDailyRewardSlots(root->AddComponent<DailyReward>(), root);
    else if (name == "FreeNosMessage") AddFreeNosMessage(root);
    else if (name == "FuelRefillPopup") AddFuelRefillPopup(root, message);
    else if (name == "NoFuelMessage") {
        auto* countdown = root->AddComponent<NoFuelMessage>();
        countdown->timerLabel = StyleLabel(Label(Child(root, "timer", 10.0f), ""), theme::TextSize::kTitle, theme::Colours::kAccent, kDialogDepth + 3);
        // Takes the first button from the message, which is why the buttons must be added before
        // this runs.
        if (!message->Buttons.empty()) countdown->Button = message->Buttons.front();
    }
}

std::string ShortName(const std::string& resource) {
    const auto slash = resource.rfind('/');
    return slash == std::string::npos ? resource : resource.substr(slash + 1);
}

// The dim over the screens below (it takes their clicks), the panel and the title: the
// table's text for the dialog's name, else the name itself made readable.
void AddFrame(engine::GameObject* root, const std::string& name, const TemplateShape& shape) {
    const float w = static_cast<float>(theme::kLayoutWidth), h = static_cast<float>(theme::kLayoutHeight);
    auto* dim = theme::Picture(root, "Dim", theme::Sprites::kWhite, {}, {w, h}, engine::Color(0.02f, 0.03f, 0.05f, 0.6f), kDialogDepth);
    dim->gameObject()->AddComponent<engine::UIBoxCollider>()->size = {w, h, 0.0f};
    // A waiting indicator gets a fixed small panel of 420 by 120 with its title in the middle;
    // other dialogs grow with their parts.
    const float height = shape.indicator ? 120.0f : PanelHeight(shape);
    theme::Panel(root, "Panel", {}, {shape.indicator ? 420.0f : kPanelWidth, height}, kDialogDepth + 1);
    const bool known = Translations::Dictionary().count(name) > 0;
    const float titleY = shape.indicator ? 0.0f : height * 0.5f - 50.0f;
    if (known) {
        // A known name is passed on as a translation key, while an unknown one is shown as literal
        // text.
        theme::Text(root, "title", name, {0.0f, titleY}, theme::TextSize::kTitle - 8, theme::Colours::kAccent, kDialogDepth + 3);
    } else {
        theme::Literal(root, "title", Readable(name), {0.0f, titleY}, theme::TextSize::kTitle - 8, theme::Colours::kAccent,
                       kDialogDepth + 3);
    }
}

// The add-friend row sits between the input's field and the buttons' row.
float FriendRequestRowY(float panelHeight) {
    const float inputBottom = kInputY - kInputHeight * 0.5f;
    const float buttonsTop = -panelHeight * 0.5f + kButtonsFromBottom + kButtonHeight * 0.5f;
    return 0.5f * (inputBottom + buttonsTop);
}

// The private message's "add as friend" tick box: box, tick and label, the whole row pressable;
// its state is the preference the message's sender reads when the message goes out.
void AddFriendRequestBox(engine::GameObject* root, float y) {
    const engine::Vector2 size(320.0f, 46.0f);
    auto* go = Child(root, "friend request", y);
    // Half the row's width is 160, so the box is centred at -142 and reaches from -156 to -128;
    // the label starts at -116.
    const float boxX = -size.x * 0.5f + 18.0f;
    theme::Picture(go, "Box", theme::Sprites::kButton, {boxX, 0.0f}, {28.0f, 28.0f}, theme::Colours::kSecondary, kDialogDepth + 3);
    auto* tick = Child(go, "Checkmark");
    tick->transform()->SetLocalPosition({boxX, 0.0f, 0.0f});
    tick->transform()->SetLocalScale({24.0f, 24.0f, 1.0f});
    tick->AddComponent<engine::UITexture>()->SetDepth(kDialogDepth + 4);
    auto* tickPicture = tick->AddComponent<UITextureDynamic>();
    tickPicture->file = theme::Sprites::kCheckmark;
    tickPicture->color = theme::Colours::kAccent;
    theme::Text(go, "Label", "AddFriendWithMessage", {boxX + 26.0f, 0.0f}, theme::TextSize::kSmall, theme::Colours::kText,
                kDialogDepth + 3, engine::UIWidget::Pivot::Left);
    // Order 2 places the tick box after buttons 0 and 1 in the key navigation.
    theme::MakePressable(go, size, 2);
    auto* box = go->AddComponent<UICheckboxDynamic>();
    // The box works on this tick picture, and the key names the preference that holds its state.
    box->checkmark = tickPicture;
    box->checkKey = "add_friend_check";
}

engine::GameObject* BuildDialog(const std::string& resource, const TemplateShape& shape) {
    auto* root = DialogRoot(ShortName(resource));
    AddFrame(root, ShortName(resource), shape);
    // Created before the parts, because captions, inputs and buttons enter themselves in its
    // lists.
    auto* message = root->AddComponent<Message>();
    const float height = PanelHeight(shape);
    const float bodyHeight = shape.body.empty() ? 0.0f : kDialogBodyHeight;
    if (!shape.body.empty()) AddDialogBody(root, shape.body, height * 0.5f - 90.0f - bodyHeight * 0.5f, kDialogDepth + 3);
    // The captions move down by the body's height. With a body, one caption and one button the
    // panel is 150 + 44 + 80 + 64 = 338 high: the body is centred on 169 - 90 - 32 = 47, the
    // caption on 169 - 110 - 64 = -5 and the buttons on -109.
    AddCaptions(message, root, shape.captions, height * 0.5f - 110.0f - bodyHeight);
    if (shape.input != TemplateInput::None) AddInput(message, root, shape.input);
    AddButtons(message, root, shape, -height * 0.5f + kButtonsFromBottom);
    if (shape.imageChild) {
        // A square picture between the title and the buttons, drawn over the panel.
        auto* image = Child(root, "image", 10.0f);
        image->transform()->SetLocalScale({100.0f, 100.0f, 1.0f});
        image->AddComponent<engine::UITexture>()->SetDepth(kDialogDepth + 3);
    }
    if (shape.friendCheckbox) AddFriendRequestBox(root, FriendRequestRowY(height));
    AddComponentByName(root, message, shape.component);
    // Comes last, when the parts and the special component are all in place.
    FinishDialog(root);
    return root;
}

// Widens the shape until it suits every row that shares the template: counts only grow and flags
// only switch on. For actions and the component, the later row wins.
void Merge(TemplateShape& shape, const DialogRow& row) {
    // Parts count from zero, so a row that fills part 2 asks for three captions.
    for (const auto& fill : row.captions) shape.captions = std::max(shape.captions, fill.part + 1);
    for (const auto& wire : row.buttons) {
        shape.buttons = std::max(shape.buttons, wire.button + 1);
        if (wire.send == ButtonSend::TemplateMessage) shape.buttonActions[wire.button] = wire.action;
    }
    // A row that reads or edits an input needs a field even if it names no kind. The larger
    // enumerator wins, so the order of TemplateInput decides which kind prevails.
    if (!row.inputs.empty() || !row.edits.empty()) shape.input = std::max(shape.input, TemplateInput::Plain);
    shape.input = std::max(shape.input, row.templateInput);
    if (!row.component.empty()) shape.component = row.component;
    shape.imageChild = shape.imageChild || row.imageChild;
    shape.friendCheckbox = shape.friendCheckbox || row.friendCheckbox;
    shape.indicator = shape.indicator || row.kind == DialogKind::Indicator;
}

// Every modal dialog gets at least one button that closes it.
std::map<std::string, TemplateShape> ShapesFromTable() {
    std::map<std::string, TemplateShape> shapes;
    for (const auto& row : DialogTable()) {
        // Rows without a resource have no template to build.
        if (row.resource.empty()) continue;
        auto& shape = shapes[row.resource];
        Merge(shape, row);
        // Looked up at registration, so the dictionary must already hold the body texts by then;
        // the title is looked up later, when the dialog is built.
        shape.body = DialogBodyKey(ShortName(row.resource));
        if (row.kind == DialogKind::Modal) shape.buttons = std::max(shape.buttons, 1);
    }
    return shapes;
}

engine::GameObject* BuildBanner(const std::string& name, float lifeTime) {
    auto* root = Root(name);
    Label(root, name);
    // The Message receives the lifetime in TimeToDelete, here the 2 seconds given for
    // achievements.
    root->AddComponent<Message>()->TimeToDelete = lifeTime;
    return root;
}

engine::GameObject* BuildPage(const std::string& name) {
    auto* root = Root(name);
    Label(Child(root, "title", 200.0f), name);
    return root;
}

} // namespace

// A name in this list becomes the template "Messages/" plus that name. The list is made on the
// first call and shared by reference afterwards.
const std::vector<std::string>& BannerNames() {
    static const std::vector<std::string> names = {
        "ServerStarted", "DriftClubIsNotAvailableInOffline", "FriendsAreNotAvailableInOffline",
        "DriftOnlineIsNotAvailableForOffline", "CannotFindRoom", "TimeLimitExceeded", "GameIsOldVersion",
        "UpdateToJoin", "RoomIsFull", "LessThanTwoMinutesLeft", "ProblemInConnectingServer", "FailedToJoinRoom",
        "WaitingOtherPlayers", "HighDelay", "RestartGameToApplyChanges", "Weekly_notplayed"};
    return names;
}

const std::vector<std::string>& AchievementNames() {
    static const std::vector<std::string> names = {"ShameGoal", "LongGoal", "OverTimeGoal", "HatTrick",
                                                   "PoolShot",  "ExtraTimeAdded", "golden_ball", "SaveGoal"};
    return names;
}

void RegisterDialogTemplates() {
    for (const auto& [resource, shape] : ShapesFromTable()) {
        // Resource and shape are copied into the builder, because the map they come from is a
        // temporary that ends with the loop while the builder is kept.
        engine::Resources::RegisterTemplate(resource, [resource = resource, shape = shape] { return BuildDialog(resource, shape); });
    }
    for (const auto& name : BannerNames())
        engine::Resources::RegisterTemplate("Messages/" + name, [name] { return BuildMessageBanner(name, 3.0f); });
    for (const auto& name : AchievementNames())
        engine::Resources::RegisterTemplate("InGameAchievement/" + name, [name] { return BuildBanner(name, 2.0f); });
    engine::Resources::RegisterTemplate("Messages/CustomLabelMessage", [] { return BuildMessageBanner("", 3.0f); });
    engine::Resources::RegisterTemplate("Messages/BuyGiftMessage", [] { return BuildBuyGiftDialog(); });
    engine::Resources::RegisterTemplate("claim_reward", &BuildClaimRewardScreen);
    RegisterRewardScreens();
    engine::Resources::RegisterTemplate("SoccerArenaInfoPage", [] { return BuildPage("SoccerArenaInfoPage"); });
}

engine::GameObject* BuildSceneGuiManager() {
    // The banner timer hides the camera three levels above the message label.
    auto* cameraGo = Child(nullptr, "GuiManager Camera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->depth = 10.0f;
    // The mask 1 << 5 shows just the layer that Child puts its objects on.
    camera->cullingMask = 1 << kUiLayer;
    // Clears depth but not colour, so the banners are drawn over the picture already there.
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->SetEnabled(false);     // as the banner timer leaves it until a banner shows
    auto* achievements = Child(cameraGo, "Achievements");
    auto* banners = Child(achievements, "Banners");
    auto* labelGo = Child(banners, "message");
    labelGo->AddComponent<engine::UILabel>();
    auto* message = labelGo->AddComponent<UILabelDynamic>();

    auto* managerGo = Child(nullptr, "GuiManager");
    // The manager holds the label to write banner texts into; label and camera stay in their own
    // tree, so the returned object does not contain them.
    managerGo->AddComponent<GuiManager>()->message = message;
    return managerGo;
}

} // namespace content
