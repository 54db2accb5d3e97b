#include <gtest/gtest.h>

#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/UniqueIDGenerator.h"

TEST(UniqueIDGenerator, Sequence_VersionsReusedSlots)
{
    UniqueIDGenerator generator(kMemUtility);
    UniqueSmallID first = generator.CreateID();
    UniqueSmallID second = generator.CreateID();
    EXPECT_EQ(0x01000001u, first);
    EXPECT_EQ(0x01000002u, second);

    generator.DestroyID(first);
    EXPECT_FALSE(generator.Exists(first));
    UniqueSmallID reused = generator.CreateID();
    EXPECT_EQ(0x02000001u, reused);
    EXPECT_FALSE(generator.Exists(first));
    EXPECT_TRUE(generator.Exists(reused));
    EXPECT_TRUE(generator.Exists(second));
}

TEST(UniqueIDGenerator, LastFreedIndex_IsReusedFirst)
{
    UniqueIDGenerator generator(kMemUtility);
    for (int i = 0; i < 4; ++i)
        generator.CreatePureIndex();
    generator.DestroyPureIndex(2);
    generator.DestroyPureIndex(4);
    EXPECT_EQ(4u, generator.CreatePureIndex());
    EXPECT_EQ(2u, generator.CreatePureIndex());
    EXPECT_EQ(5u, generator.CreatePureIndex());
}

TEST(UniqueIDGenerator, Version_WrapsAfter255Reuses)
{
    UniqueIDGenerator generator(kMemUtility);
    UniqueSmallID id = generator.CreateID();
    for (int i = 0; i < 254; ++i)
    {
        generator.DestroyID(id);
        id = generator.CreateID();
    }
    EXPECT_EQ(0xFF000001u, id);
    generator.DestroyID(id);
    EXPECT_EQ(0x00000001u, generator.CreateID());
}

TEST(UniqueIDGenerator, DestroyAllIndices_FreesAscendingSoHighestIsReusedFirst)
{
    UniqueIDGenerator generator(kMemUtility);
    UniqueSmallID ids[3];
    for (UniqueSmallID& id : ids)
        id = generator.CreateID();
    generator.DestroyAllIndices();
    for (UniqueSmallID id : ids)
        EXPECT_FALSE(generator.Exists(id));
    EXPECT_EQ(0x02000003u, generator.CreateID());
    EXPECT_EQ(0x02000002u, generator.CreateID());
}

TEST(UniqueIDGenerator, Exists_IndexNeverIssued_IsFalse)
{
    UniqueIDGenerator generator(kMemUtility);
    generator.CreateID();
    const UniqueSmallID cases[] = {0, 0x00FFFFFF, 0x01000002, 0x01FFFFFF, 0xFFFFFFFF, 0x01000010};
    for (UniqueSmallID id : cases)
        EXPECT_FALSE(generator.Exists(id)) << std::hex << id;
}

TEST(UniqueIDGenerator, DestroyingNotLiveIndex_LeavesFreeListIntact)
{
    UniqueIDGenerator generator(kMemUtility);
    UniqueSmallID a = generator.CreateID();
    generator.DestroyID(a);
    {
        LogCapture capture;
        generator.DestroyID(a);           // twice: would make the free list a cycle
        generator.DestroyID(0x0100FFFF);  // never issued
    }
    EXPECT_EQ(0x02000001u, generator.CreateID());
    EXPECT_EQ(0x01000002u, generator.CreateID());
}

TEST(UniqueIDGenerator, AfterCleanup_CreatesNothing)
{
    UniqueIDGenerator generator(kMemUtility);
    UniqueSmallID id = generator.CreateID();
    generator.Cleanup();
    EXPECT_FALSE(generator.Exists(id));
    LogCapture capture;
    EXPECT_EQ(0u, generator.CreateID());
    EXPECT_TRUE(capture.Contains("UniqueIDGenerator: no more IDs can be created"));
}
