/*
 * Shows an integer as sprites by splitting it into decimal digits. Each frame the two counters
 * clamp their value and call DigitNumber::Show, which gives each digit child of the owner the
 * sprite name of the source's child with that digit as index. Children and sprites found once are
 * kept in digits_ and sourceDigits_, and their place in the hierarchy is checked before they are
 * used again.
 */
#include "race_view/hud/DigitCounterGUI.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UISprite.h"

namespace {
// A child found before, while it is still the parent's child of that name.
engine::Transform* StillInPlace(engine::Transform* child, const engine::Transform* parent, const std::string& name) {
    // A child that was moved or renamed yields null, which sends Show back to searching by name.
    return child && child->parent() == parent && child->gameObject()->name() == name ? child : nullptr;
}
} // namespace

engine::Transform* DigitNumber::FindDigitChild(engine::GameObject* owner, std::size_t index) const {
    engine::Transform* child = owner->transform()->Find(temp[index]);
    // The sprite is cleared along with the new child, so the previous child's sprite can't be
    // paired with it; Show fills it in afterwards.
    digits_[index] = {engine::Ref<engine::Transform>(child), nullptr};
    return child;
}

engine::UISprite* DigitNumber::LookUpSourceSprite(engine::GameObject* source, int digit) const {
    engine::Transform* child = source->transform()->GetChild(digit);
    // Grows only as far as needed and keeps the entries already found, so digits may be looked up
    // in any order.
    if (sourceDigits_.size() <= static_cast<std::size_t>(digit)) sourceDigits_.resize(static_cast<std::size_t>(digit) + 1);
    FoundDigit& found = sourceDigits_[static_cast<std::size_t>(digit)];
    found.child = engine::Ref<engine::Transform>(child);
    found.sprite = engine::Ref<engine::UISprite>(child->gameObject()->GetComponent<engine::UISprite>());
    return found.sprite.get();
}

void DigitNumber::Show(engine::GameObject* owner, engine::GameObject* source, int value) const {
    if (!owner || !source) return;
    // A different source drops the remembered sprites of the old one before its own are looked up.
    if (primedSource_.get() != source) {
        primedSource_ = engine::Ref<engine::GameObject>(source);
        sourceDigits_.clear();
        engine::Transform* digits = source->transform();
        for (int i = 0; i < digits->childCount(); ++i) LookUpSourceSprite(source, i);
    }
    if (digits_.size() != temp.size()) digits_.assign(temp.size(), {});
    engine::Transform* ownerTransform = owner->transform();
    engine::Transform* sourceTransform = source->transform();
    int rest = value;
    for (std::size_t i = 0; i < temp.size(); ++i) {
        const std::string& name = temp[i];
        // Takes digits from the ones upwards: 120 gives 0, 2, 1, and 7 on three children gives 7,
        // 0, 0, so leading zeros are shown. The value must not be negative, as the remainder would
        // be too; both counters clamp it first.
        const int digit = rest % 10;
        rest /= 10;
        // The digit child and the source digit found before, while still in place.
        engine::Transform* child = StillInPlace(digits_[i].child.get(), ownerTransform, name);
        if (!child) child = FindDigitChild(owner, i);
        if (!child) {
            Debug::LogError("digit not exist type : " + name);
            continue;
        }
        FoundDigit& found = digits_[i];
        engine::UISprite* sprite = found.sprite.get();
        if (!sprite) {
            found.sprite = engine::Ref<engine::UISprite>(child->gameObject()->GetComponent<engine::UISprite>());
            sprite = found.sprite.get();
        }
        if (!sprite) {
            Debug::LogError("wrong digit type : " + child->gameObject()->name());
            continue;
        }
        // A source with too few children leaves this digit's sprite as it was.
        if (digit >= sourceTransform->childCount()) continue;
        engine::UISprite* from = nullptr;
        if (digit >= 0 && static_cast<std::size_t>(digit) < sourceDigits_.size()) {
            const FoundDigit& known = sourceDigits_[static_cast<std::size_t>(digit)];
            // The remembered sprite counts only while the same child still sits at that index;
            // after a reorder it is looked up anew.
            if (known.child.get() == sourceTransform->children()[static_cast<std::size_t>(digit)]) from = known.sprite.get();
        }
        if (!from) from = LookUpSourceSprite(source, digit);
        // Compared first, so a digit that stays the same costs no sprite change per frame.
        if (from && sprite->spriteName() != from->spriteName()) sprite->SetSpriteName(from->spriteName());
    }
}

void speedoCounterGUI::OnFrame() {
    if (!sourceObject) return;
    // The limit is written back to the field and matches the three digit children: 1200 becomes
    // 999.
    speedValue = std::clamp(speedValue, 0, 999);
    lastSpeedValue = static_cast<float>(speedValue);
    currentNumber.Show(gameObject(), sourceObject.get(), speedValue);
}

void rpmCounterGUI::OnFrame() {
    if (!sourceObject) return;
    // Four digit children here, hence the higher limit.
    rpmValue = std::clamp(rpmValue, 0, 9999);
    lastSpeedValue = static_cast<float>(rpmValue);
    currentNumber.Show(gameObject(), sourceObject.get(), rpmValue);
}
