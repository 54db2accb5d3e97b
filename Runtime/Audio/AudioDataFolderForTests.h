#pragma once
// For tests of the audio system and of the areas that play sounds: a data
// folder of WAV tones the kit opens clips from, and the count of a clip's
// plays.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/ToneWav.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

// A fresh data folder, the file system's current folder while it lives (the
// kit opens clips' resources there), holding the files written into it.
class ScopedAudioDataFolder
{
public:
    ScopedAudioDataFolder()
    {
        m_Started = GetFileSystem() == nullptr;
        if (m_Started)
            FileSystem::Start();
        EXPECT_NE(nullptr, mkdtemp(m_Folder));
        m_Previous = GetFileSystem()->SetCurrentDirectory(m_Folder);
        m_Outer = Current();
        Current() = this;
    }
    ~ScopedAudioDataFolder()
    {
        Current() = m_Outer;
        GetFileSystem()->SetCurrentDirectory(m_Previous.c_str());
        for (const std::string& file : m_Files)
            remove(file.c_str());
        rmdir(m_Folder);
        if (m_Started)
            FileSystem::Shutdown();
    }
    ScopedAudioDataFolder(const ScopedAudioDataFolder&) = delete;
    ScopedAudioDataFolder& operator=(const ScopedAudioDataFolder&) = delete;

    StreamedResource WriteFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = std::string(m_Folder) + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        m_Files.push_back(path);
        StreamedResource resource;
        resource.m_Source = name;
        resource.m_Size = bytes.size();
        return resource;
    }
    StreamedResource Tone(const char* name, int frames = 24000, int rate = 48000) { return WriteFile(name, ToneWav(frames, rate)); }
    // Gives the clip a mono 48 kHz tone of that many frames in a file of
    // that name, decompressed and loaded in the foreground (the kit must be up).
    const char* GetPath() const { return m_Folder; }
    void LoadTone(AudioClip& clip, const char* name, int frames = 24000)
    {
        clip.m_Resource = Tone(name, frames);
        clip.m_Channels = 1;
        clip.m_Frequency = 48000;
        clip.m_Length = frames / 48000.0F;
        clip.m_LoadType = SampleClip::kDecompressOnLoad;
        clip.m_PreloadAudioData = true;
        clip.AwakeFromLoad(kDefaultAwakeFromLoad);
    }

    // A tone in a file of its own.
    void LoadTone(AudioClip& clip) { LoadTone(clip, ("tone-" + std::to_string(++m_Tones) + ".wav").c_str()); }

    // The innermost folder alive; null without one.
    static ScopedAudioDataFolder*& Current()
    {
        static ScopedAudioDataFolder* s_Current = nullptr;
        return s_Current;
    }

private:
    bool m_Started = false;
    int m_Tones = 0;
    ScopedAudioDataFolder* m_Outer = nullptr;
    char m_Folder[32] = "/tmp/audio-sounds-XXXXXX";
    std::string m_Previous;
    std::vector<std::string> m_Files;
};

// The channels the clip's sound has started and that have not ended (those
// waiting for the sound included): every play of the clip while the kit
// does not update.
inline int ChannelsOf(const AudioClip* clip)
{
    if (clip == nullptr || !clip->GetSoundHandle().IsValid())
        return 0;
    return clip->GetSoundHandle()->GetChannelCount() + clip->GetSoundHandle()->GetPendingChannelCount();
}

