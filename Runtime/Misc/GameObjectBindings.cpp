#include "Runtime/Misc/GameObjectBindings.h"

#include <string>

#include "Runtime/Misc/TagLookup.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

uint32_t ExtractTagThrowing(ICallString name)
{
    if (name.IsNull())
        Scripting::RaiseNullException("Tag: tag name is null.");
    const std::string text(name.AsUTF8().c_str());
    const uint32_t tag = LookUpTagByName(text.c_str());
    if (tag == kTagLookupUndefined)
        Scripting::RaiseMonoException("Tag: %s is not defined.", text.c_str());
    return tag;
}
