// The main of every test executable: the engine core is started once per
// process by this environment, exactly as the player starts it.

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "Runtime/Misc/RuntimeInitialize.h"

namespace
{
    class EngineTestEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { ASSERT_TRUE(RuntimeInitialize()); }
        void TearDown() override
        {
            // Leaks are checked here, while the engine still runs: shutdown
            // abandons the blocks its allocators still hold (the process ends
            // next), so at exit every block released later would count as lost.
            // A leak ends the process with the sanitizer's report.
#if defined(__SANITIZE_ADDRESS__)
            __lsan_do_leak_check();
#endif
            RuntimeCleanup();
        }
    };
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new EngineTestEnvironment);
    return RUN_ALL_TESTS();
}
