/*
 * Each component is a set of public fields holding preference keys, the values to store under them
 * and the labels to update. The fields must hold their final values before "Activate" is sent,
 * since Activate reads them at that moment. A label field added here also needs a line in
 * RemapReferences, which passes every label reference to the map.
 */
#pragma once
// Two older radio-button receivers that write quick-race presets on "Activate".
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UILabelDynamic;

class difficultyInfo : public engine::Behaviour {
public:
    difficultyInfo();
    bool clearPrefsOnStart = true;
    // Each key field names the preference that receives the value field of the same prefix.
    std::string diffkey = "difficulty";
    std::string diffValue;
    std::string lapKey = "LapNumber";
    int lapValue = 1;
    engine::Ref<UILabelDynamic> lapsLabel;
    std::string oppKey = "gameAIPlayers";
    int oppValue = 0;
    engine::Ref<UILabelDynamic> oppLabel;
    std::string timeKey = "time";
    int timeValue = 30;
    std::string xpKey = "quickXP";
    int xpValue = 10;
    std::string moneyKey = "quickMoney";
    int moneyValue = 100;
    std::string starKey = "quickStar";
    int starValue = 15;
    engine::Ref<UILabelDynamic> moneyLabel, xpLabel, starLabel;

    void Activate();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};

class gameTypeInfo : public engine::Behaviour {
public:
    gameTypeInfo();
    std::string key = "gameLogicType";
    std::string name;
    engine::Ref<UILabelDynamic> gameTypeLabel;
    bool clearPrefsOnStart = true;
    engine::Ref<UILabelDynamic> oppLabel, moneyLabel, xpLabel, starLabel;

    void Activate();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};
