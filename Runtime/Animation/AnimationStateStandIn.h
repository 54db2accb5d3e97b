#pragma once
// A state of the legacy animation until the legacy animation's own states
// exist: its name, whether it plays, its play mode, its clip and its time,
// and its script object. Kept below the script bindings so that animation
// events can name the state that delivers them.
//
// Threads: main thread.

#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class AnimationClip;

// One state of a legacy animation. Its script object (an AnimationState,
// pointing back here) is made on first request and lives as long as it.
class AnimationState
{
public:
    explicit AnimationState(const std::string& name) : m_Name(name) {}
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    ScriptingObjectPtr GetScriptObject();

    std::string m_Name;
    bool m_Playing = false;
    int m_PlayMode = 0;
    // None for a state added by name.
    PPtr<AnimationClip> m_Clip;
    // Scaled seconds since Play.
    float m_Time = 0.0F;

private:
    ScriptingGCHandle m_ScriptHandle = 0;
};
