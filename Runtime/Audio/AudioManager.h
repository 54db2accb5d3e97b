#pragma once
// The global audio manager (class 11, manager-context slot 3): owns the audio
// kit's one system object, sets it up from the project's audio settings and
// the player settings, builds the fixed tree of channel groups every source
// mixes into and the master DSP that counts mixed samples, pauses audio for
// the application and the listener, and rebuilds the kit when the output
// device or the configuration changes. It hands the kit the engine's
// allocator and virtual file system.
//
// Threads: main thread, except the kit's callbacks below (see each).

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Audio/FMOD.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/GameManagers/GameManager.h"

// The record the master DSP updates on the mixer thread (its tick counter)
// and Update refreshes on the main thread.
struct AudioMasterDSPState
{
    uint64_t tick = 0;      // samples mixed
    uint32_t flags = 0;     // bit 0: set by every Update; bit 1: the player is paused
    int sampleRate = 0;
    int dspBufferSize = 0;
};
AudioMasterDSPState& GetAudioMasterDSPState();

class AudioClip;
class AudioEffectInternalDefinition;
class AudioListener;
class AudioSource;
class AudioMixer;
class AudioReverbZone;
class AudioScriptBufferManager;
class SoundManager;
class WWW;
struct ZuvevAudioEffectState;
namespace Zuvev { class GameObject; }

// The manager's lists link their members through nodes inside them.
typedef List<ListNode<AudioSource> > AudioSourceList;
typedef List<ListNode<AudioListener> > AudioListenerList;
typedef List<ListNode<AudioMixer> > AudioMixerList;
typedef List<ListNode<AudioReverbZone> > AudioReverbZoneList;

class AudioManager : public GlobalGameManager
{
public:
    // The five set-up values; the active copy records what the running kit was set up with.
    struct Configuration
    {
        int speakerMode = 2;
        int sampleRate = 0;
        int dspBufferSize = 0;
        int virtualVoiceCount = 512;
        int realVoiceCount = 32;
        bool operator==(const Configuration& o) const
        {
            return speakerMode == o.speakerMode && sampleRate == o.sampleRate && dspBufferSize == o.dspBufferSize &&
                   virtualVoiceCount == o.virtualVoiceCount && realVoiceCount == o.realVoiceCount;
        }
        bool operator!=(const Configuration& o) const { return !(*this == o); }
    };

    AudioManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AudioManager() override;

    // Empties the kit: CloseFMOD, the system released, then the base cleanup.
    void MainThreadCleanup() override;
    // Brings the kit up (nothing when audio is disabled), rebuilds it when
    // the configuration changed, then applies the volume and 3D settings.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 11; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Whether the kit is up; a set-up that fails disables audio for the run.
    bool InitFMOD();
    bool InitNormal();
    void CloseFMOD();
    void ShutdownReinitializeAndReload();
    void FixMasterGroupRouting();
    // True for FMOD_OK; otherwise stores the error and logs text followed by the kit's error text.
    bool ValidateFMODResult(FMOD_RESULT result, const char* text);

    // Once per frame and per fixed step (the module interface calls them).
    void Update();
    void FixedUpdate();
    void SetApplicationPause(bool pause);
    void SetListenerPause(bool pause);
    bool ShouldSourcePause(bool ignoresListenerPause) const;
    // Null selects driver 0.
    bool SetActiveOutputDriver(const FMOD_GUID* guid);
    void SetDefaultMicrophoneDriver(const FMOD_GUID* guid);
    const FMOD_GUID& GetDefaultMicrophoneDriver() const { return m_DefaultMicrophoneGUID; }
    void UpdateListener(const FMOD_VECTOR& position, const FMOD_VECTOR& velocity, const FMOD_VECTOR& up, const FMOD_VECTOR& forward);

    // The lists of live sources and listeners, and the sources to start at
    // the next Update. Adding appends (an element already listed moves to
    // the end); RemoveAudioSource leaves both source lists.
    void AddAudioSource(AudioSource* source);
    void RemoveAudioSource(AudioSource* source);
    // Stores the time (0: at once; > 0: seconds of DSP clock without the
    // paused spans; < 0: that many seconds after the next Update) and appends.
    void ScheduleSource(AudioSource* source, double time);
    void UnScheduleSource(AudioSource* source);
    void AddAudioListener(AudioListener* listener);
    void RemoveAudioListener(AudioListener* listener);
    // The listener added last that is still listed; null without one.
    AudioListener* GetAudioListener() const;
    // Mixers update first in every frame; zones are set up again when the kit is rebuilt.
    void AddAudioMixer(AudioMixer* mixer);
    void RemoveAudioMixer(AudioMixer* mixer);
    void AddAudioReverbZone(AudioReverbZone* zone);
    void RemoveAudioReverbZone(AudioReverbZone* zone);
    // Every source's groups again, then every mixer's.
    void OnMixerChanged();
    const AudioSourceList& GetAudioSources() const { return m_Sources; }
    const AudioSourceList& GetScheduledSources() const { return m_ScheduledSources; }
    // Starts the scheduled sources on the DSP clock (read once) and moves them into the source list.
    void ProcessScheduledSources();
    // 1 when the game object or a transform ancestor has a Rigidbody (the
    // velocity is updated in the fixed step), else 2 (every frame).
    static int GetAutomaticUpdateMode(Zuvev::GameObject* gameObject);
    // The plug-in effect the sources spatialize through: the spatializer
    // whose name is the setting; null when it is empty or none matches.
    AudioEffectInternalDefinition* GetCurrentSpatializerDefinition();

    // A change of the output configuration for the next HandlePendingAudioConfigurationCallback.
    void SetConfigurationChangePending(bool deviceChanged);
    // Calls AudioSettings.InvokeOnAudioConfigurationChanged (device changed)
    // when a change is pending; at most two nested calls, the third is refused with an error.
    void HandlePendingAudioConfigurationCallback();

    // A sound over a download (the download itself is the name its file
    // functions open); null when the kit refuses it. Streamed, else a
    // compressed sample, else a sample.
    SoundHandle::Instance* CreateFMODSoundFromWWW(WWW* download, FMOD_SOUND_TYPE type, FMOD_SOUND_FORMAT format, int frequency, int channels,
                                                  bool stream, bool compressed, AudioClip* clip);
    // A mono 22050 Hz PCM16 user stream read from the clip's movie audio queue.
    SoundHandle::Instance* CreateFMODSoundFromMovie(AudioClip* clip);
    // Made on first use (nothing but null with audio disabled).
    AudioScriptBufferManager& GetScriptBufferManager();

    // The kit's DSP clock; 0 without a kit.
    uint64_t GetRealDSPTime() const;
    // The DSP ticks of all finished pauses.
    uint64_t GetPausedDSPTicks() const { return m_PausedDSPTicks; }

    FMOD::System* GetFMODSystem() const { return m_FMODSystem; }
    // Null without a kit.
    SoundManager* GetSoundManager() const { return m_SoundManager; }
    FMOD::ChannelGroup* GetChannelGroup_FMODMaster() const { return m_ChannelGroup_FMODMaster; }
    FMOD::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }

    // Settings (changes take effect at the next AwakeFromLoad).
    Configuration& GetConfiguration() { return m_Configuration; }
    const Configuration& GetActiveConfiguration() const { return m_ActiveConfiguration; }
    int GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume) { m_Volume = volume; }
    float GetRolloffScale() const { return m_RolloffScale; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    void SetAudioDisabled(bool disabled) { m_DisableAudio = disabled; }
    // The registry of plug-in effect definitions (owned; room for 1024 made on first use).
    std::vector<AudioEffectInternalDefinition*>& GetAudioEffectInternalDefinitions();
    const std::string& GetLastFMODErrorString() const { return m_LastErrorString; }
    FMOD_RESULT GetLastFMODErrorResult() const { return m_LastFMODErrorResult; }

    // The device-list callback the kit calls inside its update.
    static FMOD_RESULT systemCallback(FMOD::System* system, FMOD_SYSTEM_CALLBACKTYPE type, void* data1, void* data2);

private:
    void UpdatePauseState();

    // Serialized.
    float m_Volume = 1.0F;
    float m_RolloffScale = 1.0F;
    float m_DopplerFactor = 1.0F;
    Configuration m_Configuration;
    std::string m_SpatializerPlugin;
    bool m_DisableAudio = false;

    // Run time.
    float m_RuntimeVolume = 1.0F;
    bool m_IsListenerPaused = false;
    bool m_IsApplicationPaused = false;
    FMOD::System* m_FMODSystem = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FMODMaster = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_UseVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_UseVolume = nullptr;
    FMOD_CAPS m_DriverCaps = 0;
    int m_DriverSpeakerMode = 2;
    Configuration m_ActiveConfiguration;
    std::string m_LastErrorString;
    FMOD_RESULT m_LastFMODErrorResult = FMOD_OK;
    uint64_t m_PausedDSPTicks = 0;
    uint64_t m_PauseStartTicks = 0;
    bool m_ConfigurationCallbackPending = false;
    bool m_DeviceChanged = false;
    bool m_ResetRequested = false;
    int m_ConfigurationCallbackDepth = 0;
    FMOD::DSP* m_MasterDSP = nullptr;
    SoundManager* m_SoundManager = nullptr;
    AudioScriptBufferManager* m_ScriptBufferManager = nullptr;
    std::vector<AudioEffectInternalDefinition*> m_EffectDefinitions;
    FMOD_GUID m_DefaultMicrophoneGUID{};
    AudioSourceList m_Sources;
    AudioListenerList m_Listeners;
    AudioSourceList m_ScheduledSources;
    AudioMixerList m_Mixers;
    AudioReverbZoneList m_ReverbZones;
};

template<class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 2048);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_Configuration.speakerMode, "Default Speaker Mode");
    transfer.Transfer(m_Configuration.sampleRate, "m_SampleRate");
    transfer.Transfer(m_Configuration.dspBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_Configuration.virtualVoiceCount, "m_VirtualVoiceCount");
    transfer.Transfer(m_Configuration.realVoiceCount, "m_RealVoiceCount");
    transfer.Transfer(m_SpatializerPlugin, "m_SpatializerPlugin");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    transfer.Align();
}

// The manager in slot 3; the pointer form is null when there is none.
AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();

void RegisterClass_AudioManager();

// The kit's callbacks (installed by InitFMOD). Memory: any kit thread; blocks
// of 16-byte alignment under a label chosen by the kit's memory type.
void* FMODMemoryAlloc(unsigned int size, FMOD_MEMORY_TYPE type, const char* source);
void* FMODMemoryRealloc(void* block, unsigned int size, FMOD_MEMORY_TYPE type, const char* source);
void FMODMemoryFree(void* block, FMOD_MEMORY_TYPE type, const char* source);
// Files, through the virtual file system, on whichever thread the kit reads.
// Only the data folder (the current folder, which the player enters at
// start-up) and what mounted handlers (archives, bundles, memory files) serve
// open; any other path, or one that climbs out with "..", is FMOD_ERR_FILE_NOTFOUND.
FMOD_RESULT FMOD_FILE_Open(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
FMOD_RESULT FMOD_FILE_Close(void* handle, void* userData);
FMOD_RESULT FMOD_FILE_Read(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData);
FMOD_RESULT FMOD_FILE_Seek(void* handle, unsigned int position, void* userData);
// The master DSP's process function, a plug-in effect's (render thread):
// counts the samples in the state's master DSP state and passes them through.
int AudioMasterDSPProcessCallback(ZuvevAudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);
// For meters: 1 - (1 - amount)^(1 / samples), with fast base-2 logarithm and power; 1 when samples <= 0.
float AudioMeasurement_GetTimeConstant(float amount, float samples);
