#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioEffectInternalDefinition.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioScriptingClasses.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    AudioManager* s_AudioManager = nullptr;
    AudioMasterDSPState s_MasterDSPState;

    // A kit call whose failure is only reported.
    void AudioManagerLogKitCall(FMOD_RESULT result, const char* call, int line)
    {
        if (result == FMOD_OK)
            return;
        ErrorString(Format("%s(%d) : Error executing %s (%s)", "Runtime/Audio/AudioManager", line, call, FMOD_ErrorString(result)).c_str());
    }
#define AUDIO_CHECK(call) AudioManagerLogKitCall((call), #call, __LINE__)

    // Reads the next link before it calls the element, so the element may unlink itself.
    template<class T, class Function>
    void ForEachIn(List<ListNode<T> >& list, Function function)
    {
        for (typename List<ListNode<T> >::iterator i = list.begin(); i != list.end();)
        {
            T* element = i->GetData();
            ++i;
            function(*element);
        }
    }

    uint64_t DSPClockOf(FMOD::System* system)
    {
        unsigned int high = 0, low = 0;
        if (system == nullptr || system->getDSPClock(&high, &low) != FMOD_OK)
            return 0;
        return ((uint64_t)high << 32) | low;
    }

    MemLabelIdentifier LabelOfKitMemory(FMOD_MEMORY_TYPE type)
    {
        switch (type & 0xFFFF)
        {
        case FMOD_MEMORY_STREAM_FILE:
        case FMOD_MEMORY_STREAM_DECODE: return kMemFMODStream;
        case FMOD_MEMORY_SAMPLEDATA: return kMemFMODSample;
        case FMOD_MEMORY_DSP_OUTPUTBUFFER: return kMemFMODExtraDSP;
        default: return kMemFMOD;
        }
    }

    // Inside the data folder, or served by a handler mounted over the local one.
    bool MayOpen(const std::string& path)
    {
        if (path.find("/../") != std::string::npos || (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0))
            return false;
        FileSystem* files = GetFileSystem();
        if (files == nullptr)
            return false;
        FileSystemHandler* handler = files->GetHandlerForPath(path.c_str());
        if (handler != nullptr && handler != (FileSystemHandler*)files->LocalFileSystem())
            return true;
        std::string folder = files->CurrentDirectory();
        if (folder.empty())
            return false;
        if (folder.back() != '/')
            folder += '/';
        return path.compare(0, folder.size(), folder) == 0;
    }
}

AudioMasterDSPState& GetAudioMasterDSPState()
{
    return s_MasterDSPState;
}

AudioManager::AudioManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    s_AudioManager = this;
}

AudioManager::~AudioManager()
{
    if (s_AudioManager == this)
        s_AudioManager = nullptr;
}

void AudioManager::Reset()
{
    GlobalGameManager::Reset();
    m_Volume = 1.0F;
    m_RolloffScale = 1.0F;
    m_DopplerFactor = 1.0F;
    m_Configuration = Configuration();
    m_SpatializerPlugin.clear();
    m_DisableAudio = false;
    m_DefaultMicrophoneGUID = FMOD_GUID();
}

void AudioManager::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // Stored NaNs take the defaults: a NaN volume would silence every source for good.
    m_Volume = std::isnan(m_Volume) ? 1.0F : std::clamp(m_Volume, 0.0F, 1.0F);
    m_RolloffScale = std::isnan(m_RolloffScale) ? 1.0F : std::clamp(m_RolloffScale, 0.0F, 10.0F);
    m_DopplerFactor = std::isnan(m_DopplerFactor) ? 1.0F : std::clamp(m_DopplerFactor, 0.0F, 10.0F);
    Configuration& c = m_Configuration;
    c.speakerMode = std::clamp(c.speakerMode, 1, 7);
    c.sampleRate = std::clamp(c.sampleRate, 0, 96000);
    c.dspBufferSize = std::clamp(c.dspBufferSize, 0, 8192);
    c.virtualVoiceCount = std::clamp(c.virtualVoiceCount, 1, 4095);
    c.realVoiceCount = std::clamp(c.realVoiceCount, 1, 255);
}

bool AudioManager::ValidateFMODResult(FMOD_RESULT result, const char* text)
{
    if (result == FMOD_OK)
        return true;
    m_LastErrorString = FMOD_ErrorString(result);
    m_LastFMODErrorResult = result;
    ErrorString((std::string(text) + m_LastErrorString).c_str());
    return false;
}

bool AudioManager::InitFMOD()
{
    if (m_DisableAudio)
        return false;
    const std::string level = GetFirstValueForARGV("fmoddebuglevel");
    FMOD_Debug_SetLevel(level.empty() ? 0 : (unsigned)std::atoi(level.c_str()));
    if (m_FMODSystem == nullptr)
    {
        FMOD_Memory_Initialize(nullptr, 0, FMODMemoryAlloc, FMODMemoryRealloc, FMODMemoryFree, FMOD_MEMORY_ALL);
        if (!ValidateFMODResult(FMOD_System_Create(&m_FMODSystem), "FMOD failed to initialize ... "))
            return false;
        m_FMODSystem->setFileSystem(FMOD_FILE_Open, FMOD_FILE_Close, FMOD_FILE_Read, FMOD_FILE_Seek, nullptr, nullptr, -1);
    }
    if (!InitNormal())
    {
        CloseFMOD();
        m_FMODSystem->release();
        m_FMODSystem = nullptr;
        m_DisableAudio = true;
        return false;
    }
    if (!ValidateFMODResult(m_FMODSystem->setStreamBufferSize(64000, FMOD_TIMEUNIT_RAWBYTES), "FMOD failed to initialize ... ") ||
        !ValidateFMODResult(m_FMODSystem->setCallback(systemCallback), "FMOD failed to setup system callbacks ... ") ||
        !ValidateFMODResult(m_FMODSystem->set3DRolloffCallback(AudioSource::rolloffCallback), "FMOD failed to setup channel callbacks ... ") ||
        !ValidateFMODResult(m_FMODSystem->getMasterChannelGroup(&m_ChannelGroup_FMODMaster), "FMOD failed to setup channel groups ... "))
        return false;

    int rate = 0;
    m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    s_MasterDSPState.sampleRate = rate;
    s_MasterDSPState.dspBufferSize = m_Configuration.dspBufferSize;
    s_MasterDSPState.tick = DSPClockOf(m_FMODSystem);

    // The master DSP counts the mixed samples: an effect through the plug-in bridge.
    ZuvevAudioEffectDefinition master;
    memset(&master, 0, sizeof master);
    master.structsize = sizeof(ZuvevAudioEffectDefinition);
    master.paramstructsize = sizeof(ZuvevAudioParameterDefinition);
    strcpy(master.name, "MasterDSP");
    master.process = AudioMasterDSPProcessCallback;
    {
        AudioEffectInternalDefinition definition(master, false);
        m_MasterDSP = definition.CreateDSP(m_FMODSystem, nullptr, nullptr);
    }
    if (m_MasterDSP != nullptr)
        AUDIO_CHECK(m_ChannelGroup_FMODMaster->addDSP(m_MasterDSP, NULL));

    struct Group
    {
        FMOD::ChannelGroup** group;
        const char* name;
    };
    const Group groups[] = {
        {&m_ChannelGroup_FX_IgnoreVolume, "FX_IgnoreVol"},
        {&m_ChannelGroup_FX_UseVolume, "FX_UseVol"},
        {&m_ChannelGroup_NoFX_IgnoreVolume, "NoFX_IgnoreVol"},
        {&m_ChannelGroup_NoFX_UseVolume, "NoFX_UseVol"},
    };
    for (const Group& g : groups)
        if (!ValidateFMODResult(m_FMODSystem->createChannelGroup(g.name, g.group), "FMOD failed to setup channel groups ... "))
            return false;
    if (!ValidateFMODResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_FX_IgnoreVolume), "FMOD failed to setup channel groups ... ") ||
        !ValidateFMODResult(m_ChannelGroup_FX_IgnoreVolume->addGroup(m_ChannelGroup_FX_UseVolume), "FMOD failed to setup channel groups ... ") ||
        !ValidateFMODResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_NoFX_IgnoreVolume), "FMOD failed to setup channel groups ... ") ||
        !ValidateFMODResult(m_ChannelGroup_NoFX_IgnoreVolume->addGroup(m_ChannelGroup_NoFX_UseVolume), "FMOD failed to setup channel groups ... "))
        return false;
    FixMasterGroupRouting();
    m_ActiveConfiguration = m_Configuration;
    m_SoundManager = ZUVEV_NEW(SoundManager, kMemAudio)();
    return true;
}

bool AudioManager::InitNormal()
{
    int drivers = 0;
    if (!ValidateFMODResult(m_FMODSystem->getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    if (drivers == 0 || m_DisableAudio)
        if (!ValidateFMODResult(m_FMODSystem->setOutput(FMOD_OUTPUTTYPE_NOSOUND), "FMOD failed to initialize nosound device ... "))
            return false;
    int driver = 0;
    m_FMODSystem->getDriver(&driver);
    FMOD_SPEAKERMODE driverMode = FMOD_SPEAKERMODE_STEREO;
    if (!ValidateFMODResult(m_FMODSystem->getDriverCaps(driver, &m_DriverCaps, nullptr, &driverMode), "FMOD failed to get driver capabilities ... "))
        return false;
    m_DriverSpeakerMode = driverMode;

    m_ActiveConfiguration = m_Configuration;
    if (m_DriverSpeakerMode < m_ActiveConfiguration.speakerMode && m_ActiveConfiguration.speakerMode != 7)
        m_ActiveConfiguration.speakerMode = m_DriverSpeakerMode;

    // The iOS output's session record: category, force speaker output, mix with others.
    struct ExtraDriverData
    {
        int sessionCategory;
        bool forceSpeakerOutput;
        bool forceMixWithOthers;
    } extra = {1, false, true};
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
    {
        extra.sessionCategory = settings->prepareIOSForRecording ? 4 : settings->overrideIPodMusic ? 2 : 1;
        extra.forceMixWithOthers = !settings->overrideIPodMusic;
    }

    FMOD_RESULT result = m_FMODSystem->setSpeakerMode((FMOD_SPEAKERMODE)m_ActiveConfiguration.speakerMode);
    if (result != FMOD_OK)
    {
        WarningString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.");
        result = m_FMODSystem->setSpeakerMode(FMOD_SPEAKERMODE_STEREO);
    }
    if (!ValidateFMODResult(result, "FMOD failed to set speaker mode ... "))
        return false;

    if (m_Configuration.dspBufferSize != 0)
    {
        unsigned int length = 0;
        int count = 0;
        if (!ValidateFMODResult(m_FMODSystem->getDSPBufferSize(&length, &count), "FMOD failed to get DSP Buffer size ... ") ||
            !ValidateFMODResult(m_FMODSystem->setDSPBufferSize((unsigned)m_Configuration.dspBufferSize, count), "FMOD failed to set DSP Buffer size ... "))
            return false;
    }

    int kitRate = 0;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    FMOD_RESAMPLER resampler = FMOD_DSP_RESAMPLER_LINEAR;
    if (!ValidateFMODResult(m_FMODSystem->getSoftwareFormat(&kitRate, &format, nullptr, nullptr, &resampler, nullptr), "FMOD failed to get driver capabilities ... "))
        return false;
    const int rate = m_ActiveConfiguration.sampleRate != 0 ? m_ActiveConfiguration.sampleRate : kitRate;
    result = m_FMODSystem->setSoftwareFormat(rate, format, 0, 8, resampler);
    if (result == FMOD_ERR_INVALID_PARAM)
        result = m_FMODSystem->setSoftwareFormat(kitRate, format, 0, 8, resampler);
    if (!ValidateFMODResult(result, "FMOD failed to get driver capabilities ... "))
        return false;
    if (!ValidateFMODResult(m_FMODSystem->setSoftwareChannels(m_Configuration.realVoiceCount), "FMOD failed to set software channel count ... "))
        return false;

    result = m_FMODSystem->init(m_Configuration.virtualVoiceCount, FMOD_INIT_NORMAL, &extra);
    if (result != FMOD_OK)
    {
        ErrorString("FMOD failed to initialize the output device, attempting to initialize the null output.");
        m_FMODSystem->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
        result = m_FMODSystem->init(m_Configuration.virtualVoiceCount, FMOD_INIT_NORMAL, &extra);
    }
    return ValidateFMODResult(result, "FMOD failed to initialize ... ");
}

void AudioManager::FixMasterGroupRouting()
{
    if (m_FMODSystem == nullptr || m_ChannelGroup_FMODMaster == nullptr)
        return;
    m_FMODSystem->update();
    FMOD::DSP* dspMaster = nullptr;
    FMOD::DSP* dspMasterParent = nullptr;
    FMOD::DSP* dspTarget = nullptr;
    AUDIO_CHECK(m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster));
    if (dspMaster == nullptr)
        return;
    AUDIO_CHECK(dspMaster->getOutput(0, &dspMasterParent, NULL));
    AUDIO_CHECK(dspMaster->getInput(0, &dspTarget, NULL));
    if (dspMasterParent == nullptr || dspTarget == nullptr)
        return;
    AUDIO_CHECK(dspTarget->getInput(0, &dspTarget, NULL));
    if (dspTarget == nullptr)
        return;
    int numInputs = 0;
    AUDIO_CHECK(dspMasterParent->getNumInputs(&numInputs));
    for (int n = 0; n < numInputs; ++n)
    {
        FMOD::DSP* dspToBeRerouted = nullptr;
        AUDIO_CHECK(dspMasterParent->getInput(n, &dspToBeRerouted, NULL));
        if (dspToBeRerouted == nullptr)
            return;
        char namebuf[32] = "";
        AUDIO_CHECK(dspToBeRerouted->getInfo(namebuf, NULL, NULL, NULL, NULL));
        if (strcmp(namebuf, "SFX Reverb") == 0)
        {
            AUDIO_CHECK(dspToBeRerouted->disconnectAll(false, true));
            AUDIO_CHECK(dspTarget->addInput(dspToBeRerouted, NULL));
        }
    }
}

namespace
{
    // The script filter of every script component that has a DSP (made on demand when create is set).
    template<class Function>
    void ForEachScriptFilter(const dynamic_array<Object*>& scripts, bool create, Function function)
    {
        for (Object* object : scripts)
        {
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
            FMOD::DSP* dsp = create ? behaviour->GetOrCreateDSP() : behaviour->GetDSP();
            AudioCustomFilter* filter = nullptr;
            if (dsp == nullptr)
                continue;
            if (LogAudioKitCall(dsp->getUserData((void**)&filter), "Runtime/Audio/AudioManager", __LINE__, "dsp->getUserData((void**)&filter)") != FMOD_OK ||
                filter == nullptr)
            {
                dsp->setBypass(!behaviour->GetEnabled());
                continue;
            }
            function(*filter, *dsp);
        }
    }
}

void AudioManager::CloseFMOD()
{
    if (m_FMODSystem == nullptr)
        return;
    // The script filters keep their bypass state across the rebuild.
    dynamic_array<Object*> scripts(kMemTempAlloc);
    Object::FindObjectsOfType(MonoBehaviour::GetClassIDStatic(), scripts);
    ForEachScriptFilter(scripts, false, [](AudioCustomFilter& filter, FMOD::DSP& dsp) {
        bool bypass = false;
        if (LogAudioKitCall(dsp.getBypass(&bypass), "Runtime/Audio/AudioManager", __LINE__, "dsp->getBypass(&bypass)") == FMOD_OK)
            filter.m_SavedBypassState = bypass;
    });
    dynamic_array<Object*> components(kMemTempAlloc);
    Object::FindObjectsOfType(AudioSource::GetClassIDStatic(), components);
    for (Object* source : components)
        static_cast<AudioSource*>(source)->Cleanup();
    components.clear();
    Object::FindObjectsOfType(AudioListener::GetClassIDStatic(), components);
    for (Object* listener : components)
        static_cast<AudioListener*>(listener)->Cleanup();
    // Zones and mixers have no rows in this player's class table: their lists.
    ForEachIn(m_ReverbZones, [](AudioReverbZone& zone) { zone.Cleanup(); });
    ForEachIn(m_Mixers, [](AudioMixer& mixer) { mixer.CleanupMemory(); });
    // Closing the kit frees every unit: no script filter may keep one (those
    // a listener held are still there).
    ForEachScriptFilter(scripts, false, [](AudioCustomFilter& filter, FMOD::DSP&) { filter.Cleanup(); });
    FMOD::ChannelGroup** groups[] = {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume, &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume};
    for (FMOD::ChannelGroup** group : groups)
    {
        if (*group != nullptr)
            (*group)->release();
        *group = nullptr;
    }
    if (m_MasterDSP != nullptr)
        m_MasterDSP->release();
    m_MasterDSP = nullptr;
    m_ChannelGroup_FMODMaster = nullptr;
    dynamic_array<Object*> clips(kMemTempAlloc);
    Object::FindObjectsOfType(AudioClip::GetClassIDStatic(), clips);
    for (Object* clip : clips)
        static_cast<AudioClip*>(clip)->Cleanup();
    if (m_SoundManager != nullptr)
        ZUVEV_DELETE(m_SoundManager, kMemAudio);
    m_FMODSystem->close();
}

void AudioManager::ShutdownReinitializeAndReload()
{
    if (m_FMODSystem == nullptr)
        return;
    CloseFMOD();
    InitFMOD();
    dynamic_array<Object*> clips(kMemTempAlloc);
    Object::FindObjectsOfType(AudioClip::GetClassIDStatic(), clips);
    for (Object* clip : clips)
        static_cast<AudioClip*>(clip)->Reload();
    dynamic_array<Object*> sources(kMemTempAlloc);
    Object::FindObjectsOfType(AudioSource::GetClassIDStatic(), sources);
    for (Object* source : sources)
        static_cast<AudioSource*>(source)->AwakeFromLoad(kDefaultAwakeFromLoad);
    ForEachIn(m_Listeners, [](AudioListener& listener) { listener.ApplyFilters(); });
    dynamic_array<Object*> scripts(kMemTempAlloc);
    Object::FindObjectsOfType(MonoBehaviour::GetClassIDStatic(), scripts);
    ForEachScriptFilter(scripts, true, [](AudioCustomFilter& filter, FMOD::DSP& dsp) { dsp.setBypass(filter.m_SavedBypassState); });
    ForEachIn(m_ReverbZones, [](AudioReverbZone& zone) { zone.Init(); });
    m_ConfigurationCallbackPending = true;
    HandlePendingAudioConfigurationCallback();
}

void AudioManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    if (m_DisableAudio)
        return;
    if (m_FMODSystem == nullptr)
    {
        InitFMOD();
        m_IsListenerPaused = false;
        if (m_FMODSystem == nullptr)
            return;
    }
    if (m_ActiveConfiguration != m_Configuration)
    {
        ShutdownReinitializeAndReload();
        if (m_FMODSystem == nullptr)
            return;
    }
    m_RuntimeVolume = m_Volume;
    if (m_ChannelGroup_FX_UseVolume != nullptr)
        m_ChannelGroup_FX_UseVolume->setVolume(m_RuntimeVolume);
    if (m_ChannelGroup_NoFX_UseVolume != nullptr)
        m_ChannelGroup_NoFX_UseVolume->setVolume(m_RuntimeVolume);
    m_FMODSystem->set3DSettings(m_DopplerFactor, 1.0F, m_RolloffScale);
}

void AudioManager::MainThreadCleanup()
{
    while (!m_Sources.empty())
        m_Sources.front().RemoveFromList();
    while (!m_ScheduledSources.empty())
        m_ScheduledSources.front().RemoveFromList();
    while (!m_Listeners.empty())
        m_Listeners.front().RemoveFromList();
    if (m_FMODSystem != nullptr)
    {
        CloseFMOD();
        m_FMODSystem->release();
        m_FMODSystem = nullptr;
    }
    // After the kit's close, which released the mixers' and zones' kit objects.
    while (!m_Mixers.empty())
        m_Mixers.front().RemoveFromList();
    while (!m_ReverbZones.empty())
        m_ReverbZones.front().RemoveFromList();
    if (m_ScriptBufferManager != nullptr)
        ZUVEV_DELETE(m_ScriptBufferManager, kMemAudio);
    m_ScriptBufferManager = nullptr;
    for (AudioEffectInternalDefinition* definition : m_EffectDefinitions)
        ZUVEV_DELETE(definition, kMemAudio);
    std::vector<AudioEffectInternalDefinition*>().swap(m_EffectDefinitions);
    GlobalGameManager::MainThreadCleanup();
}

AudioScriptBufferManager& AudioManager::GetScriptBufferManager()
{
    if (m_ScriptBufferManager == nullptr)
        m_ScriptBufferManager = ZUVEV_NEW(AudioScriptBufferManager, kMemAudio)();
    return *m_ScriptBufferManager;
}

SoundHandle::Instance* AudioManager::CreateFMODSoundFromWWW(WWW* download, FMOD_SOUND_TYPE type, FMOD_SOUND_FORMAT format, int frequency, int channels,
                                                            bool stream, bool compressed, AudioClip* clip)
{
    if (m_FMODSystem == nullptr || download == nullptr)
        return nullptr;
    FMOD_CREATESOUNDEXINFO info;
    memset(&info, 0, sizeof info);
    info.cbsize = sizeof info;
    info.numchannels = channels;
    info.defaultfrequency = frequency;
    info.format = format;
    info.decodebuffersize = 16384;
    info.suggestedsoundtype = type;
    info.useropen = &AudioClip::WWWOpen;
    info.userclose = &AudioClip::WWWClose;
    info.userread = &AudioClip::WWWRead;
    info.userseek = &AudioClip::WWWSeek;
    FMOD_MODE mode = (type == FMOD_SOUND_TYPE_MPEG ? FMOD_MPEGSEARCH : FMOD_IGNORETAGS) | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_OFF;
    mode |= stream ? FMOD_CREATESTREAM : compressed ? FMOD_CREATECOMPRESSEDSAMPLE : FMOD_CREATESAMPLE;
    if (type == FMOD_SOUND_TYPE_RAW)
        mode |= FMOD_OPENRAW;
    SoundHandle::Instance* instance = nullptr;
    LoadFMODSound(&instance, reinterpret_cast<const char*>(download), mode, clip, 0, 0, &info);
    return instance;
}

SoundHandle::Instance* AudioManager::CreateFMODSoundFromMovie(AudioClip* clip)
{
    if (m_FMODSystem == nullptr)
        return nullptr;
    FMOD_CREATESOUNDEXINFO info;
    memset(&info, 0, sizeof info);
    info.cbsize = sizeof info;
    info.numchannels = 1;
    info.defaultfrequency = 22050;
    info.format = FMOD_SOUND_FORMAT_PCM16;
    info.length = 0xFFFFFFFFu;
    info.decodebuffersize = 4096;
    info.pcmreadcallback = &AudioClip::moviepcmread;
    const FMOD_MODE mode = FMOD_IGNORETAGS | FMOD_OPENUSER | FMOD_CREATESTREAM | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_OFF;
    SoundHandle::Instance* instance = nullptr;
    LoadFMODSound(&instance, nullptr, mode, clip, 0, 0, &info);
    return instance;
}

std::vector<AudioEffectInternalDefinition*>& AudioManager::GetAudioEffectInternalDefinitions()
{
    if (m_EffectDefinitions.capacity() == 0)
        m_EffectDefinitions.reserve(1024);
    return m_EffectDefinitions;
}

void AudioManager::Update()
{
    if (m_FMODSystem == nullptr)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0F;
    ForEachIn(m_Mixers, [deltaTime](AudioMixer& mixer) { mixer.Update(deltaTime); });
    ProcessScheduledSources();
    ForEachIn(m_Listeners, [](AudioListener& listener) { listener.Update(); });
    ForEachIn(m_Sources, [](AudioSource& source) { source.Update(); });
    int rate = 0;
    m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    s_MasterDSPState.sampleRate = rate;
    s_MasterDSPState.flags = (s_MasterDSPState.flags & ~3u) | 1u;
    m_FMODSystem->update();
    if (m_ResetRequested)
    {
        m_ResetRequested = false;
        ShutdownReinitializeAndReload();
    }
    HandlePendingAudioConfigurationCallback();
}

void AudioManager::FixedUpdate()
{
    if (m_FMODSystem == nullptr)
        return;
    ForEachIn(m_Listeners, [](AudioListener& listener) { listener.FixedUpdate(); });
    ForEachIn(m_Sources, [](AudioSource& source) { source.FixedUpdate(); });
}

void AudioManager::AddAudioListener(AudioListener* listener)
{
    m_Listeners.push_back(listener->GetNode());
}

void AudioManager::AddAudioMixer(AudioMixer* mixer)
{
    mixer->GetNode().RemoveFromList();
    m_Mixers.push_back(mixer->GetNode());
}

void AudioManager::RemoveAudioMixer(AudioMixer* mixer) { mixer->GetNode().RemoveFromList(); }

void AudioManager::AddAudioReverbZone(AudioReverbZone* zone)
{
    zone->GetNode().RemoveFromList();
    m_ReverbZones.push_back(zone->GetNode());
}

void AudioManager::RemoveAudioReverbZone(AudioReverbZone* zone) { zone->GetNode().RemoveFromList(); }

void AudioManager::OnMixerChanged()
{
    ForEachIn(m_Sources, [](AudioSource& source) { source.ConfigureFMODGroups(); });
    ForEachIn(m_Mixers, [](AudioMixer& mixer) { mixer.SetupGroups(); });
}

void AudioManager::RemoveAudioListener(AudioListener* listener)
{
    listener->GetNode().RemoveFromList();
}

AudioListener* AudioManager::GetAudioListener() const
{
    if (m_Listeners.empty())
        return nullptr;
    return static_cast<const ListNode<AudioListener>*>(m_Listeners.root().GetPrev())->GetData();
}

void AudioManager::AddAudioSource(AudioSource* source)
{
    m_Sources.push_back(source->GetNode());
}

void AudioManager::RemoveAudioSource(AudioSource* source)
{
    source->GetScheduledNode().RemoveFromList();
    source->GetNode().RemoveFromList();
}

void AudioManager::ScheduleSource(AudioSource* source, double time)
{
    source->GetScheduledNode().RemoveFromList();
    source->SetScheduledTime(time);
    m_ScheduledSources.push_back(source->GetScheduledNode());
}

void AudioManager::UnScheduleSource(AudioSource* source)
{
    source->GetScheduledNode().RemoveFromList();
}

void AudioManager::ProcessScheduledSources()
{
    if (m_FMODSystem == nullptr)
        return;
    const uint64_t now = GetRealDSPTime();
    ForEachIn(m_ScheduledSources, [&](AudioSource& source) {
        const double time = source.GetScheduledTime();
        SoundChannelInstance* channel = source.GetChannel().GetInstance();
        if (time != 0.0 && channel != nullptr)
        {
            int rate = 0;
            m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
            const uint64_t start = time > 0.0 ? (uint64_t)(time * rate) + m_PausedDSPTicks : (uint64_t)(-time * rate) + now;
            channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, (unsigned int)(start >> 32), (unsigned int)start);
            source.SetHasScheduledStartDelay(true);
        }
        m_Sources.push_back(source.GetNode());
        source.UpdateParameters();
        source.UpdatePauseState();
    });
    while (!m_ScheduledSources.empty())
        m_ScheduledSources.front().RemoveFromList();
}

int AudioManager::GetAutomaticUpdateMode(Zuvev::GameObject* gameObject)
{
    const int kRigidbody = 54;
    for (Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr; transform != nullptr;
         transform = transform->GetParent())
    {
        const Zuvev::GameObject* owner = transform->GetGameObjectPtr();
        if (owner == nullptr)
            continue;
        for (int i = 0; i < owner->GetComponentCount(); ++i)
            if (owner->GetComponentClassIDAtIndex(i) == kRigidbody)
                return 1;
    }
    return 2;
}

AudioEffectInternalDefinition* AudioManager::GetCurrentSpatializerDefinition()
{
    if (m_SpatializerPlugin.empty())
        return nullptr;
    std::vector<AudioEffectInternalDefinition*> spatializers;
    GetAudioSpatializerDefinitions(spatializers);
    for (AudioEffectInternalDefinition* definition : spatializers)
    {
        const char* name = definition->GetDefinition().name;
        if (m_SpatializerPlugin == std::string(name, strnlen(name, sizeof definition->GetDefinition().name)))
            return definition;
    }
    return nullptr;
}

void AudioManager::SetApplicationPause(bool pause)
{
    if (m_IsApplicationPaused == pause)
        return;
    m_IsApplicationPaused = pause;
    UpdatePauseState();
}

void AudioManager::SetListenerPause(bool pause)
{
    if (m_IsListenerPaused == pause)
        return;
    m_IsListenerPaused = pause;
    UpdatePauseState();
}

void AudioManager::UpdatePauseState()
{
    if (m_FMODSystem == nullptr)
        return;
    const uint64_t now = GetRealDSPTime();
    if (m_IsApplicationPaused || m_IsListenerPaused)
    {
        if (m_PauseStartTicks == 0)
            m_PauseStartTicks = now;
    }
    else if (m_PauseStartTicks != 0)
    {
        m_PausedDSPTicks += now - m_PauseStartTicks;
        m_PauseStartTicks = 0;
    }
    ForEachIn(m_Sources, [](AudioSource& source) { source.UpdatePauseState(); });
}

bool AudioManager::ShouldSourcePause(bool ignoresListenerPause) const
{
    return m_IsApplicationPaused || (m_IsListenerPaused && !ignoresListenerPause);
}

uint64_t AudioManager::GetRealDSPTime() const
{
    return DSPClockOf(m_FMODSystem);
}

void AudioManager::UpdateListener(const FMOD_VECTOR& position, const FMOD_VECTOR& velocity, const FMOD_VECTOR& up, const FMOD_VECTOR& forward)
{
    if (m_FMODSystem != nullptr)
        m_FMODSystem->set3DListenerAttributes(0, &position, &velocity, &forward, &up);
}

bool AudioManager::SetActiveOutputDriver(const FMOD_GUID* guid)
{
    if (m_FMODSystem == nullptr)
        return false;
    if (guid == nullptr)
        return m_FMODSystem->setDriver(0) == FMOD_OK;
    int count = 0;
    if (m_FMODSystem->getNumDrivers(&count) != FMOD_OK || count == 0)
        return false;
    for (int i = 0; i < count; ++i)
    {
        char name[64];
        FMOD_GUID candidate{};
        if (m_FMODSystem->getDriverInfo(i, name, sizeof name, &candidate) != FMOD_OK)
            continue;
        if (memcmp(&candidate, guid, sizeof candidate) != 0)
            continue;
        int current = 0;
        if (m_FMODSystem->getDriver(&current) != FMOD_OK)
            return false;
        const FMOD_RESULT result = m_FMODSystem->setDriver(i);
        if (result == FMOD_OK)
            return true;
        if (result == FMOD_ERR_OUTPUT_INIT)
            m_FMODSystem->setDriver(current);
        return false;
    }
    return false;
}

void AudioManager::SetDefaultMicrophoneDriver(const FMOD_GUID* guid)
{
    m_DefaultMicrophoneGUID = guid != nullptr ? *guid : FMOD_GUID();
}

FMOD_RESULT AudioManager::systemCallback(FMOD::System* system, FMOD_SYSTEM_CALLBACKTYPE type, void*, void*)
{
    if (type != FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED)
        return FMOD_OK;
    int count = 0;
    FMOD_RESULT result = system->getNumDrivers(&count);
    if (result != FMOD_OK || count < 1)
        return result;
    result = system->setDriver(0);
    if (result == FMOD_OK)
    {
        if (s_AudioManager != nullptr)
        {
            s_AudioManager->m_ConfigurationCallbackPending = true;
            s_AudioManager->m_DeviceChanged = true;
        }
        return result;
    }
    WarningString(Format("Default audio device was changed, but the audio system failed to initialize it (%s). Attempting to reset sound system.",
                         FMOD_ErrorString(result)).c_str());
    if (s_AudioManager != nullptr)
        s_AudioManager->m_ResetRequested = true;
    return result;
}

void AudioManager::SetConfigurationChangePending(bool deviceChanged)
{
    m_ConfigurationCallbackPending = true;
    m_DeviceChanged = deviceChanged;
}

void AudioManager::HandlePendingAudioConfigurationCallback()
{
    if (!m_ConfigurationCallbackPending)
        return;
    m_ConfigurationCallbackPending = false;
    const bool deviceChanged = m_DeviceChanged;
    m_DeviceChanged = false;
    const int depth = m_ConfigurationCallbackDepth++;
    if (depth < 2)
    {
        const ScriptingMethodVu2Rid notify = GetAudioScriptingClasses().invokeOnAudioConfigurationChanged;
        if (!notify.IsNull())
        {
            ScriptingInvocation invocation(notify);
            invocation.Arguments().AddBoolean(deviceChanged);
            ScriptingExceptionPtr exception = nullptr;
            invocation.Invoke(&exception, false);
        }
    }
    else
        ErrorString("It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls have been aborted after two "
                    "recursions. Use the deviceWasChanged argument to only call AudioSettings.SetConfiguration in response to device changes.");
    --m_ConfigurationCallbackDepth;
}

Object* AudioManager::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<AudioManager>(label, mode);
}

void AudioManager::RegisterClass()
{
    RegisterManagerClass<AudioManager, GlobalGameManager>("AudioManager");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

AudioManager& GetAudioManager()
{
    return GetManagerFromContextOfType<AudioManager>(ManagerContext::kAudioManager);
}

AudioManager* GetAudioManagerPtr()
{
    return GetManagerPtrFromContextOfType<AudioManager>(ManagerContext::kAudioManager);
}

void RegisterClass_AudioManager()
{
    RegisterInitializeClassCallback(AudioManager::GetClassIDStatic(), &AudioManager::RegisterClass, nullptr, nullptr, nullptr);
}

// ---- The kit's callbacks ----

void* FMODMemoryAlloc(unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    return ZUVEV_MALLOC_ALIGNED(LabelOfKitMemory(type), size, 16);
}

void* FMODMemoryRealloc(void* block, unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    return ZUVEV_REALLOC_ALIGNED(LabelOfKitMemory(type), block, size, 16);
}

void FMODMemoryFree(void* block, FMOD_MEMORY_TYPE type, const char*)
{
    ZUVEV_FREE(LabelOfKitMemory(type), block);
}

FMOD_RESULT FMOD_FILE_Open(const char* name, int, unsigned int* fileSize, void** handle, void**)
{
    if (name == nullptr || fileSize == nullptr || handle == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    const std::string path = PathToAbsolutePath(name);
    if (!MayOpen(path))
        return FMOD_ERR_FILE_NOTFOUND;
    FileAccessor* file = ZUVEV_NEW(FileAccessor, kMemAudio)();
    if (file == nullptr)
        return FMOD_ERR_MEMORY;
    if (!file->Open(path.c_str(), kFilePermissionRead))
    {
        ZUVEV_DELETE(file, kMemAudio);
        return FMOD_ERR_FILE_NOTFOUND;
    }
    const uint64_t size = file->Size();
    *fileSize = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : (unsigned)size;
    *handle = file;
    return FMOD_OK;
}

FMOD_RESULT FMOD_FILE_Close(void* handle, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_FILE_BAD;
    FileAccessor* file = static_cast<FileAccessor*>(handle);
    const bool closed = file->Close();
    ZUVEV_DELETE(file, kMemAudio);
    return closed ? FMOD_OK : FMOD_ERR_FILE_BAD;
}

FMOD_RESULT FMOD_FILE_Read(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_INTERNAL;
    uint64_t read = 0;
    if (!static_cast<FileAccessor*>(handle)->Read(size, buffer, read))
        return FMOD_ERR_FILE_BAD;
    if (bytesRead != nullptr)
        *bytesRead = (unsigned)read;
    return read < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT FMOD_FILE_Seek(void* handle, unsigned int position, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_INTERNAL;
    return static_cast<FileAccessor*>(handle)->Seek(position, kFileOriginBegin) ? FMOD_OK : FMOD_ERR_FILE_BAD;
}

int AudioMasterDSPProcessCallback(ZuvevAudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    AudioMasterDSPState* master = static_cast<AudioMasterDSPState*>(state->internal);
    if (master != nullptr)
        master->tick += length;
    memcpy(out, in, sizeof(float) * length * (unsigned)inChannels);
    return 0;
}

namespace
{
    float FastLog2(float x)
    {
        uint32_t bits;
        memcpy(&bits, &x, sizeof bits);
        const float exponent = (float)(int)((bits >> 23) & 0xFF) - 127.0F;
        const uint32_t mantissaBits = (bits & 0x7FFFFF) | 0x3F800000u;
        float m;
        memcpy(&m, &mantissaBits, sizeof m);
        m -= 1.0F;
        return exponent + m * 1.4379071F + m * m * (m * 0.19438113F - 0.6322882F);
    }

    float FastPow2(float x)
    {
        const float whole = std::floor(x);
        const float f = x - whole;
        const float fraction = 1.0F + 0.6822701F * f + 0.31772992F * f * f;
        uint32_t bits;
        memcpy(&bits, &fraction, sizeof bits);
        bits += (uint32_t)((int32_t)whole << 23);
        float result;
        memcpy(&result, &bits, sizeof result);
        return result;
    }
}

float AudioMeasurement_GetTimeConstant(float amount, float samples)
{
    if (samples <= 0.0F)
        return 1.0F;
    const float exponent = std::max(FastLog2(1.0F - amount) / samples, -127.0F);
    return 1.0F - FastPow2(exponent);
}
