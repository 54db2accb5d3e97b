#pragma once
// Shared by the assembly's tests: a fixture with the runtime started (the
// assembly is registered with it), one that also registers every binding
// over an empty manager context (for the members that call the engine), and
// the runtime tests' helpers.

#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/CorlibTestSupport.h"
#include "Platform/ManagedRuntime/ManagedRuntimeTestSupport.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

namespace EngineScriptingAPITest
{
    class ScriptSide : public ::testing::Test
    {
    protected:
        void SetUp() override { Vu2Rid::StartRuntimeForTests(); }
    };

    // Script code over the engine: every internal call registered, as the
    // runtime's start-up does, and managers made by the test (MakeManager).
    class OverTheEngine : public ManagerContextTest
    {
    protected:
        void SetUp() override
        {
            Vu2Rid::StartRuntimeForTests();
            RegisterAllInternalCalls();
            ManagerContextTest::SetUp();
        }
    };

    using CorlibTest::U8;
    using ManagedRuntimeTest::FindMethod;
    // "IndexOutOfRangeException: message", or "nothing" when the call returns.
    using ManagedRuntimeTest::MessageRaisedBy;
}
