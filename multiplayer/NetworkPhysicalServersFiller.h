#pragma once
// The older lobby's list of the game's own servers, found by looking up numbered host names
// (prefix + number + domain, from the server settings). Look-ups complete on a worker thread
// and hand their answers over under the search's lock. At most 16 numbers are asked; asking
// stops once five look-ups failed, and the list is built when every asked look-up answered.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Transform;
class UIDraggableCamera;
}
class GuiManager;
class UIGridPaging;
class UIGridSelected;

class NetworkPhysicalServersFiller : public engine::Behaviour {
public:
    struct PhysicalServerCreate {
        int id = 0;
        std::string ip;
    };
    // What the look-ups found so far, shared with their worker threads.
    struct Search {
        std::mutex lock;
        std::vector<PhysicalServerCreate> found;
        std::vector<std::string> failures;   // logged by the main thread
        int failed = 0;
        int answered = 0;
    };

    static constexpr int kMaxServers = 16;
    static constexpr int kFailLimit = 5;
    static constexpr float kAskEvery = 0.1f;
    static constexpr float kSettleSeconds = 2.0f;
    static constexpr const char* kLoading = "Request Physical Servers";

    engine::Ref<engine::GameObject> physicalServerIcon;
    engine::Vector3 scale = engine::Vector3::one();
    engine::Ref<UIGridPaging> paging;
    engine::Ref<UIGridSelected> grid;
    engine::Ref<engine::UIDraggableCamera> viewCamera;
    engine::Ref<engine::GameObject> rootForBounds;
    engine::Vector2 cellSize;
    engine::Ref<GuiManager> gui;
    int failCount = 0;
    engine::Ref<engine::GameObject> joinButton;
    std::vector<PhysicalServerCreate> physicalServers;
    engine::Vector3 pos;

    // The host name of server number n.
    static std::string HostName(int n);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    engine::Routine StartUp();
    engine::Routine FillLater();
    engine::Routine Fill();
    void ClearList();
    void LogFailures(Search& search);
    void Build(std::vector<PhysicalServerCreate> servers);
    engine::RoutineHandle fill_;
};
