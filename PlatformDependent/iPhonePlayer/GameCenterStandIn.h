#pragma once
// Stand-in for the game service's completion queue until the social platform
// exists: nothing fills it, so running its callbacks does nothing.
//
// Threads: main thread.

namespace GameCenter
{
    inline void ExecuteGameCenterCallbacks() {}
}
