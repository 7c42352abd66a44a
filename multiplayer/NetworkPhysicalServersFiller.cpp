/*
 * Finds servers by looking up numbered host names and shows them as a row of icons. Activation
 * starts a delayed Fill, which asks, waits for the answers and passes the found servers to Build;
 * deactivation stops it. Look-up callbacks touch only the shared Search, under its lock, while the
 * main thread reads it between waits and does all the work on scene objects.
 */
#include "multiplayer/NetworkPhysicalServersFiller.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIDraggableCamera.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhysicalServerInformation.h"
#include "platform/HostLookup.h"
#include "startup/Manager.h"
#include "ui/GuiManager.h"
#include "ui/UIGridPaging.h"
#include "ui/UIGridSelected.h"

// Number 3 gives the prefix, then "3", then the domain.
std::string NetworkPhysicalServersFiller::HostName(int n) {
    const ConfigFile::PhysicalServerNames names = ConfigFile::PhysicalServers();
    return names.prefix + std::to_string(n) + names.domain;
}

void NetworkPhysicalServersFiller::OnStart() { StartRoutine(StartUp()); }

engine::Routine NetworkPhysicalServersFiller::StartUp() {
    Debug::LogError("Is this used?!!!");
    ClearList();
    co_await engine::NextFrame();
}

void NetworkPhysicalServersFiller::OnActivated() {
    Debug::Log("NetworkPhysicalServersFiller activated");
    // A fill still running from an earlier activation is stopped first, so two of them never build
    // the same list.
    StopRoutine(fill_);
    fill_ = StartRoutine(FillLater());
}

void NetworkPhysicalServersFiller::OnDeactivated() { StopRoutine(fill_); }

// A fill cut short does not reach its own HideLoading, so the loading notice is taken down here.
void NetworkPhysicalServersFiller::OnDestroyed() {
    if (Manager* manager = Manager::Instance()) manager->HideLoading(kLoading);
}

void NetworkPhysicalServersFiller::ClearList() {
    if (grid) grid->Clear();
    if (paging) paging->gameObject()->SendMessage("BuildPages", engine::SendMessageOptions::DontRequireReceiver);
}

engine::Routine NetworkPhysicalServersFiller::FillLater() {
    co_await engine::WaitForSeconds(1.0f);
    co_await Fill();
}

// The messages are swapped out under the lock and logged after it is released, so that logging
// does not hold up the look-ups. It also copies the failure total to failCount, which Fill tests.
void NetworkPhysicalServersFiller::LogFailures(Search& search) {
    std::vector<std::string> failures;
    {
        std::lock_guard<std::mutex> guard(search.lock);
        failures.swap(search.failures);
        failCount = search.failed;
    }
    for (const std::string& failure : failures) Debug::Log(failure);
}

engine::Routine NetworkPhysicalServersFiller::Fill() {
    physicalServers.clear();
    failCount = 0;
    pos = engine::Vector3(0.0f, 0.0f, 0.0f);
    gui = engine::FindObjectOfType<GuiManager>();
    ClearList();
    while (!NetworkLobby::Get()) co_await engine::WaitForSeconds(1.0f);
    if (Manager* manager = Manager::Instance()) manager->ShowLoading(kLoading, true, false, false);
    if (!gui) gui = engine::FindObjectOfType<GuiManager>();
    ClearList();
    // Shared ownership keeps the search alive for look-ups that answer after this routine has been
    // stopped. The callback captures the search and not this object for the same reason.
    auto search = std::make_shared<Search>();
    int asked = 0;
    for (;;) {
        LogFailures(*search);
        // Failures count only once they have come back, so more numbers may be asked before the
        // limit is noticed. Without enough failures, all 16 numbers are asked over about 1.6
        // seconds.
        if (failCount >= kFailLimit || asked >= kMaxServers) break;
        // Raised before use, so the numbering starts at 1; the same number travels as the tag and
        // becomes the server's id.
        ++asked;
        platform::HostLookup::Start(HostName(asked), asked, [search](const platform::HostLookupAnswer& answer) {
            std::lock_guard<std::mutex> guard(search->lock);
            // Counts failures as well as successes, because the wait below ends only when it
            // reaches the number asked.
            ++search->answered;
            if (answer.ok()) {
                search->found.push_back({answer.tag, answer.address});
            } else {
                ++search->failed;
                search->failures.push_back("physical server " + answer.host + " : " + answer.error);
            }
        });
        co_await engine::WaitForSeconds(kAskEvery);
    }
    for (;;) {
        {
            // The guard's block closes before the wait for the next frame; holding the lock across
            // it would block the callbacks being waited for.
            std::lock_guard<std::mutex> guard(search->lock);
            if (search->answered >= asked) break;
        }
        co_await engine::NextFrame();
    }
    LogFailures(*search);
    co_await engine::WaitForSeconds(kSettleSeconds);
    if (Manager* manager = Manager::Instance()) manager->HideLoading(kLoading);
    std::vector<PhysicalServerCreate> found;
    {
        std::lock_guard<std::mutex> guard(search->lock);
        found = search->found;
    }
    if (!found.empty()) Build(std::move(found));
}

void NetworkPhysicalServersFiller::Build(std::vector<PhysicalServerCreate> servers) {
    // Answers arrive in any order, so the ids give the row a fixed one.
    std::sort(servers.begin(), servers.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    if (servers.size() > static_cast<std::size_t>(kMaxServers)) servers.resize(static_cast<std::size_t>(kMaxServers));
    physicalServers = servers;
    if (!physicalServerIcon) return;
    const float count = static_cast<float>(servers.size());
    // Starts half a row to the left. With four servers and a cell width of 200, pos.x starts at
    // -400; it is advanced before each icon is placed, so the icons stand at -200, 0, 200 and 400.
    pos.x -= cellSize.x * count / 2.0f;
    const engine::Vector3 templateScale = physicalServerIcon->transform()->localScale();
    for (const PhysicalServerCreate& server : servers) {
        engine::GameObject* item = engine::Instantiate(physicalServerIcon.get(), pos, engine::Quaternion::identity());
        item->SetActive(true);
        if (auto* info = item->GetComponent<PhysicalServerInformation>()) {
            info->grid = grid.get();
            info->Namelabel = "Server " + std::to_string(server.id);
            info->masterServerIP = server.ip;
            info->facilitatorIP = server.ip;
            info->joinButton = joinButton;
            info->Init();
        }
        pos.x += cellSize.x;
        item->SetName("server_" + std::to_string(server.id));
        // The parent is set first, since the position and scale that follow are relative to it.
        // The template's own scale is put back on each copy.
        item->transform()->SetParent(transform(), false);
        item->transform()->SetLocalPosition(pos);
        item->transform()->SetLocalScale(templateScale);
        if (auto* drag = item->GetComponent<engine::UIDragCamera>(); drag && viewCamera) {
            drag->draggableCamera = viewCamera;
            viewCamera->rootForBounds = rootForBounds ? rootForBounds->transform() : nullptr;
        }
    }
    if (grid) grid->CalculatedSorted();
    if (paging) paging->gameObject()->SendMessage("BuildPages", engine::SendMessageOptions::DontRequireReceiver);
}

void NetworkPhysicalServersFiller::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(physicalServerIcon);
    map.Remap(paging);
    map.Remap(grid);
    map.Remap(viewCamera);
    map.Remap(rootForBounds);
    map.Remap(gui);
    map.Remap(joinButton);
}
