#pragma once
// The headless player's options: the command line, with the lines of an
// options file (--options) read in its place, the touch events of a touches
// file (--touches) added to those given one by one, checked before the engine
// starts. A value that is missing, not a whole number in range, or a file that
// cannot be read or holds a bad line is an error naming the option (and the
// file and line); the player prints it and exits with status 1.
//
// Threads: the main thread, before start-up.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Display/TouchScript.h"

struct PlayerOptions
{
    std::string bundle;
    int frames = 300;
    bool realTime = false;
    int screenWidth = 640;
    int screenHeight = 1136;
    // The screen's pixels per view point (1 to 4).
    int scale = 2;
    struct Pause
    {
        int frame;
        int length;
    };
    std::vector<Pause> pauses;
    struct Message
    {
        int frame;
        std::string object, method, text;
    };
    std::vector<Message> messages;
    // The platform kits' configured modes ("kit mode" lines); empty: none.
    std::string kits;
    // Where the play-through report goes; empty: no report.
    std::string report;
    // Where every rendered audio frame goes, as a 16-bit WAV file; empty: nowhere.
    std::string audioOut;
    // The root of the application's folders; empty: the executable's folder.
    std::string folders;
    // The processors the engine sees (its job system gets one worker fewer); 0: the device's.
    int processors = 0;
    // The seed of the engine's shared generator; unset: the calendar time it took at start.
    bool hasSeed = false;
    uint32_t seed = 0;
    // The shell's termination before this tick: cleanup as the shell does, then the run ends.
    int terminateAt = -1;
    // Screenshots, each queued before its tick's frame (as a script's
    // capture request is), written by the engine to its path; the driver
    // writes the frame the screen then shows beside it (path + ".frame").
    // At most one a tick.
    struct Screenshot
    {
        int frame;
        std::string path;
    };
    std::vector<Screenshot> screenshots;
    // Every this many ticks the report gets a line with a hash of the frame
    // the main display shows (needs --report and the rendering device). 0: none.
    int frameHashes = 0;
    // Test hooks: the shell selects no rendering API (device creation fails), or the GPU is refused.
    bool refuseDevice = false;
    bool refuseGPU = false;
    // Test hook (--test-quit FRAME): at this tick the engine's quit request
    // is raised, as a script's quit raises it; the shell's check after the
    // frame then ends the run. -1: none.
    int quitAt = -1;
};

// Fills options from the arguments (without the program name) and adds the
// touches ("FRAME:FINGER:PHASE:X:Y", from --touch and --touches files, in
// order) to touches. Arguments starting with "-" that the player does not
// know are the engine's and are skipped. False with error set on the first
// bad option, or when no bundle folder was given.
bool ParsePlayerOptions(const std::vector<std::string>& arguments, PlayerOptions& options, display::TouchScript& touches, std::string& error);

extern const char* const kPlayerUsage;
