/*
 * Turns a room client's create and destroy events into local game objects. The two handlers that
 * Install sets share one table keyed by client and view id: creation fills it, destruction empties
 * it and Find reads it. The handlers keep a raw pointer to the client, so the client has to stay
 * at the same address for as long as it can call them.
 */
#include "world/NetworkedTemplates.h"

#include <map>
#include <utility>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"

namespace {

using Key = std::pair<const platform::RoomClient*, std::int32_t>;

std::map<Key, engine::Ref<engine::GameObject>>& Copies() {
    static std::map<Key, engine::Ref<engine::GameObject>> copies;
    return copies;
}

// Drops this client's entries whose object has gone without a networked destruction; entries of
// other clients stay. Taking the iterator that erase returns keeps the loop valid.
void Forget(const platform::RoomClient* client) {
    for (auto it = Copies().begin(); it != Copies().end();)
        it = (it->first.first == client && !it->second) ? Copies().erase(it) : std::next(it);
}

} // namespace

void NetworkedTemplates::Install(platform::RoomClient& client) {
    platform::RoomClient* self = &client;
    client.SetCreateHandlers(
        [self](std::int32_t sender, std::int32_t viewId, const std::string& templ, std::uint8_t group,
               const platform::RoomArray& data) {
            Forget(self);
            const engine::GameObject* original = engine::Resources::LoadTemplate(templ);
            // Without a template no entry is made, so a later destruction of this id finds nothing
            // and returns.
            if (!original) {
                Debug::LogError("NetworkedTemplates : no template " + templ);
                return;
            }
            engine::Vector3 at = engine::Vector3::zero();
            engine::Quaternion rot = engine::Quaternion::identity();
            // The data may be short or hold other types; an item that doesn't fit leaves its
            // default, zero or identity.
            if (!data.empty())
                if (const auto* v = data[0].Get<platform::RoomVector>()) at = engine::Vector3(v->x, v->y, v->z);
            if (data.size() > 1)
                if (const auto* r = data[1].Get<platform::RoomRotation>()) rot = engine::Quaternion(r->x, r->y, r->z, r->w);
            engine::GameObject* copy = engine::Instantiate(original, at, rot);
            auto* view = copy->GetComponent<platform::NetworkView>();
            if (!view) view = copy->AddComponent<platform::NetworkView>();
            view->SetClient(self);
            view->view.viewId = viewId;
            view->view.ownerActor = sender;
            view->view.group = group;
            // The view's fields and the table entry are set before NetworkCreated, so code that
            // runs from it can already use Find.
            Copies()[{self, viewId}] = copy;
            view->NetworkCreated();
        },
        [self](std::int32_t, std::int32_t viewId) {
            auto it = Copies().find({self, viewId});
            if (it == Copies().end()) return;
            if (engine::GameObject* copy = it->second.get()) engine::Destroy(copy);
            Copies().erase(it);
        });
}

engine::GameObject* NetworkedTemplates::Find(const platform::RoomClient& client, std::int32_t viewId) {
    auto it = Copies().find({&client, viewId});
    return it == Copies().end() ? nullptr : it->second.get();
}
