#pragma once
// The director's calls of a script playable's frame callbacks until the
// playables subsystem exists: the overrides of PrepareFrame, ProcessFrame,
// OnSetTime and OnSetPlayState are looked up by name on the script class
// (or its first non-generic parent) the first time a playable of the class
// is evaluated, without the empty base methods; a class that overrides none
// is recorded as having none and never called.
//
// Threads: main thread.

#include "Runtime/Director/PlayableStandIn.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// ZuvevEngine.Experimental.Director.FrameData as the engine passes it.
struct PlayableFrameData
{
    int updateId;
    double time;
    double lastTime;
    double timeScale;
};

// Whether the script class overrides any of the four callbacks.
bool PlayableClassHasScriptMethods(ScriptingClassPtr klass);
// Call the script playable's override, if its class has one; an exception is
// logged by the invocation.
void PreparePlayableFrame(Playable& playable, const PlayableFrameData& data);
void ProcessPlayableFrame(Playable& playable, const PlayableFrameData& data, ScriptingObjectPtr playerData);
// The time narrowed to float.
void CallPlayableOnSetTime(Playable& playable, double time);
void CallPlayableOnSetPlayState(Playable& playable, PlayState state);
