// The room lists screens read: the lobby's listings and the game server's web rooms, their
// polling and listeners, and the filter and sort shared by both.
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/RequestManager.h"
#include "core/ThreadTasks.h"
#include "engine/Routine.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/WebRoomsDeserializer.h"
#include "platform/RoomClient.h"
#include "ui/GuiManager.h"

namespace {

// The owner address is only compared, never dereferenced. It is the key under which a listener is
// replaced or removed.
struct Listener {
    const void* owner = nullptr;
    std::function<void()> call;
};
using Listeners = std::vector<Listener>;

// The list is built on first use, so a caller can register at any point without depending on the
// order of static initialisation.
Listeners& WebListeners() {
    static Listeners listeners;
    return listeners;
}

Listeners& LobbyListeners() {
    static Listeners listeners;
    return listeners;
}

// True when this was the first listener.
bool Register(Listeners& listeners, const void* owner, std::function<void()> call) {
    // An owner holds one entry at most. Registering again swaps its callback in place and returns
    // false, so polling is not started a second time.
    for (auto& l : listeners)
        if (l.owner == owner) {
            l.call = std::move(call);
            return false;
        }
    listeners.push_back({owner, std::move(call)});
    // The size is 1 here only if the list was empty before, and that is the moment the caller has
    // to start polling.
    return listeners.size() == 1;
}

// True when the last listener left.
bool Unregister(Listeners& listeners, const void* owner) {
    // The old size tells a real departure from an unknown owner: without it, a call on an already
    // empty list would return true and stop polling again.
    const auto before = listeners.size();
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [&](const Listener& l) { return l.owner == owner; }),
                    listeners.end());
    return before != listeners.size() && listeners.empty();
}

void CallAll(const Listeners& registered) {
    // A listener may register or leave while it runs: call a copy.
    const Listeners listeners = registered;
    for (const auto& listener : listeners) {
        if (!listener.call) {
            Debug::LogError("null action");
            continue;
        }
        // An exception is logged here so that the remaining listeners still run and the polling
        // routine that called them is not ended by it.
        try {
            listener.call();
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        } catch (...) {
            Debug::LogError("a room list listener failed");
        }
    }
}

// Reads a number whichever of the four numeric types it was stored in. A missing key, text or a
// bool gives the fallback.
double NumberOr(const PropertyTable& props, std::string_view key, double fallback) {
    const PropertyValue* v = props.Find(key);
    if (!v) return fallback;
    if (const auto* d = std::get_if<double>(v)) return *d;
    if (const auto* f = std::get_if<float>(v)) return *f;
    if (const auto* i = std::get_if<std::int32_t>(v)) return *i;
    if (const auto* l = std::get_if<std::int64_t>(v)) return static_cast<double>(*l);
    return fallback;
}

// These overloads let the templates below treat lobby listings and web rooms alike. The tables are
// returned by mutable reference because defaults are written into them.
PropertyTable& PropsOf(platform::RoomListing& room) { return room.customProperties; }
PropertyTable& PropsOf(WebRoomInfo& room) { return room.CreateOptions.CustomProperties; }
const std::string& NameOf(const platform::RoomListing& room) { return room.name; }
const std::string& NameOf(const WebRoomInfo& room) { return room.GameId; }

// Only a missing key is filled. A key that is present with an unexpected type stays as it is, so
// readers still have to check the type.
template <class Value>
void AddWhenAbsent(PropertyTable& props, const char* key, const Value& value) {
    if (!props.Contains(key)) props.Append(std::string(key), PropertyValue(value));
}

bool TextIs(const PropertyTable& props, std::string_view key, std::string_view wanted) {
    const PropertyValue* v = props.Find(key);
    const auto* text = v ? std::get_if<std::string>(v) : nullptr;
    return text && *text == wanted;
}

// Rooms of builds that predate a key read as the original platform and bundle.
bool SameGame(PropertyTable& props, std::optional<std::string>& bundle) {
    AddWhenAbsent(props, "platform", "ANDROID");
    AddWhenAbsent(props, "bundle", "com.tavrosk.brimhalt");
    const PropertyValue* v = props.Find("version");
    const double* version = v ? std::get_if<double>(v) : nullptr;
    if (version && *version == NetworkLobby::version) return true;
    if (!TextIs(props, "platform", "ANDROID")) return false;
    if (!bundle) bundle = GameConfig::bundleIdentifier();   // only rooms of another version need it
    return TextIs(props, "bundle", *bundle);
}

// The filter must already be in lower case, since only the characters of the text are lowered
// during the search.
bool ContainsLower(const std::string& text, const std::string& lowerFilter) {
    if (lowerFilter.size() > text.size()) return false;
    const auto it = std::search(text.begin(), text.end(), lowerFilter.begin(), lowerFilter.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    return it != text.end();
}

template <class Room>
void Filtered(const std::vector<std::shared_ptr<Room>>& rooms, std::vector<std::shared_ptr<Room>>& out,
              const std::string& filter) {
    // The output is emptied before the input is read, so the two must not be the same vector.
    out.clear();
    std::string lower = filter;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // Filled by SameGame the first time it is needed, then reused for the rest of this pass.
    std::optional<std::string> bundle;
    for (const auto& room : rooms) {
        if (!room) continue;
        PropertyTable& props = PropsOf(*room);
        if (!SameGame(props, bundle)) continue;
        AddWhenAbsent(props, "sessionIsBlocked", false);
        // With an empty filter, each room that SameGame accepts is kept. Otherwise the filter must
        // occur in the room's name or in its playerName, and a playerName that is not text cannot
        // match.
        if (!lower.empty()) {
            const auto* name = props.Find("playerName");
            const auto* text = name ? std::get_if<std::string>(name) : nullptr;
            if (NameOf(*room).find(lower) == std::string::npos && !(text && ContainsLower(*text, lower))) continue;
        }
        out.push_back(room);
    }
    NetworkLobby::SortRooms(out);
}

// A number that orders: NaN reads as the default.
double OrderKey(const PropertyTable& props, std::string_view key, double fallback) {
    // NaN compares false with everything, which would break the strict ordering std::sort
    // requires, so it is replaced before any key is compared.
    const double v = NumberOr(props, key, fallback);
    return std::isnan(v) ? fallback : v;
}

// The index is the room's position after the reversal in Sorted. It breaks ties and leads from the
// sorted key back to its room.
struct SortKey {
    double version, time;
    std::size_t index;
};

template <class Room>
void Sorted(std::vector<std::shared_ptr<Room>>& rooms) {
    // Null entries go first because the loops below dereference each pointer.
    std::erase(rooms, nullptr);
    // Since ties keep the order made here, rooms with equal version and time come out in the
    // reverse of their incoming order, the last added first.
    std::reverse(rooms.begin(), rooms.end());
    // Kept from call to call: a sort allocates nothing once warm.
    static std::vector<SortKey> keys;
    static std::vector<std::shared_ptr<Room>> order;
    // The buffers are static, one pair for each room type, so two calls for the same type must not
    // overlap.
    keys.clear();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        PropertyTable& props = PropsOf(*rooms[i]);
        AddWhenAbsent(props, "version", 0.01);
        AddWhenAbsent(props, "sessionTime", 0.1);
        // For example, rooms with version and time (2, 5), (2, 9) and (3, 1) sort to (3, 1), (2,
        // 9), (2, 5): time matters only between equal versions.
        keys.push_back({OrderKey(props, "version", 0.01), OrderKey(props, "sessionTime", 0.1), i});
    }
    // Newer version first, then the newer session; equal rooms keep their order.
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.version != b.version) return a.version > b.version;
        if (a.time != b.time) return a.time > b.time;
        return a.index < b.index;
    });
    order.clear();
    // Moving leaves null pointers in rooms until the next loop refills them. Both vectors have the
    // same length, because each room got exactly one key.
    for (const SortKey& k : keys) order.push_back(std::move(rooms[k.index]));
    for (std::size_t i = 0; i < order.size(); ++i) rooms[i] = std::move(order[i]);
    order.clear();
    // Local-network rooms to the front, each swapped with the first other room before it.
    std::size_t firstOther = 0;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (!NetworkLobby::isLocalRoom(*rooms[i])) continue;
        while (firstOther < i && NetworkLobby::isLocalRoom(*rooms[firstOther])) ++firstOther;
        if (firstOther < i) std::swap(rooms[firstOther], rooms[i]);
    }
}

// A room is local when its name equals that of an entry in LanRooms. Without a lobby object no
// room counts as local.
bool HeardOnLan(const std::string& name) {
    const NetworkLobby* lobby = NetworkLobby::Get();
    if (!lobby) return false;
    return std::any_of(lobby->LanRooms.begin(), lobby->LanRooms.end(), [&](const LanRoom& r) { return r.Name == name; });
}

} // namespace

// The two polling routines run on the controller; these start and stop them.
struct RoomListPolling {
    static void StartWeb() {
        if (auto* lobby = NetworkLobby::Get()) lobby->webPolling_ = lobby->StartRoutine(lobby->FetchWebRooms());
    }
    static void StopWeb() {
        if (auto* lobby = NetworkLobby::Get()) lobby->StopRoutine(lobby->webPolling_);
    }
    static void StartLobby() {
        if (auto* lobby = NetworkLobby::Get()) lobby->lobbyPolling_ = lobby->StartRoutine(lobby->FetchLobbyRooms());
    }
    static void StopLobby() {
        if (auto* lobby = NetworkLobby::Get()) lobby->StopRoutine(lobby->lobbyPolling_);
    }
};

void NetworkLobby::DoFetchingWebRooms(const void* owner, std::function<void()> listener) {
    if (Register(WebListeners(), owner, std::move(listener))) RoomListPolling::StartWeb();
}

void NetworkLobby::StopFetchingWebRooms(const void* owner) {
    if (Unregister(WebListeners(), owner)) RoomListPolling::StopWeb();
}

std::size_t NetworkLobby::WebRoomsListenerCount() { return WebListeners().size(); }

void NetworkLobby::DoFetchingRooms(const void* owner, std::function<void()> listener) {
    if (Register(LobbyListeners(), owner, std::move(listener))) RoomListPolling::StartLobby();
}

void NetworkLobby::StopFetchingRooms(const void* owner) {
    if (Unregister(LobbyListeners(), owner)) RoomListPolling::StopLobby();
}

std::size_t NetworkLobby::RoomsListenerCount() { return LobbyListeners().size(); }

// FetchWebRooms calls this after each reply it could parse, even when the new list is empty or
// unchanged.
void NetworkLobby::onUpdateTrigger() { CallAll(WebListeners()); }

std::string NetworkLobby::WebRoomsUrl() {
    return ConfigFile::scheme() + "://" + ConfigFile::PHOTON_DOMAIN() + "/ZantharDriftPhoton/photon/get_game_list.jsp";
}

engine::Routine NetworkLobby::FetchWebRooms() {
    // Rooms left from an earlier run are dropped, so the list stays empty until the first good
    // reply.
    WebRooms.clear();
    Debug::Log("wait rooms ...");
    for (;;) {
        engine::WebForm form;
        form.AddField("userId", ConfigFile::UserId());
        // The cast drops the fraction: a version of 4.7 would be sent as "4".
        form.AddField("multiplayerVersion", std::to_string(static_cast<long long>(version)));
        form.AddField("photonVersion", photonVersion());
        form.AddField("bundle", GameConfig::bundleIdentifier());
        form.AddField("androidBundleVersionCode", GameConfig::androidBundleVersionCode());
        auto request = RequestManager::Get(WebRoomsUrl(), form);
        // The size limit has to be set before Send, while it can still apply to the reply.
        request->SetMaxBodyBytes(WebRoomsParse::kMaxReplyBytes);
        co_await request->Send();
        // Counts finished requests, failed ones included.
        ++fetchedCount;
        // On failure the previous rooms stay in place and no listener is called. The request is
        // built anew after a second.
        if (!request->error().empty()) {
            Debug::LogError("error in get_game_list : " + request->error());
            co_await engine::WaitForSeconds(1.0f);
            continue;
        }
        // Parsing is handed to ThreadTasks while this routine checks once a frame. The result may
        // be read only after Done() returns true.
        auto job = std::make_shared<WebRoomsDeserializer>(request->text());
        ThreadTasks::ScheduleTask(job);
        while (!job->Done()) co_await engine::NextFrame();
        for (const auto& note : job->result.notes) Debug::LogWarning(note);
        if (job->result.error.empty()) {
            // The list is replaced as a whole, and before the listeners run, so they see the new
            // rooms. After a parse error the old list remains.
            WebRooms = std::move(job->result.rooms);
            onUpdateTrigger();
        } else {
            Debug::LogError("Failed to deserialize rooms " + job->result.error);
        }
        // Lets go of the job before the pause, so this routine does not hold on to the parsed
        // reply for another second.
        job.reset();
        co_await engine::WaitForSeconds(1.0f);
    }
}

// Reaches the lobby in fixed steps: region search finished, connected, on the master server or
// already in the lobby, then joined. After that it polls until it is stopped.
engine::Routine NetworkLobby::FetchLobbyRooms() {
    auto& client = Client();
    while (FindingBestRegion) co_await engine::NextFrame();
    Connect();
    while (!client.IsConnected()) co_await engine::WaitForSeconds(0.2f);
    // Either condition ends the wait, since a client already in the lobby may not report the
    // master server state. JoinLobby is then called only if it is still needed.
    while (client.State() != platform::ClientState::ConnectedToMasterServer && !client.InLobby())
        co_await engine::WaitForSeconds(0.2f);
    if (!client.InLobby()) client.JoinLobby();
    while (!client.InLobby()) co_await engine::WaitForSeconds(0.2f);
    GuiManager::DestroyLastProgress();
    gui = GuiManager::instance();
    for (;;) {
        // An empty list calls no listener; the client state is logged and the check repeats after
        // one second. Otherwise the listeners run every two seconds.
        if (IsRoomsListEmpty()) {
            Debug::Log(platform::StateName(client.State()));
            co_await engine::WaitForSeconds(1.0f);
        } else {
            CallAll(LobbyListeners());
            co_await engine::WaitForSeconds(2.0f);
        }
    }
}

// In lobby mode this asks the client for its room count and does not look at the LobbyRooms cache.
bool NetworkLobby::IsRoomsListEmpty() {
    if (UseWebRooms) return WebRooms.empty();
    return Client().CountOfRooms() == 0;
}

// Room updates arrive as changes to the cache, so it has to start empty on each join, or rooms
// that closed in the meantime would remain.
void NetworkLobby::OnLobbyJoined() { LobbyRooms.clear(); }

void NetworkLobby::OnLobbyLeft() { LobbyRooms.clear(); }

void NetworkLobby::OnRoomListChanged(const std::vector<platform::RoomListing>& changes) { UpdateCachedRoomList(changes); }

// Applies changes in order, with the room name as key. A removal for an unknown name does nothing,
// a known name is replaced at its position, and a new one goes to the end.
void NetworkLobby::UpdateCachedRoomList(const std::vector<platform::RoomListing>& changes) {
    for (const auto& change : changes) {
        const auto same = std::find_if(LobbyRooms.begin(), LobbyRooms.end(),
                                       [&](const ListingPtr& r) { return r && r->name == change.name; });
        if (change.removedFromList) {
            if (same != LobbyRooms.end()) LobbyRooms.erase(same);
        } else if (same != LobbyRooms.end()) {
            // A new object: whoever holds the old listing keeps it as it was.
            *same = std::make_shared<platform::RoomListing>(change);
        } else {
            LobbyRooms.push_back(std::make_shared<platform::RoomListing>(change));
        }
    }
}

// The output shares its room objects with the cache, so the defaults filled in while filtering
// show up there too.
void NetworkLobby::getSortedRoomsList(std::vector<ListingPtr>& out, const std::string& filter) {
    Filtered(LobbyRooms, out, filter);
}

void NetworkLobby::getSortedRoomsList(std::vector<WebRoomPtr>& out, const std::string& filter) {
    Filtered(WebRooms, out, filter);
}

void NetworkLobby::SortRooms(std::vector<ListingPtr>& rooms) { Sorted(rooms); }
void NetworkLobby::SortRooms(std::vector<WebRoomPtr>& rooms) { Sorted(rooms); }

bool NetworkLobby::isLocalRoom(const platform::RoomListing& room) { return HeardOnLan(room.name); }
bool NetworkLobby::isLocalRoom(const WebRoomInfo& room) { return HeardOnLan(room.GameId); }

// Clears the data and the listeners but does not stop a running polling routine.
void NetworkLobby::ResetRoomListsForTests() {
    LobbyRooms.clear();
    WebRooms.clear();
    WebListeners().clear();
    LobbyListeners().clear();
    fetchedCount = 0;
}
