#pragma once
// The display of a row of the simple in-room list: name (red for the local player), host mark,
// ready or waiting state and ping, refreshed every second; the row grows toward its target
// scale. Only the local player's row reports its ping to the others.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

class PhotonPlayerInformation;
class UILabelDynamic;
class UITextureDynamic;

class PhotonUpdatePlayerIcon : public engine::Behaviour {
public:
    static constexpr float kGrowPerSecond = 0.2f;

    engine::Ref<UITextureDynamic> icon, background;
    engine::Ref<UILabelDynamic> nameLabel, pingLabel;
    engine::Ref<engine::GameObject> readyLabel, startLabel, waitingLabel;
    engine::Vector3 targetScale = engine::Vector3::one();

    // (Re)starts the refresh with the row's player data; one refresh runs at a time.
    void Fix();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::Routine Refresh();
    void ShowRow(const PhotonPlayerInformation& row);
    engine::RoutineHandle refresh_;
    // The template's name colour and background, taken before the first fill.
    bool captured_ = false;
    // When the own row last reported its ping: the list's pass restarts the routine, which must
    // not report twice within a second.
    float pingSentAt_ = -1.0f;
    engine::Color nameColour_{1.0f, 1.0f, 1.0f, 1.0f};
    std::string backgroundFile_;
};
