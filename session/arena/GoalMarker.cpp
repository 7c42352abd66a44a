/*
 * Moves an arrow along with the ball and turns it towards the goal the local team attacks.
 * OnCreate picks the coloured child once and OnFrame only follows and aims, so whoever changes
 * TargetTeam later has to call Refresh.
 */
#include "session/arena/GoalMarker.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "session/arena/FootballGoal.h"

engine::Ref<GoalMarker> GoalMarker::instance;
FootballTeam GoalMarker::TargetTeam = FootballTeam::None;

void GoalMarker::OnCreate() {
    instance = this;
    Refresh();
}

void GoalMarker::Refresh() {
    QVStandardExt::UTILES::enableChildrenByName(transform(), TargetTeam == FootballTeam::Red, "Red");
    QVStandardExt::UTILES::enableChildrenByName(transform(), TargetTeam == FootballTeam::Blue, "Blue");
}

void GoalMarker::OnFrame() {
    if (TargetTeam == FootballTeam::None) return;
    if (!targetToLookAt) {
        if (TargetTeam == FootballTeam::Blue) targetToLookAt = FootballGoal::RedGoal;
        else if (TargetTeam == FootballTeam::Red) targetToLookAt = FootballGoal::BlueGoal;
    }
    engine::Transform* self = transform();
    engine::Vector3 at = self->position();
    if (targetToFollow) {
        const engine::Vector3 ball = targetToFollow->position();
        // The marker keeps its own height and takes only x and z from the ball.
        at = engine::Vector3(ball.x, at.y, ball.z);
        self->SetPosition(at);
    }
    if (!targetToLookAt) return;
    const engine::Vector3 towards = targetToLookAt->transform()->position() - at;
    if (towards.magnitude() < 1e-6f) return;
    engine::Quaternion look = engine::Quaternion::LookRotation(towards);
    // Dropping x and z leaves the turn about the vertical axis; normalized() restores unit length.
    look.x = 0.0f;
    look.z = 0.0f;
    self->SetRotation(look.normalized());
}
