#pragma once
// Test support for the bindings' tests: a script-component fixture with every
// internal call registered, and the script exception a call raises as text.
//
// Main thread.

#include <string>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

class ScriptComponentBindingsTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        RegisterAllInternalCalls();
    }
};

// "<exception class name>: <message>" of what the call raises; "" when it
// raises nothing.
template<class F>
std::string Raised(F f)
{
    try
    {
        f();
    }
    catch (const Vu2Rid::ManagedException& e)
    {
        ScriptingClassPtr klass = scripting_object_get_class((ScriptingObjectPtr)e.Get());
        return std::string(scripting_class_get_name(klass)) + ": " + scripting_cpp_string_for(e.Get()->m_Message).c_str();
    }
    return "";
}
