#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanupPrivate.h"
#include "Runtime/Utilities/RuntimeStatic.h"

#include <string>

#include <gtest/gtest.h>

namespace
{
    std::string s_Calls;

    // The user data is the text recorded for the call.
    void RecordInit(void* userData) { s_Calls += "i"; s_Calls += static_cast<const char*>(userData); }
    void RecordCleanup(void* userData) { s_Calls += "c"; s_Calls += static_cast<const char*>(userData); }

    OrderedCallbackTable* s_TableForLateRegistration = nullptr;
    void RegisterAnotherWhileInitializing(void* userData)
    {
        RecordInit(userData);
        RegisterOrderedCallback(*s_TableForLateRegistration, &RecordInit, nullptr, -5, (void*)"late");
    }

    // Counts per tag, so the test that destroys and re-creates its static
    // leaves the count the start-up test reads alone.
    template<int Tag>
    struct Counted
    {
        Counted() { ++constructed; }
        ~Counted() { ++destroyed; }
        int value = 42;
        static inline int constructed = 0;
        static inline int destroyed = 0;
    };

    struct LazyThing { int value = 7; };
    struct RegistryThing { int value = 9; };

    RuntimeStatic<LazyThing> s_Lazy(kMemUtility, 16, kRuntimeStaticInitializeOnFirstAccess, "Tests", "a name longer than thirty-one characters");
    RuntimeStatic<RegistryThing> s_ByRegistry(kMemUtility, 32, kRuntimeStaticInitializeWithRegistry, nullptr, "ByRegistry");
    RuntimeStatic<Counted<0> > s_AtSetup(kMemUtility, 16, kRuntimeStaticInitializeAtSetup, "Tests", "AtSetup");
    RuntimeStatic<Counted<1> > s_Recreated(kMemUtility, 16, kRuntimeStaticInitializeAtSetup, "Tests", "Recreated");
}

TEST(RuntimeInitializeRegistry, Execute_RunsInitialisersAscendingAndCleanupsReversed)
{
    static OrderedCallbackTable table;
    s_Calls.clear();
    RegisterOrderedCallback(table, &RecordInit, &RecordCleanup, 1, (void*)"1");
    RegisterOrderedCallback(table, &RecordInit, &RecordCleanup, -1, (void*)"-1");
    RegisterOrderedCallback(table, &RecordInit, &RecordCleanup, 0, (void*)"0");
    RegisterOrderedCallback(table, nullptr, &RecordCleanup, 2, (void*)"2");
    ExecuteOrderedInitializations(table);
    EXPECT_EQ("i-1i0i1", s_Calls);
    s_Calls.clear();
    ExecuteOrderedCleanup(table);
    EXPECT_EQ("c2c1c0c-1", s_Calls);
}

TEST(RuntimeInitializeRegistry, SecondPass_RunsOnlyNewInitialisersIncludingThoseAddedDuringThePass)
{
    static OrderedCallbackTable table;
    s_TableForLateRegistration = &table;
    s_Calls.clear();
    RegisterOrderedCallback(table, &RecordInit, nullptr, 0, (void*)"a");
    ExecuteOrderedInitializations(table);
    RegisterOrderedCallback(table, &RegisterAnotherWhileInitializing, nullptr, 3, (void*)"b");
    RegisterOrderedCallback(table, &RecordInit, nullptr, 1, (void*)"c");
    ExecuteOrderedInitializations(table);
    // "late" has the lowest order but was registered during the pass: it runs last.
    EXPECT_EQ("iaicibilate", s_Calls);
    ExecuteOrderedInitializations(table);
    EXPECT_EQ("iaicibilate", s_Calls);
}

TEST(RuntimeInitializeRegistry, GlobalTable_LaterRegistrationRunsOnNextPass)
{
    s_Calls.clear();
    RegisterRuntimeInitializeAndCleanup::Register(&RecordInit, nullptr, 0, (void*)"g");
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    EXPECT_EQ("ig", s_Calls);
}

TEST(RuntimeStatic, Schemes_CreateAtSetupByRegistryOrOnFirstAccess)
{
    // Start-up has run the registry's initialisers.
    EXPECT_EQ(1, Counted<0>::constructed);
    ASSERT_TRUE(s_AtSetup.IsInitialized());
    EXPECT_EQ(42, s_AtSetup->value);
    ASSERT_TRUE(s_ByRegistry.IsInitialized());
    EXPECT_EQ(9, s_ByRegistry->value);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(s_ByRegistry.GetPointer()) % 32);

    EXPECT_FALSE(s_Lazy.IsInitialized());
    EXPECT_EQ(7, s_Lazy->value);
    EXPECT_TRUE(s_Lazy.IsInitialized());
    EXPECT_STREQ("a name longer than thirty-one c", s_Lazy.GetObjectName());
    EXPECT_STREQ("", s_ByRegistry.GetAreaName());
}

TEST(RuntimeStatic, DestroyedThenStaticInitialize_CreatesAgain)
{
    RuntimeStatic<Counted<1> >::StaticDestroy(&s_Recreated);
    EXPECT_FALSE(s_Recreated.IsInitialized());
    EXPECT_EQ(Counted<1>::constructed, Counted<1>::destroyed);
    RuntimeStatic<Counted<1> >::StaticDestroy(&s_Recreated);  // nothing left to destroy
    EXPECT_EQ(Counted<1>::constructed, Counted<1>::destroyed);

    RuntimeStatic<Counted<1> >::StaticInitialize(&s_Recreated);
    ASSERT_TRUE(s_Recreated.IsInitialized());
    Counted<1>* first = s_Recreated.GetPointer();
    RuntimeStatic<Counted<1> >::StaticInitialize(&s_Recreated);  // already there: kept
    EXPECT_EQ(first, s_Recreated.GetPointer());
    EXPECT_EQ(Counted<1>::destroyed + 1, Counted<1>::constructed);
}
