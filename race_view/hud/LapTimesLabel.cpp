/*
 * Turns a checkpoint manager's record of one vehicle into a line of text and keeps a HUD label
 * showing it. OnStart places the object and finds the manager; after that each frame first tries
 * to enrol the player's car, until that has worked once, and then rewrites the text. The
 * formatting functions keep no state of their own: they read the manager and the physics clock.
 */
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

namespace {

// m:ss.cc into out (at least 24 bytes).
void WriteClock(float seconds, char* out, std::size_t size) {
    // Non-finite times become 0 before the cast, because converting NaN or infinity to long is
    // undefined. 83.456 s gives 8345 hundredths, so 8345 / 6000 = 1, 83 % 60 = 23 and 8345 % 100 =
    // 45: "1:23.45".
    const long hundredths = std::isfinite(seconds) ? static_cast<long>(std::max(0.0f, seconds) * 100.0f) : 0L;
    std::snprintf(out, size, "%ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

} // namespace

std::string FormatLapClock(float seconds) {
    char text[32];
    WriteClock(seconds, text, sizeof text);
    return text;
}

std::optional<float> RunningLapTime(const BaseCheckpointManager& manager, const engine::Rigidbody* vehicle) {
    const std::optional<float> start = manager.GetStartTime(vehicle);
    if (!start) return std::nullopt;
    const int lap = manager.GetCurrentLap(vehicle);
    float from = *start;
    if (lap > 0) {
        // Laps count from 0, so the lap in progress began at the last checkpoint of lap - 1. With
        // a start at 10 s and 58.9 s used so far, a clock of 100 s gives 31.1 s.
        const std::optional<float> total = manager.GetTotalTime(vehicle, lap - 1, static_cast<int>(manager.checkpoints.size()) - 1);
        if (total) from += *total;
    }
    return engine::Time::fixedTime() - from;
}

void WriteLapTimes(const BaseCheckpointManager& manager, const engine::Rigidbody* vehicle, const LapTimesWords& words, char* out,
                   std::size_t size) {
    const int laps = std::max(1, manager.laps);
    const int current = manager.GetCurrentLap(vehicle);
    char clock[32];
    // A current lap equal to the lap count means finished: with 3 laps, 0 to 2 are still being
    // driven.
    if (current >= laps) {
        WriteClock(manager.GetTotalTime(vehicle).value_or(0.0f), clock, sizeof clock);
        if (words.rightToLeft) std::snprintf(out, size, "%s %s", clock, words.finished.c_str());
        else std::snprintf(out, size, "%s %s", words.finished.c_str(), clock);
        return;
    }
    char best[32] = "-";
    if (const std::optional<float> b = manager.GetBestLapTime(vehicle)) WriteClock(*b, best, sizeof best);
    WriteClock(RunningLapTime(manager, vehicle).value_or(0.0f), clock, sizeof clock);
    if (words.rightToLeft)
        std::snprintf(out, size, "%s %s  %s  %d/%d %s", best, words.best.c_str(), clock, current + 1, laps, words.lap.c_str());
    else
        std::snprintf(out, size, "%s %d/%d  %s  %s %s", words.lap.c_str(), current + 1, laps, clock, words.best.c_str(), best);
}

std::string LapTimesText(const BaseCheckpointManager& manager, const engine::Rigidbody* vehicle, const LapTimesWords& words) {
    char text[kLapTimesTextSize];
    WriteLapTimes(manager, vehicle, words, text, sizeof text);
    return text;
}

void LapTimesLabel::OnStart() {
    if (engine::GameObject* anchor = engine::GameObject::Find(anchorName)) {
        gameObject()->transform()->SetParent(anchor->transform(), false);
        SetLayerOfTree(gameObject(), anchor->layer());
    }
    if (!manager) manager = engine::FindObjectOfType<BaseCheckpointManager>();
}

void LapTimesLabel::TimeThePlayer() {
    // The car may appear many frames after the label, so this is retried until timed is set; from
    // then on the guard keeps Reset from wiping the running times.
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
    // Written into a buffer: a frame whose text is unchanged allocates nothing.
    char text[kLapTimesTextSize];
    // Until the car is timed, the manager is asked about a null vehicle here.
    WriteLapTimes(*manager, timed.get(), words, text, sizeof text);
    if (label->text() != text) label->SetText(text);
}
