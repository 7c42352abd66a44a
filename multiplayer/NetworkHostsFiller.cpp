/*
 * Asks the lobby controller for a state shortly after the start and, on each frame, eases the
 * scale of this object's children toward a target while handing their drag components the list's
 * camera. The children are read afresh each frame, so cells can come and go without registering
 * here.
 */
#include "multiplayer/NetworkHostsFiller.h"

#include <cmath>

#include "core/Debug.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIDraggableCamera.h"
#include "multiplayer/NetworkLobby.h"
#include "ui/GuiManager.h"
#include "ui/UIGridPaging.h"
#include "ui/UIGridSelected.h"

namespace {

// Moves at most step along the straight line and returns the target itself once it is in reach, so
// it never overshoots. From (0,0,0) to (3,4,0) with step 1 the length is 5, k is 0.2 and the
// result is (0.6,0.8,0).
engine::Vector3 StepTowards(engine::Vector3 from, engine::Vector3 to, float step) {
    const engine::Vector3 d(to.x - from.x, to.y - from.y, to.z - from.z);
    const float length = d.magnitude();
    if (length <= step || length <= 0.0f) return to;
    const float k = step / length;
    return {from.x + d.x * k, from.y + d.y * k, from.z + d.z * k};
}

} // namespace

void NetworkHostsFiller::OnStart() {
    if (NetworkLobby::Get()) StartRoutine(AskForHosts());
}

engine::Routine NetworkHostsFiller::AskForHosts() {
    co_await engine::WaitForSeconds(1.0f);
    // Looked up again because the lobby may have gone during the wait.
    if (auto* lobby = NetworkLobby::Get()) lobby->NextState("JointHostState");   // it only warns
}

void NetworkHostsFiller::OnActivated() { Debug::Log("OnEnable NetworkHostsFiller"); }

void NetworkHostsFiller::OnDeactivated() { Debug::Log("OnDisable NetworkHostsFiller"); }

void NetworkHostsFiller::OnFrame() {
    // Read every frame, so a change of the template's scale is followed; the scale field serves
    // when there is no template.
    const engine::Vector3 target = hostIcon ? hostIcon->transform()->localScale() : scale;
    for (engine::Transform* child : transform()->children()) {
        // The step is the frame time, which gives one unit of distance a second at any frame rate:
        // zero to (1,1,1) takes about 1.73 s.
        child->SetLocalScale(StepTowards(child->localScale(), target, engine::Time::deltaTime()));
        if (auto* drag = child->gameObject()->GetComponent<engine::UIDragCamera>(); drag && viewCamera) {
            drag->draggableCamera = viewCamera;
            viewCamera->rootForBounds = rootForBounds;
        }
    }
}

void NetworkHostsFiller::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(hostIcon);
    map.Remap(paging);
    map.Remap(grid);
    map.Remap(viewCamera);
    map.Remap(rootForBounds);
    map.Remap(gui);
}

void NetworkPlayersFiller::OnActivated() { Debug::Log("start NetworkPlayersFiller"); }

void NetworkPlayersFiller::OnDeactivated() { Debug::Log("stop NetworkPlayersFiller"); }

void NetworkPlayersFiller::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(playerPref);
    map.Remap(paging);
    map.Remap(grid);
    map.Remap(viewCamera);
    map.Remap(rootForBounds);
    map.Remap(playerPos);
}
