#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"

ScriptingObjectPtr ScriptingInvocationNoArgs::FinishWithException()
{
    if (logException)
        Scripting::LogException(exception, objectInstanceIDContextForException, "");
    return nullptr;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    if (method.IsNull())
        return Finish(nullptr, exceptionOut);
    return Finish(vu2rid_runtime_invoke(method.method, object, nullptr, exceptionOut), exceptionOut);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeChecked()
{
    if (!Check())
        return nullptr;
    return Invoke();
}

ScriptingInvocation::ScriptingInvocation(const char* assembly, const char* nameSpace, const char* className, const char* methodName)
    : ScriptingInvocationNoArgs(Scripting::GetMethod(assembly, nameSpace, className, methodName))
{
}

ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
    : ScriptingInvocationNoArgs(scripting_class_get_method_from_name(klass, methodName, -1))
{
}

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingExceptionPtr* exceptionOut, bool convertArguments)
{
    *exceptionOut = nullptr;
    if (method.IsNull())
        return Finish(nullptr, exceptionOut);
    return Finish(vu2rid_invoke_method(method, object, &m_Arguments, exceptionOut, convertArguments), exceptionOut);
}

bool ScriptingInvocation::Check()
{
    return ScriptingInvocationNoArgs::Check() && m_Arguments.CheckArgumentsAgainstMethod(method);
}

void* ScriptingInvocationUnboxedResult(ScriptingObjectPtr result)
{
    return result != nullptr ? scripting_object_unbox(result) : nullptr;
}
