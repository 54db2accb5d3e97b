#include "Runtime/Scripting/CommonScriptingClasses.h"

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"

namespace
{
    CallbackArray<> s_FillFunctions;
    CallbackArray<> s_ClearFunctions;
}

void SetupModuleScriptingClasses(ModuleScriptingClassesFunction* fill, ModuleScriptingClassesFunction* clear)
{
    s_FillFunctions.Register(fill);
    s_ClearFunctions.Register(clear);
}

void FillCommonScriptingClasses(CommonScriptingClasses& common)
{
    s_FillFunctions.Invoke();

    ScriptingClassPtr engineObject = GetCoreScriptingClasses().object;
    common.engineImage = engineObject != nullptr ? scripting_class_get_image(engineObject) : nullptr;

    const char* corlib = "mscorlib.dll";
    common.iEnumerator = RequireType(corlib, "System.Collections", "IEnumerator");
    common.systemObject = RequireType(corlib, "System", "Object");
    common.string = RequireType(corlib, "System", "String");
    common.int32 = RequireType(corlib, "System", "Int32");
    common.floatSingle = RequireType(corlib, "System", "Single");
    common.floatDouble = RequireType(corlib, "System", "Double");
    common.byte = RequireType(corlib, "System", "Byte");
    common.charClass = RequireType(corlib, "System", "Char");
    common.intptr = RequireType(corlib, "System", "IntPtr");
    common.uInt16 = RequireType(corlib, "System", "UInt16");
    common.uInt32 = RequireType(corlib, "System", "UInt32");
    common.int16 = RequireType(corlib, "System", "Int16");
    common.int64 = RequireType(corlib, "System", "Int64");
    common.boolean = RequireType(corlib, "System", "Boolean");
    common.multicastDelegate = RequireType(corlib, "System", "MulticastDelegate");
    common.hashtable = RequireType(corlib, "System.Collections", "Hashtable");
    common.arrayList = RequireType(corlib, "System.Collections", "ArrayList");
    common.iList = RequireType(corlib, "System.Collections", "IList");
    common.iDictionary = RequireType(corlib, "System.Collections", "IDictionary");
    common.dateTime = RequireType(corlib, "System", "DateTime");

    common.iEnumeratorMoveNext = RequireMethod(corlib, "System.Collections", "IEnumerator", "MoveNext");
    common.iEnumeratorGetCurrent = RequireMethod(corlib, "System.Collections", "IEnumerator", "get_Current");
    common.iDisposableDispose = RequireMethod(corlib, "System", "IDisposable", "Dispose");

    common.systemEnum = RequireType(corlib, "System", "Enum");
    common.floatArray = common.floatSingle != nullptr ? scripting_array_class_get(common.floatSingle, 1) : nullptr;
}
