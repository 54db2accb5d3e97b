#pragma once
// The run hooks' log, for the hook-order tests: while recording, every hook
// of a game component notes "Class.Hook" as it starts, and an observer, when
// set, sees each note as it is made (to sample the scene at that point). Off
// by default; a note costs one test of a flag then.
//
// Main thread.

#include <functional>
#include <string>
#include <vector>

namespace Game
{
    void NoteHook(const char* name);
    void RecordHooks(bool on);
    // The hooks noted since recording was switched on, in order.
    const std::vector<std::string>& RecordedHooks();
    // Called with every note while recording; an empty function removes it.
    void ObserveHooks(std::function<void(const char* name)> observer);
}
