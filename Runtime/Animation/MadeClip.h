#pragma once
// A legacy clip made in code whose range is (0, length): one float curve on the
// game object's "m_IsActive", held at 1, the clip awoken so that its range is
// computed. For tests of code that plays clips by name; it names the clip
// only by a forward declaration, so that files which also see the script
// side's Animation class (whose name the binding records' namespace shares)
// can use it. Main thread.

#include <initializer_list>
#include <string>

class Animation;
class AnimationClip;

struct MadeClip
{
    AnimationClip* clip;
    int instanceID;
};

MadeClip MakeClipOfLength(const char* name, float length);
// A legacy clip of one float curve on the animated object's component of the
// class: linear from (0, from) to (length, to).
MadeClip MakeClipMovingFloat(const char* name, int classID, const char* attribute, float from, float to, float length);

// A legacy clip of range (0, length) with one event per time, each calling
// function with the event's time as its float parameter.
MadeClip MakeClipWithEvents(const char* name, float length, std::initializer_list<float> times, const char* function);

void SetClipLegacy(AnimationClip& clip, bool legacy);

// The legacy animation's manager (and its player-loop slots) and the states'
// clip callback, for test programs whose fixtures run no class initialisers.
void EnsureLegacyAnimationInitialized();
// The animator's validators of the behaviour callbacks (its class initialiser's step), for tests that run without it.
void EnsureAnimatorValidatorsRegistered();

// Lists the clip among the animation's clips, before its states are built
// (the first play builds one state per listed clip).
void AddClipToAnimation(Animation& animation, AnimationClip& clip);
// The name of the first enabled state, or "" when nothing plays.
std::string PlayingStateName(Animation& animation);
// The animation of an instance ID; null when it is none.
Animation* AnimationFromInstanceID(int instanceID);
// The states built so far (without building them).
int BuiltStateCount(Animation& animation);
