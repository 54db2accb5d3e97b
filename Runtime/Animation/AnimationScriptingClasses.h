#pragma once
// The script classes the animation module creates or reads values of, in
// "ZuvevEngine.dll", namespace "ZuvevEngine" unless noted. Built on first
// use and registered as a module table of the common scripting classes, so
// that it is cleared and built again when the script assemblies reload.
//
// Threads: main thread.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

struct AnimationScriptingClasses
{
    ScriptingClassPtr animationEvent = nullptr;  // required
    ScriptingClassPtr animationState = nullptr;
    ScriptingClassPtr animator = nullptr;
    ScriptingClassPtr animatorClipInfo = nullptr;
    ScriptingClassPtr animatorStateInfo = nullptr;       // required
    ScriptingClassPtr animatorTransitionInfo = nullptr;  // required
    // In "ZuvevEngine.Experimental.Director".
    ScriptingClassPtr animatorControllerPlayable = nullptr;
    ScriptingClassPtr humanBone = nullptr;     // required
    ScriptingClassPtr skeletonBone = nullptr;  // required
};

// The current table, built on first call (a missing class is null; a
// missing required one is logged by its lookup).
const AnimationScriptingClasses& GetAnimationScriptingClasses();
const AnimationScriptingClasses* GetAnimationScriptingClassesPtr();
void InitializeAnimationScriptingClasses();
void CleanupAnimationScriptingClasses();
