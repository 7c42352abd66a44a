/*
 * Tests whether one server entry's master address answers and offers the join button only after it
 * does. OnClick clears what an earlier click left and starts Test, which selects the entry in its
 * grid, shows the loading sign and waits for the answer.
 */
#include "multiplayer/PhysicalServerInformation.h"

#include "core/Debug.h"
#include "engine/Ping.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkLobby.h"
#include "startup/Manager.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"

namespace {
constexpr const char* kLoading = "ping master server";
}

void PhysicalServerInformation::OnCreate() { RegisterMessage("OnClick", &PhysicalServerInformation::OnClick); }

void PhysicalServerInformation::OnStart() { lobby = NetworkLobby::Get(); }

void PhysicalServerInformation::Init() {
    engine::Transform* child = gameObject()->transform()->Find("hostLabel");
    auto* label = child ? child->gameObject()->GetComponent<UILabelDynamic>() : nullptr;
    if (label) label->SetTextKey(Namelabel);
}

void PhysicalServerInformation::OnClick() {
    // A Test stopped halfway never reaches its own HideLoading, so its sign is taken down here
    // before a new run shows it again.
    if (Manager* manager = Manager::Instance()) manager->HideLoading(kLoading);
    if (joinButton) joinButton->SetActive(false);
    StopRoutine(test_);
    test_ = StartRoutine(Test());
}

engine::Routine PhysicalServerInformation::Test() {
    if (grid) grid->ForceSelected(gameObject());
    if (Manager* manager = Manager::Instance()) manager->ShowLoading(kLoading);
    engine::Ping ping(masterServerIP);
    const double started = engine::Time::realtimeSinceStartupAsDouble();
    // Real time keeps the limit at about ten seconds even when game time is slowed or paused.
    while (!ping.isDone() && engine::Time::realtimeSinceStartupAsDouble() - started <= kPingLimit)
        co_await engine::WaitForSecondsRealtime(1.0f);
    if (Manager* manager = Manager::Instance()) manager->HideLoading(kLoading);
    if (ping.isDone()) {
        if (joinButton) joinButton->SetActive(true);
    } else {
        Debug::LogError("ping failed");
    }
}
