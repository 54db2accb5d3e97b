#pragma once
// The audio asset. SampleClip (class 271) holds the description of a piece
// of audio data kept outside the object (a resource file at an offset), how
// it loads (decompressed, compressed in memory or streamed; in the
// background or not; at load time or on request) and the sound handle the
// sound manager gives for it. AudioClip (class 83) is the serialized asset:
// it derives the kit's mode from that description, loads at load time
// (finishing on the main thread what the loading thread opened) and hands
// out channels. A clip made at run time around a download, a movie's audio
// or script callbacks that produce samples carries a legacy record.
//
// Threads: main thread; AwakeFromLoadThreaded on the loading thread; the
// download file functions on the kit's file and stream threads (or the
// main thread for a blocking open); the movie and script PCM callbacks on
// whichever thread the kit reads the sound on.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Audio/FMOD.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/File/StreamedResource.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Threads/Mutex.h"

class MoviePlayback;
class SoundChannel;
class WWW;

class SampleClip : public NamedObject
{
public:
    enum LoadType
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreaming = 2,
    };

    SampleClip(MemLabelIdentifier label, ObjectCreationMode mode);
    ~SampleClip() override;

    // Releases the sound handle and leaves the list of clips loaded on request.
    void MainThreadCleanup() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 271; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // Only the name.
    DECLARE_OBJECT_SERIALIZE()

    // The instance's load state; 0 when audio is disabled or nothing is loaded.
    virtual int GetLoadState() const;

    // True with audio disabled; false when preloaded or loaded already.
    bool LoadAudioData();
    // True with audio disabled; false for a preloaded clip (logged) or one
    // whose data is not loaded; else disposes its sound and siblings.
    bool UnloadAudioData();
    // The handle for the resource, when the data is preloaded or loaded on request.
    void LoadBaseSound();
    FMOD_MODE CalculateFMODMode() const;
    uint32_t CalculateFlags() const;
    int GetCompressionFormat() const { return m_CompressionFormat; }
    // Empty with audio disabled; a start time other than 0 is a DSP-clock start delay.
    SoundChannel AllocateChannel(bool paused, uint64_t startTime);

    const SoundHandle& GetSoundHandle() const { return m_Sound; }
    bool IsAudioDataLoaded() const { return m_AudioDataLoaded; }
    // The effective load type: short stereo streams kept compressed, compressed multichannel clips streamed.
    int GetEffectiveLoadType() const;

    int m_Frequency = 0;
    int m_Channels = 0;
    int m_BitsPerSample = 0;
    bool m_IsTrackerFormat = false;
    float m_Length = 0.0F;
    int m_LoadType = kDecompressOnLoad;
    SoundHandle m_Sound;
    int m_SubsoundIndex = 0;
    bool m_PreloadAudioData = true;
    bool m_LoadInBackground = false;
    bool m_Legacy3D = false;
    StreamedResource m_Resource;
    int m_CompressionFormat = 0;
    ListNode<SampleClip> m_ModifiedNode{ this };

protected:
    bool m_AudioDataLoaded = false;
};

class AudioClip : public SampleClip
{
public:
    // The record of a clip made at run time around a download, a movie or script callbacks.
    struct LegacyData
    {
        FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
        FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
        // Decoded movie audio waiting to be played, under m_AudioQueueMutex.
        std::vector<uint8_t> audioQueue;
        static Mutex m_AudioQueueMutex;
        bool userPCM = false;
        int userPCMLength = 0;  // samples per channel
        bool streamUserPCM = true;
        WWW* download = nullptr; // retained while the clip uses it
        bool externalStream = false;
        MoviePlayback* movie = nullptr;
        ScriptingDomainPtr domain = nullptr;
        ScriptingMethodVu2Rid pcmReaderMethod;
        ScriptingMethodVu2Rid pcmSetPositionMethod;
        bool streamDownload = false;
        bool compressed = false;
    };

    AudioClip(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AudioClip() override;

    // Releases the sound, detaches and releases the download, leaves the on-request list.
    void MainThreadCleanup() override;
    // With the loaded-on-the-loading-thread flag the preloaded instance
    // becomes the clip's sound; without it LoadSound.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Opens the preloaded data on the loading thread.
    void AwakeFromLoadThreaded() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 83; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // The handle released, then made anew; true when it reaches an instance.
    bool LoadSound();
    SoundHandle CreateSound();
    // Releases the sound handle (the audio manager's CloseFMOD).
    void Cleanup();
    // Leaves the on-request list and reloads the object from its file.
    bool Reload();

    void EnableLegacyMode();
    LegacyData* GetLegacyData() const { return m_LegacyData; }
    // Around a download or a movie; false (logged) for an unknown type, a
    // streamed tracker file or Ogg Vorbis.
    bool InitStream(WWW* download, MoviePlayback* movie, bool stream, bool compressed, FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN);
    // Null when audio is disabled.
    MoviePlayback* GetMovie() const;
    // Takes size bytes from the front of the movie audio queue; false (nothing taken) when fewer are queued.
    bool GetQueuedAudioData(void** buffer, unsigned int size);
    // Appends decoded movie audio (the movie's producer).
    void QueueAudioData(const void* data, unsigned int size);

    // Case-insensitive; 0 for no known type.
    static FMOD_SOUND_TYPE GetFormatFromExtension(const std::string& extension);
    static bool IsFormatSupportedByPlatform(const std::string& extension);

    // The kit's file functions over a download (the reader state is the user data).
    static FMOD_RESULT WWWOpen(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
    static FMOD_RESULT WWWClose(void* handle, void* userData);
    static FMOD_RESULT WWWRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData);
    static FMOD_RESULT WWWSeek(void* handle, unsigned int position, void* userData);
    // PCM callbacks of movie and user-PCM sounds.
    static FMOD_RESULT moviepcmread(FMOD::Sound* sound, void* data, unsigned int size);
    static FMOD_RESULT ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned int size);
    static FMOD_RESULT ScriptPCMSetPositionCallback(FMOD::Sound* sound, int subsound, unsigned int position, FMOD_TIMEUNIT type);

    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer);

private:
    LegacyData* m_LegacyData = nullptr;
    SoundHandle::Instance* m_PreloadedInstance = nullptr;
};

// ASCII A to Z lowered.
std::string ToLower(const std::string& text);

void RegisterClass_SampleClip();
void RegisterClass_AudioClip();
