#pragma once
// The older main menu's carousel forwarders: each stores the item a carousel selected.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

// Disables itself with the "prepare to delete" error when it starts; messages still reach it.
class RetiredBehaviour : public engine::Behaviour {
protected:
    void OnStart() override;
};

class Tolmek_arenaSetter : public RetiredBehaviour {
public:
    Tolmek_arenaSetter();
    Tolmek_arenaSetter(const Tolmek_arenaSetter&) = default;
    void OnSelectItem(engine::GameObject* level);
};

class Tolmek_flagSetter : public engine::Behaviour {
public:
    Tolmek_flagSetter();
    Tolmek_flagSetter(const Tolmek_flagSetter&) = default;
    void OnSelectItem(engine::GameObject* flag);
};

class Tolmek_TimeSetter : public RetiredBehaviour {
public:
    Tolmek_TimeSetter();
    Tolmek_TimeSetter(const Tolmek_TimeSetter&) = default;
    void OnSelectItem(engine::GameObject* level);
};

class gameTypeSetter : public RetiredBehaviour {
public:
    gameTypeSetter();
    gameTypeSetter(const gameTypeSetter&) = default;
    // "path", "time", "free" for the three mode items, empty for any other.
    static std::string TypeOf(const std::string& itemName);
    void OnSelectItem(engine::GameObject* level);
};

class Tolmek_showSelected : public engine::Behaviour {
public:
    Tolmek_showSelected();
    Tolmek_showSelected(const Tolmek_showSelected&) = default;
    engine::GameObject* selectedLabel = nullptr;
    void OnSelectItem(engine::GameObject* item);
};
