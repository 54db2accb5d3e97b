#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScopedThreadAttach.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

Mutex AudioClip::LegacyData::m_AudioQueueMutex;

namespace
{
    const char* const kSourceFile = "Runtime/Audio/AudioClip";

    bool AudioDisabled()
    {
        AudioManager* audio = GetAudioManagerPtr();
        return audio == nullptr || audio->IsAudioDisabled();
    }

    void LogFor(const std::string& message, int mode, const Object& context)
    {
        DebugStringToFile(message.c_str(), 0, kSourceFile, 0, mode, context.GetInstanceID());
    }

    void LogKitCall(FMOD_RESULT result, const char* call, int line)
    {
        if (result != FMOD_OK)
            ErrorString(Format("%s(%d) : Error executing %s (%s)", kSourceFile, line, call, FMOD_ErrorString(result)).c_str());
    }

    // The clip that owns the sound's instance, through the sound's tagged user data.
    AudioClip* OwningClip(FMOD::Sound* sound)
    {
        void* data = nullptr;
        if (sound == nullptr || sound->getUserData(&data) != FMOD_OK || data == nullptr)
            return nullptr;
        SoundHandle::Instance* instance = static_cast<SoundUserDataGeneric*>(data)->Get<SoundHandle::Instance>();
        if (instance == nullptr || instance->GetClip() == nullptr)
            return nullptr;
        SampleClip* clip = instance->GetClip();
        return clip->GetClassIDVirtualInternal() == AudioClip::GetClassIDStatic() ? static_cast<AudioClip*>(clip) : nullptr;
    }

    void LogNotLegacy(const char* signature, const Object& clip)
    {
        LogFor(Format("Trying to call %s on non-legacy AudioClip!", signature), kError, clip);
    }

    // One per opened download sound.
    struct DownloadReader
    {
        WWW* download;
        uint32_t position;
        uint32_t estimatedSize;
    };

    bool IsTrackerType(FMOD_SOUND_TYPE type)
    {
        return type == FMOD_SOUND_TYPE_IT || type == FMOD_SOUND_TYPE_MOD || type == FMOD_SOUND_TYPE_S3M || type == FMOD_SOUND_TYPE_XM;
    }
}

std::string ToLower(const std::string& text)
{
    std::string lowered = text;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return lowered;
}

// ---- SampleClip ----

SampleClip::SampleClip(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

SampleClip::~SampleClip() = default;

void SampleClip::MainThreadCleanup()
{
    m_Sound.Release();
    m_ModifiedNode.RemoveFromList();
    NamedObject::MainThreadCleanup();
}

template<class TransferFunction>
void SampleClip::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(SampleClip)

Object* SampleClip::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<SampleClip>(label, mode);
}

void SampleClip::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "SampleClip", (int)sizeof(SampleClip), &SampleClip::PRODUCE, false, false);
}

int SampleClip::GetLoadState() const
{
    if (AudioDisabled())
        return SoundHandle::kNone;
    return m_Sound.GetLoadState();
}

int SampleClip::GetEffectiveLoadType() const
{
    if (m_Channels < 3)
        return m_LoadType == kStreaming && m_Length < 0.5F ? kCompressedInMemory : m_LoadType;
    return m_LoadType == kCompressedInMemory && m_CompressionFormat != 0 ? kStreaming : m_LoadType;
}

FMOD_MODE SampleClip::CalculateFMODMode() const
{
    const bool hardware = m_CompressionFormat == 4 || m_CompressionFormat == 5 || m_CompressionFormat == 8;
    FMOD_MODE mode = (hardware ? FMOD_HARDWARE : FMOD_SOFTWARE) | FMOD_3D | FMOD_LOOP_NORMAL;
    if (m_IsTrackerFormat)
    {
        mode |= FMOD_ACCURATETIME;
        if (m_LoadInBackground)
            LogFor("At present background loading of tracked music files is not supported and will therefore block the system. Consider changing the "
                   "load type of the AudioClip such that it is loaded when the scene is initialized.",
                   kError, *this);
    }
    else if (m_LoadInBackground)
        mode |= FMOD_NONBLOCKING;
    switch (GetEffectiveLoadType())
    {
        case kStreaming: mode |= FMOD_CREATESTREAM; break;
        case kCompressedInMemory: mode |= FMOD_CREATECOMPRESSEDSAMPLE; break;
        case kDecompressOnLoad: mode |= FMOD_CREATESAMPLE; break;
        default: break;
    }
    return mode;
}

uint32_t SampleClip::CalculateFlags() const
{
    const FMOD_MODE mode = CalculateFMODMode();
    if ((mode & FMOD_CREATESTREAM) != 0 || (m_IsTrackerFormat && (mode & FMOD_CREATECOMPRESSEDSAMPLE) != 0))
        return SoundHandle::kExclusive;
    return 0;
}

void SampleClip::LoadBaseSound()
{
    if (!(m_PreloadAudioData || m_AudioDataLoaded) || m_Resource.m_Source.empty())
        return;
    SoundManager* manager = GetSoundManagerPtr();
    if (manager == nullptr)
        return;
    m_Sound = manager->GetHandle(m_Resource, m_SubsoundIndex, CalculateFMODMode(), CalculateFlags(), this, false);
}

bool SampleClip::LoadAudioData()
{
    if (AudioDisabled())
        return true;
    if (m_PreloadAudioData || m_AudioDataLoaded)
        return false;
    m_AudioDataLoaded = true;
    LoadBaseSound();
    if (SoundManager* manager = GetSoundManagerPtr())
        manager->RegisterModifiedClip(*this);
    return true;
}

bool SampleClip::UnloadAudioData()
{
    if (AudioDisabled())
        return true;
    if (m_PreloadAudioData)
    {
        LogFor("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().", kError, *this);
        return false;
    }
    if (!m_AudioDataLoaded)
        return false;
    const int state = m_Sound.GetLoadState();
    if (state != SoundHandle::kLoaded && state != SoundHandle::kFailed)
        LogFor("Dynamically unloading a sound that hasn't finished loading yet. If you see this message a lot, some scripts may be doing too many "
               "dynamic load/unload operations which will negatively affect performance.",
               kScriptingWarning, *this);
    m_AudioDataLoaded = false;
    if (SoundManager* manager = GetSoundManagerPtr())
        manager->UnloadDynamicClip(*this);
    m_Sound.Release();
    return true;
}

SoundChannel SampleClip::AllocateChannel(bool paused, uint64_t startTime)
{
    if (AudioDisabled())
        return SoundChannel();
    if (!m_Sound.IsValid())
        LoadBaseSound();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    if (channel.IsValid() && startTime != 0)
    {
        const FMOD_RESULT result = channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, (unsigned int)(startTime >> 32), (unsigned int)startTime);
        LogKitCall(result, "channel->setDelay (FMOD_DELAYTYPE_DSPCLOCK_START, Zuvev_HiWord(startTime), Zuvev_LoWord(startTime))", __LINE__);
    }
    return channel;
}

void RegisterClass_SampleClip()
{
    RegisterInitializeClassCallback(SampleClip::GetClassIDStatic(), &SampleClip::RegisterClass, nullptr, nullptr, nullptr);
}

// ---- AudioClip ----

AudioClip::AudioClip(MemLabelIdentifier label, ObjectCreationMode mode) : SampleClip(label, mode) {}

AudioClip::~AudioClip()
{
    if (m_LegacyData != nullptr)
        ZUVEV_DELETE(m_LegacyData, kMemAudio);
}

template<class TransferFunction>
void AudioClip::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_LoadType, "m_LoadType");
    transfer.Transfer(m_Channels, "m_Channels");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
    transfer.Transfer(m_Length, "m_Length");
    transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
    transfer.Align();
    transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
    transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
    transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
    transfer.Transfer(m_Legacy3D, "m_Legacy3D");
    transfer.Align();
    transfer.Transfer(m_Resource, "m_Resource");
    transfer.Transfer(m_CompressionFormat, "m_CompressionFormat");
    transfer.Align();
}

template<class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    SampleClip::Transfer(transfer);
    TransferFields(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

Object* AudioClip::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<AudioClip>(label, mode);
}

void AudioClip::RegisterClass()
{
    if (Object::ClassIDToRTTI(SampleClip::GetClassIDStatic()) == nullptr)
        SampleClip::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), SampleClip::GetClassIDStatic(), "AudioClip", (int)sizeof(AudioClip), &AudioClip::PRODUCE, false, false);
}

void AudioClip::MainThreadCleanup()
{
    m_Sound.Release();
    if (m_LegacyData != nullptr && m_LegacyData->download != nullptr)
    {
        m_LegacyData->download->SetAudioClip(nullptr);
        m_LegacyData->download->Release();
        m_LegacyData->download = nullptr;
    }
    if (m_PreloadedInstance != nullptr)
    {
        // Opened on the loading thread but never integrated: the manager releases it.
        if (SoundManager* manager = GetSoundManagerPtr())
            manager->IntegrateFMODSound(m_PreloadedInstance, m_Resource, CalculateFlags(), m_SubsoundIndex, SoundHandle::kLoadingSubSound);
        m_PreloadedInstance = nullptr;
    }
    SampleClip::MainThreadCleanup();
}

void AudioClip::AwakeFromLoadThreaded()
{
    SampleClip::AwakeFromLoadThreaded();
    if (AudioDisabled() || !m_PreloadAudioData || m_Resource.m_Source.empty())
        return;
    LoadFMODSound(&m_PreloadedInstance, m_Resource.m_Source.c_str(), CalculateFMODMode(), this, (unsigned)m_Resource.m_Size, (unsigned)m_Resource.m_Offset,
                  nullptr);
}

void AudioClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
    SampleClip::AwakeFromLoad(mode);
    if ((mode & 2) != 0)
    {
        if (m_PreloadedInstance == nullptr)
            return;
        SoundHandle::Instance* instance = m_PreloadedInstance;
        m_PreloadedInstance = nullptr;
        if (SoundManager* manager = GetSoundManagerPtr())
            m_Sound = manager->IntegrateFMODSound(instance, m_Resource, CalculateFlags(), m_SubsoundIndex, SoundHandle::kLoadingSound);
        return;
    }
    LoadSound();
}

bool AudioClip::LoadSound()
{
    if (AudioDisabled())
        return false;
    m_Sound.Release();
    m_Sound = CreateSound();
    return m_Sound.IsValid();
}

SoundHandle AudioClip::CreateSound()
{
    if (m_LegacyData == nullptr)
    {
        LoadBaseSound();
        return m_Sound;
    }
    SoundManager* manager = GetSoundManagerPtr();
    AudioManager* audio = GetAudioManagerPtr();
    if (manager == nullptr || audio == nullptr)
        return m_Sound;
    LegacyData& legacy = *m_LegacyData;
    if (legacy.externalStream)
    {
        SoundHandle::Instance* instance = nullptr;
        if (legacy.download != nullptr)
        {
            if (!legacy.streamDownload && legacy.download->GetProgress() < 1.0F)
                return SoundHandle();
            instance = audio->CreateFMODSoundFromWWW(legacy.download, legacy.type, legacy.format, m_Frequency, m_Channels, legacy.streamDownload,
                                                     legacy.compressed, this);
        }
        else if (legacy.movie != nullptr)
            instance = audio->CreateFMODSoundFromMovie(this);
        else
            return m_Sound;
        return manager->GetHandleFromFMODSound(instance, 0, this);
    }
    if (legacy.userPCM)
    {
        FMOD_CREATESOUNDEXINFO info;
        memset(&info, 0, sizeof info);
        info.cbsize = sizeof info;
        info.suggestedsoundtype = legacy.type;
        info.format = legacy.format;
        info.defaultfrequency = m_Frequency;
        info.numchannels = m_Channels;
        info.length = (unsigned int)m_Channels * (unsigned int)legacy.userPCMLength * 4;
        info.pcmreadcallback = &AudioClip::ScriptPCMReadCallback;
        info.pcmsetposcallback = &AudioClip::ScriptPCMSetPositionCallback;
        const FMOD_MODE mode = FMOD_OPENUSER | (legacy.streamUserPCM ? FMOD_CREATESTREAM : FMOD_CREATESAMPLE) | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL;
        LogKitCall(manager->CreateSoundInternal(GetName(), mode, &info, m_Sound, 0, this),
                   "GetSoundManager()->CreateSoundInternal (GetName(), mode, &exinfo, m_Sound, 0, this)", __LINE__);
        return m_Sound;
    }
    LoadBaseSound();
    return m_Sound;
}

void AudioClip::Cleanup()
{
    m_Sound.Release();
}

bool AudioClip::Reload()
{
    m_ModifiedNode.RemoveFromList();
    return GetPersistentManager().ReloadFromDisk(*this);
}

void AudioClip::EnableLegacyMode()
{
    if (m_LegacyData == nullptr)
        m_LegacyData = ZUVEV_NEW(LegacyData, kMemAudio)();
}

FMOD_SOUND_TYPE AudioClip::GetFormatFromExtension(const std::string& extension)
{
    const std::string lowered = ToLower(extension);
    if (lowered == "ogg")
        return FMOD_SOUND_TYPE_OGGVORBIS;
    if (lowered == "mp2" || lowered == "mp3")
        return FMOD_SOUND_TYPE_MPEG;
    if (lowered == "wav")
        return FMOD_SOUND_TYPE_WAV;
    if (lowered == "it")
        return FMOD_SOUND_TYPE_IT;
    if (lowered == "xm")
        return FMOD_SOUND_TYPE_XM;
    if (lowered == "s3m")
        return FMOD_SOUND_TYPE_S3M;
    if (lowered == "mod")
        return FMOD_SOUND_TYPE_MOD;
    return FMOD_SOUND_TYPE_UNKNOWN;
}

bool AudioClip::IsFormatSupportedByPlatform(const std::string& extension)
{
    const FMOD_SOUND_TYPE type = GetFormatFromExtension(extension);
    return type != FMOD_SOUND_TYPE_UNKNOWN && type != FMOD_SOUND_TYPE_OGGVORBIS;
}

bool AudioClip::InitStream(WWW* download, MoviePlayback* movie, bool stream, bool compressed, FMOD_SOUND_TYPE type)
{
    EnableLegacyMode();
    LegacyData& legacy = *m_LegacyData;
    if (download != nullptr)
    {
        const std::string url = download->GetUrl();
        const std::string extension = ToLower(GetPathNameExtension(url));
        if (type == FMOD_SOUND_TYPE_UNKNOWN)
            type = GetFormatFromExtension(extension);
        if (type == FMOD_SOUND_TYPE_UNKNOWN)
        {
            LogFor(Format("Unable to determine the audio type from the URL (%s) . Please specify the type.", url.c_str()), kError, *this);
            return false;
        }
        if (stream && IsTrackerType(type))
        {
            LogFor("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play.", kError, *this);
            return false;
        }
        if (type == FMOD_SOUND_TYPE_OGGVORBIS)
        {
            LogFor(Format("Streaming of '%s' on this platform is not supported", extension.c_str()), kError, *this);
            return false;
        }
        legacy.type = type;
        legacy.download = download;
        download->SetAudioClip(this);
        download->Retain();
        legacy.externalStream = true;
        legacy.streamDownload = stream;
        legacy.compressed = compressed;
        {
            Mutex::AutoLock lock(LegacyData::m_AudioQueueMutex);
            legacy.audioQueue.reserve(65536);
        }
        LoadSound();
    }
    else if (movie != nullptr)
    {
        legacy.movie = movie;
        legacy.externalStream = true;
        LoadSound();
    }
    return true;
}

MoviePlayback* AudioClip::GetMovie() const
{
    if (AudioDisabled() || m_LegacyData == nullptr)
        return nullptr;
    return m_LegacyData->movie;
}

bool AudioClip::GetQueuedAudioData(void** buffer, unsigned int size)
{
    if (m_LegacyData == nullptr)
    {
        LogNotLegacy("bool AudioClip::GetQueuedAudioData(void **, unsigned int)", *this);
        return false;
    }
    if (buffer == nullptr || *buffer == nullptr)
        return false;
    Mutex::AutoLock lock(LegacyData::m_AudioQueueMutex);
    std::vector<uint8_t>& queue = m_LegacyData->audioQueue;
    if (queue.size() < size)
        return false;
    memcpy(*buffer, queue.data(), size);
    queue.erase(queue.begin(), queue.begin() + size);
    return true;
}

void AudioClip::QueueAudioData(const void* data, unsigned int size)
{
    EnableLegacyMode();
    Mutex::AutoLock lock(LegacyData::m_AudioQueueMutex);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_LegacyData->audioQueue.insert(m_LegacyData->audioQueue.end(), bytes, bytes + size);
}

// ---- The download file functions ----

FMOD_RESULT AudioClip::WWWOpen(const char* name, int, unsigned int* fileSize, void** handle, void** userData)
{
    WWW* download = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (download == nullptr || fileSize == nullptr || handle == nullptr || userData == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    download->LockPartialData();
    const size_t received = download->GetPartialSize();
    if (received == 0 || download->GetPartialData() == nullptr)
    {
        download->UnlockPartialData();
        return FMOD_ERR_NOTREADY;
    }
    // The total is estimated from the progress; no progress yet, or an
    // estimate past what 32 bits hold, counts as the largest size.
    const double progress = download->GetProgress();
    const double estimate = progress > 0.0 ? (1.0 / progress) * (double)received : 0.0;
    const uint32_t size = progress <= 0.0 || estimate > 4294967295.0 ? 0xFFFFFFFFu : (uint32_t)estimate;
    DownloadReader* reader = ZUVEV_NEW(DownloadReader, kMemAudio)();
    reader->download = download;
    reader->position = 0;
    reader->estimatedSize = size;
    *fileSize = size;
    *handle = download;
    *userData = reader;
    download->UnlockPartialData();
    return FMOD_OK;
}

FMOD_RESULT AudioClip::WWWClose(void* handle, void* userData)
{
    if (handle == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    DownloadReader* reader = static_cast<DownloadReader*>(userData);
    if (reader != nullptr)
        ZUVEV_DELETE(reader, kMemAudio);
    return FMOD_OK;
}

FMOD_RESULT AudioClip::WWWRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData)
{
    if (handle == nullptr || userData == nullptr || bytesRead == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    DownloadReader& reader = *static_cast<DownloadReader*>(userData);
    WWW* download = static_cast<WWW*>(handle);
    *bytesRead = 0;
    download->LockPartialData();
    const size_t received = download->GetPartialSize();
    if (received < reader.position)
    {
        download->UnlockPartialData();
        return FMOD_ERR_NOTREADY;
    }
    const size_t count = std::min<size_t>(received - reader.position, size);
    if (count != 0)
        memcpy(buffer, download->GetPartialData() + reader.position, count);
    reader.position += (uint32_t)count;
    download->UnlockPartialData();
    *bytesRead = (unsigned int)count;
    return count < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT AudioClip::WWWSeek(void* handle, unsigned int position, void* userData)
{
    if (handle == nullptr || userData == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    DownloadReader& reader = *static_cast<DownloadReader*>(userData);
    WWW* download = static_cast<WWW*>(handle);
    download->LockPartialData();
    if (position > download->GetPartialSize() || position > reader.estimatedSize)
    {
        download->UnlockPartialData();
        return FMOD_ERR_FILE_COULDNOTSEEK;
    }
    reader.position = position;
    download->UnlockPartialData();
    return FMOD_OK;
}

// ---- The PCM callbacks ----

FMOD_RESULT AudioClip::moviepcmread(FMOD::Sound* sound, void* data, unsigned int size)
{
    AudioClip* clip = OwningClip(sound);
    if (clip == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    if (clip->m_LegacyData == nullptr)
    {
        LogNotLegacy("static FMOD_RESULT AudioClip::moviepcmread(FMOD_SOUND *, void *, unsigned int)", *clip);
        return FMOD_ERR_FILE_NOTFOUND;
    }
    return clip->GetQueuedAudioData(&data, size) ? FMOD_OK : FMOD_ERR_NOTREADY;
}

FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned int size)
{
    AudioClip* clip = OwningClip(sound);
    if (clip == nullptr)
        return FMOD_ERR_FILE_EOF;
    if (clip->m_LegacyData == nullptr)
    {
        LogNotLegacy("static FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD_SOUND *, void *, unsigned int)", *clip);
        return FMOD_ERR_FILE_EOF;
    }
    AudioManager* audio = GetAudioManagerPtr();
    if (audio == nullptr)
        return FMOD_ERR_FILE_EOF;
    ScopedThreadAttach attach(clip->m_LegacyData->domain);
    AudioScriptBufferManager& buffers = audio->GetScriptBufferManager();
    Mutex::AutoLock lock(buffers.GetPCMReadLock());
    ScriptingArrayPtr array = nullptr;
    buffers.GetPCMReadArray(size / 4, array);
    ScriptingObjectPtr target = clip->GetCachedScriptingObject();
    if (array == nullptr || target == nullptr)
        return FMOD_OK;
    ScriptingInvocation invocation(clip->m_LegacyData->pcmReaderMethod);
    invocation.object = target;
    invocation.logException = false;
    invocation.Arguments().AddArray(array);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception, false);
    if (exception != nullptr)
    {
        Scripting::LogException(exception, clip->GetInstanceID(), "");
        return FMOD_OK;
    }
    // The array holds size / 4 floats: copy what it holds, zero the rest.
    const size_t available = (size_t)scripting_array_length(array) * sizeof(float);
    const size_t copied = std::min<size_t>(size, available);
    if (copied != 0)
        memcpy(data, scripting_array_element_ptr(array, 0, sizeof(float)), copied);
    if (copied < size)
        memset(static_cast<uint8_t*>(data) + copied, 0, size - copied);
    return FMOD_OK;
}

FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback(FMOD::Sound* sound, int, unsigned int position, FMOD_TIMEUNIT)
{
    AudioClip* clip = OwningClip(sound);
    if (clip == nullptr)
        return FMOD_ERR_FILE_COULDNOTSEEK;
    if (clip->m_LegacyData == nullptr)
    {
        LogNotLegacy("static FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback(FMOD_SOUND *, int, unsigned int, FMOD_TIMEUNIT)", *clip);
        return FMOD_ERR_FILE_COULDNOTSEEK;
    }
    ScopedThreadAttach attach(clip->m_LegacyData->domain);
    ScriptingObjectPtr target = clip->GetCachedScriptingObject();
    if (target == nullptr)
        return FMOD_OK;
    ScriptingInvocation invocation(clip->m_LegacyData->pcmSetPositionMethod);
    invocation.object = target;
    invocation.logException = false;
    invocation.Arguments().AddInt((int32_t)position);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception, false);
    if (exception != nullptr)
        Scripting::LogException(exception, clip->GetInstanceID(), "");
    return FMOD_OK;
}

void RegisterClass_AudioClip()
{
    RegisterInitializeClassCallback(AudioClip::GetClassIDStatic(), &AudioClip::RegisterClass, nullptr, nullptr, nullptr);
}
