#include "Runtime/Scripting/ScriptingClassIDs.h"

#include <cstring>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
    const int kMonoBehaviourClassID = 114;
}

namespace Scripting
{
int GetClassIDFromScriptingClass(ScriptingClassPtr klass)
{
    const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
    if (klass == nullptr || core == nullptr || core->object == nullptr || !scripting_class_is_subclass_of(klass, core->object))
        return -1;
    for (ScriptingClassPtr current = klass; current != nullptr; current = scripting_class_get_parent(current))
    {
        const char* name = scripting_class_get_name(current);
        if (strcmp(name, "ScriptableObject") == 0 && strcmp(scripting_class_get_namespace(current), "ZuvevEngine") == 0)
            name = "MonoBehaviour";
        const int classID = Object::StringToClassID(name);
        if (classID < 0)
            continue;
        const bool managedIsScript = (core->monoBehaviour != nullptr && scripting_class_is_subclass_of(current, core->monoBehaviour)) ||
                                     (core->scriptableObject != nullptr && scripting_class_is_subclass_of(current, core->scriptableObject));
        const bool nativeIsScript = Object::IsDerivedFromClassID(classID, kMonoBehaviourClassID);
        if (managedIsScript == nativeIsScript)
            return classID;
    }
    return -1;
}

ScriptingClassPtr ClassIDToScriptingType(int classID)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->ClassIDToScriptingClass(classID) : nullptr;
}
}
