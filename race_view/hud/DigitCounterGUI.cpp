#include "race_view/hud/DigitCounterGUI.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UISprite.h"

engine::Transform* DigitNumber::DigitChild(engine::GameObject* owner, std::size_t index) const {
    if (digits_.size() != temp.size()) digits_.assign(temp.size(), {});
    FoundDigit& found = digits_[index];
    engine::Transform* child = found.child.get();
    if (child && child->parent() == owner->transform() && child->gameObject()->name() == temp[index]) return child;
    child = owner->transform()->Find(temp[index]);
    found = {engine::Ref<engine::Transform>(child), nullptr};
    return child;
}

engine::UISprite* DigitNumber::SourceSprite(engine::GameObject* source, int digit) const {
    engine::Transform* child = source->transform()->GetChild(digit);
    if (sourceDigits_.size() <= static_cast<std::size_t>(digit)) sourceDigits_.resize(static_cast<std::size_t>(digit) + 1);
    FoundDigit& found = sourceDigits_[static_cast<std::size_t>(digit)];
    if (found.child.get() != child || !found.sprite) {
        found.child = engine::Ref<engine::Transform>(child);
        found.sprite = engine::Ref<engine::UISprite>(child->gameObject()->GetComponent<engine::UISprite>());
    }
    return found.sprite.get();
}

void DigitNumber::Show(engine::GameObject* owner, engine::GameObject* source, int value) const {
    if (!owner || !source) return;
    if (primedSource_.get() != source) {
        primedSource_ = engine::Ref<engine::GameObject>(source);
        sourceDigits_.clear();
        engine::Transform* digits = source->transform();
        for (int i = 0; i < digits->childCount(); ++i) SourceSprite(source, i);
    }
    if (digits_.size() != temp.size()) digits_.assign(temp.size(), {});
    engine::Transform* ownerTransform = owner->transform();
    engine::Transform* sourceTransform = source->transform();
    int rest = value;
    for (std::size_t i = 0; i < temp.size(); ++i) {
        const std::string& name = temp[i];
        const int digit = rest % 10;
        rest /= 10;
        // The digit child and the source digit found before, still in place: DigitChild's and
        // SourceSprite's own checks, without the calls.
        engine::Transform* child = digits_[i].child.get();
        if (!(child && child->parent() == ownerTransform && child->gameObject()->name() == name)) child = DigitChild(owner, i);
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
        if (digit >= sourceTransform->childCount()) continue;
        engine::UISprite* from = nullptr;
        if (digit >= 0 && static_cast<std::size_t>(digit) < sourceDigits_.size()) {
            const FoundDigit& known = sourceDigits_[static_cast<std::size_t>(digit)];
            if (known.child.get() == sourceTransform->children()[static_cast<std::size_t>(digit)]) from = known.sprite.get();
        }
        if (!from) from = SourceSprite(source, digit);
        if (from && sprite->spriteName() != from->spriteName()) sprite->SetSpriteName(from->spriteName());
    }
}

void speedoCounterGUI::OnFrame() {
    if (!sourceObject) return;
    speedValue = std::clamp(speedValue, 0, 999);
    lastSpeedValue = static_cast<float>(speedValue);
    currentNumber.Show(gameObject(), sourceObject.get(), speedValue);
}

void rpmCounterGUI::OnFrame() {
    if (!sourceObject) return;
    rpmValue = std::clamp(rpmValue, 0, 9999);
    lastSpeedValue = static_cast<float>(rpmValue);
    currentNumber.Show(gameObject(), sourceObject.get(), rpmValue);
}
