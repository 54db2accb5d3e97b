// The main of every test executable: the engine core is started once per
// process by this environment, exactly as the player starts it.

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "Runtime/Misc/RuntimeInitialize.h"

#if defined(__SANITIZE_ADDRESS__)
// Defined by the managed runtime's collector (Platform/ManagedRuntime); an
// executable without the managed runtime leaves it null.
extern "C" void vu2rid_gc_expose_heap_to_leak_check(bool expose) __attribute__((weak));
#endif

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
            // A leak ends the process with the sanitizer's report. Native
            // blocks that live managed objects refer to are reachable: the
            // collector's live objects are scanned as roots for the check.
#if defined(__SANITIZE_ADDRESS__)
            if (vu2rid_gc_expose_heap_to_leak_check != nullptr)
                vu2rid_gc_expose_heap_to_leak_check(true);
            __lsan_do_leak_check();
            if (vu2rid_gc_expose_heap_to_leak_check != nullptr)
                vu2rid_gc_expose_heap_to_leak_check(false);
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
