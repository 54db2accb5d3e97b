// A held run of the game's data, ticked as the batch-mode player ticks it.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Allocator/HeapAllocationCount.h"
#include "Tools/PlayThrough/HeadlessGame.h"

namespace
{
    using HeadlessPlay::HeadlessGame;

    class HeadlessGameTick : public ::testing::Test
    {
    protected:
        static void TearDownTestSuite() { HeadlessPlay::StopStartedGame(); }
    };

    // 100 ticks of a held run once the car is past the first section: a tick
    // in which nothing happens but driving allocates nothing on the heap (the
    // collision reports, the input module's axis and button names, tags and
    // messages, the queries' sorts and the particle jobs' lists all reuse
    // their storage). What still allocates is the odd event: a delayed call
    // scheduled by name (the bumpers' pulses), a shown value that changed.
    TEST_F(HeadlessGameTick, HeldRunPastTheFirstSection_AlmostEveryTickAllocatesNothingOnTheHeap)
    {
        HeadlessGame& game = HeadlessPlay::StartedGame();
        game.HoldARun();
        ASSERT_TRUE(game.playing) << "the game did not start a held run";
        game.Frames(60);

        int quiet = 0;
        uint64_t allocations = 0;
        for (int tick = 0; tick < 100; ++tick)
        {
            const uint64_t heap = GetHeapAllocationCountOnThisThread();
            game.Frame();
            ASSERT_EQ(Game::kGameStatePlaying, game.State()) << "the run ended at tick " << tick;
            const uint64_t allocated = GetHeapAllocationCountOnThisThread() - heap;
            allocations += allocated;
            quiet += allocated == 0 ? 1 : 0;
        }
        EXPECT_GE(quiet, 90);
        EXPECT_LE(allocations, 20u);
    }
}
