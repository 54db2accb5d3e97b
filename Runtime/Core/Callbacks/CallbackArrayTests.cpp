#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

#include <string>

#include <gtest/gtest.h>

#include "Runtime/Testing/LogCapture.h"

namespace
{
    std::string s_Calls;
    void A(int v) { s_Calls += "A" + std::to_string(v); }
    void B(int v) { s_Calls += "B" + std::to_string(v); }
    void C(int v) { s_Calls += "C" + std::to_string(v); }
    void Noop() {}
    void Increment(int& counter) { ++counter; }
}

TEST(CallbackArray, Invoke_PassesReferenceArgumentsThrough)
{
    CallbackArray<int&> callbacks;
    callbacks.Register(Increment);
    callbacks.Register(Increment);
    int counter = 0;
    callbacks.Invoke(counter);
    EXPECT_EQ(2, counter);
}

TEST(CallbackArray, Unregister_OfMiddleEntry_KeepsOrderOfTheRest)
{
    CallbackArray<int> callbacks;
    callbacks.Register(&A);
    callbacks.Register(&B);
    callbacks.Register(&C);
    s_Calls.clear();
    callbacks.Invoke(1);
    EXPECT_EQ("A1B1C1", s_Calls);

    callbacks.Unregister(&B);
    EXPECT_EQ(2u, callbacks.GetNumRegistered());
    EXPECT_EQ(&A, callbacks[0]);
    EXPECT_EQ(&C, callbacks[1]);
    s_Calls.clear();
    callbacks.Invoke(2);
    EXPECT_EQ("A2C2", s_Calls);

    callbacks.Unregister(&B);  // not registered: nothing
    EXPECT_EQ(2u, callbacks.GetNumRegistered());
    EXPECT_EQ(&C, callbacks[1]);
}

TEST(CallbackArray, Unregister_OfRepeatedFunction_RemovesOnlyTheFirst)
{
    CallbackArray<int> callbacks;
    callbacks.Register(&A);
    callbacks.Register(&B);
    callbacks.Register(&A);
    callbacks.Unregister(&A);
    ASSERT_EQ(2u, callbacks.GetNumRegistered());
    EXPECT_EQ(&B, callbacks[0]);
    EXPECT_EQ(&A, callbacks[1]);
}

TEST(CallbackArray, RegisterWhenFull_LogsAndKeeps64Entries)
{
    CallbackArray<> callbacks;
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(callbacks.Register(&Noop));
    LogCapture log;
    EXPECT_FALSE(callbacks.Register(&Noop));
    EXPECT_EQ(64u, callbacks.GetNumRegistered());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(LogType_Error, log.Entries()[0].type);
    EXPECT_TRUE(log.Contains("Callback registration failed. Increase kMaxCallback."));
}

TEST(GlobalCallbacks, Table_HasFortyArraysInIndexOrder)
{
    GlobalCallbacks& table = GlobalCallbacks::Get();
    EXPECT_EQ(&gGlobalCallback, &table);
    const char* base = reinterpret_cast<const char*>(&table);
    const size_t stride = sizeof(CallbackArray<>);
    // Renderer type t reaches array 26 + t: type 6 is array 32 only.
    EXPECT_EQ(base + 32 * stride, reinterpret_cast<const char*>(&table.cullingOutputReady[6]));
    EXPECT_EQ(base + 8 * stride, reinterpret_cast<const char*>(&table.cleanupAfterLoad));
    EXPECT_EQ(base + 12 * stride, reinterpret_cast<const char*>(&table.initializedEngineGraphics));
    EXPECT_EQ(base + 37 * stride, reinterpret_cast<const char*>(&table.logMessage));
    EXPECT_EQ(base + 39 * stride, reinterpret_cast<const char*>(&table.gfxDeviceEvent));
    EXPECT_EQ(0u, table.didDestroyWorld.GetNumRegistered());
}
