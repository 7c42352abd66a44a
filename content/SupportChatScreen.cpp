/*
 * Builds the support chat's interface: a full screen with scrolling message lines, and a shorter
 * entry with a badge and a quick question for the about page. The builders assemble widgets and
 * wire them to SupportChatView, UILabelSupport and SupportChatChecker, while the small behaviours
 * here pass on clicks and drags and keep the field text and hints current. Typed text reaches
 * those components through their userInput field, and the send buttons reach them by a "DoSend"
 * message. The row and the screen are templates looked up by name, so RegisterSupportChat has to
 * run before the screen is built.
 */
#include "content/SupportChatScreen.h"

#include <string>

#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "menus/SupportChatChecker.h"
#include "menus/SupportChatView.h"
#include "menus/UILabelSupport.h"
#include "ui/GuiManager.h"
#include "ui/PopGuiButton.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Colours = theme::Colours;
using TextSize = theme::TextSize;

constexpr const char* kSupportScreen = "SupportChat";
constexpr const char* kSupportRow = "SupportChatIcon";
constexpr float kChatDepth = 22.0f;
constexpr int kLift = 200;          // above the garage's and the about page's widgets
constexpr float kLine = 58.0f;      // one line of a message
constexpr float kAreaWidth = 900.0f;
constexpr int kRows = 5;
constexpr int kTextWidth = 640;

// Opens the support chat over the about page.
class SupportChatButton : public engine::Behaviour {
public:
    // Binds the handler to the message name; without this the button's "OnClick" would have no
    // handler in this class.
    SupportChatButton() { RegisterMessage("OnClick", &SupportChatButton::OnClick); }
    void OnClick() { GuiManager::PushGui(kSupportScreen, "AboutPage"); }
};

// The message area's drags scroll the chat's lines.
class SupportDragArea : public engine::Behaviour {
public:
    SupportDragArea() {
        RegisterMessage("OnDrag", &SupportDragArea::OnDrag);
        RegisterMessage("OnScroll", &SupportDragArea::OnScroll);
    }
    SupportDragArea(const SupportDragArea&) = default;
    engine::Ref<SupportChatView> view;
    void OnDrag(Vector2 delta) {
        // Only the vertical part of a drag is passed on, so the lines can't be pulled sideways.
        if (view) view->Drag(0.0f, delta.y);
    }
    void OnScroll(float delta) {
        if (view) view->Scroll(delta);
    }

protected:
    // Hands the stored reference to the map; a new Ref member needs its own Remap here, as in the
    // other behaviours.
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(view); }
};

// The field's text as typed (with a caret while selected), or its hint while empty.
class SupportFieldText : public engine::Behaviour {
public:
    SupportFieldText(const SupportFieldText&) = default;
    // Declaring the copy constructor suppresses the implicit default one, so it is restored here
    // for building the component without arguments.
    SupportFieldText() = default;
    engine::Ref<UIInputDynamic> field;
    engine::Ref<engine::UILabel> shown;
    engine::Ref<engine::GameObject> hint;

protected:
    void OnLateFrame() override {
        if (!field || !shown) return;
        // The caret is part of the compared text: an empty but selected field gives "|", which is
        // not empty, so the hint disappears as soon as the field is selected.
        const std::string text = field->text() + (field->selected() ? "|" : "");
        // Sets the label only when its text differs, not on every frame.
        if (shown->text() != text) shown->SetText(text);
        if (hint) hint->SetActive(text.empty());
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(field);
        map.Remap(shown);
        map.Remap(hint);
    }
};

// The area's hint while the chat holds no message.
class SupportEmptyHint : public engine::Behaviour {
public:
    SupportEmptyHint(const SupportEmptyHint&) = default;
    SupportEmptyHint() = default;
    engine::Ref<SupportChatView> view;
    engine::Ref<engine::GameObject> hint;

protected:
    void OnLateFrame() override {
        // The count is polled each frame, so the hint goes with the first message and returns if
        // the chat becomes empty again.
        if (view && hint) hint->SetActive(view->realCount == 0);
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(view);
        map.Remap(hint);
    }
};

// A send button: calls DoSend on its target's component by message.
GameObject* SendButton(GameObject* parent, const char* name, Vector2 at, GameObject* target, int depth, int order) {
    auto* send = theme::Button(parent, name, "Send", at, {160.0f, 52.0f}, depth, theme::ButtonStyle::Secondary,
                               theme::Glyphs::kEnvelope);
    send->GetComponent<engine::UIKeyNavigation>()->order = order;
    auto* message = send->AddComponent<engine::UIButtonMessage>();
    // The target must be the object that carries the handling component: the chat passes the
    // SupportChatView's object, the quick question passes the strip that holds UILabelSupport.
    message->target = target;
    message->functionName = "DoSend";
    return send;
}

UIInputDynamic* Input(GameObject* parent, const char* name, Vector2 at, float width, const char* hintKey, int depth,
                      int order) {
    auto* go = theme::Node(parent, name, at);
    theme::Picture(go, "Field", theme::Sprites::kPanel, {}, {width, 48.0f}, Colours::kPanelLight, depth);
    // Text starts 14 units inside the field's left edge, at x = -306 for a width of 640. The shown
    // text and the hint share this point, so one replaces the other in place.
    const Vector2 left{-width * 0.5f + 14.0f, 0.0f};
    // The field writes its own label only with bitmap fonts: a hidden one keeps its key, the
    // shown one mirrors the text.
    auto* hidden = theme::Literal(go, "Input", "", left, TextSize::kSmall, engine::Color(1, 1, 1, 0), depth + 1);
    hidden->gameObject()->SetActive(false);
    auto* shown = theme::Literal(go, "Text", "", left, TextSize::kSmall, Colours::kText, depth + 1,
                                 engine::UIWidget::Pivot::Left);
    auto* hint = theme::Text(go, "Hint", hintKey, left, TextSize::kSmall, Colours::kTextDim, depth + 1,
                             engine::UIWidget::Pivot::Left);
    theme::MakePressable(go, {width, 48.0f}, order);
    auto* field = go->AddComponent<UIInputDynamic>();
    field->label = hidden;
    field->activeColor = Colours::kText;
    field->maxChars = 400;
    auto* mirror = go->AddComponent<SupportFieldText>();
    mirror->field = field;
    mirror->shown = shown;
    // The mirror switches the hint's whole object on and off, so it needs the object and not the
    // label component.
    mirror->hint = hint->gameObject();
    return field;
}

// One set of a row's items: the bubble's owner mark, the text and the age.
SupportChatIcon::LangeGuiItems RowItems(GameObject* row, const char* side, bool rightToLeft) {
    // The text starts at the side where reading begins: x = -320 with a left pivot, or 320 with a
    // right pivot for right-to-left. The owner marks and the time swap sides in the same way.
    const float textX = rightToLeft ? kTextWidth * 0.5f : -kTextWidth * 0.5f;
    const auto pivot = rightToLeft ? engine::UIWidget::Pivot::Right : engine::UIWidget::Pivot::Left;
    auto* set = theme::Node(row, side);
    SupportChatIcon::LangeGuiItems items;
    items.messageOut = theme::Icon(set, "Out", theme::Glyphs::kUser, {rightToLeft ? -380.0f : 380.0f, 0.0f},
                                   TextSize::kBody, Colours::kAccent, 4)->gameObject();
    items.messageIn = theme::Icon(set, "In", theme::Glyphs::kEnvelope, {rightToLeft ? 380.0f : -380.0f, 0.0f},
                                  TextSize::kBody, Colours::kSecondary, 4)->gameObject();
    auto* text = theme::Literal(set, "Message", "", {textX, 6.0f}, TextSize::kSmall, Colours::kText, 4, pivot);
    text->SetLineWidth(kTextWidth);
    text->SetMaxLineCount(0);
    items.messageText = text;
    // The age sits at the end opposite the text's start and is pivoted towards the middle, so a
    // longer age grows inwards and stays within the 640 wide text column.
    auto* time = theme::Literal(set, "Time", "", {rightToLeft ? -kTextWidth * 0.5f : kTextWidth * 0.5f, -20.0f},
                                TextSize::kSmall - 4, Colours::kTextDim, 4,
                                rightToLeft ? engine::UIWidget::Pivot::Left : engine::UIWidget::Pivot::Right);
    items.messageTime = time->gameObject()->AddComponent<UILabelDynamic>();
    items.messageTime->type = UILabelDynamic::Type::None;
    return items;
}

GameObject* BuildRow() {
    auto* row = theme::Node(nullptr, kSupportRow);
    auto* icon = row->AddComponent<SupportChatIcon>();
    // The bubble is 8 units lower than a line, which leaves a gap between neighbouring rows; its
    // extra 60 of width gives the text 30 on each side.
    icon->backImage = theme::Panel(row, "Bubble", {}, {kTextWidth + 60.0f, kLine - 8.0f}, 3, Colours::kPanelLight);
    icon->backborder = 0.0f;
    icon->LeftToRight = RowItems(row, "LeftToRight", false);
    icon->RightToLeft = RowItems(row, "RightToLeft", true);
    return row;
}

GameObject* BuildSupportChat() {
    auto* root = theme::UiRoot(kSupportScreen, kChatDepth, true);
    const Vector2 size(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* shade = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, size, Colours::kBackground, 0);
    // The collider covers the whole layout, so presses beside the chat's controls land on the
    // backdrop and not on the page beneath.
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(size.x, size.y, 0.0f);
    theme::Text(root, "SupportTitle", "support_Title", {0.0f, 300.0f}, TextSize::kTitle, Colours::kText, 4);
    theme::Text(root, "SupportHint", "support_Hint", {0.0f, 250.0f}, TextSize::kSmall, Colours::kTextDim, 4);

    // The message area: clipped to five lines, dragged to scroll.
    auto* area = theme::Node(root, "SupportArea", {0.0f, 20.0f});
    theme::Panel(area, "AreaBackground", {}, {kAreaWidth + 40.0f, kLine * kRows + 24.0f}, 1, Colours::kPanel);
    auto* clip = area->AddComponent<engine::UIPanel>();
    clip->clipping = engine::UIPanel::Clipping::HardClip;
    // The clip is 310 high, for five lines of 58 and 10 spare above and below. The background is
    // 314 high, so its edge shows 2 units beyond the clipped lines.
    clip->clipRange = {0.0f, 0.0f, kAreaWidth + 40.0f, kLine * kRows + 20.0f};
    // The collider sits on the same object as SupportDragArea, which is where the drag and scroll
    // handlers are registered.
    area->AddComponent<engine::UIBoxCollider>()->size = Vector3(kAreaWidth, kLine * kRows, 0.0f);
    // Places the lines' origin at the centre of the top row: 58 * 4 / 2 = 116. Five rows stepping
    // down by 58 then end at -116, which centres them in the area.
    auto* holder = theme::Node(area, "Lines", {0.0f, kLine * (kRows - 1) * 0.5f});
    auto* viewGo = theme::Node(holder, "SupportView");
    auto* view = viewGo->AddComponent<SupportChatView>();
    view->rowsCount = kRows;
    view->cellSize = {0.0f, kLine, 0.0f};
    // This loads the row by name, so its template must already be registered. The copy hangs under
    // the root and so shares the screen's lifetime.
    auto* rowTemplate = engine::Instantiate(engine::Resources::LoadTemplate(kSupportRow), root->transform(), false);
    rowTemplate->SetName(kSupportRow);
    // The copy only serves as the view's pattern for rows; left active, it would show as a stray
    // line.
    rowTemplate->SetActive(false);
    view->iconPrefab = rowTemplate;
    area->AddComponent<SupportDragArea>()->view = view;
    auto* empty = area->AddComponent<SupportEmptyHint>();
    empty->view = view;
    empty->hint = theme::Text(area, "EmptyHint", "support_Empty", {}, TextSize::kBody, Colours::kTextDim, 2)->gameObject();

    // The field goes to the same view that the send button targets, so DoSend and the typed text
    // meet in one component. The orders 0, 1 and 2 lead the keys from the field to send and then
    // to close.
    view->userInput = Input(root, "SupportInput", {-100.0f, -200.0f}, 640.0f, "support_Type", 4, 0);
    SendButton(root, "SupportSend", {330.0f, -200.0f}, viewGo, 4, 1);
    auto* close = theme::Button(root, "CloseSupport", "", {590.0f, 312.0f}, {52.0f, 52.0f}, 4, theme::ButtonStyle::Plain);
    theme::Icon(close, "Cross", theme::Glyphs::kTimes, {0.0f, 0.0f}, TextSize::kBody, Colours::kText, 6);
    close->GetComponent<engine::UIKeyNavigation>()->order = 2;
    close->AddComponent<PopGuiButton>();
    // Comes last so that the widgets built above are already under the root when it is lifted;
    // anything added later would keep its low depth.
    theme::LiftWidgets(root, kLift);
    return root;
}

} // namespace

void AddSupportBadge(GameObject* parent, float x, float y, int depth) {
    auto* checker = theme::Node(parent, "SupportBadge", {x, y});
    auto* badge = theme::Node(checker, "Badge");
    theme::Picture(badge, "Dot", theme::Sprites::kButton, {}, {26.0f, 26.0f}, Colours::kBad, depth);
    auto* count = theme::Literal(badge, "Count", "0", {}, TextSize::kSmall - 4, Colours::kText, depth + 1);
    // The checker sits on the outer node and switches only the inner badge. On the badge itself it
    // would go inactive together with the object it has to show again.
    auto* check = checker->AddComponent<SupportChatChecker>();
    check->guiObject = badge;
    check->chatCountLabel = count;
    // Starts hidden, so the placeholder "0" isn't shown before the checker has something to
    // report.
    badge->SetActive(false);
}

void BuildSupportEntries(GameObject* aboutRoot) {
    auto* support = theme::Button(aboutRoot, "SupportButton", "about_Support", {300.0f, -80.0f}, {240.0f, 60.0f}, 4,
                                  theme::ButtonStyle::Secondary, theme::Glyphs::kEnvelope);
    support->AddComponent<SupportChatButton>();
    // The button is 240 by 60, so this offset puts the dot's centre near the upper left corner, 12
    // in from the side and 6 below the top. Depth 8 keeps it above the button's own widgets at 4.
    AddSupportBadge(support, -108.0f, 24.0f, 8);

    // The quick question: the newest support line, a field and its send button.
    auto* strip = theme::Node(aboutRoot, "QuickQuestion", {0.0f, -10.0f});
    auto* newest = theme::Literal(strip, "SupportLine", "", {-560.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4,
                                  engine::UIWidget::Pivot::Left);
    // The line runs from x = -560 to -260 at most, clear of the field, which spans -130 to 310,
    // and of the send button, which starts at 340.
    newest->SetLineWidth(300);
    newest->SetMaxLineCount(1);
    newest->SetOverflowMethod(engine::UILabel::Overflow::Fit);
    auto* label = strip->AddComponent<UILabelSupport>();
    label->label = newest;
    // UILabelSupport takes both the label and the field, and sits on the strip because the send
    // button below addresses its message there.
    label->userInput = Input(strip, "QuickInput", {90.0f, 0.0f}, 440.0f, "support_Quick", 4, 0);
    SendButton(strip, "QuickSend", {420.0f, 0.0f}, strip, 4, 1);
}

void RegisterSupportChat() {
    // BuildSupportChat loads the row by this name, so the row is registered ahead of the screen
    // that depends on it.
    engine::Resources::RegisterTemplate(kSupportRow, &BuildRow);
    engine::Resources::RegisterTemplate(kSupportScreen, &BuildSupportChat);
}

} // namespace content
