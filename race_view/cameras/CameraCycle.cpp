/*
 * Builds the ordered list of views from the scene's options, steps through it with wrap-around,
 * and resolves a ball view requested outside a ball game. The functions keep no state, so the
 * caller holds the current and remembered views.
 */
#include "race_view/cameras/CameraCycle.h"

#include <algorithm>

std::vector<CamType> CameraCycle(const CameraCycleChoices& choices) {
    std::vector<CamType> cycle;
    if (choices.ballGame) cycle.push_back(CamType::BallCam);
    cycle.push_back(CamType::FrontCam);
    if (choices.drift) cycle.push_back(CamType::DriftCam);
    if (choices.fixed) cycle.push_back(CamType::FixedCam);
    cycle.push_back(CamType::DashCam);
    return cycle;
}

CamType ViewAfter(const std::vector<CamType>& cycle, CamType current, CamType remembered) {
    const auto at = std::find(cycle.begin(), cycle.end(), current);
    if (at == cycle.end() && current == CamType::BallCam) return remembered;
    if (cycle.empty()) return current;
    // Both end tests come before `at + 1` is read; with FrontCam and DashCam in the cycle, DashCam
    // leads back to FrontCam.
    if (at == cycle.end() || at + 1 == cycle.end()) return cycle.front();
    return *(at + 1);
}

CamType ViewShown(CamType type, bool ballGame, CamType remembered) {
    if (type != CamType::BallCam || ballGame) return type;
    return remembered == CamType::None || remembered == CamType::BallCam ? CamType::FrontCam : remembered;
}
