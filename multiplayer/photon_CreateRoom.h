#pragma once
// The create-room screen: mode tabs, a carousel of tracks (each item asks for the room), the
// private-game switch over the password panel and the computer-driver switch. The older
// track page has the carousel and the password only.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class UIInput;
}
class UICheckboxDynamic;
class UIGridSelected;
class UIToggle;

// Left, Right (A, D) and Return on a track carousel, as both track screens read them.
void CarouselKeys(UIGridSelected* grid);

class photon_CreateRoom : public engine::Behaviour {
public:
    static inline engine::Ref<photon_CreateRoom> instance;
    engine::Ref<UIGridSelected> grid;
    engine::Ref<UICheckboxDynamic> checkBox;   // its parent is the password panel
    engine::Ref<engine::UIInput> password;
    std::vector<engine::Ref<UIToggle>> modes;  // a tab's position is its mode number
    std::vector<engine::Ref<engine::GameObject>> tabs;
    engine::Ref<UIToggle> defaultMode;
    engine::Ref<engine::GameObject> no_ai_label;

    photon_CreateRoom();
    void selectMode(engine::GameObject* sender);
    void OnPrivateGame(bool val);
    void OnEnableAI(bool value);
    // The component T on the carousel's selected object, or none.
    template <class T>
    T* getSelected() const {
        engine::GameObject* selected = SelectedItem();
        return selected ? selected->GetComponent<T>() : nullptr;
    }
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::GameObject* SelectedItem() const;
};

class photon_select_track_gui : public engine::Behaviour {
public:
    engine::Ref<UIGridSelected> grid;
    engine::Ref<UICheckboxDynamic> checkBox;
    engine::Ref<engine::UIInput> password;

    photon_select_track_gui();
    void OnPrivateGame(bool val);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;
};
