#pragma once
// What the backend asks of the script-assembly manager (the MonoManager),
// which lives above the object model and installs itself here while it
// exists: class lookup over the loaded assemblies, the engine assembly's
// image and the class-ID table.
//
// Without an installed manager no script assembly is open: lookups see the
// core library only, the engine image is null and no class ID has a class.
//
// Threads: install and remove on the main thread while no other thread uses
// the backend; the queries are read from any attached thread.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class ScriptingManagerInterface
{
public:
    virtual ~ScriptingManagerInterface() {}

    // The core library first, then each loaded assembly in load order; null when none has it.
    virtual ScriptingClassPtr GetScriptingClass(const char* nameSpace, const char* name) = 0;
    // The image of assembly index 0, the engine assembly "ZuvevEngine.dll"; null when it is not open.
    virtual ScriptingImagePtr GetEngineImage() = 0;
    // The managed class of the class ID or of its nearest native ancestor that has one; null when none has.
    virtual ScriptingClassPtr ClassIDToScriptingClass(int classID) = 0;
};

ScriptingManagerInterface* GetScriptingManagerInterface();
void SetScriptingManagerInterface(ScriptingManagerInterface* manager);
