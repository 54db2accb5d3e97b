// Loading a clip: a 10 s WAV decompressed through the kit's file functions
// from a mounted archive, against the same bytes read from the archive,
// decoded by libsndfile from memory and handed to OpenAL as a buffer.
// Updating sources: the manager's frame of 200 moving 3D sources, against
// the same arithmetic and OpenAL calls in a plain loop.

#include <benchmark/benchmark.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/SndfileMemoryIO.h"
#include "Runtime/Audio/ToneWav.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/RuntimeInitialize.h"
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

// ---------------------------------------------------------------- source updates

namespace
{
    const int kSources = 200;
    const double kFrameSeconds = 1.0 / 60.0;

    // A source's place on frame f: a slow circle around the listener, 2 to 40 units out.
    Vector3f SourcePosition(int source, int frame)
    {
        const float angle = 0.01F * (float)frame + 0.1F * (float)source;
        const float radius = 2.0F + 0.19F * (float)source;
        return Vector3f(radius * std::cos(angle), 0.5F, radius * std::sin(angle));
    }

    // Spatial blend, spread and reverb mix falling over the normalized distance.
    void FillCurve(AnimationCurve& curve, float start, float end)
    {
        curve.m_Curve.clear();
        curve.AddKey(Keyframe(0.0F, start));
        curve.AddKey(Keyframe(1.0F, end));
    }

    // 200 game objects with a playing looping 3D source each and a listener,
    // on the kit's null output (the manual clock renders nothing).
    struct SourceWorld
    {
        ScopedManualTimeSource clock;
        std::string folder, previous;
        bool started = false;
        AudioManager* audio = nullptr;
        TimeManager* time = nullptr;
        AudioClip* clip = nullptr;
        std::vector<Zuvev::GameObject*> objects;
        std::vector<Transform*> transforms;
        int frame = 0;

        Zuvev::GameObject* MakeObject()
        {
            Zuvev::GameObject* go = &CreateGameObject("Speaker", "Transform", nullptr);
            objects.push_back(go);
            return go;
        }

        SourceWorld()
        {
            static bool initialized = false;
            if (!initialized)
            {
                initialized = true;
                RuntimeInitialize();
                EnsureManagerClassesRegistered();
                Zuvev::GameObject::InitializeMessageIdentifiers();
                Object::CallInitializeClass();
                Zuvev::GameObject::InitializeMessageHandlers();
            }
            started = GetFileSystem() == nullptr;
            if (started)
                FileSystem::Start();
            folder = std::filesystem::temp_directory_path().string() + "/audio-sources-" + std::to_string(getpid());
            std::filesystem::create_directories(folder);
            const std::vector<uint8_t> wav = ToneWav(48000, 48000);
            FILE* f = fopen((folder + "/tone.wav").c_str(), "wb");
            fwrite(wav.data(), 1, wav.size(), f);
            fclose(f);
            previous = GetFileSystem()->SetCurrentDirectory(folder.c_str());

            time = static_cast<TimeManager*>(Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kTimeManager, time);
            time->ResetTime(true);
            time->Update();
            audio = static_cast<AudioManager*>(Object::Produce(AudioManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kAudioManager, audio);
            audio->Reset();
            audio->GetConfiguration().realVoiceCount = 255;
            audio->AwakeFromLoad(kDefaultAwakeFromLoad);

            clip = CreateObjectFromCode<AudioClip>();
            clip->m_Resource.m_Source = "tone.wav";
            clip->m_Resource.m_Size = wav.size();
            clip->m_Channels = 1;
            clip->m_Frequency = 48000;
            clip->m_Length = 1.0F;
            clip->AwakeFromLoad(kDefaultAwakeFromLoad);

            AddComponentUnchecked(*MakeObject(), AudioListener::GetClassIDStatic(), nullptr, nullptr, nullptr);
            for (int i = 0; i < kSources; ++i)
            {
                Zuvev::GameObject* go = MakeObject();
                go->GetComponentTransform().SetPosition(SourcePosition(i, 0));
                AudioSource* source = static_cast<AudioSource*>(AddComponentUnchecked(*go, AudioSource::GetClassIDStatic(), nullptr, nullptr, nullptr));
                source->m_MaxDistance = 50.0F;
                FillCurve(source->m_PanLevelCustomCurve, 1.0F, 0.5F);
                FillCurve(source->m_SpreadCustomCurve, 0.0F, 0.5F);
                FillCurve(source->m_ReverbZoneMixCustomCurve, 1.0F, 0.25F);
                source->SetAudioClip(clip);
                source->SetLoop(true);
                source->Play();
                transforms.push_back(&go->GetComponentTransform());
            }
            Step();
        }
        ~SourceWorld()
        {
            for (size_t i = objects.size(); i-- > 0;)
                DestroyObjectHighLevel(objects[i], true);
            DestroySingleObject(clip);
            SetManagerPtrInContext(ManagerContext::kAudioManager, nullptr);
            DestroySingleObject(audio);
            SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
            DestroySingleObject(time);
            GetFileSystem()->SetCurrentDirectory(previous.c_str());
            std::filesystem::remove_all(folder);
            if (started)
                FileSystem::Shutdown();
        }
        bool Ready() const { return audio->GetSoundManager() != nullptr && clip->GetLoadState() == SoundHandle::kLoaded; }
        // The next frame's clock and source places (not timed: the transforms' cost is not the audio's).
        void Move()
        {
            ++frame;
            for (int i = 0; i < kSources; ++i)
                transforms[i]->SetPosition(SourcePosition(i, frame));
        }
        void Step() { audio->Update(); }
    };
}

// The audio manager's frame update of 200 moving 3D sources: each source's
// curves, attenuation, pan, reverb mix, 3D attributes and volume into the
// kit, then the kit's update (its rolloff asks every source).
void BM_AudioSourceUpdate(benchmark::State& state)
{
    SourceWorld world;
    if (!world.Ready())
        state.SkipWithError("no kit or no clip");
    for (auto _ : state)
    {
        state.PauseTiming();
        world.Move();
        state.ResumeTiming();
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_AudioSourceUpdate)->Unit(benchmark::kMicrosecond);

// The same evaluations and arithmetic in a plain loop over arrays, with the
// OpenAL calls the kit makes for one update of each playing 3D source
// (pitch with the Doppler factor, head-relative off, position, gain).
void BM_AudioSourceUpdate_Baseline(benchmark::State& state)
{
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, 48000, ALC_MONO_SOURCES, 512, 0};
    ALCcontext* context = device != nullptr ? alcCreateContext(device, attributes) : nullptr;
    if (context == nullptr)
    {
        state.SkipWithError("no loopback device");
        return;
    }
    alcMakeContextCurrent(context);
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3F * std::sin(6.2831853F * 440.0F * (float)i / 48000.0F);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, tone.data(), (ALsizei)(tone.size() * sizeof(float)), 48000);
    std::vector<ALuint> sources(kSources);
    alGenSources(kSources, sources.data());
    for (ALuint source : sources)
    {
        alSourcei(source, AL_BUFFER, (ALint)buffer);
        alSourcei(source, AL_LOOPING, AL_TRUE);
        alSourcePlay(source);
    }
    AnimationCurve panLevel, spread, reverbMix;
    FillCurve(panLevel, 1.0F, 0.5F);
    FillCurve(spread, 0.0F, 0.5F);
    FillCurve(reverbMix, 1.0F, 0.25F);
    struct Source
    {
        Vector3f position, last;
        float panLevel, spread;
        int room;
    };
    std::vector<Source> state3D(kSources);
    const Vector3f listener(0, 0, 0);
    const float minDistance = 1.0F, maxDistance = 50.0F, volume = 1.0F, invDeltaTime = (float)(1.0 / kFrameSeconds);
    int frame = 0;
    for (int i = 0; i < kSources; ++i)
        state3D[i].position = state3D[i].last = SourcePosition(i, 0);
    for (auto _ : state)
    {
        state.PauseTiming();
        ++frame;
        for (int i = 0; i < kSources; ++i)
            state3D[i].position = SourcePosition(i, frame);
        state.ResumeTiming();
        for (int i = 0; i < kSources; ++i)
        {
            Source& s = state3D[i];
            const Vector3f velocity = (s.position - s.last) * invDeltaTime;
            const float distance = Magnitude(s.position - listener);
            const float normalized = distance / maxDistance;
            s.panLevel = std::clamp(panLevel.Evaluate(normalized), 0.0F, 1.0F);
            s.spread = std::clamp(spread.Evaluate(normalized), 0.0F, 1.0F) * 360.0F;
            const float mix = std::clamp(reverbMix.Evaluate(normalized), 0.0F, 1.1F);
            s.room = mix <= 0.0F ? -10000 : mix <= 1.0F ? (int)(2000.0F * std::log10(mix)) : (int)((mix - 1.0F) * 10000.0F);
            const float attenuation = std::clamp(minDistance / std::max(distance, 1e-6F), 0.0F, 1.0F);
            // The Doppler shift of the source's speed towards the listener.
            const Vector3f toListener = listener - s.position;
            const float approach = distance > 0.0F ? Dot(velocity, toListener) / distance : 0.0F;
            const float pitch = 340.0F / std::max(340.0F - approach, 1.0F);
            alSourcef(sources[i], AL_PITCH, pitch);
            alSourcei(sources[i], AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(sources[i], AL_POSITION, s.position.x, s.position.y, -s.position.z);
            alSourcef(sources[i], AL_GAIN, volume * attenuation);
            s.last = s.position;
        }
        benchmark::DoNotOptimize(state3D.data());
    }
    state.SetItemsProcessed(state.iterations() * kSources);
    alDeleteSources(kSources, sources.data());
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(BM_AudioSourceUpdate_Baseline)->Unit(benchmark::kMicrosecond);
