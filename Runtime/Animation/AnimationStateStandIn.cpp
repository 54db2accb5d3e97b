#include "Runtime/Animation/AnimationStateStandIn.h"

#include <cstring>

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

AnimationState::~AnimationState()
{
    if (m_ScriptHandle != 0)
        scripting_gchandle_free(m_ScriptHandle);
}

ScriptingObjectPtr AnimationState::GetScriptObject()
{
    if (m_ScriptHandle != 0)
        return scripting_gchandle_get_target(m_ScriptHandle);
    ScriptingClassPtr klass = scripting_class_from_fullname("ZuvevEngine.dll", "ZuvevEngine", "AnimationState");
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectPtr object = scripting_object_new(klass);
    AnimationState* self = this;
    std::memcpy(reinterpret_cast<char*>(object) + ScriptingArgumentsDetail::kFirstFieldOffset, &self, sizeof(self));
    m_ScriptHandle = scripting_gchandle_new(object);
    return object;
}
