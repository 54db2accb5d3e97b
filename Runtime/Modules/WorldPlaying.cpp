#include "Runtime/Modules/WorldPlaying.h"

static bool gIsWorldPlaying = true;

bool IsWorldPlaying()
{
    return gIsWorldPlaying;
}

void SetWorldPlayingForTests(bool playing)
{
    gIsWorldPlaying = playing;
}
