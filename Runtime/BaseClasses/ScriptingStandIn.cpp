#include "Runtime/BaseClasses/ScriptingStandIn.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Threads/Mutex.h"

namespace ScriptingStandIn
{
bool scripting_class_is_subclass_of(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    if (base == nullptr)
        return false;
    for (; klass != nullptr; klass = klass->parent)
        if (klass == base)
            return true;
    return false;
}

const char* scripting_class_get_name(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->name : "";
}

const char* scripting_class_get_namespace(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->nameSpace : "";
}

const dynamic_array<ScriptingClass*>* RequiredComponentsOf(ScriptingClassPtr klass)
{
    for (; klass != nullptr; klass = klass->parent)
        if (!klass->requiredComponents.empty())
            return &klass->requiredComponents;
    return nullptr;
}

ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    for (; klass != nullptr; klass = klass->parent)
        if (klass->disallowMultipleInclusion)
            return klass;
    return nullptr;
}

namespace
{
    // One record per engine class, made on first request. Class ID 0 is the
    // wrapper base "Object".
    ScriptingClass* gEngineClasses[Object::kMaxClassID] = {};
    Mutex gEngineClassesMutex;
}

ScriptingClassPtr ClassIDToScriptingClass(int classID)
{
    if (classID < 0 || classID >= Object::kMaxClassID || Object::ClassIDToRTTI(classID) == nullptr)
        return nullptr;
    Mutex::AutoLock lock(gEngineClassesMutex);
    if (gEngineClasses[classID] == nullptr)
    {
        // Records outlive every object that refers to them: never freed.
        ScriptingClass* klass = new ScriptingClass();
        klass->name = Object::ClassIDToString(classID);
        klass->nameSpace = "ZuvevEngine";
        gEngineClasses[classID] = klass;
        if (classID != 0)
            klass->parent = ClassIDToScriptingClass(Object::GetSuperClassID(classID));
    }
    return gEngineClasses[classID];
}

const CoreScriptingClasses& GetCoreScriptingClasses()
{
    static const CoreScriptingClasses classes = [] {
        CoreScriptingClasses table;
        // Lives for the process, like the records of the engine classes.
        ScriptingClass* dialog = new ScriptingClass();
        dialog->name = "UserAuthorizationDialog";
        dialog->nameSpace = "ZuvevEngine";
        dialog->parent = ClassIDToScriptingClass(114);
        dialog->scriptType = 0;
        table.userAuthorizationDialog = dialog;
        return table;
    }();
    return classes;
}


namespace
{
    std::vector<int> s_WillUnloadLog;
}

bool WillUnloadScriptableObject(int instanceID, ScriptingObjectPtr managedObject)
{
    s_WillUnloadLog.push_back(instanceID);
    return managedObject != nullptr;
}

std::vector<int> GetWillUnloadLog() { return s_WillUnloadLog; }

void ClearWillUnloadLog() { s_WillUnloadLog.clear(); }
}
