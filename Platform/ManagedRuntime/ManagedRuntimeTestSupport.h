#pragma once
// Shared by the managed runtime's tests: a fixture that queues its suite's
// image and starts the runtime, a method lookup by name, and the class (and
// message) of the managed exception a call raises.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"

namespace ManagedRuntimeTest
{
    // Queues Register once, then starts the runtime (once per process) before
    // the suite's first test.
    template<void (*Register)()>
    class RuntimeWithImage : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            static bool s_Queued = (Vu2Rid::QueueImageRegistration(Register), true);
            (void)s_Queued;
            Vu2Rid::StartRuntimeForTests();
        }
    };

    // The first method of klass named name, or null.
    inline Vu2RidMethod* FindMethod(Vu2RidClass* klass, const char* name)
    {
        void* iter = nullptr;
        while (Vu2RidMethod* m = vu2rid_class_get_methods(klass, &iter))
            if (strcmp(vu2rid_method_get_name(m), name) == 0)
                return m;
        return nullptr;
    }

    // The class name of the managed exception the call raises, or "nothing" when it returns.
    template<class F>
    std::string RaisedBy(F&& call)
    {
        try
        {
            call();
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            return vu2rid_class_get_name(vu2rid_object_get_class(e.Get()));
        }
        return "nothing";
    }

    // As RaisedBy, then ": " and the exception's message.
    template<class F>
    std::string MessageRaisedBy(F&& call)
    {
        try
        {
            call();
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            return std::string(vu2rid_class_get_name(vu2rid_object_get_class(e.Get()))) + ": " + Vu2Rid::ToUTF8(e.Get()->get_Message());
        }
        return "nothing";
    }
}
