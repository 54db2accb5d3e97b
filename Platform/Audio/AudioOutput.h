#pragma once
// What this layer offers beyond the kit's calls: where the output goes.
//
// - The output tap sees every rendered block after the master group's units
//   (interleaved floats, the software format's channels), on the rendering
//   thread, under the render lock: tests read it sample by sample and the
//   player writes it to a file (--audio-out).
// - Output devices (SDL2's) are listed only once the process asks for them
//   (the windowed player); without them a system renders on its own clock in
//   System::update, on the calling thread.

#include "Platform/Audio/FMOD.h"

typedef void (*FMOD_OUTPUTTAPCALLBACK)(const float* frames, unsigned int frameCount, int channels, void* userData);

// Null removes the tap.
FMOD_RESULT FMOD_System_SetOutputTap(FMOD::System* system, FMOD_OUTPUTTAPCALLBACK tap, void* userData);

// Process-wide, before the first System::init.
void FMOD_SetUseOutputDevices(bool use);
