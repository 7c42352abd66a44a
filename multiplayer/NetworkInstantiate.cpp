/*
 * Builds and removes networked objects on a room client's events and keeps a registry of them by
 * client and view id. Create builds nothing itself: it sends the creation through the client,
 * whose handler, set by Install, makes the object, and then picks that object up with Find.
 * Creations by other players run through the same handler, so local and remote copies are set up
 * alike. The registry is shared by all clients of the process, which is why each key carries the
 * client.
 */
#include "multiplayer/NetworkInstantiate.h"

#include <cmath>
#include <map>
#include <utility>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"

namespace {

// The copies made on each client of this process (tests run several), by view id.
using Key = std::pair<const platform::RoomClient*, std::int32_t>;

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::map<Key, engine::Ref<engine::GameObject>>& Objects() {
    static std::map<Key, engine::Ref<engine::GameObject>> objects;
    return objects;
}

// Drops this client's entries whose object no longer exists; entries of other clients stay. The
// loop goes on from the iterator erase returns, as the erased one is invalid.
void ForgetGone(const platform::RoomClient* client) {
    auto& objects = Objects();
    for (auto it = objects.begin(); it != objects.end();)
        it = (it->first.first == client && !it->second) ? objects.erase(it) : std::next(it);
}

// One NaN or infinity among the seven numbers is enough to fail.
bool Finite(const platform::RoomVector& p, const platform::RoomRotation& r) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(r.x) &&
           std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w);
}

void Created(platform::RoomClient* client, std::int32_t sender, std::int32_t viewId, const std::string& templ,
             std::uint8_t group, const platform::RoomArray& data) {
    // Has to run before the test below, or the view id of an object already gone would still count
    // as in use.
    ForgetGone(client);
    if (Objects().count({client, viewId})) {
        Debug::LogError("network creation of " + templ + " from actor " + std::to_string(sender) + " under view " +
                        std::to_string(viewId) + ", which is in use, dropped");
        return;
    }
    // The data holds the position first and the rotation second. A missing or differently typed
    // element gives null and is refused below; further elements are ignored.
    const auto* p = data.size() > 0 ? data[0].Get<platform::RoomVector>() : nullptr;
    const auto* r = data.size() > 1 ? data[1].Get<platform::RoomRotation>() : nullptr;
    if (!p || !r || !Finite(*p, *r)) {
        Debug::LogError("network creation of " + templ + " from actor " + std::to_string(sender) +
                        " without a finite pose dropped");
        return;
    }
    const engine::GameObject* original = engine::Resources::LoadTemplate(templ);
    if (!original) {
        Debug::LogError("network creation of an unknown template " + templ + " from actor " + std::to_string(sender));
        return;
    }
    engine::GameObject* made = engine::Instantiate(original, engine::Vector3(p->x, p->y, p->z),
                                                   engine::Quaternion(r->x, r->y, r->z, r->w));
    if (!made) return;
    // A view that the template brings along is reused, so the object does not end up with two.
    auto* view = made->GetComponent<platform::NetworkView>();
    if (!view) view = made->AddComponent<platform::NetworkView>();
    if (client != platform::RoomClient::Game()) view->SetClient(client);
    view->view.viewId = viewId;
    view->view.ownerActor = sender;
    view->view.group = group;
    // The id, owner, group and registry entry are all set before the behaviours are told, so they
    // can already read the view and look the object up with Find.
    Objects()[{client, viewId}] = made;
    view->NetworkCreated();
}

// The object's owner destroys it; the master destroys one whose owner is not in the room.
bool MayDestroy(platform::RoomClient* client, std::int32_t sender, const engine::GameObject* object) {
    const auto* view = object ? object->GetComponent<platform::NetworkView>() : nullptr;
    // An object already gone has no owner left to ask; letting the request through just clears its
    // entry.
    if (!view) return true;
    std::int32_t owner = view->view.ownerActor;
    // Owner 0 or an owner who has left falls to the master. If actor 3 made the object and left
    // while actor 1 is master, a request from 1 is accepted and one from 2 is ignored.
    if (owner == 0 || !client->Player(owner)) owner = client->MasterActor();
    return sender == owner;
}

void Destroyed(platform::RoomClient* client, std::int32_t sender, std::int32_t viewId) {
    auto& objects = Objects();
    auto it = objects.find({client, viewId});
    if (it == objects.end()) return;
    if (!MayDestroy(client, sender, it->second.get())) {
        Debug::LogError("destroy of view " + std::to_string(viewId) + " from actor " + std::to_string(sender) +
                        ", who does not own it, ignored");
        return;
    }
    if (it->second) engine::Destroy(it->second.get());
    objects.erase(it);
}

} // namespace

void NetworkInstantiate::Install(platform::RoomClient& client) {
    // The handlers keep this address, so the client must stay where it is while they are
    // installed.
    platform::RoomClient* self = &client;
    client.SetCreateHandlers(
        [self](std::int32_t sender, std::int32_t viewId, const std::string& templ, std::uint8_t group,
               const platform::RoomArray& data) { Created(self, sender, viewId, templ, group, data); },
        [self](std::int32_t sender, std::int32_t viewId) { Destroyed(self, sender, viewId); });
}

engine::GameObject* NetworkInstantiate::Create(const std::string& templ, engine::Vector3 position,
                                               engine::Quaternion rotation, std::uint8_t group,
                                               platform::RoomClient* client) {
    if (!client) client = platform::RoomClient::Game();
    if (!client || !client->InRoom()) {
        Debug::LogError("network creation of " + templ + " needs a room");
        return nullptr;
    }
    // Tested before a view id is allocated, so an unknown name uses up no id and sends nothing to
    // the room.
    if (!engine::Resources::LoadTemplate(templ)) {
        Debug::LogError("network creation of an unknown template " + templ);
        return nullptr;
    }
    // Must come before NetworkCreate, because the local copy is made by the handlers this
    // installs.
    Install(*client);
    const std::int32_t viewId = client->AllocateViewId();
    client->NetworkCreate(viewId, templ, group,
                          {platform::RoomVector{position.x, position.y, position.z},
                           platform::RoomRotation{rotation.x, rotation.y, rotation.z, rotation.w}});
    // Null when the handler refused the creation, for example because the position was not finite.
    return Find(viewId, client);
}

engine::GameObject* NetworkInstantiate::Find(std::int32_t viewId, const platform::RoomClient* client) {
    // Entries are stored under the real client's address, so null has to be replaced by the game's
    // client before the search.
    if (!client) client = platform::RoomClient::Game();
    auto& objects = Objects();
    auto it = objects.find({client, viewId});
    return it == objects.end() ? nullptr : it->second.get();
}
