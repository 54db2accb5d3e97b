#include "Runtime/Mono/ScriptModuleHooks.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"

namespace
{
    IMGUIScriptHooks* s_IMGUI = nullptr;
    CollisionToScriptingFunction* s_Collision = nullptr;
    CollisionToScriptingFunction* s_Collision2D = nullptr;
}

IMGUIScriptHooks* GetIMGUIScriptHooks() { return s_IMGUI; }
void SetIMGUIScriptHooks(IMGUIScriptHooks* hooks) { s_IMGUI = hooks; }

void SetCollisionToScriptingConverter(int kind, CollisionToScriptingFunction* converter)
{
    if (kind == MessageIdentifier::kCollisionParameter)
        s_Collision = converter;
    else if (kind == MessageIdentifier::kCollision2DParameter)
        s_Collision2D = converter;
}

CollisionToScriptingFunction* GetCollisionToScriptingConverter(int kind)
{
    if (kind == MessageIdentifier::kCollisionParameter)
        return s_Collision;
    if (kind == MessageIdentifier::kCollision2DParameter)
        return s_Collision2D;
    return nullptr;
}
