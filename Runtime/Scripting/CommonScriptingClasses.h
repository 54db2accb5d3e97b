#pragma once
// The core library's classes and methods that engine code uses, looked up once
// when the script assemblies load (a member of the scripting manager), and the
// fill and clear functions that engine modules hook their own tables into.
//
// Threads: main thread.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

struct CommonScriptingClasses
{
    // The image of the engine assembly, taken from the core table's ZuvevEngine.Object.
    ScriptingImagePtr engineImage = nullptr;
    ScriptingClassPtr systemEnum = nullptr;
    ScriptingClassPtr iEnumerator = nullptr;
    ScriptingClassPtr systemObject = nullptr;
    ScriptingClassPtr intptr = nullptr;
    ScriptingClassPtr uInt16 = nullptr;
    ScriptingClassPtr uInt32 = nullptr;
    ScriptingClassPtr int16 = nullptr;
    ScriptingClassPtr int64 = nullptr;
    ScriptingClassPtr boolean = nullptr;
    ScriptingClassPtr multicastDelegate = nullptr;
    ScriptingClassPtr hashtable = nullptr;
    ScriptingClassPtr arrayList = nullptr;
    ScriptingClassPtr dateTime = nullptr;
    ScriptingClassPtr iDictionary = nullptr;
    ScriptingClassPtr iList = nullptr;
    ScriptingClassPtr byte = nullptr;
    ScriptingClassPtr charClass = nullptr;
    ScriptingClassPtr int32 = nullptr;
    ScriptingClassPtr string = nullptr;
    ScriptingClassPtr floatSingle = nullptr;
    // float[]
    ScriptingClassPtr floatArray = nullptr;
    ScriptingClassPtr floatDouble = nullptr;
    ScriptingMethodVu2Rid iEnumeratorMoveNext;
    ScriptingMethodVu2Rid iEnumeratorGetCurrent;
    ScriptingMethodVu2Rid iDisposableDispose;
};

// Runs every registered fill function in registration order (the core table's
// first), then looks up the core library's entries of the table; a missing
// one is logged as RequireType does.
void FillCommonScriptingClasses(CommonScriptingClasses& common);

typedef void ModuleScriptingClassesFunction();
// Registers a module's fill and clear functions; each list holds at most 64,
// a further registration is logged and refused.
void SetupModuleScriptingClasses(ModuleScriptingClassesFunction* fill, ModuleScriptingClassesFunction* clear);
