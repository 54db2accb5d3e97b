#pragma once
// Stand-ins for the script-assembly manager and the class-ID table until they
// exist, with exactly the contract the backend relies on:
// - class lookup: the core library first, then each loaded image in
//   assembly order, skipping missing ones; the first hit wins;
// - assembly index 0 is the engine assembly "ZuvevEngine.dll";
// - the class-ID table maps a native class ID to its script class, and
//   knows each class ID's native super class (0 above the root).
// Exception logging with a context instance ID is a stand-in too.
// Threads: set up on the main thread before use; reads from any attached thread.

#include <vector>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

namespace ScriptingStandIns
{
    void SetAssemblyImages(const std::vector<ScriptingImagePtr>& images);
    ScriptingImagePtr GetAssemblyImage(size_t index);
    ScriptingClassPtr GetScriptingClass(const char* nameSpace, const char* name);

    void SetScriptingClassForClassID(int classID, ScriptingClassPtr klass);
    ScriptingClassPtr GetScriptingClassForClassID(int classID);
    void SetSuperClassID(int classID, int superClassID);
    int GetSuperClassID(int classID);

    // Logs the exception's class and message as an error attributed to the instance ID.
    void LogException(ScriptingExceptionPtr exception, int instanceID, const char* prefix);
}
