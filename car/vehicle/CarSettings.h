#pragma once
// The car's driver-assist panel: maps traction control, anti-lock, ESP, the driven axle and
// the stabiliser mode onto the controller's tuning every frame.
#include <string>

#include "core/ZDRef.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UlvekCarControl;
class CarExternalInput;

class CarSettings : public ZDRefObject, public engine::Behaviour {
public:
    static constexpr float STAB_OFFROAD = 0.25f;
    static constexpr float STAB_COMFORT = 0.8f;
    static constexpr float STAB_SPORT = 1.0f;

    std::string description;
    bool hasABS = true;
    bool hasTC = true;
    bool hasESP = true;
    int hasTractionModes = 1;       // 0 fixed axle, 1 main axle or 4x4, 2 any axle
    int mainTractionAxle = 1;       // 0 front, 1 rear, 2 4x4
    bool hasVariableStabilizer = false;
    int mainStabilizerMode = 0;
    bool abs = true;
    bool tc = true;
    bool esp = true;
    int tractionAxle = 1;
    int stabilizerMode = 0;         // 0 auto, 1 offroad, 2 comfort, 3 sport, 4 off
    float stabilizerFactor = 1.0f;
    float espLevel = 1.0f;
    bool externalInput = true;
    bool bypassTC = false;
    bool bypassABS = false;
    bool serviceMode = false;
    engine::Ref<UlvekCarControl> m_Car;
    engine::Ref<CarExternalInput> m_ExternalInput;

    bool HasExternalInput() const { return static_cast<bool>(m_ExternalInput); }
    std::string getStabilizerModeStr() const;
    std::string getStabilizerModeShortStr() const;
    std::string getTractionAxleStr() const;

    const ZDRefTable& RefMembers() const override;
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
