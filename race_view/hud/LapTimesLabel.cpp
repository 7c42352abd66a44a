#include "race_view/hud/LapTimesLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/BaseCheckpointManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "session/GameSession.h"

namespace {

void SetLayerOfTree(engine::GameObject* go, int layer) {
    go->SetLayer(layer);
    for (engine::Transform* child : go->transform()->children()) SetLayerOfTree(child->gameObject(), layer);
}

} // namespace

std::string FormatLapClock(float seconds) {
    const long hundredths = std::isfinite(seconds) ? static_cast<long>(std::max(0.0f, seconds) * 100.0f) : 0L;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}

std::optional<float> RunningLapTime(const BaseCheckpointManager& manager, const engine::Rigidbody* vehicle) {
    const std::optional<float> start = manager.GetStartTime(vehicle);
    if (!start) return std::nullopt;
    const int lap = manager.GetCurrentLap(vehicle);
    float from = *start;
    if (lap > 0) {
        const std::optional<float> total = manager.GetTotalTime(vehicle, lap - 1, static_cast<int>(manager.checkpoints.size()) - 1);
        if (total) from += *total;
    }
    return engine::Time::fixedTime() - from;
}

std::string LapTimesText(const BaseCheckpointManager& manager, const engine::Rigidbody* vehicle) {
    const int laps = std::max(1, manager.laps);
    const int current = manager.GetCurrentLap(vehicle);
    if (current >= laps) {
        const std::optional<float> total = manager.GetTotalTime(vehicle);
        return "Finished " + FormatLapClock(total.value_or(0.0f));
    }
    const std::optional<float> best = manager.GetBestLapTime(vehicle);
    return "Lap " + std::to_string(current + 1) + "/" + std::to_string(laps) + "  " +
           FormatLapClock(RunningLapTime(manager, vehicle).value_or(0.0f)) + "  Best " + (best ? FormatLapClock(*best) : "-");
}

void LapTimesLabel::OnStart() {
    if (engine::GameObject* anchor = engine::GameObject::Find(anchorName)) {
        gameObject()->transform()->SetParent(anchor->transform(), false);
        SetLayerOfTree(gameObject(), anchor->layer());
    }
    if (!manager) manager = engine::FindObjectOfType<BaseCheckpointManager>();
}

void LapTimesLabel::TimeThePlayer() {
    if (timed || !manager) return;
    GameSession* session = GameSession::Instance.get();
    NetworkRigidbody* player = session ? session->rigidPlayer.get() : nullptr;
    auto* body = player ? player->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) return;
    timed = body;
    if (!manager->vehicles) manager->vehicles = std::make_shared<BaseCheckpointManager::VehicleList>();
    manager->vehicles->emplace_back(body);
    manager->Reset();
}

void LapTimesLabel::OnFrame() {
    TimeThePlayer();
    if (!label || !manager) return;
    const std::string text = LapTimesText(*manager, timed.get());
    if (label->text() != text) label->SetText(text);
}
