#include "Runtime/Misc/GameObjectBindings.h"

#include <string>

#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

uint32_t ExtractTagThrowing(ICallString name)
{
    if (name.IsNull())
        Scripting::RaiseNullException("Tag: tag name is null.");
    const std::string text(name.AsUTF8().c_str());
    const uint32_t tag = GetTagManager().StringToTag(text.c_str());
    if (tag == TagManager::kUndefinedTag)
        Scripting::RaiseMonoException("Tag: %s is not defined.", text.c_str());
    return tag;
}
