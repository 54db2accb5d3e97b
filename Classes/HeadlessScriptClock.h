#pragma once
// The script runtime's clock on the headless back-end's virtual clock: the
// time of day runs from a fixed date by the engine's time since start-up
// (GetTimeSinceStartup, which the virtual refreshes move), and each script
// generator made without a seed takes the next of a sequence of the run's
// seed (SplitMix64), not the clock's ticks, so that what they deal (the
// road's shuffles) depends on the seed alone, not on when each is made.
//
// Threads: install and remove on the main thread, before script code runs
// and after it ended; the clock answers on any thread.

#include <cstdint>

// Replaces the runtime's clock with the virtual one, its seed sequence
// starting at seed (0 without a --seed).
void InstallHeadlessScriptClock(uint64_t seed);
// Gives the runtime back its system clock.
void RemoveHeadlessScriptClock();
