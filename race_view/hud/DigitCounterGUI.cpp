#include "race_view/hud/DigitCounterGUI.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UISprite.h"

void DigitNumber::Show(engine::GameObject* owner, engine::GameObject* source, int value) const {
    if (!owner || !source) return;
    if (primedSource_.get() != source) {
        primedSource_ = engine::Ref<engine::GameObject>(source);
        engine::Transform* digits = source->transform();
        for (int i = 0; i < digits->childCount(); ++i) digits->GetChild(i)->gameObject()->GetComponent<engine::UISprite>();
    }
    int rest = value;
    for (const std::string& name : temp) {
        const int digit = rest % 10;
        rest /= 10;
        engine::Transform* child = owner->transform()->Find(name);
        if (!child) {
            Debug::LogError("digit not exist type : " + name);
            continue;
        }
        auto* sprite = child->gameObject()->GetComponent<engine::UISprite>();
        if (!sprite) {
            Debug::LogError("wrong digit type : " + child->gameObject()->name());
            continue;
        }
        if (digit >= source->transform()->childCount()) continue;
        auto* from = source->transform()->GetChild(digit)->gameObject()->GetComponent<engine::UISprite>();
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
