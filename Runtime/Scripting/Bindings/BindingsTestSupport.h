#pragma once
// Test support for the bindings' tests: a script-component fixture with every
// internal call registered, and the script exception a call raises as text.
//
// Main thread.

#include <string>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

class ScriptComponentBindingsTest : public ScriptComponentTest
{
protected:
    using ScriptComponentTest::ScriptComponentTest;
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        RegisterAllInternalCalls();
    }
};

inline std::string ExceptionMessage(const Vu2Rid::ManagedException& e) { return scripting_cpp_string_for(e.Get()->m_Message).c_str(); }

// The exception's class, with its namespace when fullName is set.
inline std::string ExceptionClassName(const Vu2Rid::ManagedException& e, bool fullName = true)
{
    ScriptingClassPtr klass = scripting_object_get_class((ScriptingObjectPtr)e.Get());
    return fullName ? std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass)
                    : std::string(scripting_class_get_name(klass));
}

// "<exception class>: <message>" of what the call raises (the class without
// its namespace unless fullName is set); "" when it raises nothing.
template<class F>
std::string Raised(F f, bool fullName = false)
{
    try
    {
        f();
    }
    catch (const Vu2Rid::ManagedException& e)
    {
        return ExceptionClassName(e, fullName) + ": " + ExceptionMessage(e);
    }
    return "";
}
