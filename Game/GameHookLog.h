#pragma once
// The run hooks' log, for the hook-order tests: while recording, every hook
// of a game component notes "Class.Hook" as it starts. Off by default; a
// note costs one test of a flag then.
//
// Main thread.

#include <string>
#include <vector>

namespace Game
{
    void NoteHook(const char* name);
    void RecordHooks(bool on);
    // The hooks noted since recording was switched on, in order.
    const std::vector<std::string>& RecordedHooks();
}
