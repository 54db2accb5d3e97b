#include "Runtime/Scripting/CoreScriptingClasses.h"

#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

namespace
{
    CoreScriptingClasses* s_Current = nullptr;
    const char* const kEngineAssembly = "ZuvevEngine.dll";
}

ScriptingClassPtr OptionalType(const char* assembly, const char* nameSpace, const char* name)
{
    return scripting_class_from_fullname(assembly, nameSpace, name);
}

ScriptingClassPtr RequireType(const char* assembly, const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = OptionalType(assembly, nameSpace, name);
    if (klass == nullptr)
    {
        const std::string text = std::string("Unable to find type [") + assembly + "]" + nameSpace + "." + name;
        DebugStringToFile(text.c_str(), 0, __FILE__, __LINE__, kError);
    }
    return klass;
}

ScriptingMethodVu2Rid OptionalMethod(const char* assembly, const char* nameSpace, const char* className, const char* method)
{
    return Scripting::GetMethod(assembly, nameSpace, className, method);
}

ScriptingMethodVu2Rid RequireMethod(const char* assembly, const char* nameSpace, const char* className, const char* method)
{
    ScriptingMethodVu2Rid found = OptionalMethod(assembly, nameSpace, className, method);
    if (found.IsNull())
    {
        const std::string text = std::string("Unable to find method ") + method + " in [" + assembly + "]" + nameSpace + "." + className;
        DebugStringToFile(text.c_str(), 0, __FILE__, __LINE__, kError);
    }
    return found;
}

namespace Scripting
{
    ScriptingMethodVu2Rid GetMethod(const char* assembly, const char* nameSpace, const char* className, const char* method)
    {
        ScriptingClassPtr klass = scripting_class_from_fullname(assembly, nameSpace, className);
        if (klass == nullptr)
            return ScriptingMethodVu2Rid::Null;
        return scripting_class_get_method_from_name(klass, method, -1);
    }

    ScriptingMethodVu2Rid GetMethodWithSearchOptions(ScriptingClassPtr klass, const char* name, ScriptingMethodFiltering::MethodSearchFilter filter)
    {
        // The filtered search already walks the bases unless the filter keeps it to the class.
        if (klass == nullptr)
            return ScriptingMethodVu2Rid::Null;
        return scripting_class_get_method_from_name_filter(klass, name, -1, filter);
    }

    ScriptingMethodVu2Rid GetOverrideMethodOnly(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass)
    {
        for (ScriptingClassPtr current = klass; current != nullptr; current = scripting_class_get_parent(current))
        {
            if (current == stopClass && current != klass)
                break;
            ScriptingMethodVu2Rid method =
                scripting_class_get_method_from_name_filter(current, name, -1, ScriptingMethodFiltering::DontSearchBaseTypes);
            if (!method.IsNull())
                return method;
        }
        return ScriptingMethodVu2Rid::Null;
    }

    ScriptingClassPtr GetFirstNonGenericParentClass(ScriptingClassPtr klass, ScriptingClassPtr stopClass)
    {
        ScriptingClassPtr current = klass;
        while (current != nullptr && current != stopClass && scripting_class_is_generic(current))
            current = scripting_class_get_parent(current);
        return current;
    }
}

namespace
{
    // Registers the table's build as a fill of the common table, once per process.
    void RegisterCoreFillOnce()
    {
        static const bool s_Registered = (SetupModuleScriptingClasses(&InitializeCoreScriptingClasses, &CleanupCoreScriptingClasses), true);
        (void)s_Registered;
    }
}

void InitializeCoreScriptingClasses()
{
    RegisterCoreFillOnce();
    // Every fill builds the table again: in place, so that the previous one is
    // neither leaked nor left dangling under a caller's reference. Current
    // before the lookups, so that lookups made meanwhile see it.
    if (s_Current == nullptr)
        s_Current = ZUVEV_NEW(CoreScriptingClasses, kMemScriptManager);
    CoreScriptingClasses* table = s_Current;
    *table = CoreScriptingClasses();
#define ZUVEV_REQUIRED_CLASS(member, nameSpace, name) table->member = RequireType(kEngineAssembly, nameSpace, name);
#define ZUVEV_OPTIONAL_CLASS(member, nameSpace, name) table->member = OptionalType(kEngineAssembly, nameSpace, name);
#define ZUVEV_REQUIRED_METHOD(member, nameSpace, className, name) table->member = RequireMethod(kEngineAssembly, nameSpace, className, name);
#define ZUVEV_OPTIONAL_METHOD(member, nameSpace, className, name) table->member = OptionalMethod(kEngineAssembly, nameSpace, className, name);
    ZUVEV_CORE_SCRIPTING_CLASSES(ZUVEV_REQUIRED_CLASS, ZUVEV_OPTIONAL_CLASS, ZUVEV_REQUIRED_METHOD, ZUVEV_OPTIONAL_METHOD)
#undef ZUVEV_REQUIRED_CLASS
#undef ZUVEV_OPTIONAL_CLASS
#undef ZUVEV_REQUIRED_METHOD
#undef ZUVEV_OPTIONAL_METHOD
}

void CleanupCoreScriptingClasses()
{
    if (s_Current == nullptr)
        return;
    ZUVEV_DELETE(s_Current, kMemScriptManager);
    s_Current = nullptr;
}

const CoreScriptingClasses& GetCoreScriptingClasses()
{
    if (s_Current == nullptr)
        InitializeCoreScriptingClasses();
    return *s_Current;
}

const CoreScriptingClasses* GetCoreScriptingClassesPtr() { return &GetCoreScriptingClasses(); }
