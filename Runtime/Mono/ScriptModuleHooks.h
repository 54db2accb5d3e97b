#pragma once
// What the script component asks of optional modules that do not exist in
// every program: the immediate-mode GUI's script list and OnGUI call, and the
// physics modules' script conversions of collisions for the collision
// messages. (The audio module's script filters go through IAudio.)
// Each is null until its module installs it; callers test for null.
//
// Threads: installed at module start-up and removed at cleanup on the main
// thread; read on the main thread.

#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class MonoBehaviour;
class ObjectGUIState;

class IMGUIScriptHooks
{
public:
    virtual ~IMGUIScriptHooks() {}
    // Runs OnGUI (skin: the skin mode); whether the current event was used.
    virtual bool MonoBehaviourDoGUI(int displayIndex, ObjectGUIState& state, int layoutType, int skin, ScriptingMethodVu2Rid onGUI,
                                    MonoBehaviour& behaviour) = 0;
    // Adds the behaviour (the node's data) to the GUI script list.
    virtual void AddGUIScript(BehaviourListNode& node) = 0;
    // The display target of a script class.
    virtual int QueryGUIDisplayTarget(ScriptingClassPtr klass) = 0;
};
IMGUIScriptHooks* GetIMGUIScriptHooks();
void SetIMGUIScriptHooks(IMGUIScriptHooks* hooks);

// The script object of a collision carried by a message (kinds 100004 and
// 100007); null when it cannot be converted.
typedef ScriptingObjectPtr CollisionToScriptingFunction(void* collision);
// kind is 100004 (3D physics) or 100007 (2D physics); null removes it.
void SetCollisionToScriptingConverter(int kind, CollisionToScriptingFunction* converter);
CollisionToScriptingFunction* GetCollisionToScriptingConverter(int kind);
