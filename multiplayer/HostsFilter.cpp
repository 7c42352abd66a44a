/*
 * Passes the search field's text to the room list on every frame, preferring the references set on
 * it.
 */
#include "multiplayer/HostsFilter.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/UIInput.h"
#include "multiplayer/PhotonNetworkHostsFiller.h"

void HostsFilter::OnFrame() {
    if (!input) input = GetComponent<engine::UIInput>();
    if (!input) return;
    PhotonNetworkHostsFiller* list = filler ? filler.get() : PhotonNetworkHostsFiller::instance.get();
    if (!list) {
        // A missing list counts as an error only once something is typed; disabling the component
        // then keeps the message from repeating each frame.
        if (!input->text().empty()) {
            Debug::LogError("Hosts Filler not found!");
            SetEnabled(false);
        }
        return;
    }
    list->SetFilter(input->text());   // the same text refills nothing
}

void HostsFilter::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(input);
    map.Remap(filler);
}
