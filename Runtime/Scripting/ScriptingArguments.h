#pragma once
// A fixed-capacity argument list for invoking a managed method: filled and
// used in place (the pointers of by-value arguments point into the list), so
// it is never copied. Keep it on the stack of an attached thread: the
// collector finds the managed references it holds only there.

#include <cstdint>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

struct ScriptingArguments
{
    enum { MAXARGS = 10 };
    enum Kind
    {
        ARGTYPE_BOOLEAN = 0,
        ARGTYPE_INT = 1,
        ARGTYPE_FLOAT = 2,
        ARGTYPE_STRING = 3,
        ARGTYPE_OBJECT = 4,
        ARGTYPE_STRUCT = 5,
        ARGTYPE_ARRAY = 6,
        ARGTYPE_ENUM = 7,
        ARGTYPE_INT64 = 8,
        ARGTYPE_INTPTR = 9,
    };

    uint64_t ints[MAXARGS];
    const void* arguments[MAXARGS];
    int32_t argumentTypes[MAXARGS];
    int32_t count;

    ScriptingArguments();
    ScriptingArguments(const ScriptingArguments&) = delete;
    ScriptingArguments& operator=(const ScriptingArguments&) = delete;

    // Each logs and adds nothing when the list is full.
    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    void AddString(const char* utf8);
    void AddObject(ScriptingObjectPtr object);
    // The value must outlive the call.
    void AddStruct(const void* value);
    void AddArray(ScriptingArrayPtr array);
    void AddEnum(int32_t value);
    void AddInt64(int64_t value);
    void AddIntPtr(void* value);

    // Drops the trailing arguments the method has no parameter for; a list
    // shorter than the parameter list stays as it is.
    void AdjustArgumentsToMatchMethod(ScriptingMethodVu2Rid method);
    // Whether the count equals the method's parameter count.
    bool CheckArgumentsAgainstMethod(ScriptingMethodVu2Rid method) const;

    // The argument pointer table the runtime receives.
    void** InParameterArray() { return const_cast<void**>(arguments); }
    int GetCount() const { return count; }

private:
    bool Add(Kind kind, const void* pointer);
    void* Slot() { return &ints[count]; }
};
