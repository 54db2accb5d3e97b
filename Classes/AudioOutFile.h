#pragma once
// The player's --audio-out FILE: every frame the audio kit renders, written
// as 16-bit PCM into a WAV file (through libsndfile) at the kit's rate and
// channel count, from the moment it starts until it stops. With no audio
// playing the frames are silence; without a kit (audio disabled) the file
// holds no frames.
//
// Threads: Start and Stop on the main thread; the frames arrive on the
// kit's rendering thread (the main thread when it renders headless).

#include <string>

namespace AudioOutFile
{
    // False with error set when the file cannot be made.
    bool Start(const std::string& path, std::string& error);
    // Closes the file (its header then names the frames written); the frame
    // count, -1 when the file could not be written.
    long long Stop();
}
