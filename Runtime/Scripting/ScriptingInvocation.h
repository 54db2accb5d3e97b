#pragma once
// A prepared call of a managed method. An exception the script throws never
// reaches engine code: the invocation keeps it, logs it (unless logging is
// off) attributed to the instance ID it was given, and the call answers a
// null result. Build it on the stack of an attached thread, for one call or
// several; its exception member holds the outcome of the last call.

#include <type_traits>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"
#include "Runtime/Scripting/ScriptingArguments.h"

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethodVu2Rid method) : method(method) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    // Calls the method on the object (null for a static method); a null
    // method calls nothing. A thrown exception goes to *exception and to the
    // exception member; the result is then null.
    virtual ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception);
    // Whether the prepared call fits its method.
    virtual bool Check() { return true; }

    ScriptingObjectPtr Invoke()
    {
        ScriptingExceptionPtr local = nullptr;
        return Invoke(&local);
    }
    // Null without calling when Check fails.
    ScriptingObjectPtr InvokeChecked();

    ScriptingMethodVu2Rid method;
    ScriptingObjectPtr object = nullptr;
    int objectInstanceIDContextForException = 0;
    bool logException = true;
    ScriptingExceptionPtr exception = nullptr;

protected:
    ScriptingObjectPtr Finish(ScriptingObjectPtr result, ScriptingExceptionPtr* exceptionOut)
    {
        exception = *exceptionOut;
        if (exception == nullptr)
            return result;
        return FinishWithException();
    }
    // Logs the kept exception when asked to; null.
    ScriptingObjectPtr FinishWithException();
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethodVu2Rid method) : ScriptingInvocationNoArgs(method) {}
    // The method found by name (Scripting::GetMethod); null when not found.
    ScriptingInvocation(const char* assembly, const char* nameSpace, const char* className, const char* methodName);
    // The class's method of that name with any parameter count; null when not found.
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);

    // With convert, the runtime converts each argument (an object) to its parameter's type.
    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception, bool convertArguments);
    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception) override { return Invoke(exception, false); }
    using ScriptingInvocationNoArgs::Invoke;
    // The unboxed result; false or 0 when an exception was caught or nothing was returned.
    template<class T>
    T Invoke(ScriptingExceptionPtr* exception, bool convertArguments = false);

    bool Check() override;
    void AdjustArgumentsToMatchMethod() { m_Arguments.AdjustArgumentsToMatchMethod(method); }
    ScriptingArguments& Arguments() { return m_Arguments; }

private:
    ScriptingArguments m_Arguments;
};

void* ScriptingInvocationUnboxedResult(ScriptingObjectPtr result);

template<class T>
T ScriptingInvocation::Invoke(ScriptingExceptionPtr* exceptionOut, bool convertArguments)
{
    ScriptingObjectPtr result = Invoke(exceptionOut, convertArguments);
    if constexpr (std::is_same_v<T, ScriptingObjectPtr>)
        return result;
    else
    {
        void* value = ScriptingInvocationUnboxedResult(result);
        return value != nullptr ? *static_cast<T*>(value) : T();
    }
}
