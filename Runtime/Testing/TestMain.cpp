// The main of every test executable: the engine core is started once per
// process by this environment, exactly as the player starts it.

#include <gtest/gtest.h>

#include "Runtime/Misc/RuntimeInitialize.h"

namespace
{
    class EngineTestEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { ASSERT_TRUE(RuntimeInitialize()); }
        void TearDown() override { RuntimeCleanup(); }
    };
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new EngineTestEnvironment);
    return RUN_ALL_TESTS();
}
