#pragma once
// A clip made in code whose range is (0, length): one float curve on the
// game object's "m_IsActive", held at 1, the clip awoken so that its range is
// computed. For tests of code that plays clips by name; it names the clip
// only by a forward declaration, so that files which also see the script
// side's Animation class (whose name the binding records' namespace shares)
// can use it. Main thread.

class AnimationClip;

struct MadeClip
{
    AnimationClip* clip;
    int instanceID;
};

MadeClip MakeClipOfLength(const char* name, float length);
