#include "Runtime/Scripting/ScopedThreadAttach.h"

#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace
{
    TEST(ScopedThreadAttach, OffTheMainThread_AttachesForItsLife)
    {
        bool before = true, inside = false, nested = false, afterNested = false, after = true;
        std::thread worker([&] {
            before = scripting_thread_current() != nullptr;
            {
                ScopedThreadAttach attach(scripting_domain_get());
                inside = scripting_thread_current() != nullptr;
                {
                    ScopedThreadAttach again(scripting_domain_get());
                    nested = scripting_thread_current() != nullptr;
                }
                afterNested = scripting_thread_current() != nullptr; // the inner one did not detach
            }
            after = scripting_thread_current() != nullptr;
        });
        worker.join();
        EXPECT_FALSE(before);
        EXPECT_TRUE(inside);
        EXPECT_TRUE(nested);
        EXPECT_TRUE(afterNested);
        EXPECT_FALSE(after);
    }

    TEST(ScopedThreadAttach, OnTheMainThread_DoesNothing)
    {
        ScriptingThreadPtr main = scripting_thread_current();
        {
            ScopedThreadAttach attach(scripting_domain_get());
            EXPECT_EQ(scripting_thread_current(), main);
        }
        EXPECT_EQ(scripting_thread_current(), main);
    }
}
