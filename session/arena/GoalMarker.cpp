#include "session/arena/GoalMarker.h"

#include "core/ZDUtiles.h"
#include "engine/GameObject.h"

engine::Ref<GoalMarker> GoalMarker::instance;
FootballTeam GoalMarker::TargetTeam = FootballTeam::None;

void GoalMarker::Refresh() {
    if (engine::GameObject* red = ZDUtiles::findChildByName(gameObject(), "Red")) {
        red->SetActive(TargetTeam == FootballTeam::Red);
    }
    if (engine::GameObject* blue = ZDUtiles::findChildByName(gameObject(), "Blue")) {
        blue->SetActive(TargetTeam == FootballTeam::Blue);
    }
}
