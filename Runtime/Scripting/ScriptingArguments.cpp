#include "Runtime/Scripting/ScriptingArguments.h"

#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

ScriptingArguments::ScriptingArguments()
{
    memset(static_cast<void*>(this), 0, sizeof(*this));
}

bool ScriptingArguments::Add(Kind kind, const void* pointer)
{
    if (count >= MAXARGS)
    {
        ErrorString("ScriptingArguments: more than 10 arguments; the argument is dropped");
        return false;
    }
    arguments[count] = pointer;
    argumentTypes[count] = kind;
    ++count;
    return true;
}

#define SCRIPTING_ADD_VALUE(Kind, Type, value)                  \
    do                                                          \
    {                                                           \
        if (count >= MAXARGS)                                   \
        {                                                       \
            Add(Kind, nullptr);                                 \
            return;                                             \
        }                                                       \
        Type stored = (value);                                  \
        memcpy(Slot(), &stored, sizeof(stored));                \
        Add(Kind, Slot());                                      \
    } while (0)

void ScriptingArguments::AddBoolean(bool value) { SCRIPTING_ADD_VALUE(ARGTYPE_BOOLEAN, bool, value); }
void ScriptingArguments::AddInt(int32_t value) { SCRIPTING_ADD_VALUE(ARGTYPE_INT, int32_t, value); }
void ScriptingArguments::AddFloat(float value) { SCRIPTING_ADD_VALUE(ARGTYPE_FLOAT, float, value); }
void ScriptingArguments::AddEnum(int32_t value) { SCRIPTING_ADD_VALUE(ARGTYPE_ENUM, int32_t, value); }
void ScriptingArguments::AddInt64(int64_t value) { SCRIPTING_ADD_VALUE(ARGTYPE_INT64, int64_t, value); }
void ScriptingArguments::AddIntPtr(void* value) { SCRIPTING_ADD_VALUE(ARGTYPE_INTPTR, void*, value); }
void ScriptingArguments::AddString(const char* utf8) { Add(ARGTYPE_STRING, scripting_string_new(utf8)); }
void ScriptingArguments::AddObject(ScriptingObjectPtr object) { Add(ARGTYPE_OBJECT, object); }
void ScriptingArguments::AddStruct(const void* value) { Add(ARGTYPE_STRUCT, value); }
void ScriptingArguments::AddArray(ScriptingArrayPtr array) { Add(ARGTYPE_ARRAY, array); }

void ScriptingArguments::AdjustArgumentsToMatchMethod(ScriptingMethodVu2Rid method)
{
    const int parameters = scripting_method_get_argument_count(method);
    if (parameters < count)
        count = parameters;
}

bool ScriptingArguments::CheckArgumentsAgainstMethod(ScriptingMethodVu2Rid method) const
{
    return count == scripting_method_get_argument_count(method);
}
