/*
 * Draws one chat message in a row that has two sets of objects, one per reading direction.
 * setSupportMessage chooses the set by the script of the text, measures the lines, picks the in or
 * out bubble and stretches the background; OnFrame keeps the age text current. The row's first
 * scales are recorded by Init and serve as the base for later sizes, so Init has to run before
 * anything collapses the row.
 */
#include "menus/SupportChatIcon.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "multiplayer/NetworkLobby.h"
#include "ui/UILabelDynamic.h"

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Turns carriage returns into line breaks, so the label measures and shows them as new lines.
std::string Lines(std::string text) {
    for (char& c : text)
        if (c == '\r') c = '\n';
    return text;
}

} // namespace

// Gives the age in the largest unit that fits, rounded down: 150 seconds is 150 / 60 = "2 m". A
// time equal to now or in the future gives "0 seconds".
std::string SupportChatIcon::ElapsedText(std::int64_t now, std::int64_t seconds) {
    const std::int64_t d = now - seconds;
    if (d < 1) return "0 seconds";
    struct Unit {
        std::int64_t seconds;
        const char* letter;
    };
    // Must stay sorted from largest to smallest, since the first unit that fits is taken. A month
    // counts as 30 days and a year as 360.
    static constexpr Unit kUnits[] = {{31104000, "Y"}, {2592000, "M"}, {86400, "D"}, {3600, "h"}, {60, "m"}, {1, "s"}};
    for (const Unit& unit : kUnits)
        if (d >= unit.seconds) return std::to_string(d / unit.seconds) + " " + unit.letter;
    return "0 seconds";
}

std::string SupportChatIcon::time_elapsed_string(std::int64_t seconds) {
    return ElapsedText(NetworkLobby::ServerTimeSeconds(), seconds);
}

SupportChatIcon::LangeGuiItems& SupportChatIcon::Currect() {
    if (!currect_) SetCurrect(false);
    return *currect_;
}

void SupportChatIcon::SetCurrect(bool rightToLeft) {
    LangeGuiItems& on = rightToLeft ? RightToLeft : LeftToRight;
    LangeGuiItems& off = rightToLeft ? LeftToRight : RightToLeft;
    currect_ = &on;
    // The unused set is switched off first, so an object shared by both sets ends up active.
    for (LangeGuiItems* items : {&off, &on}) {
        const bool active = items == &on;
        Show(items->messageOut.get(), active);
        Show(items->messageIn.get(), active);
        if (items->messageText) items->messageText->gameObject()->SetActive(active);
        if (items->messageTime) items->messageTime->gameObject()->SetActive(active);
    }
}

void SupportChatIcon::Init() {
    inited = true;
    // Taken before Collapse sets the height to 0; read afterwards, the row could not be brought
    // back to its full size.
    targetScale = transform()->localScale();
    if (backImage) imageScale = backImage->transform()->localScale();
    targetPosition = transform()->localPosition();
    SetCurrect(false);
    Collapse();
}

// Hides the row by zero height and leaves the object active, so OnFrame keeps running.
void SupportChatIcon::Collapse() {
    engine::Vector3 s = targetScale;
    s.y = 0.0f;
    transform()->SetLocalScale(s);
}

void SupportChatIcon::setSupportMessage(std::shared_ptr<SupportMessage> message, int, bool) {
    if (!inited) Init();
    currentSupportmessage = std::move(message);
    if (!currentSupportmessage) {
        Collapse();
        return;
    }
    const SupportMessage& m = *currentSupportmessage;
    const bool arabic = QVStandardExt::UTILES::IsArabic(m.Message);
    SetCurrect(arabic);
    LangeGuiItems& items = *currect_;
    if (items.messageText) {
        engine::UILabel& label = *items.messageText;
        label.SetFixArabic(arabic);
        // One letter gives the height of a single line. If that is 20 and the full text measures
        // 60, linesCount becomes 3; a measured height of 0 counts as one line.
        label.SetText("W");
        const float line = label.printedSize().y;
        label.SetText(Lines(m.Message));
        linesCount = line > 0.0f ? label.printedSize().y / line : 1.0f;
    }
    if (items.messageTime) items.messageTime->SetTextKey(time_elapsed_string(m.TimeInSeconds));
    const bool own = m.AdminName.empty();
    // SetCurrect has just switched both bubbles on, so one of them is turned off again here.
    Show(items.messageOut.get(), own);
    Show(items.messageIn.get(), !own);
    transform()->SetLocalScale(targetScale);
    if (backImage) {
        // The border is not multiplied by the lines: with a height of 0.11, a border of 0.01 and 3
        // lines the result is 0.01 + 0.10 * 3 = 0.31.
        backImage->transform()->SetLocalScale(
            {imageScale.x, backborder + (imageScale.y - backborder) * linesCount, imageScale.z});
        backImage->MarkAsChanged();
    }
}

void SupportChatIcon::OnFrame() {
    if (!currentSupportmessage) {
        if (inited) Collapse();
        return;
    }
    if (currect_ && currect_->messageTime)
        currect_->messageTime->SetTextKey(time_elapsed_string(currentSupportmessage->TimeInSeconds));
}

void SupportChatIcon::RemapReferences(const engine::ReferenceMap& map) {
    for (LangeGuiItems* items : {&LeftToRight, &RightToLeft}) {
        map.Remap(items->messageOut);
        map.Remap(items->messageIn);
        map.Remap(items->messageText);
        map.Remap(items->messageTime);
    }
    map.Remap(backImage);
    // In a copied icon the pointer would still aim at the sets of the source object; cleared, it
    // is chosen anew by the next Currect or setSupportMessage.
    currect_ = nullptr;
}
