#include "session/arena/FootballGoal.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"

engine::Ref<FootballGoal> FootballGoal::RedGoal;
engine::Ref<FootballGoal> FootballGoal::BlueGoal;
std::vector<engine::Ref<FootballGoal>> FootballGoal::all;

FootballGoal* FootballGoal::Get(std::int32_t id) {
    for (const auto& goal : all) {
        if (goal && goal->Id == id) return goal.get();
    }
    return nullptr;
}

void FootballGoal::OnCreate() {
    std::erase_if(all, [](const engine::Ref<FootballGoal>& g) { return !g; });
    all.push_back(this);
    // The arena's red and blue goal: the first of each team.
    if (Team == FootballTeam::Red && !RedGoal) RedGoal = this;
    else if (Team == FootballTeam::Blue && !BlueGoal) BlueGoal = this;
}

void FootballGoal::OnDestroyed() {
    std::erase_if(all, [this](const engine::Ref<FootballGoal>& g) { return !g || g.get() == this; });
    if (RedGoal.get() == this) RedGoal = nullptr;
    if (BlueGoal.get() == this) BlueGoal = nullptr;
}

engine::Vector3 FootballGoal::FreezePosition() const {
    return freezBallPos ? freezBallPos->transform()->position() : gameObject()->transform()->position();
}

void FootballGoal::spawnEffect(engine::Vector3 position) {
    ++effectsSpawned;
    lastEffectPos = position;
}

void FootballGoal::doCheerAnimation() { ++cheers; }

void FootballGoal::ShowRedEffect() { ++redEffects; }

void FootballGoal::ShowBlueEffect() { ++blueEffects; }

void FootballGoal::SetCaptureState(const std::string& name, FootballTeam team) {
    capturedByName = name;
    capturedTeam = team;
    if (Board) Board->SetText(name);
}
