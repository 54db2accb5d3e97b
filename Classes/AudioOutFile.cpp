#include "Classes/AudioOutFile.h"

#include <cstdio>
#include <sndfile.h>

#include "Platform/Audio/AudioOutput.h"
#include "Runtime/Audio/AudioManager.h"

namespace
{
    std::string s_Path;
    SNDFILE* s_File = nullptr;
    FMOD::System* s_System = nullptr;
    int s_Rate = 48000;
    int s_Channels = 0;
    long long s_Frames = 0;
    bool s_Failed = false;

    // The file takes the format of the first block (the kit's channel count
    // follows its speaker mode).
    bool Open(int channels)
    {
        SF_INFO info{};
        info.samplerate = s_Rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        s_File = sf_open(s_Path.c_str(), SFM_WRITE, &info);
        if (s_File == nullptr)
            return false;
        // Samples past full scale are clipped, not wrapped.
        sf_command(s_File, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        s_Channels = channels;
        return true;
    }

    void Write(const float* frames, unsigned int count, int channels, void*)
    {
        if (s_Failed)
            return;
        if (s_File == nullptr && !Open(channels))
        {
            s_Failed = true;
            return;
        }
        // A change of the channel count would garble the file: such blocks are left out.
        if (channels == s_Channels)
            s_Frames += sf_writef_float(s_File, frames, (sf_count_t)count);
    }
}

bool AudioOutFile::Start(const std::string& path, std::string& error)
{
    // The path is checked now; the file is written from the first block on.
    FILE* probe = std::fopen(path.c_str(), "wb");
    if (probe == nullptr)
    {
        error = "--audio-out: cannot write " + path;
        return false;
    }
    std::fclose(probe);
    s_Path = path;
    s_Frames = 0;
    s_Failed = false;
    AudioManager* audio = GetAudioManagerPtr();
    s_System = audio != nullptr ? audio->GetFMODSystem() : nullptr;
    int rate = 0;
    if (s_System != nullptr && s_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr) == FMOD_OK && rate > 0)
        s_Rate = rate;
    if (s_System != nullptr)
        FMOD_System_SetOutputTap(s_System, &Write, nullptr);
    return true;
}

long long AudioOutFile::Stop()
{
    // The tap is removed under the kit's render lock, so no block is being written after it.
    AudioManager* audio = GetAudioManagerPtr();
    if (s_System != nullptr && audio != nullptr && audio->GetFMODSystem() == s_System)
        FMOD_System_SetOutputTap(s_System, nullptr, nullptr);
    s_System = nullptr;
    // No block came (no kit): a file of no frames.
    if (s_File == nullptr && !s_Failed && !Open(2))
        s_Failed = true;
    if (s_File != nullptr)
        sf_close(s_File);
    s_File = nullptr;
    return s_Failed ? -1 : s_Frames;
}
