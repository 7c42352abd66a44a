/*
 * Checks that the room service answers before a multiplayer room is requested. The routine shows a
 * loading screen, polls a ping until it is done or the time is up, stores the room time and then
 * asks for the room on behalf of the sending item.
 */
#include "menus/MasterServerPing.h"

#include <cstring>
#include <string>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Ping.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "menus/CarouselItem.h"
#include "multiplayer/ButtonMultiplayerCreate.h"
#include "startup/Manager.h"

namespace master_server_ping {

int RoomSecondsOf(const char* difficulty) {
    if (std::strcmp(difficulty, "Hard") == 0) return 300;
    if (std::strcmp(difficulty, "Medium") == 0) return 600;
    if (std::strcmp(difficulty, "Easy") == 0) return 900;
    return 0;
}

engine::Routine pingAndGo(engine::GameObject* item) {
    // The item may be destroyed during the wait, so it is held by reference and tested again
    // before the room is requested.
    engine::Ref<engine::GameObject> sender(item);
    if (auto* manager = Manager::Instance()) manager->ShowLoading(carousel_item::kPingLoading, false, false, false);
    engine::Ping ping(ConfigFile::PHOTON_DOMAIN());
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    // The ping is looked at about once a second, so an answer can go unnoticed for up to that
    // long. One that arrives during the last wait still counts, since isDone is asked again below.
    while (!ping.isDone() && engine::Time::realtimeSinceStartupAsDouble() - start <= kLimitSeconds)
        co_await engine::WaitForSecondsRealtime(1.0f);
    carousel_item::HidePingLoading();
    if (!ping.isDone()) {
        Debug::LogError("ping failed");
        ping.DestroyPing();
        co_return;
    }
    const std::string difficulty = PlayerPrefsWrapper::GetString("gameDifficulty");
    // An unknown or missing difficulty gives 0 and leaves the stored room time as it was.
    if (const int seconds = RoomSecondsOf(difficulty.c_str()); seconds > 0) {
        PlayerPrefsWrapper::SetInt("gameTime", seconds);
        PlayerPrefsWrapper::Save();
    }
    if (sender) ButtonMultiplayerCreate::Create(sender.get(), "createMultiplayerSucceed", "createMultiplayerFailed");
}

} // namespace master_server_ping
