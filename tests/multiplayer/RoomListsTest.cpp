/*
 * Checks how the web room list is parsed and how NetworkLobby filters, sorts, caches and polls its
 * rooms. The first tests hand reply text straight to WebRoomsParse. The fixture tests either fill
 * NetworkLobby's static lists by hand, or serve replies from a loopback HTTP server and run frames
 * until a listener or log line shows the poll was handled. Since that lobby state is static and
 * outlives a test, the fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "QuickPlayFixture.h"
#include "core/ConfigFile.h"
#include "core/GameConfig.h"
#include "core/ThreadTasks.h"
#include "engine/WebRequest.h"
#include "multiplayer/WebRoomsParse.h"
#include "support/LoopbackHttpServer.h"

namespace {

const char* kList = "/ZantharDriftPhoton/photon/get_game_list.jsp";

std::shared_ptr<WebRoomInfo> Web(const std::string& id, PropertyTable props) {
    auto room = std::make_shared<WebRoomInfo>();
    room->GameId = id;
    room->CreateOptions.CustomProperties = std::move(props);
    return room;
}

PropertyTable Versioned(double version, double time = 1.0) {
    return {{std::string("version"), version}, {std::string("sessionTime"), time}};
}

std::vector<std::string> Names(const std::vector<std::shared_ptr<WebRoomInfo>>& rooms) {
    std::vector<std::string> names;
    for (const auto& r : rooms) names.push_back(r->GameId);
    return names;
}

// The extra text is spliced in right after "version":1, so it has to start with a comma. The three
// closing braces end CustomProperties, CreateOptions and the record.
std::string Record(const std::string& id, const std::string& extra = "") {
    return R"({"ActorNr":1,"GameId":")" + id + R"(","Region":"eu","CreateOptions":{"MaxPlayers":4,"CustomProperties":{"version":1)" +
           extra + "}}}";
}

} // namespace

TEST(RoomListsParse, CorruptedRepliesAndRecords) {
    struct Case {
        const char* what;
        std::string text;
        bool refused;
        std::size_t rooms;
    };
    const std::string longName(300, 'x');
    // Only text that is not a JSON array refuses the whole reply. A bad record is dropped alone,
    // so "a" still counts as one room beside a broken neighbour. 4294967296 is 2^32, the first
    // value that no longer fits 32 bits.
    const Case cases[] = {
        {"not JSON", "[{\"GameId\":", true, 0},
        {"an object", R"({"Rooms":[]})", true, 0},
        {"empty text", "", true, 0},
        {"an empty array", "[]", false, 0},
        {"a record not an object", "[1, " + Record("a") + "]", false, 1},
        {"a field of another kind", R"([{"GameId":5}, )" + Record("a") + "]", false, 1},
        {"a count beyond 32 bits", R"([{"GameId":"b","ActorNr":4294967296}])", false, 0},
        {"properties not an object", R"([{"GameId":"b","CreateOptions":{"CustomProperties":[1]}}])", false, 0},
        {"a name over 256 bytes", R"([{"GameId":")" + longName + R"("}, )" + Record("a") + "]", false, 1},
        {"a region over 256 bytes", R"([{"GameId":"b","Region":")" + longName + R"("}])", false, 0},
        {"nulls read as absent", R"([{"GameId":"b","Nickname":null,"CreateOptions":null}])", false, 1},
    };
    for (const auto& c : cases) {
        WebRoomsParse parse;
        parse.Run(c.text);
        EXPECT_EQ(!parse.error.empty(), c.refused) << c.what << ": " << parse.error;
        if (c.refused) {
            // The polling test looks for this same prefix in the log after "Failed to deserialize
            // rooms".
            EXPECT_EQ(parse.error.rfind("failed ", 0), 0u) << c.what;
        }
        EXPECT_EQ(parse.rooms.size(), c.rooms) << c.what;
    }

    std::string many = "[";
    // Each id is distinct, so a shortfall in the result comes from the room cap and not from
    // repeated names. The whole surplus gives a single note.
    for (int i = 0; i < 1005; ++i) many += (i ? "," : "") + Record("r" + std::to_string(i));
    WebRoomsParse big;
    big.Run(many + "]");
    EXPECT_EQ(big.rooms.size(), WebRoomsParse::kMaxRooms);
    EXPECT_EQ(big.notes.size(), 1u);

    WebRoomsParse huge;
    // The string alone is as long as the limit, and the brackets and quotes put the reply four
    // bytes over. The text is valid JSON, and an array holding a non-object record is not refused
    // otherwise, so the error has to come from the size.
    huge.Run("[\"" + std::string(WebRoomsParse::kMaxReplyBytes, 'a') + "\"]");
    EXPECT_FALSE(huge.error.empty());
}

TEST(RoomListsParse, TypedKeysConvertAndOthersTakeTheirJsonKind) {
    WebRoomsParse parse;
    // Known keys have a fixed type: the integer 23 becomes a double and 6.0 a 32-bit integer,
    // while the string "4" and the number 1 for withAI are left out, not converted. Other keys
    // follow their JSON value: 7 fits 32 bits, 5000000000 needs 64, and 0.5 is a double.
    parse.Run(R"([{"GameId":"a","CreateOptions":{"MaxPlayers":6,"CustomProperties":{
        "version":23, "MaxPlayers":6.0, "PlayersCount":"4", "withAI":1, "RoomType":"Free",
        "small":7, "big":5000000000, "frac":0.5, "list":[1], "obj":{}, "none":null, "flag":true}}}])");
    ASSERT_EQ(parse.rooms.size(), 1u);
    const PropertyTable& p = parse.rooms[0]->CreateOptions.CustomProperties;
    EXPECT_EQ(PropertyOr<double>(p, "version", 0), 23.0);
    EXPECT_EQ(PropertyOr<std::int32_t>(p, "MaxPlayers", 0), 6);
    // Contains is asked here because PropertyOr would return its default both for a missing key
    // and for one of the wrong type.
    EXPECT_FALSE(p.Contains("PlayersCount"));
    EXPECT_FALSE(p.Contains("withAI"));
    EXPECT_EQ(PropertyOr<std::string>(p, "RoomType", ""), "Free");
    EXPECT_EQ(PropertyOr<std::int32_t>(p, "small", 0), 7);
    EXPECT_EQ(PropertyOr<std::int64_t>(p, "big", 0), 5000000000);
    EXPECT_EQ(PropertyOr<double>(p, "frac", 0), 0.5);
    EXPECT_TRUE(PropertyOr(p, "flag", false));
    for (const char* out : {"list", "obj", "none"}) EXPECT_FALSE(p.Contains(out)) << out;
    EXPECT_EQ(parse.notes.size(), 1u);   // one line for every value left out
    EXPECT_EQ(parse.rooms[0]->PlayersCount(), 0);
}

class RoomLists : public QuickPlayFixture {
protected:
    LoopbackHttpServer server;

    void SetUp() override {
        QuickPlayFixture::SetUp();
        NetworkLobby::ResetRoomListsForTests();
        nlohmann::json settings;
        settings["scheme"] = "http";
        // Every host key points at the loopback server, so a request reaches it whichever key it
        // looks up.
        for (const auto& key : ConfigFile::ServerHostKeys()) settings["hosts"][key] = server.host();
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings.dump()));
    }
    void TearDown() override {
        NetworkLobby::ResetRoomListsForTests();
        server.Stop();
        ConfigFile::ReloadServerSettings();
        QuickPlayFixture::TearDown();
    }
    // Frames without game time until done, waiting for the network and the worker.
    // The worker thread parses at its own pace: frames go on for up to 10 s of real time.
    bool Until(const std::function<bool()>& done, int frames = 1 << 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < frames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (done()) return true;
            std::this_thread::yield();
            if (engine::WebRequest::pendingCount() > 0) engine::WebRequest::WaitForNetwork(10.0);
            if (ThreadTasks::instance) ThreadTasks::instance->pendingCount();
            // Zero game time keeps a wait from using up the polling interval, so only
            // RunGameSeconds brings the next poll closer.
            RunFrames(1, 0.0);
        }
        return done();
    }
};

TEST_F(RoomLists, FilterKeepsTheVersionOrThisBuildsRoomsAndSortsNewestFirst) {
    NetworkLobby::version = 23.0;
    auto other = Versioned(24.0);
    other.Set(std::string("platform"), std::string("IOS"));
    auto oldSameBundle = Versioned(22.0);
    oldSameBundle.Set(std::string("bundle"), GameConfig::bundleIdentifier());
    oldSameBundle.Set(std::string("platform"), std::string("ANDROID"));
    auto oldOtherBundle = Versioned(22.0);
    oldOtherBundle.Set(std::string("bundle"), std::string("com.other"));
    NetworkLobby::WebRooms = {Web("a", Versioned(23.0, 10)), Web("b", other), Web("c", Versioned(23.0, 30)),
                              Web("d", oldSameBundle), Web("e", oldOtherBundle), Web("f", {})};
    std::vector<std::shared_ptr<WebRoomInfo>> out;
    // Rooms c and a match version 23 and sort by time, 30 before 10. Room d is version 22 but
    // carries this build's bundle, so it stays and comes after them.
    NetworkLobby::getSortedRoomsList(out, "");
    // b: another version from another platform; e: another bundle; f: no version.
    if (GameConfig::bundleIdentifier() == "com.tavrosk.brimhalt") {
        EXPECT_EQ(Names(out), (std::vector<std::string>{"c", "a", "d", "f"}));
    } else {
        EXPECT_EQ(Names(out), (std::vector<std::string>{"c", "a", "d"}));
    }
    // Room c was built without this key and the default here is true, so the check passes only if
    // the key is now present and false.
    EXPECT_FALSE(PropertyOr(out[0]->CreateOptions.CustomProperties, "sessionIsBlocked", true));

    // Versions 23, 24, 23 with times 10, 5, 30.
    std::vector<std::shared_ptr<WebRoomInfo>> sorting = {Web("x", Versioned(23, 10)), Web("y", Versioned(24, 5)),
                                                         Web("z", Versioned(23, 30))};
    // Version outranks time: y has the oldest time, 5, but version 24 puts it first.
    NetworkLobby::SortRooms(sorting);
    EXPECT_EQ(Names(sorting), (std::vector<std::string>{"y", "z", "x"}));
    // A version that is not a number, as a peer may write it, sorts as a missing one.
    sorting.push_back(Web("nan", Versioned(std::nan(""), 99)));
    // NaN compares false with every number, so an ordering that used it raw could not place it
    // consistently. Both rooms land after the numbered versions.
    sorting.push_back(Web("none", {}));
    NetworkLobby::SortRooms(sorting);
    EXPECT_EQ(Names(sorting), (std::vector<std::string>{"y", "z", "x", "nan", "none"}));
}

TEST_F(RoomLists, AFilterInCapitalsMatchesTheCreatorInAnyCaseAndNamesInLowerCase) {
    NetworkLobby::version = 1.0;
    auto named = [](const char* player) {
        auto p = Versioned(1.0);
        p.Set(std::string("playerName"), std::string(player));
        return p;
    };
    NetworkLobby::WebRooms = {Web("room-max", named("x")), Web("ROOM-MAX", named("y")), Web("r3", named("MaxPower")),
                              Web("r4", named("other"))};
    std::vector<std::shared_ptr<WebRoomInfo>> out;
    // The filter is lowered to "max" and found in the id "room-max" but not in "ROOM-MAX", whose
    // id is compared as it stands. The creator "MaxPower" is lowered first, so r3 matches.
    NetworkLobby::getSortedRoomsList(out, "MAX");
    auto names = Names(out);
    // All the rooms share one version and time, so their order is not part of the expectation.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"r3", "room-max"}));
}

TEST_F(RoomLists, ALocalNetworkRoomComesFirst) {
    NetworkLobby::version = 1.0;
    std::vector<std::shared_ptr<WebRoomInfo>> rooms = {Web("d", Versioned(1, 4)), Web("c", Versioned(1, 3)),
                                                       Web("b", Versioned(1, 2)), Web("lan", Versioned(1, 1))};
    lobby->LanRooms = {Lan("lan")};
    // By time alone the order is d, c, b, lan. The local room trades places with the first one,
    // which is why d ends up last and not second.
    NetworkLobby::SortRooms(rooms);
    EXPECT_EQ(Names(rooms), (std::vector<std::string>{"lan", "c", "b", "d"}));
}

TEST_F(RoomLists, TheLobbyCacheKeepsOneListingPerNameAndHoldersKeepTheirs) {
    platform::RoomListing a{"a", 1, 4, true, true, {}, false};
    NetworkLobby::OnRoomListChanged({a});
    auto held = NetworkLobby::LobbyRooms.at(0);
    a.playerCount = 2;
    NetworkLobby::OnRoomListChanged({a, {"b", 1, 4, true, true, {}, false}});
    // A call carries changes, not the full list: b is absent here and still stays in the cache.
    NetworkLobby::OnRoomListChanged({a});
    ASSERT_EQ(NetworkLobby::LobbyRooms.size(), 2u);
    EXPECT_EQ(NetworkLobby::LobbyRooms[0]->playerCount, 2);
    // The update put a new listing in the cache instead of writing into the old one, so a holder
    // still reads 1 while the cache reads 2.
    EXPECT_EQ(held->playerCount, 1);
    a.removedFromList = true;
    NetworkLobby::OnRoomListChanged({a});
    ASSERT_EQ(NetworkLobby::LobbyRooms.size(), 1u);
    EXPECT_EQ(NetworkLobby::LobbyRooms[0]->name, "b");
    NetworkLobby::OnLobbyLeft();
    EXPECT_TRUE(NetworkLobby::LobbyRooms.empty());
}

TEST_F(RoomLists, ListenersByOwnerAndAThrowingOneDoesNotStopTheNext) {
    server.On(kList, LoopbackReply::Ok("[]"));
    int first = 0, second = 0, replaced = 0;
    int ownerA = 0, ownerB = 0;
    NetworkLobby::DoFetchingWebRooms(&ownerA, [&] { ++first; });
    // The same owner pointer replaces the earlier callback, so first stays 0. The counter goes up
    // before the throw and therefore counts every call.
    NetworkLobby::DoFetchingWebRooms(&ownerA, [&] {
        ++replaced;
        throw std::runtime_error("listener broke");
    });
    NetworkLobby::DoFetchingWebRooms(&ownerB, [&] { ++second; });
    EXPECT_EQ(NetworkLobby::WebRoomsListenerCount(), 2u);
    ASSERT_TRUE(Until([&] { return second >= 1; }));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(replaced, second);
    EXPECT_TRUE(log.Contains("listener broke"));
    // One routine: one request per poll.
    EXPECT_EQ(server.Count(kList), NetworkLobby::fetchedCount);
    NetworkLobby::StopFetchingWebRooms(&ownerA);
    NetworkLobby::StopFetchingWebRooms(&ownerB);
    const int asked = server.Count(kList);
    // With a poll each second, three game seconds would bring new requests if polling had outlived
    // its last listener.
    RunGameSeconds(3.0);
    EXPECT_EQ(server.Count(kList), asked);
}

TEST_F(RoomLists, WebPollingReplacesTheListAndKeepsItThroughFailures) {
    int replies = 0;
    std::string body = "[" + Record("one") + "]";
    // The handler captures body by reference, so assigning to it later changes the next reply.
    server.On(kList, [&](const LoopbackRequest& r) {
        ++replies;
        EXPECT_EQ(r.Field("photonVersion"), NetworkLobby::photonVersion());
        EXPECT_EQ(r.Field("multiplayerVersion"), "1");
        return LoopbackReply::Ok(body);
    });
    int heard = 0;
    NetworkLobby::DoFetchingWebRooms(this, [&] { ++heard; });
    ASSERT_TRUE(Until([&] { return heard == 1; }));
    ASSERT_EQ(NetworkLobby::WebRooms.size(), 1u);
    const auto kept = NetworkLobby::WebRooms[0];
    EXPECT_EQ(kept->GameId, "one");

    body = "not json";
    // Slightly more than the one-second interval, so the next poll falls due.
    RunGameSeconds(1.1);
    ASSERT_TRUE(Until([&] { return log.Contains("Failed to deserialize rooms failed "); }));

    ASSERT_EQ(NetworkLobby::WebRooms.size(), 1u);
    // Comparing pointers shows that the very same room object stayed in the list, not an equal
    // copy.
    EXPECT_EQ(NetworkLobby::WebRooms[0], kept);
    EXPECT_EQ(heard, 1);

    server.On(kList, LoopbackReply::Status(500, "down"));
    RunGameSeconds(1.1);
    ASSERT_TRUE(Until([&] { return log.Contains("error in get_game_list : "); }));
    const int failed = NetworkLobby::fetchedCount;
    RunGameSeconds(0.5);
    // The condition is never met, so this just runs five frames, giving a request sent too early
    // the chance to be counted.
    Until([] { return false; }, 5);
    EXPECT_EQ(NetworkLobby::fetchedCount, failed);   // the next poll waits its second
    // Together with the half second before, 1.1 seconds have now passed since the failure.
    RunGameSeconds(0.6);
    ASSERT_TRUE(Until([&] { return NetworkLobby::fetchedCount > failed; }));
    EXPECT_EQ(NetworkLobby::WebRooms.size(), 1u);
    NetworkLobby::StopFetchingWebRooms(this);
}

TEST_F(RoomLists, AReplyOverTheSizeLimitIsATransportError) {
    // The body is four bytes over the limit, as in the parse test, but here the request itself
    // fails, so the log has the transport message and not the deserialize one.
    server.On(kList, LoopbackReply::Ok("[\"" + std::string(WebRoomsParse::kMaxReplyBytes, 'a') + "\"]"));
    NetworkLobby::DoFetchingWebRooms(this, [] {});
    ASSERT_TRUE(Until([&] { return log.Contains("error in get_game_list : "); }));
    EXPECT_TRUE(log.Contains("larger than"));
    NetworkLobby::StopFetchingWebRooms(this);
}
