#pragma once
// The graphics-quality panel: four levels limited to what the device may run; applying one
// stores it as the device-quality score, rebuilds the garage car and asks for a restart.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

struct MessageArg;
class UIRadioButton2;

class QualityUI : public engine::Behaviour {
public:
    static constexpr int kHigh = 150, kMidium = 100, kLow = 50, kVeryLow = 30;

    QualityUI();
    QualityUI(const QualityUI&) = default;

    engine::Ref<UIRadioButton2> high, midium, low, veryLow;
    engine::Ref<engine::GameObject> applyButton;
    bool changed = false;
    int quality = 0;

    void Select(int score);
    void Select(UIRadioButton2* button);
    void ChangeQualityTo(UIRadioButton2* button);
    void apply();

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void OnChangeQualityTo(MessageArg sender);
    engine::Routine refresh();
    void ShowApply(bool shown);
};
