#pragma once
// The club manager's side that the sign-in uses.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

// The player's club as the club service gives it; only its id is read so far.
struct DriftClubInfo {
    struct ClubInfo {
        std::int32_t ID = 0;
    };
    ClubInfo club_info;
};

class DriftClubManager : public engine::Behaviour {
public:
    // The player's club; none without one.
    std::shared_ptr<DriftClubInfo> joinedClub;
    // The registered manager, else the first found in the loaded scenes.
    static DriftClubManager* instance();
    // Starts the name change, which has nothing to do yet.
    void ChangeName(const std::string& newName);
    std::string lastName;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static engine::Ref<DriftClubManager> registered_;
};
