#pragma once
// Shared by the assembly's tests: a fixture with the runtime started (the
// assembly is registered with it), and the runtime tests' helpers.

#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/CorlibTestSupport.h"
#include "Platform/ManagedRuntime/ManagedRuntimeTestSupport.h"

namespace EngineScriptingAPITest
{
    class ScriptSide : public ::testing::Test
    {
    protected:
        void SetUp() override { Vu2Rid::StartRuntimeForTests(); }
    };

    using CorlibTest::U8;
    using ManagedRuntimeTest::FindMethod;
    // "IndexOutOfRangeException: message", or "nothing" when the call returns.
    using ManagedRuntimeTest::MessageRaisedBy;
}
