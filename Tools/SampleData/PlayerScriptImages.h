#pragma once
// The player's script images, in the one order the runtime registers them and
// the script manager lists them: the engine assembly, the UI framework, the
// game with its kits, the camera rigs and virtual input, the sample. The player (Classes/main.cpp) and the
// content build (WriteSampleData) both use this list, so the metadata the
// build writes is the metadata the player checks at start-up.

#include <string>
#include <vector>

namespace PlayerScriptImages
{
    // Queues every image after the engine assembly, before the runtime starts; once per process.
    void QueueAll();
    // The image names in that order, for the script manager's assembly list.
    std::vector<std::string> AssemblyNames();
}
