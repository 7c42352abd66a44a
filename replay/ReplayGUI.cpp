/*
 * Runs the goal-replay panel: it shows the scorer and a countdown, and turns a press on the skip
 * button into a moment at which the replay should end. OnCreate resets the skip and publishes the
 * instance, OnStart takes length and scorer from the live session, and OnFrame counts down. A
 * press in multiplayer goes to the whole room with its send time, from which SkipMomentFor gives
 * receivers a common moment; otherwise it takes effect at once. SkipDue tells when the moment has
 * come.
 */
#include "replay/ReplayGUI.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "replay/GameSessionPlayer.h"
#include "engine/render/Texture2D.h"
#include "ui/UITextureDynamic.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"

engine::Ref<ReplayGUI> ReplayGUI::instance;

namespace {
constexpr std::uint32_t kSkipAfterMs = 1000;
constexpr std::uint32_t kLateSkipMs = 10;
} // namespace

// Compares by wrapped difference, since the clock can pass from the greatest int32 to the least.
// With skipTime 2147483640 and now -2147483647 the difference is 9, so the skip is due, although a
// plain comparison would say it is not.
bool ReplayGUI::SkipDue(std::int32_t now, std::int32_t skipTime) {
    if (skipTime == kNoSkip) return false;
    const std::uint32_t ahead = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(skipTime);
    return static_cast<std::int32_t>(ahead) >= 0;
}

std::int32_t ReplayGUI::SkipMomentFor(std::int32_t now, std::int32_t sent) {
    // Wrapped, then signed: a receiver whose clock is behind the sender's hears a negative age.
    const auto age = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(sent));
    const double delay = 1.0 - static_cast<double>(age) / 1000.0;
    // Time spent on the way is taken off the wait. Sent at 5000 and heard at 5300: age 300, wait
    // 700, moment 6000. An age of 995 leaves under 10 ms and waits 10; an age of -500 would give
    // 1500 and is held to 1000.
    const std::uint32_t ms = delay < 0.01 ? kLateSkipMs : static_cast<std::uint32_t>(std::lround(std::min(delay, 1.0) * kSkipAfterMs));
    std::int32_t moment = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + ms);
    if (moment == kNoSkip) moment = std::numeric_limits<std::int32_t>::min();   // one ms on, never "none"
    return moment;
}

ReplayGUI::ReplayGUI() { RegisterMessage("onSkipReplayClicked", &ReplayGUI::onSkipReplayClicked); }

void ReplayGUI::OnCreate() {
    if (skipButton) skipButton->SetActive(false);
    skipReplayTime = kNoSkip;
    // The session on the panel's own object, as opposed to `session`, which OnStart takes from
    // GameSession::Instance.
    replaySession = gameObject()->GetComponent<GameSession>();
    instance = this;
}

void ReplayGUI::OnStart() {
    session = GameSession::Instance;
    GameSession* live = session.get();
    // The extra second makes up for cutting to whole seconds: lengths of 3 and 2 start at 6.0, so
    // 5 shows for about its full second.
    period = live ? live->replayTimeBeforeGoal + live->replayTimeAfterGoal + 1.0f : period;
    // A value no shown second can have, so the first frame with time left writes the label.
    lastPeriod = -1;
    const GameSessionPlayer* scorer = live && live->lastGoaler ? live->lastGoaler.get() : nullptr;
    if (playerLable) playerLable->SetText(scorer ? scorer->name : std::string());
    if (!playerImage || !scorer) return;
    if (auto picture = ScorerPicture(*scorer)) playerImage->SetTexture(std::move(picture));
}

std::shared_ptr<engine::Texture> ReplayGUI::ScorerPicture(const GameSessionPlayer& scorer) {
    if (scorer.isAI) return engine::Resources::Load<engine::Texture>("theme1/HD/ai");
    if (!scorer.profileId.empty()) {
        // Falls through to the player's own image while no downloaded texture is there.
        if (auto downloaded = DownloadManager::GetByUserId(scorer.profileId); downloaded && downloaded->texture)
            return downloaded->texture;
    }
    return scorer.image;
}

void ReplayGUI::OnFrame() {
    period -= engine::Time::deltaTime();
    const int n = static_cast<int>(period);   // toward zero
    // The test on period is needed besides n: -0.3 also cuts to 0 and would show a zero after the
    // end.
    if (n == lastPeriod || n < 0 || period < 0.0f) return;
    lastPeriod = n;
    // Pads to two digits, so 9.4 shows as "09".
    if (timerLable) timerLable->SetText((n <= 9 ? "0" : "") + std::to_string(n));
}

void ReplayGUI::OnDestroyed() {
    // Only the current panel clears the instance; one destroyed after its successor was created
    // leaves the new one in place.
    if (instance.get() == this) instance = nullptr;
}

void ReplayGUI::onSkipReplayClicked() {
    if (GameManager::IsFullReplay) return;
    GameSession* live = session ? session.get() : GameSession::Instance.get();
    const std::int32_t now = NetworkBall::NetworkMs();
    // Nothing is stored locally on this path: the target All covers the caller too, and the press
    // time goes with the call.
    if (live && live->gameType == GameSession::GameType::Multiplayer) {
        platform::RoomClient* client = platform::RoomClient::Game();
        auto* view = live->gameObject()->GetComponent<platform::NetworkView>();
        if (!client || !view) {
            Debug::LogError("skip replay: no room view");
            return;
        }
        client->Call(view->view, "skipReplayRPC", platform::RoomClient::Target::All, {platform::RoomValue(now)});
        return;
    }
    // The press time itself is the moment, so SkipDue is true from now on.
    skipReplayTime = now;
}

// A new Ref member has to be added here, or it will not be passed to the map.
void ReplayGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(timerLable);
    map.Remap(playerLable);
    map.Remap(playerImage);
    map.Remap(skipButton);
    map.Remap(replaySession);
    map.Remap(session);
}
