#include "Runtime/Network/NetworkViewID.h"

#include <vector>

#include <gtest/gtest.h>

#include "Platform/Net/BitStream.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    NetworkViewID Scene(uint32_t id, uint32_t prefix) { return NetworkViewID{prefix, id, NetworkViewID::kSceneType}; }
    NetworkViewID Allocated(uint32_t id) { return NetworkViewID{0, id, NetworkViewID::kAllocatedType}; }
}

TEST(NetworkViewID, EachFormTakesItsBits_AndReadsBack)
{
    struct Case
    {
        NetworkViewID id;
        int bits;
    };
    const Case cases[] = {
        {Scene(1023, 15), 16}, {Scene(1024, 15), 32}, {Scene(1023, 16), 32}, {Scene(16383, 32767), 32},
        {Allocated(16383), 16}, {Allocated(16384), 32}, {Allocated((1u << 29) - 1), 32}, {NetworkViewID::GetUnassigned(), 16},
        // Beyond every form: refused, nothing written.
        {Scene(16384, 0), 0}, {Scene(0, 32768), 0}, {Allocated(1u << 29), 0}, {NetworkViewID{1, 5, 0}, 0}, {NetworkViewID{0, 5, 2}, 0},
    };
    for (const Case& c : cases)
    {
        RakNet::BitStream stream;
        EXPECT_EQ(c.bits, c.id.Write(stream)) << c.id.ToString();
        EXPECT_EQ(static_cast<uint32_t>(c.bits), stream.GetNumberOfBitsUsed()) << c.id.ToString();
        EXPECT_EQ(c.bits != 0, c.id.CanWrite());
        if (c.bits == 0)
            continue;
        NetworkViewID read{9, 9, 9};
        ASSERT_TRUE(read.Read(stream)) << c.id.ToString();
        EXPECT_EQ(c.id, read) << c.id.ToString();
    }
}

TEST(NetworkViewID, TheBitsOfAField_TravelAsTheValuesBytesFromTheLowest)
{
    // A short scene id: 0, 0, prefix 4 bits (0101), then 0x2A5 as 0xA5 and 1, 0.
    RakNet::BitStream stream;
    ASSERT_EQ(16, Scene(0x2A5, 5).Write(stream));
    EXPECT_EQ(0x16, stream.GetData()[0]) << "00 0101 then the first 2 bits of 0xA5";
    EXPECT_EQ(0x96, stream.GetData()[1]) << "the other 6 bits of 0xA5, then 1 0";
}

TEST(NetworkViewID, TooFewBits_FailTheRead_LeavingTheIdEmpty)
{
    struct Case
    {
        std::vector<bool> bits;
        bool ok;
        NetworkViewID id;
    };
    const std::vector<bool> fifteen(15, false);
    std::vector<bool> longScene(31, false);
    longScene[0] = true;
    std::vector<bool> reserved(63, false);
    reserved[0] = reserved[1] = true;
    std::vector<bool> reservedAllocated = reserved;
    reservedAllocated.push_back(false);
    reservedAllocated[2] = true;
    const Case cases[] = {
        {fifteen, false, NetworkViewID::GetUnassigned()},
        {longScene, false, NetworkViewID::GetUnassigned()},
        {reserved, false, NetworkViewID::GetUnassigned()},
        {reservedAllocated, true, NetworkViewID{0, 0, NetworkViewID::kAllocatedType}},
    };
    for (const Case& c : cases)
    {
        RakNet::BitStream stream;
        for (bool bit : c.bits)
            stream.WriteBit(bit);
        NetworkViewID read = Scene(4, 4);
        EXPECT_EQ(c.ok, read.Read(stream)) << c.bits.size();
        EXPECT_EQ(c.id, read) << c.bits.size();
        if (!c.ok)
        {
            EXPECT_EQ(0u, stream.GetReadOffset());
        }
    }
}

TEST(NetworkViewID, ToString_NamesTheKind)
{
    EXPECT_EQ("AllocatedID: 7", Allocated(7).ToString());
    EXPECT_EQ("SceneID: 3 Level Prefix: 2", Scene(3, 2).ToString());
}

TEST(NetworkViewIDAllocator, Owners_OnAServerByBatch_OnAClientItsOwnBatchesOrTheServer)
{
    NetworkViewIDAllocator server;
    EXPECT_EQ(50u, server.GetBatchSize());
    EXPECT_EQ(100u, server.GetMinAvailable());
    EXPECT_EQ(0, server.AllocateBatch(0));
    EXPECT_EQ(1, server.AllocateBatch(1));
    EXPECT_EQ(2, server.AllocateBatch(4));
    EXPECT_EQ(4, server.FindOwner(Allocated(149)));
    EXPECT_EQ(1, server.FindOwner(Allocated(50)));
    EXPECT_EQ(-1, server.FindOwner(Allocated(150)));
    EXPECT_EQ(0, server.FindOwner(Scene(3, 1)));

    NetworkViewIDAllocator client;
    client.Clear(50, 100, 0, 7);
    EXPECT_TRUE(client.FeedAvailableBatchOnClient(3));
    EXPECT_TRUE(client.FeedAvailableBatchOnClient(4));
    EXPECT_EQ(7, client.FindOwner(Allocated(150)));
    EXPECT_EQ(7, client.FindOwner(Allocated(249)));
    EXPECT_EQ(0, client.FindOwner(Allocated(250)));
    ASSERT_EQ(2u, client.GetAvailableBatches().size());
    EXPECT_EQ(200u, client.GetAvailableBatches()[1].firstID);
    EXPECT_EQ(50u, client.GetAvailableBatches()[1].idCount);
    // A batch whose ids no view id carries is not kept.
    EXPECT_FALSE(client.FeedAvailableBatchOnClient((1u << 29) / 50));
    EXPECT_EQ(2u, client.GetReceivedBatches().size());

    NetworkViewIDAllocator unsized;
    unsized.Clear(0, 0, 0, -1);
    EXPECT_EQ(0, unsized.AllocateBatch(3));
    EXPECT_EQ(3, unsized.FindOwner(Allocated(12345)));
}

TEST(NetworkViewIDAllocator, APlayer_HoldsAtMostEightBatches_UntilReleased)
{
    LogCapture log;
    NetworkViewIDAllocator server;
    for (int i = 0; i < NetworkViewIDAllocator::kMaxBatchesPerPlayer; ++i)
        ASSERT_EQ(i, server.AllocateBatch(1));
    EXPECT_EQ(-1, server.AllocateBatch(1));
    EXPECT_TRUE(log.Contains("a player holds at most 8 batches"));
    EXPECT_EQ(8, server.AllocateBatch(2));
    server.ReleaseBatchesOf(1);
    EXPECT_EQ(-1, server.FindOwner(Allocated(0)));
    // Indices are never reused.
    EXPECT_EQ(9, server.AllocateBatch(1));
    EXPECT_EQ(1, server.FindOwner(Allocated(9 * 50)));
}

TEST(NetworkViewIDAllocator, IdsAreHandedOutInBatchOrder_NeverTheEmptyId_AndAServersOwnBatchesHaveNoLimit)
{
    NetworkViewIDAllocator client;
    client.Clear(50, 100, 0, 3);
    ASSERT_TRUE(client.FeedAvailableBatchOnClient(0));
    ASSERT_TRUE(client.FeedAvailableBatchOnClient(3));
    EXPECT_EQ(99u, client.CountAvailableIDs());
    std::vector<uint32_t> numbers;
    for (NetworkViewID id = client.AllocateViewID(); id != NetworkViewID::GetUnassigned(); id = client.AllocateViewID())
    {
        EXPECT_EQ(NetworkViewID::kAllocatedType, id.m_Type);
        EXPECT_EQ(3, client.FindOwner(id));
        numbers.push_back(id.m_ID);
    }
    ASSERT_EQ(99u, numbers.size());
    EXPECT_EQ(1u, numbers.front());
    EXPECT_EQ(49u, numbers[48]);
    EXPECT_EQ(150u, numbers[49]);
    EXPECT_EQ(199u, numbers.back());
    EXPECT_EQ(0u, client.CountAvailableIDs());

    NetworkViewIDAllocator server;
    server.Clear(50, 100, 0, 0);
    EXPECT_EQ(0, server.AllocateBatch(1));
    for (int i = 0; i <= NetworkViewIDAllocator::kMaxBatchesPerPlayer; ++i)
        ASSERT_TRUE(server.AllocateOwnBatchOnServer()) << i;
    EXPECT_EQ(450u, server.CountAvailableIDs());
    const NetworkViewID first = server.AllocateViewID();
    EXPECT_EQ(50u, first.m_ID);
    EXPECT_EQ(0, server.FindOwner(first));
    // A batch size of 0 gives no batch at all, rather than empty ones without end.
    server.Clear(0, 100, 0, 0);
    EXPECT_FALSE(server.AllocateOwnBatchOnServer());
}
