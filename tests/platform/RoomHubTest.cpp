/*
 * Scripts several clients against one in-process hub and checks what each sees of rooms,
 * properties, calls, streams, ownership and failures. A request goes out and is answered while the
 * fixture's Step services the clients, so a check placed before a Step sees local effects, and one
 * after it sees what the service delivered. Calls and Counter attach a view to a client and keep
 * what arrives there. Literal actor numbers rely on the order of joining, with the room's creator
 * as 1.
 */
#include <cstdint>

#include "RoomHubFixture.h"
#include "replay/GameSessionRoom.h"

using namespace platform;

namespace {

using RoomHubTest = RoomHubFixture;

TEST_F(RoomHubTest, ConnectsThroughStatesWithTheServiceClockAndRegions) {
    auto& a = Add("ann");
    EXPECT_EQ(a->State(), ClientState::ConnectedToMasterServer);
    EXPECT_TRUE(a.rec.Has("connected"));
    EXPECT_TRUE(a.rec.Has("master"));
    EXPECT_EQ(a->Regions().size(), 3u);
    a->StartRegionPings();
    Step(1);
    for (const auto& r : a->Regions()) EXPECT_TRUE(r.ping.done) << r.code;
    a->JoinLobby();
    // The state changes within the call, before the service has answered. The lobby itself is
    // entered during the following frames.
    EXPECT_EQ(a->State(), ClientState::JoiningLobby);
    Step();
    EXPECT_TRUE(a->InLobby());
    a->Disconnect();
    Step();
    EXPECT_EQ(a->State(), ClientState::Disconnected);
    EXPECT_TRUE(a.rec.Has("disconnected DisconnectByClient"));
}

TEST_F(RoomHubTest, EveryKindKeepsItsKindAndNullDeletes) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    Meet({&a, &b});
    // One value of each kind the service must carry without converting it. The 64-bit value, 2 to
    // the power 40, would not survive a trip through 32 bits.
    const std::vector<std::pair<std::string, PropertyValue>> kinds = {
        {"text", std::string("x")},          {"GameTime", std::int32_t{120}},
        {"byte", std::uint8_t{7}},           {"flag", true},
        {"version", 23.5},                   {"rank", 2.5f},
        {"ServerTime", std::int64_t{1} << 40}, {"Image", std::vector<std::uint8_t>{1, 2, 3}},
    };
    PropertyTable all;
    for (const auto& [k, v] : kinds) all.Set(k, v);
    a->SetRoomProperties(all);
    a->SetPlayerProperties(a->LocalPlayer().actor, all);
    EXPECT_EQ(*a->RoomProperties().Find("rank"), PropertyValue(2.5f)) << "the writer's copy changes at once";
    Step();
    for (const auto& [k, v] : kinds) {
        EXPECT_EQ(*b->RoomProperties().Find(k), v) << k;
        EXPECT_EQ(*b->Player(a->LocalPlayer().actor)->customProperties.Find(k), v) << k;
    }
    // A read must ask for the exact kind. An int64 asked for as int32 and a float asked for as
    // double both give the fallback, here -5.
    EXPECT_EQ(PropertyOr<std::int32_t>(b->RoomProperties(), "ServerTime", -5), -5);
    EXPECT_EQ(PropertyOr<double>(b->RoomProperties(), "rank", -5), -5);
    EXPECT_TRUE(a.rec.Has("room GameTime by 1 flags 0")) << "the writer hears its own write";

    GameSessionRoom room;
    room.FillFrom("r", 2, 4, true, true, b->RoomProperties());
    EXPECT_EQ(room.GameTime, 120);
    // The same number as an int64 no longer counts as the room's GameTime: FillFrom reads it as -1
    // where the int32 gave 120. The 3 is passed through to the listeners as the flags.
    a->SetRoomProperties({{std::string("GameTime"), std::int64_t{120}}}, 3);
    Step();
    room.FillFrom("r", 2, 4, true, true, b->RoomProperties());
    EXPECT_EQ(room.GameTime, -1);
    EXPECT_TRUE(b.rec.Has("room GameTime by 1 flags 3"));

    // A monostate value is the order to delete. Listeners still get a notice for the key, with
    // null as its value.
    a->SetRoomProperties({{std::string("text"), std::monostate{}}});
    Step();
    EXPECT_FALSE(b->RoomProperties().Contains("text"));
    EXPECT_TRUE(b.rec.Has("room text null by 1 flags 0"));

    // The service takes text keys only.
    PropertyTable mixed{{std::int32_t{5}, true}, {std::string("ok"), true}};
    a->SetRoomProperties(mixed);
    Step();
    EXPECT_TRUE(b->RoomProperties().Contains("ok"));
    // The writer put both keys into its own table at once, but the service passed on just the text
    // one. So a's table keeps one entry more than b's.
    EXPECT_EQ(b->RoomProperties().Count(), a->RoomProperties().Count() - 1);
    EXPECT_TRUE(log.Contains("not text was dropped"));
}

TEST_F(RoomHubTest, LocalOnlyWritesStayLocalAndJoinsCarryTheLocalTable) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    // Set before b is in a room, this goes along with the join, so a sees it without any later
    // property write.
    b->LocalPlayer().customProperties.Set(std::string("CarID"), std::string("c7"));
    Meet({&a, &b});
    EXPECT_EQ(PropertyOr<std::string>(a->Player(2)->customProperties, "CarID", ""), "c7");
    // Writing into the table directly bypasses SetPlayerProperties, so nothing is sent and b's own
    // table stays without the key.
    a->Player(2)->customProperties.Set(std::string("version"), 0.1);   // the master's own copy
    Step();
    EXPECT_FALSE(b->LocalPlayer().customProperties.Contains("version"));
    // The text form of a player is the actor number, not the nickname.
    EXPECT_EQ(a->Player(2)->ToString(), "2");
    EXPECT_EQ(a->Player(2)->nickname, "bob");
    b->SetNickname("bobby");
    Step();
    EXPECT_EQ(a->Player(2)->nickname, "bobby");
}

TEST_F(RoomHubTest, RandomJoinMatchesTypedLobbyValuesAndTakesTheOlderRoom) {
    PropertyTable expected{{std::string("gameIsPlaying"), true},
                           {std::string("RoomType"), std::string("")},
                           {std::string("pingClass"), std::int32_t{0}}};
    struct Case {
        const char* name;
        PropertyTable props;
        std::int32_t max;
        bool open;
        int fill;   // other players joining first
    };
    PropertyTable good = expected;
    PropertyTable noType{{std::string("gameIsPlaying"), true}, {std::string("pingClass"), std::int32_t{0}}};
    PropertyTable doublePing = expected;
    doublePing.Set(std::string("pingClass"), 0.0);
    // The first four rooms each fail the search: a missing key, a ping class that is a double
    // instead of an int32, a closed room, and a room of two already holding its creator and one
    // more. The last two both match, so age decides between them.
    const Case rooms[] = {
        {"no-type", noType, 6, true, 0},   {"double-ping", doublePing, 6, true, 0},
        {"closed", good, 6, false, 0},     {"full", good, 2, true, 1},
        {"older", good, 6, true, 0},       {"newer", good, 6, true, 0},
    };
    std::vector<Peer*> creators;
    for (const auto& c : rooms) {
        auto& p = Add(c.name);
        auto options = GameRoomOptions(c.max, c.props);
        options.isOpen = c.open;
        p->CreateRoom(c.name, options);
        Step();
        for (int i = 0; i < c.fill; ++i) {
            auto& f = Add("fill");
            f->JoinRoom(c.name);
            Step();
        }
    }
    auto& seeker = Add("seek");
    seeker->JoinRandomRoom(expected, 6);
    Step();
    ASSERT_TRUE(seeker->InRoom());
    EXPECT_EQ(seeker->RoomName(), "older");
    seeker->LeaveRoom();
    Step();
    EXPECT_TRUE(seeker.rec.Has("left"));

    // Rooms are kept apart by application version. This client, at 24.0 and not 23.0, finds none
    // to join, and its lobby shows neither rooms nor a count.
    auto& other = Add("other", "24.0");
    other->JoinRandomRoom({}, 0);
    other->JoinLobby();
    Step();
    EXPECT_TRUE(other.rec.Has("random failed 6")) << "another version sees no room";
    EXPECT_EQ(other->CountOfRooms(), 0);
    EXPECT_TRUE(other->RoomList().empty());

    auto& any = Add("any");
    any->JoinRandomRoom({}, 0);
    Step();
    EXPECT_TRUE(any->InRoom()) << "capacity 0 and no keys take any open room with a seat";
}

TEST_F(RoomHubTest, ListingsArriveWholeThenChangeAndAnEmptiedRoomLeaves) {
    auto& a = Add("ann");
    auto options = GameRoomOptions(4, {{std::string("playerName"), std::string("ann")},
                                       {std::string("Difficulty"), std::string("hard")}});
    // No Step is needed here: adding the watcher runs the frames in which the room is created.
    a->CreateRoom("r", options);
    auto& watcher = Add("w");
    watcher->JoinLobby();
    Step();
    ASSERT_EQ(watcher->RoomList().size(), 1u);
    const auto& l = watcher->RoomList()[0];
    EXPECT_EQ(l.playerCount, 1);
    EXPECT_EQ(l.maxPlayers, 4);
    EXPECT_TRUE(l.customProperties.Contains("playerName"));
    EXPECT_FALSE(l.customProperties.Contains("Difficulty")) << "only lobby-visible keys are listed";
    EXPECT_EQ(watcher->CountOfRooms(), 1);
    // A change to a lobby-visible key reaches the watcher's list although the watcher is not in
    // the room.
    a->SetRoomProperties({{std::string("Full"), true}});
    Step();
    EXPECT_EQ(PropertyOr<bool>(watcher->RoomList()[0].customProperties, "Full", false), true);
    // Ann was the only player, so her leaving empties the room. The watcher gets a removal notice,
    // and the room count falls to 0 as well.
    a->LeaveRoom();
    Step();
    EXPECT_TRUE(watcher->RoomList().empty());
    EXPECT_TRUE(watcher.rec.Has("listing r removed"));
    EXPECT_EQ(watcher->CountOfRooms(), 0);
}

// Logs the calls reaching one client. Two handlers share the name "Hit": the first demands a
// single int32, the second names no kinds and accepts any arguments, so a call of the wrong kind
// leaves just "second handler" behind. Both lambdas hold this, so the object must stay where it
// was built.
struct Calls {
    std::vector<std::string> seen;
    RoomView view;
    explicit Calls(RoomClient& c) {
        view.viewId = 1;
        view.On("Hit", {KindOf<std::int32_t>()}, [this](const CallInfo& i, const RoomArray& a) {
            seen.push_back("Hit " + std::to_string(*a[0].Get<std::int32_t>()) + " from " + std::to_string(i.sender));
        });
        view.On("Hit", {}, [this](const CallInfo&, const RoomArray&) { seen.push_back("second handler"); });
        c.RegisterView(&view);
    }
};

TEST_F(RoomHubTest, CallsRunOnTheSenderAtOnceAndBufferedOnesReachJoinersFirst) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    Meet({&a, &b});
    Calls ca(*a.client), cb(*b.client);
    a->Call(ca.view, "Hit", RoomClient::Target::All, {std::int32_t{1}});
    // Target All runs the sender's own handlers inside Call, so no Step is needed. Others and
    // OthersBuffered leave the sender out, which is why b's list below lacks its own 3.
    EXPECT_EQ(ca.seen, (std::vector<std::string>{"Hit 1 from 1", "second handler"})) << "before returning";
    a->Call(ca.view, "Hit", RoomClient::Target::AllBuffered, {std::int32_t{2}});
    b->Call(cb.view, "Hit", RoomClient::Target::OthersBuffered, {std::int32_t{3}});
    a->Call(ca.view, "Hit", RoomClient::Target::Others, {std::int64_t{4}});
    Step();
    EXPECT_EQ(cb.seen, (std::vector<std::string>{"Hit 1 from 1", "second handler", "Hit 2 from 1", "second handler",
                                                 "second handler"}))
        << "the int64 argument reaches only the handler without kinds";
    EXPECT_TRUE(log.Contains("dropped"));

    // The joiner gets the buffered calls in order after joining, before live traffic.
    auto& c = Add("cid");
    Calls cc(*c.client);
    c->JoinRoom("r");
    // Sent while cid's join is still under way. The joiner must see the buffered 2 and 3 first and
    // this live 5 after them. The earlier 1 and the int64 call were not buffered, so they are
    // absent.
    a->Call(ca.view, "Hit", RoomClient::Target::Others, {std::int32_t{5}});
    Step();
    ASSERT_TRUE(c->InRoom());
    EXPECT_EQ(cc.seen, (std::vector<std::string>{"Hit 2 from 1", "second handler", "Hit 3 from 2", "second handler",
                                                 "Hit 5 from 1", "second handler"}));
    EXPECT_EQ(c.rec.events.back(), "joined");

    // A non-master can neither remove another's calls nor close a connection.
    b->RemoveBufferedCalls(1);
    b->CloseConnection(1);
    Step();
    EXPECT_TRUE(a->InRoom());
    auto& d = Add("dan");
    Calls cd(*d.client);
    d->JoinRoom("r");
    Step();
    // Two buffered calls with two handlers each make 4 entries. Had b's request to remove a's
    // calls been honoured, just 2 would remain.
    EXPECT_EQ(cd.seen.size(), 4u);
    // The master removes b's calls, then closes b's connection.
    a->RemoveBufferedCalls(2);
    a->CloseConnection(2);
    Step();
    EXPECT_TRUE(b.rec.Has("disconnected DisconnectByServer"));
    EXPECT_TRUE(a.rec.Has("player left 2"));
    auto& e = Add("eve");
    Calls ce(*e.client);
    e->JoinRoom("r");
    Step();
    // With b's buffered 3 gone, the newcomer hears a's 2 alone. Removal goes by the actor who sent
    // the call, so a's stays.
    EXPECT_EQ(ce.seen, (std::vector<std::string>{"Hit 2 from 1", "second handler"}));
}

TEST_F(RoomHubTest, MasterPassesToTheLowestActorAndAnyoneMaySetIt) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    auto& c = Add("cid");
    Meet({&a, &b, &c});
    EXPECT_TRUE(a->IsMasterClient());
    // Client 3 is not the master yet and may still name itself. The notice gives the new master
    // and then who asked: "3 by 3".
    c->SetMasterClient(3);
    Step();
    EXPECT_TRUE(c->IsMasterClient());
    for (auto* p : {&a, &b, &c}) EXPECT_TRUE(p->rec.Has("master 3 by 3"));
    c->LeaveRoom();
    Step();
    EXPECT_TRUE(a->IsMasterClient());
    // Here the service chose the successor after the master left, so the notice names 0, not a
    // player. Actor 1 is the lowest of those remaining.
    EXPECT_TRUE(b.rec.Has("master 1 by 0"));
    EXPECT_TRUE(a->Player(1)->isMaster);
    // A cut connection hands the role on just as a leave does. Ann herself learns of it as
    // ConnectionLost, and bob, now the lowest actor left, becomes master.
    hub->DropConnection(1);
    Step();
    EXPECT_TRUE(b->IsMasterClient());
    EXPECT_TRUE(b.rec.Has("player left 1"));
    EXPECT_TRUE(a.rec.Has("disconnected ConnectionLost"));
}

// A view streaming one counter; receivers record what they read.
struct Counter {
    RoomView view;
    std::int32_t next = 0;
    std::vector<std::int32_t> got;
    Counter(RoomClient& c, std::int32_t id, std::int32_t owner, std::uint8_t group = 0) {
        view.viewId = id;
        view.ownerActor = owner;
        view.group = group;
        // Takeover lets another client claim the view without asking its owner, which the
        // ownership test needs.
        view.ownership = ViewOwnership::Takeover;
        view.Observe([this](RoomStream& s) {
            if (s.IsWriting()) {
                s.SendNext(++next);
                s.SendNext(2.0f);
            } else {
                auto v = s.ReceiveNext<std::int32_t>();
                // Reading the float as a double must give nothing. A number is recorded when the
                // int32 was read and this second read failed, so a stream that converted kinds
                // would leave got empty.
                auto missing = s.ReceiveNext<double>();   // sent as float
                if (v && !missing) got.push_back(*v);
            }
        });
        c.RegisterView(&view);
    }
};

TEST_F(RoomHubTest, StreamsNeverGoBackUnderReorderingAndLoss) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    Meet({&a, &b});
    Counter sa(*a.client, 1001, 1), sb(*b.client, 1001, 1);
    // The first value is the one-way delay in seconds. The other two make some updates get lost or
    // overtaken on the way.
    hub->SetFaults({0.01, 0.3, 0.2});
    Step(400, 0.01);
    hub->SetFaults({});
    // With the faults off, twenty more frames let the newest update arrive, so the last number
    // received can be compared with the last one sent.
    Step(20, 0.01);
    ASSERT_GT(sb.got.size(), 10u);
    EXPECT_LT(sb.got.size(), static_cast<std::size_t>(sa.next)) << "some were lost or overtaken";
    // An update older than one already read must be discarded, so the numbers may skip but not
    // repeat or fall: 1, 2, 5 is allowed, 1, 5, 2 is not.
    for (std::size_t i = 1; i < sb.got.size(); ++i) EXPECT_GT(sb.got[i], sb.got[i - 1]);
    EXPECT_EQ(sb.got.back(), sa.next);
}

TEST_F(RoomHubTest, OwnershipDecidesWhoseUpdatesCount) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    Meet({&a, &b});
    Counter sa(*a.client, 1001, 1), sb(*b.client, 1001, 1);
    // Keeps the sources apart: numbers from a start at 1, numbers from b at 1001. Anything above
    // 1000 in a's list must therefore have been streamed by b.
    sb.next = 1000;   // b's own numbers, were it to stream
    Step(10);
    const auto fromA = sb.got.size();
    EXPECT_GT(fromA, 0u);
    EXPECT_TRUE(sa.got.empty()) << "nobody streams a's view to a";
    ASSERT_TRUE(b->RequestOwnership(sb.view));
    Step(10);
    ASSERT_FALSE(sa.got.empty());
    // The receiver has seen none of b's updates for this view before. Its record of what is newest
    // must not make it reject the first one after the change of owner.
    EXPECT_GT(sa.got.front(), 1000) << "the new owner's first update is accepted";

    // b owns 1001 now; a view kept past its owner passes to the master, another stays the leaver's.
    Counter keptA(*a.client, 2003, 2), keptB(*b.client, 2003, 2);
    // Set on a's copy alone. Ann is the master and remains after bob has gone.
    keptA.view.keepWhenOwnerLeaves = true;
    Counter goneA(*a.client, 2004, 2), goneB(*b.client, 2004, 2);

    Counter fixedA(*a.client, 1002, 1), fixedB(*b.client, 1002, 1);
    fixedA.view.ownership = fixedB.view.ownership = ViewOwnership::Fixed;
    // A Fixed view refuses the request on the spot, and the local copy must not show a changed
    // owner either.
    EXPECT_FALSE(b->RequestOwnership(fixedB.view));
    EXPECT_EQ(fixedB.view.ownerActor, 1);
    // The ownerless scene view takes the master's.
    Counter sceneA(*a.client, 2, 0), sceneB(*b.client, 2, 0);
    sceneB.next = 5000;
    Step(10);
    // Owner 0 means the view belongs to no player, and the master streams it. Bob receives and
    // does not send, so a's list stays empty.
    EXPECT_FALSE(sceneB.got.empty());
    EXPECT_TRUE(sceneA.got.empty());

    b->LeaveRoom();
    Step();
    // Both views belonged to bob. The one marked to be kept becomes ownerless, while the other
    // still names actor 2, who is no longer in the room.
    EXPECT_EQ(keptA.view.ownerActor, 0);
    EXPECT_EQ(goneA.view.ownerActor, 2);
}

TEST_F(RoomHubTest, PausedQueueHoldsEverythingAndReleasesInOrder) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    Meet({&a, &b});
    Calls cb(*b.client);
    Calls ca(*a.client);
    b->SetQueuePaused(true);
    for (int i = 1; i <= 3; ++i) a->Call(ca.view, "Hit", RoomClient::Target::Others, {std::int32_t{i}});
    a->SetRoomProperties({{std::string("k"), std::int32_t{1}}});
    // Twenty frames are ample for delivery, so nothing showing up proves that the queue holds both
    // calls and property changes.
    Step(20);
    EXPECT_TRUE(cb.seen.empty());
    EXPECT_FALSE(b->RoomProperties().Contains("k"));
    b->SetQueuePaused(false);
    // A single frame after the pause delivers everything held, in the order it was sent.
    Step(1);
    EXPECT_EQ(cb.seen, (std::vector<std::string>{"Hit 1 from 1", "second handler", "Hit 2 from 1", "second handler",
                                                 "Hit 3 from 1", "second handler"}));
    EXPECT_TRUE(b->RoomProperties().Contains("k"));

    // Pausing inside a callback stops delivery there.
    struct Pauser : InRoomCallbacks {
        RoomClient* c;
        int seen = 0;
        void OnRoomPropertiesUpdate(const PropertyTable&, const PropertyChange&) override {
            ++seen;
            c->SetQueuePaused(true);
        }
    } pauser;
    pauser.c = b.client.get();
    b->AddCallbackTarget(&pauser);
    a->SetRoomProperties({{std::string("k"), std::int32_t{2}}});
    a->SetRoomProperties({{std::string("k"), std::int32_t{3}}});
    Step(10);
    EXPECT_EQ(pauser.seen, 1);
    // The first of the two changes ran the callback, which paused the queue again, so the second
    // is still waiting there and not lost.
    EXPECT_EQ(b->Queued(), 1u);
    // Removed before the queue is released, because delivering the second change would otherwise
    // run the callback and pause the queue once more.
    b->RemoveCallbackTarget(&pauser);
    b->SetQueuePaused(false);
    Step(1);
    EXPECT_EQ(PropertyOr<std::int32_t>(b->RoomProperties(), "k", 0), 3);
}

TEST_F(RoomHubTest, AnUnreceivedGroupIsDroppedForGood) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    Meet({&a, &b});
    Counter sa(*a.client, 1001, 1, 10), sb(*b.client, 1001, 1, 10);
    Calls ca(*a.client), cb(*b.client);
    ca.view.group = cb.view.group = 10;
    b->SetReceiving(10, false);
    // Gives the service time to learn that b has left the group before the call is sent.
    Step(2);
    a->Call(ca.view, "Hit", RoomClient::Target::Others, {std::int32_t{1}});
    Step(20);
    b->SetReceiving(10, true);
    Step(2);
    // Clears the numbers received so far, so that whatever is found after the next frames was
    // streamed once receiving was on again. The missed call is not replayed.
    sb.got.clear();
    Step(5);
    EXPECT_TRUE(std::find_if(cb.seen.begin(), cb.seen.end(), [](auto& s) { return s.rfind("Hit", 0) == 0; }) ==
                cb.seen.end());
    EXPECT_FALSE(sb.got.empty()) << "live traffic resumes";

    // Sending switched off: nothing of the group leaves.
    a->SetSending(10, false);
    // Lets updates sent before the switch arrive, then empties the list. From here on a number
    // could only come from a group that is still being sent.
    Step(3);
    sb.got.clear();
    // Call reports by its return value that nothing was sent.
    EXPECT_FALSE(a->Call(ca.view, "Hit", RoomClient::Target::Others, {std::int32_t{2}}));
    Step(10);
    EXPECT_TRUE(sb.got.empty());
}

TEST_F(RoomHubTest, ServiceClockWrapsAsSignedAndReadsUnsigned) {
    // Starts the service clock 499 ms below the largest signed 32-bit value, 2147483647.
    // Connecting takes about 80 ms, so the first reading is still positive, and the further second
    // carries the count past the limit.
    MakeHub({{"eu"}, "", 0x7FFFFFFFu - 499u, 1});
    auto& a = Add("ann");
    RoomClient fresh(hub->Connector(), [this] { return clock.Now(); });
    EXPECT_EQ(fresh.ServerTimestamp(), 0) << "0 before the first connection";
    const std::int32_t t0 = a->ServerTimestamp();
    EXPECT_GT(t0, 0);
    Step(50, 0.02);   // one second
    const std::int32_t t1 = a->ServerTimestamp();
    EXPECT_LT(t1, 0);
    // Subtracting as unsigned gives the true distance across the wrap: 1000 ms, although t1 reads
    // as a negative number.
    EXPECT_EQ(static_cast<std::uint32_t>(t1) - static_cast<std::uint32_t>(t0), 1000u);
    // The time in seconds comes from the unsigned count, about 2147484.2 here, so it goes on
    // rising where the signed timestamp turns negative.
    EXPECT_GT(a->ServerTime(), 2147483.0);
}

TEST_F(RoomHubTest, RoundTripComesFromPings) {
    hub->SetFaults({0.05, 0, 0});
    auto& a = Add("ann");
    Step(100, 0.02);
    // A delay of 0.05 s each way makes 100 ms. The margin leaves room for clients that are
    // serviced every 20 ms and so notice an answer late.
    EXPECT_NEAR(a->RoundTripTime(), 100, 25);
}

TEST_F(RoomHubTest, FailuresReachTheirCallbacks) {
    hub->SetRefuseConnections(true);
    auto& refused = Add("r");
    EXPECT_TRUE(refused.rec.Has("disconnected ConnectionRefused"));
    hub->SetRefuseConnections(false);

    // The hub now expects "the-app", while the fixture's clients present "app". Making a new hub
    // also ends the peer made above.
    MakeHub({{"eu"}, "the-app", 0, 1});
    auto& wrong = Add("w");
    Step();
    EXPECT_TRUE(wrong.rec.Has("disconnected AuthenticationFailed"));

    MakeHub({});
    auto& a = Add("ann");
    auto& b = Add("bob");
    // With capacity 1 the creator fills the room. That sets up two different refusals for bob: 2
    // when he creates the same name, and 4 when he joins a full room. A name that does not exist
    // gives 3.
    a->CreateRoom("r", GameRoomOptions(1, {}));
    Step();
    b->CreateRoom("r", GameRoomOptions(1, {}));
    Step();
    EXPECT_TRUE(b.rec.Has("create failed 2"));
    b->JoinRoom("r");
    Step();
    EXPECT_TRUE(b.rec.Has("join failed 4"));
    b->JoinRoom("nowhere");
    Step();
    EXPECT_TRUE(b.rec.Has("join failed 3"));

    // A held join answer arrives only when released.
    auto& c = Add("cid");
    c->CreateRoom("held", GameRoomOptions(0, {}));
    // The hold is placed before any frame has run, so the answer to this creation cannot slip
    // past. Cid made the last connection.
    hub->Hold(hub->LastConnection(), RoomOp::Joined);
    Step(20);
    EXPECT_EQ(c->State(), ClientState::Joining);
    hub->Release(hub->LastConnection(), RoomOp::Joined);
    Step();
    EXPECT_TRUE(c->InRoom());
    EXPECT_EQ(c->RoomCapacity(), 0) << "capacity 0 is reported as such";
}

TEST_F(RoomHubTest, AMasterNoticeHeldForOneClient) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    auto& c = Add("cid");
    Meet({&a, &b, &c});
    hub->Hold(3, RoomOp::MasterChanged);
    b->SetMasterClient(2);
    Step();
    EXPECT_TRUE(b->IsMasterClient());
    // While the notice is held, cid still believes in actor 1 although bob already acts as master.
    // Clients can disagree in this way until the notice arrives.
    EXPECT_EQ(c->MasterActor(), 1);
    hub->Release(3, RoomOp::MasterChanged);
    Step();
    EXPECT_EQ(c->MasterActor(), 2);
}

TEST_F(RoomHubTest, PlayersInArgumentsArriveAsNoneOnceTheyLeft) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    auto& c = Add("cid");
    Meet({&a, &b, &c});
    RoomView vc;
    vc.viewId = 1;
    std::vector<std::int32_t> got;
    vc.On("Who", {KindOf<ActorRef>(), KindOf<RoomArray>()},
          [&](const CallInfo&, const RoomArray& args) { got.push_back(args[0].Get<ActorRef>()->actor); });
    c->RegisterView(&vc);
    RoomView va;
    va.viewId = 1;
    a->RegisterView(&va);
    // Cid's queue is held so that the first call, bob's leaving and the second call pile up and
    // are handled together later.
    c->SetQueuePaused(true);
    a->Call(va, "Who", RoomClient::Target::Others, {ActorRef{2}, RoomArray{std::int16_t{5}, std::string("x")}});
    b->LeaveRoom();
    a->Call(va, "Who", RoomClient::Target::Others, {ActorRef{1}, RoomArray{}});
    Step();
    c->SetQueuePaused(false);
    Step();
    // A player argument is looked up when the call is delivered. Bob's leave stood behind the
    // first call in the queue, so 2 was still known at that moment.
    EXPECT_EQ(got, (std::vector<std::int32_t>{2, 1}));
    a->Call(va, "Who", RoomClient::Target::Others, {ActorRef{2}, RoomArray{}});
    Step();
    // By now cid has handled the leave, so a reference to actor 2 arrives as 0.
    EXPECT_EQ(got.back(), 0);
}

TEST_F(RoomHubTest, NetworkedCreationReachesLateJoinersUntilDestroyed) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    Meet({&a, &b});
    std::vector<std::string> made;
    auto handlers = [&made](RoomClient& c) {
        c.SetCreateHandlers(
            [&made](std::int32_t s, std::int32_t id, const std::string& t, std::uint8_t g, const RoomArray&) {
                made.push_back(t + " " + std::to_string(id) + " g" + std::to_string(g) + " by " + std::to_string(s));
            },
            [&made](std::int32_t s, std::int32_t id) { made.push_back("gone " + std::to_string(id)); });
    };
    handlers(*a.client);
    handlers(*b.client);
    const std::int32_t id = a->AllocateViewId();
    // A view id is the allocating actor times 1000 plus a running number, so the first one of
    // actor 1 is 1001.
    EXPECT_EQ(id / 1000, 1);
    a->NetworkCreate(id, "Car", 10, {});
    Step();
    // Two equal entries: the creator's own handler runs as well as bob's, and both write to the
    // same list.
    EXPECT_EQ(made, (std::vector<std::string>{"Car 1001 g10 by 1", "Car 1001 g10 by 1"}));
    auto& c = Add("cid");
    handlers(*c.client);
    c->JoinRoom("r");
    Step();
    EXPECT_EQ(made.back(), "Car 1001 g10 by 1");
    a->NetworkDestroy(id);
    Step();
    auto& d = Add("dan");
    handlers(*d.client);
    // Drops the entries of the other clients, including the "gone" ones, so that anything found
    // later was caused by dan's join. Destroying the object must have withdrawn its stored
    // creation.
    made.clear();
    d->JoinRoom("r");
    Step();
    EXPECT_TRUE(made.empty());
}

} // namespace
