#pragma once
// Test hooks of the audio kit: a journal of the calls made on channels, on
// the listener and on the system's set-up, and failures injected into those calls. Off (and
// costing one atomic read a call) unless a test turns them on.
//
// Journal lines: the call's name and its arguments ("Channel::setVolume
// 0.5", "Channel::set3DMinMaxDistance 0 5", "System::init 512"), numbers
// in %g.
//
// Threads: any; the kit's calls record under the journal's own lock.

#include <string>
#include <vector>

#include "Platform/Audio/FMOD.h"

namespace FMOD_Testing
{
    // Starts (clearing it) or stops recording.
    void SetJournal(bool on);
    // The lines recorded since the start or the last take.
    std::vector<std::string> TakeJournal();
    // The next count calls of that name ("System::init", "Channel::setPosition")
    // answer result and do nothing; later ones run as usual.
    void FailNext(const char* call, FMOD_RESULT result, int count = 1);
    // A fake list of count output drivers in place of the real one; the
    // next System::update reports the change to the system callback (as a
    // device plugged in or out). Reset returns the real list.
    void ChangeDriverList(int count);
    // Drops every injected failure and the fake driver list, and stops the journal.
    void Reset();
}
