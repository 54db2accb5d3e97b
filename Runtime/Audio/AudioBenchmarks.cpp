// Loading a clip: a 10 s WAV decompressed through the kit's file functions
// from a mounted archive, against the same bytes read from the archive,
// decoded by libsndfile from memory and handed to OpenAL as a buffer.

#include <benchmark/benchmark.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SndfileMemoryIO.h"
#include "Runtime/Audio/ToneWav.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Utilities/Compression/Compression.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    const int kRate = 44100;
    const char* const kResource = "clip.resource";

    // A data folder whose archive holds the 10 s clip, mounted over it and entered.
    class ArchivedClip
    {
    public:
        ArchivedClip()
        {
            if (GetFileSystem() == nullptr)
            {
                FileSystem::Start();
                m_Started = true;
            }
            m_Folder = std::filesystem::temp_directory_path().string() + "/audio-clip-load-" + std::to_string(getpid());
            std::filesystem::create_directories(m_Folder);
            const std::vector<uint8_t> wav = ToneWav(10 * kRate, kRate);
            m_Size = wav.size();
            const std::string archive = m_Folder + "/data.rodov3i";
            ArchiveStorageCreator creator;
            uint32_t crc = 0;
            m_Ready = creator.Initialize(archive.c_str(), true, false) && creator.BeginBlock(kCompressionLz4, 1, 128 * 1024) &&
                      creator.AppendData(wav.data(), wav.size()) && creator.AppendRawNode(kResource, 0, 0, wav.size()) && creator.Finalize(crc);
            m_Archive = new ArchiveFileSystem(m_Folder.c_str());
            m_Ready = m_Ready && m_Archive->MountArchive(archive.c_str(), "");
            GetFileSystem()->MountHandler(m_Archive);
            m_Previous = GetFileSystem()->SetCurrentDirectory(m_Folder.c_str());
        }
        ~ArchivedClip()
        {
            GetFileSystem()->SetCurrentDirectory(m_Previous.c_str());
            GetFileSystem()->UnmountHandler(m_Archive);
            delete m_Archive;
            std::filesystem::remove_all(m_Folder);
            if (m_Started)
                FileSystem::Shutdown();
        }
        bool Ready() const { return m_Ready; }
        uint64_t Size() const { return m_Size; }

    private:
        bool m_Started = false;
        bool m_Ready = false;
        std::string m_Folder, m_Previous;
        uint64_t m_Size = 0;
        ArchiveFileSystem* m_Archive = nullptr;
    };
}

// The clip loads (decompress on load) and lets its sound go, each time.
void BM_ClipLoad(benchmark::State& state)
{
    EnsureManagerClassesRegistered();
    ArchivedClip files;
    ScopedManualTimeSource clock;
    AudioManager* audio = static_cast<AudioManager*>(Object::Produce(AudioManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kAudioManager, audio);
    audio->Reset();
    audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    AudioClip* clip = CreateObjectFromCode<AudioClip>();
    clip->m_Resource.m_Source = kResource;
    clip->m_Resource.m_Size = files.Size();
    clip->m_Channels = 1;
    clip->m_Frequency = kRate;
    clip->m_Length = 10.0F;
    if (!files.Ready() || audio->GetSoundManager() == nullptr)
        state.SkipWithError("no archive or no kit");
    for (auto _ : state)
    {
        if (!clip->LoadSound())
        {
            state.SkipWithError("the clip did not load");
            break;
        }
        clip->Cleanup();
        audio->GetSoundManager()->Update();
    }
    DestroySingleObject(clip);
    DestroySingleObject(audio);
    SetManagerPtrInContext(ManagerContext::kAudioManager, nullptr);
}
BENCHMARK(BM_ClipLoad)->Unit(benchmark::kMillisecond);

// The archive's bytes, decoded from memory by libsndfile, into an AL buffer.
void BM_ClipLoad_Baseline(benchmark::State& state)
{
    ArchivedClip files;
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, 48000, 0};
    ALCcontext* context = device != nullptr ? alcCreateContext(device, attributes) : nullptr;
    if (context == nullptr || !files.Ready())
        state.SkipWithError("no loopback device or no archive");
    alcMakeContextCurrent(context);
    std::vector<uint8_t> bytes;
    std::vector<int16_t> samples;
    const std::string path = PathToAbsolutePath(kResource);
    for (auto _ : state)
    {
        FileAccessor file;
        if (!file.Open(path.c_str(), kFilePermissionRead))
        {
            state.SkipWithError("cannot open the archived clip");
            break;
        }
        bytes.resize(file.Size());
        uint64_t got = 0;
        file.Read(bytes.size(), bytes.data(), got);
        file.Close();
        SndfileMemoryFile memory{bytes.data(), (sf_count_t)bytes.size()};
        SF_VIRTUAL_IO io = SndfileMemoryIO();
        SF_INFO info{};
        SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &memory);
        samples.resize((size_t)info.frames * (size_t)info.channels);
        sf_readf_short(sound, samples.data(), info.frames);
        sf_close(sound);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(), (ALsizei)(samples.size() * sizeof(int16_t)),
                     info.samplerate);
        alDeleteBuffers(1, &buffer);
    }
    alcMakeContextCurrent(nullptr);
    if (context != nullptr)
        alcDestroyContext(context);
    if (device != nullptr)
        alcCloseDevice(device);
}
BENCHMARK(BM_ClipLoad_Baseline)->Unit(benchmark::kMillisecond);
