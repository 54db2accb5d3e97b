// Any bytes opened as a sample and as a stream, each played for a block.

#include "Platform/Audio/FMOD.h"
#include "Platform/Clock/PlatformClock.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
ManualTimeSource s_Clock;
uint64_t s_Frames = 0;

FMOD::System* Kit()
{
    static FMOD::System* system = [] {
        SetTimeSource(&s_Clock);
        FMOD::System* s = nullptr;
        FMOD_System_Create(&s);
        s->setSoftwareFormat(48000, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 8, FMOD_DSP_RESAMPLER_LINEAR);
        s->init(32, FMOD_INIT_NORMAL, nullptr);
        return s;
    }();
    return system;
}

void RenderBlock(FMOD::System* system)
{
    unsigned int block = 0;
    system->getDSPBufferSize(&block, nullptr);
    s_Frames += block;
    s_Clock.AdvanceSeconds(double(block) / 48000.0 + 1e-5);
    system->update();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMOD::System* system = Kit();
    const FMOD_MODE modes[] = { FMOD_CREATESAMPLE, FMOD_CREATESTREAM | FMOD_LOOP_NORMAL, FMOD_CREATECOMPRESSEDSAMPLE };
    for (FMOD_MODE mode : modes)
    {
        FMOD_CREATESOUNDEXINFO info;
        memset(&info, 0, sizeof info);
        info.cbsize = sizeof info;
        info.length = unsigned(size);
        FMOD::Sound* sound = nullptr;
        if (system->createSound(reinterpret_cast<const char*>(data), FMOD_OPENMEMORY | mode, &info, &sound) != FMOD_OK)
            continue;
        FMOD::Channel* channel = nullptr;
        if (system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel) == FMOD_OK)
            channel->setFrequency(-44100.0f); // a sample plays reversed; a stream forwards
        RenderBlock(system);
        sound->release();
    }
    RenderBlock(system);
    return 0;
}
