#pragma once
// Digit counters of a dial: the children "digit1" (ones), "digit2" (tens), ... take the sprite
// of the source object's child whose index is that decimal digit.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class Transform;
class UISprite;
} // namespace engine

// Shows a number on the owner's "digitN" children from the source's ten digit sprites.
struct DigitNumber {
    std::vector<std::string> temp;   // the digit children's names, ones first
    void Show(engine::GameObject* owner, engine::GameObject* source, int value) const;

private:
    // The source whose ten digits have had their sprites looked up once, so a digit shown for
    // the first time later fills no lookup cache mid-race.
    mutable engine::Ref<engine::GameObject> primedSource_;
    // A digit child found once and its sprite; checked against the owner and the name before use.
    struct FoundDigit {
        engine::Ref<engine::Transform> child;
        engine::Ref<engine::UISprite> sprite;
    };
    mutable std::vector<FoundDigit> digits_;
    // The source's children and their sprites, by index.
    mutable std::vector<FoundDigit> sourceDigits_;
    // The owner's digit child of that index, searched for and remembered (its sprite not yet).
    engine::Transform* FindDigitChild(engine::GameObject* owner, std::size_t index) const;
    // The source's child of that index and its sprite, looked up and remembered.
    engine::UISprite* LookUpSourceSprite(engine::GameObject* source, int digit) const;
};

struct speedoNumber : DigitNumber {
    speedoNumber() { temp = {"digit1", "digit2", "digit3"}; }
};

struct rpmNumber : DigitNumber {
    rpmNumber() { temp = {"digit1", "digit2", "digit3", "digit4"}; }
};

class speedoCounterGUI : public engine::Behaviour {
public:
    speedoNumber currentNumber;
    engine::Ref<engine::GameObject> sourceObject;
    int speedValue = 100;   // kept within 0..999
    float lastSpeedValue = 0.0f;

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(sourceObject); }
};

class rpmCounterGUI : public engine::Behaviour {
public:
    rpmNumber currentNumber;
    engine::Ref<engine::GameObject> sourceObject;
    int rpmValue = 100;   // kept within 0..9999
    float lastSpeedValue = 0.0f;

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(sourceObject); }
};
