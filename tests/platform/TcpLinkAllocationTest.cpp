// The TCP room link against a peer on loopback: once warm, messages handed back to the link
// lend their storage to the next ones decoded, so reading stream and property messages
// allocates nothing.
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PropertyTable.h"
#include "platform/RoomLink.h"
#include "platform/RoomWire.h"
#include "support/AllocationProbe.h"

using namespace platform;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

TEST(TcpLinkAllocationTest, ReadingMessagesHandedBackAllocatesNothingOnceWarm) {
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    std::string error;
    std::unique_ptr<RoomLink> link = TcpRoomConnector("127.0.0.1", acceptor.local_endpoint().port())(error);
    ASSERT_TRUE(link) << error;
    tcp::socket peer(io);
    acceptor.accept(peer);

    const RoomMessage stream{RoomOp::StreamIn,
                             {std::int32_t{2}, std::int32_t{2001}, std::int32_t{7},
                              RoomValue(RoomArray{RoomValue(RoomVector{1, 2, 3}), RoomValue(std::string("a text of some length"))})}};
    const RoomMessage props{RoomOp::PropertiesChanged,
                            {std::int32_t{2}, PropertyTable{{std::string("ServerTime"), std::int64_t{123456789}}},
                             std::int32_t{2}, std::uint8_t{0}, true}};
    std::vector<std::uint8_t> bytes;
    AppendRoomFrame(stream, bytes);
    AppendRoomFrame(props, bytes);

    std::vector<RoomMessage> got;
    got.reserve(8);
    int rounds = 0;
    auto exchange = [&](int n) {
        for (int i = 0; i < n; ++i) {
            asio::write(peer, asio::buffer(bytes));
            got.clear();
            for (int tries = 0; got.size() < 2 && tries < 1000000; ++tries) ASSERT_TRUE(link->Poll(got));
            ASSERT_EQ(got.size(), 2u);
            ASSERT_EQ(got[0], stream);
            ASSERT_EQ(got[1], props);
            for (auto& m : got) link->Recycle(std::move(m));
            ++rounds;
        }
    };
    exchange(20);   // warm: the reader's buffer and the spare messages have grown

    const long long before = AllocationProbe::TotalAllocations();
    exchange(300);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    EXPECT_EQ(rounds, 320);
    link->Close();
}

} // namespace
