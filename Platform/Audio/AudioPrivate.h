#pragma once
// The layer's own state behind the kit's objects (FMOD.h).

#include "Platform/Audio/AudioDecoder.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/FMOD.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace FMOD
{
enum class SoundKind
{
    Sample,           // one AL buffer
    Stream,           // decoded while it plays, one channel at a time
    CompressedSample, // its encoded bytes in memory, decoded by each channel
    UserStream,       // the PCM read callback fills it while it plays
};

void* KitAllocKept(size_t size, FMOD_MEMORY_TYPE type);
void KitFreeKept(void* data);

// Decoded samples: sample data of the kit's memory callbacks (freed by the
// function they came from), grown without zeroing what the decoder writes
// over at once.
template<class T>
struct DefaultInitAllocator
{
    typedef T value_type;
    DefaultInitAllocator() = default;
    template<class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) {}
    T* allocate(size_t n)
    {
        void* data = KitAllocKept(n * sizeof(T), FMOD_MEMORY_SAMPLEDATA);
        if (!data)
            throw std::bad_alloc();
        return static_cast<T*>(data);
    }
    void deallocate(T* data, size_t) { KitFreeKept(data); }
    template<class U>
    bool operator==(const DefaultInitAllocator<U>&) const { return true; }
    template<class U>
    bool operator!=(const DefaultInitAllocator<U>&) const { return false; }
    template<class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template<class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
typedef std::vector<float, DefaultInitAllocator<float>> SampleVector;

struct SoundState
{
    Sound self;
    SystemState* system = nullptr;
    FMOD_MODE mode = 0;
    SoundKind kind = SoundKind::Sample;
    std::atomic<int> openState{ FMOD_OPENSTATE_LOADING };
    FMOD_RESULT openResult = FMOD_OK;
    int channels = 0;
    int rate = 0;
    uint64_t frames = 0;
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_PCM16;
    int bits = 16;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0; // inclusive; 0 with frames 0 until known
    ALuint buffer = 0;
    ALuint reversed = 0; // a reversed copy, made when a negative frequency first asks
    SampleVector samples; // kept for the reversed copy
    std::unique_ptr<Decoder> stream; // Stream: the one decoder
    std::vector<uint8_t> bytes;      // CompressedSample: the encoded bytes
    DecoderHints hints;
    FMOD_CREATESOUNDEXINFO user{}; // UserStream: callbacks and format
    void* userData = nullptr;
    std::vector<ChannelState*> channelsPlaying;
    bool released = false;
};

// One queued buffer of a stream channel: which frames of the sound it holds.
struct QueuedBlock
{
    ALuint buffer;
    uint64_t start;
    uint64_t frames;
};

// What reaches a voice's AL sources from the units and reverbs above it: a
// direct filter and up to kMaxSends effect sends, each with its filter.
const int kMaxSends = 4;
struct FilterParams
{
    ALint type = AL_FILTER_NULL;
    float gain = 1.0f;
    float gainHF = 1.0f;
    float gainLF = 1.0f;
    bool operator==(const FilterParams& o) const
    {
        return type == o.type && gain == o.gain && gainHF == o.gainHF && gainLF == o.gainLF;
    }
    bool operator!=(const FilterParams& o) const { return !(*this == o); }
};
struct Routing
{
    FilterParams direct;
    ALuint slot[kMaxSends] = {};
    FilterParams send[kMaxSends];
};

// A queue of rendered blocks that plays as a direct-channels source in a
// device: each block queued after a render plays in the next one.
struct BlockStream
{
    ALuint source = 0;
    std::vector<ALuint> buffers; // every buffer it made
    std::vector<ALuint> spare;   // played out, ready for the next block
};

// A group whose chain holds custom units (below the master) renders its
// subtree on a loopback device of its own; after each render its chain runs
// over the block, which plays in the parent level one block later.
struct MixLevel
{
    SystemState* system = nullptr;
    GroupState* group = nullptr;
    MixLevel* parent = nullptr; // nullptr: the system's own device
    unsigned int depth = 1;     // levels from the system's device down to this one
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> freeSources;
    ALuint routeFilter = 0;
    // Sample buffers on this device: (sound, reversed) -> buffer.
    struct Buffer
    {
        const SoundState* sound;
        bool reversed;
        ALuint buffer;
    };
    std::vector<Buffer> buffers;
    // The system's effect slots (a built-in unit's or a reverb's) that this
    // device's channels send to, copied here and kept in step.
    struct Slot
    {
        const void* owner;
        ALuint effect;
        ALuint slot;
    };
    std::vector<Slot> slots;
    std::vector<float> block;               // the subtree's render
    std::vector<std::vector<float>> nodes;  // the chain's outputs (head first)
    BlockStream stream;                     // in the parent level's device
};

struct ChannelState
{
    Channel* self = nullptr; // the handle callers hold; it outlives this state
    SystemState* system = nullptr;
    MixLevel* level = nullptr; // where its sources live (nullptr: the system's device)
    SoundState* sound = nullptr;
    DSPState* dsp = nullptr; // playDSP: a silent voice that carries the unit
    GroupState* group = nullptr;
    bool paused = true;
    bool mute = false;
    bool ended = false;     // stopped or played out: END queued
    bool delivered = false; // END delivered: freed at the next update
    float volume = 1.0f;
    float frequency = 0.0f;
    float pan = 0.0f;
    int priority = 128;
    FMOD_MODE mode = 0;
    uint64_t delay[FMOD_DELAYTYPE_MAX] = {};
    FMOD_VECTOR position{ 0, 0, 0 };
    FMOD_VECTOR velocity{ 0, 0, 0 };
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float dopplerLevel = 1.0f;
    float panLevel = 1.0f;
    float spread = 0.0f;
    FMOD_REVERB_CHANNELPROPERTIES reverb{};
    FMOD_CHANNEL_CALLBACK callback = nullptr;
    void* userData = nullptr;

    // Rendering.
    ALuint source[2] = { 0, 0 }; // [0] 2D or 3D; [1] the 3D half of a pan-level pair
    bool alPlaying = false;
    bool reversedBound = false;
    double virtualPosition = 0.0; // frames, while the channel has no source
    float distanceGain = 1.0f;    // the rolloff answer of the last update
    float dopplerPitch = 1.0f;
    std::unique_ptr<Decoder> decoder; // CompressedSample: this channel's own
    std::deque<QueuedBlock> queue;
    uint64_t decodePosition = 0;
    bool decodeEnded = false;
    Routing routed;          // what the sources were last given
    bool routedValid = false; // false: give them everything again
    // What each source was last placed with, so that a push repeats no AL
    // call (each takes the context's locks): unknown (NaN, -1) from the
    // moment a source is bound to the slot.
    struct Placed
    {
        ALint relative = -1;
        ALfloat pitch = std::numeric_limits<float>::quiet_NaN();
        ALfloat gain = std::numeric_limits<float>::quiet_NaN();
        ALfloat position[3] = { std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f };
        ALfloat angles[2] = { std::numeric_limits<float>::quiet_NaN(), 0.0f };
    };
    Placed placed[2];
    BlockStream dspStream;    // playDSP: the unit's blocks, in its level's device
};

struct ConnectionState
{
    DSPConnection self;
    DSPState* input = nullptr;
    DSPState* output = nullptr;
    float mix = 1.0f;
};

struct DSPState
{
    DSP self;
    SystemState* system = nullptr;
    FMOD_DSP_DESCRIPTION description{};
    FMOD_DSP_STATE state{};
    std::string name;
    bool bypass = false;
    bool active = true;
    GroupState* chainOf = nullptr; // the group whose chain holds it
    GroupState* headOf = nullptr;  // the group it heads
    std::vector<DSPState*> inputs;
    std::vector<DSPState*> outputs;
    // The connections of inputs and outputs, index for index (owned by the system).
    std::vector<ConnectionState*> inputLinks;
    std::vector<ConnectionState*> outputLinks;
    std::vector<float> parameters;
    void* userData = nullptr;
    // Built-in units (createDSPByType): their type, and the AL effect and
    // slot of those that become a send (0 for filters and the pass-through).
    int builtin = FMOD_DSP_TYPE_UNKNOWN;
    ALuint effect = 0;
    ALuint slot = 0;
};

struct ReverbState
{
    Reverb self;
    SystemState* system = nullptr;
    FMOD_VECTOR position{ 0, 0, 0 };
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    FMOD_REVERB_PROPERTIES properties{};
    bool active = false;
    void* userData = nullptr;
    ALuint effect = 0;
    ALuint slot = 0;
};

struct GroupState
{
    ChannelGroup self;
    SystemState* system = nullptr;
    std::string name;
    GroupState* parent = nullptr;
    std::vector<GroupState*> children;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool paused = false;
    float audibilityFactor = 1.0f;
    DSPState* head = nullptr;
    std::vector<DSPState*> chain; // units after the head, in processing order
    void* userData = nullptr;
    MixLevel* level = nullptr; // set while its chain holds custom units
};

// A live channel in the voice choice of an update.
struct RankedChannel
{
    int priority;
    float audibility;
    size_t order;
    ChannelState* channel;
};

struct SystemState
{
    System self;
    std::recursive_mutex lock; // the render lock: every call and every render
    bool initialized = false;
    FMOD_OUTPUTTYPE output = FMOD_OUTPUTTYPE_AUTODETECT;
    int driver = 0;
    FMOD_SPEAKERMODE speakerMode = FMOD_SPEAKERMODE_STEREO;
    int sampleRate = 48000;
    unsigned int bufferLength = 1024;
    int bufferCount = 4;
    int realVoices = 32;
    int maxChannels = 0;
    int outputChannels = 2;
    ALCenum outputLayout = ALC_STEREO_SOFT; // the loopback devices' channel layout
    unsigned int streamBufferBytes = 16384;
    FMOD_FILE_OPENCALLBACK fileOpen = nullptr;
    FMOD_FILE_CLOSECALLBACK fileClose = nullptr;
    FMOD_FILE_READCALLBACK fileRead = nullptr;
    FMOD_FILE_SEEKCALLBACK fileSeek = nullptr;
    FMOD_SYSTEM_CALLBACK callback = nullptr;
    FMOD_3D_ROLLOFFCALLBACK rolloff = nullptr;
    float dopplerScale = 1.0f;
    float distanceFactor = 1.0f;
    float rolloffScale = 1.0f;
    FMOD_VECTOR listenerPosition{ 0, 0, 0 };
    FMOD_VECTOR listenerVelocity{ 0, 0, 0 };
    FMOD_VECTOR listenerForward{ 0, 0, 1 };
    FMOD_VECTOR listenerUp{ 0, 1, 0 };
    void* userData = nullptr;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::atomic<uint64_t> clock{ 0 };
    uint64_t clockStartNs = 0;
    uint64_t framesDueBase = 0;
    std::vector<ALuint> freeSources;
    std::vector<std::unique_ptr<ChannelState>> channels;
    std::vector<RankedChannel> ranked; // the voice choice's scratch: its capacity kept across updates
    // Channel handles: one whose channel is gone answers FMOD_ERR_INVALID_HANDLE,
    // and is reused only after thousands of later plays.
    std::vector<std::unique_ptr<Channel>> handles;
    std::deque<Channel*> freeHandles;
    std::vector<std::unique_ptr<SoundState>> sounds;
    std::vector<std::unique_ptr<GroupState>> groups;
    std::vector<std::unique_ptr<DSPState>> units;
    std::vector<std::unique_ptr<ReverbState>> reverbs;
    std::vector<std::unique_ptr<ConnectionState>> connections;
    std::deque<ConnectionState*> deadConnections; // unlinked, kept a while for stale handles
    std::vector<std::unique_ptr<MixLevel>> levels; // parents before children
    bool levelsDirty = false; // the graph or a channel's group changed: SyncLevels before the next render
    ALuint routeFilter = 0; // scratch: AL copies a filter's values when a source takes it
    int maxSends = 0;       // the context's auxiliary sends (at most kMaxSends used)
    GroupState* master = nullptr;
    DSPState* soundcard = nullptr;
    std::vector<float> block;
    std::vector<float> scratch;
    std::vector<float> decodeScratch;
    FMOD_OUTPUTTAPCALLBACK tap = nullptr;
    void* tapUserData = nullptr;

    // Non-blocking opens.
    std::thread loader;
    std::mutex loaderLock;
    std::condition_variable loaderWake;
    std::deque<std::function<void()>> loaderQueue;
    bool loaderStop = false;

    // Output devices (SDL), when the process asks for them.
    uint32_t sdlDevice = 0;
    int sdlDeviceCount = -1;
};

// Memory of the layer's own blocks, through the installed callbacks.
void* KitAlloc(size_t size, FMOD_MEMORY_TYPE type);
void KitFree(void* block, FMOD_MEMORY_TYPE type);

// Makes the system's context current on the calling thread (under its lock).
void MakeCurrent(SystemState& system);

// Renders one block of bufferLength frames into system.block.
void RenderBlock(SystemState& system);

// The test hooks (Testing/AudioKitTesting.h): records the call in the
// journal when it is on; a failure injected for the call is the answer
// (FMOD_OK: none).
FMOD_RESULT KitCallHook(const char* call, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The fake driver list of the test hooks: its count (-1: none, the real
// list answers), and whether a change waits for the next update (taken).
int FakeDriverCount();
bool TakeFakeDriverListChange();
}

// At the top of a hooked call: an injected failure returns at once.
#define KIT_CALL(call, ...)                                                  \
    do                                                                       \
    {                                                                        \
        const FMOD_RESULT injected_ = FMOD::KitCallHook(call, __VA_ARGS__);  \
        if (injected_ != FMOD_OK)                                            \
            return injected_;                                                \
    } while (0)

namespace FMOD
{
// Channels (AudioChannel.cpp), all under the render lock.
void PushChannel(ChannelState& channel);  // gains, pitch, placement and routing to its sources
void PushPlacement(ChannelState& channel); // gains, pitch and placement alone (its routing unchanged)
void PushGroup(GroupState& group);        // every channel in the group's subtree
void EndChannel(ChannelState& channel);   // stops it; its END waits for the next update
void RebindVoices(SystemState& system);   // real voices by priority, then audibility
void UpdateChannel3D(SystemState& system, ChannelState& channel);
uint64_t ChannelPosition(ChannelState& channel);
void SeekChannel(ChannelState& channel, uint64_t frame);
bool FirstPlay(ChannelState& channel); // binds a source when one is free
void DestroyChannel(ChannelState& channel);
void ReleaseUnit(DSPState& unit);
// Units' links, each with its connection (owned by the system).
ConnectionState* Link(DSPState* input, DSPState* output);
void Unlink(DSPState* input, DSPState* output); // every link from input to output
// Frames of the sound a channel plays (0 for a DSP voice or an unknown length).
uint64_t SoundFrames(const ChannelState& channel);

// Streamed levels (AudioLevels.cpp), under the render lock.
// A loopback device and context in the system's format and voices:
// FMOD_ERR_INVALID_PARAM for a format the device refuses.
FMOD_RESULT OpenLoopback(SystemState& system, ALCdevice*& device, ALCcontext*& context);
void ReleaseSources(ChannelState& channel); // its voices back to its device's free list
float GroupGain(const GroupState* group);   // volumes (0 when muted) from the group up
bool GroupPaused(const GroupState* group);  // the group or one above it paused
void ApplyListener(const SystemState& system); // the listener to the current context (AL's axes)
void SyncLevels(SystemState& system);    // levels for the groups that need one; channels moved to theirs
void RenderLevels(SystemState& system, size_t offset, unsigned int frames); // each level's device into its block
void StreamLevels(SystemState& system);  // after a block: chains run, blocks queued in the parents, DSP channels fed
void CloseLevels(SystemState& system);
void ReleaseDSPStream(ChannelState& channel);
void ForgetSoundBuffers(SystemState& system, const SoundState& sound);
ALuint LevelBuffer(ChannelState& channel, bool reversed); // the sample buffer on the channel's device
unsigned int LevelLatency(const MixLevel* level);        // frames from the level to the output
// Makes a context current for a scope, and the one before it again after.
struct ContextScope
{
    explicit ContextScope(ALCcontext* context);
    explicit ContextScope(const ChannelState& channel);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
    ALCcontext* previous;
    bool switched;
};
inline std::vector<ALuint>& FreeSourcesOf(ChannelState& c);

// Effects (AudioEffects.cpp), under the render lock.
void RouteChannel(ChannelState& channel);     // filters and sends of the units and reverbs above it
void ClearRouting(ChannelState& channel);     // before its sources go back to the free list
void RerouteGroup(GroupState& group);         // every channel in the group's subtree
void RerouteAll(SystemState& system);
void ApplyBuiltinUnit(DSPState& unit);        // a built-in unit's parameters to its AL effect
void ReleaseUnitEffect(DSPState& unit);       // its AL effect and slot
void ReleaseEffects(SystemState& system);     // every AL effect, slot and filter, at close
}

namespace FMOD
{
// A new channel in the system's list, with its handle.
ChannelState& NewChannel(SystemState& system);
// Drops the channels whose END went out (all of them with everything).
void DropChannels(SystemState& system, bool everything);

// Destroys the one object of an owning list that is at `object`.
template<class T>
void EraseOwned(std::vector<std::unique_ptr<T>>& list, const T* object)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object)
        {
            list.erase(list.begin() + long(i));
            return;
        }
}

// Runs a job on the system's loader thread (started on first use).
void RunOnLoader(SystemState& system, std::function<void()> job);

inline std::vector<ALuint>& FreeSourcesOf(ChannelState& c) { return c.level ? c.level->freeSources : c.system->freeSources; }

// The AL buffer format of interleaved floats; 0 for a channel count AL has none for.
inline ALenum FloatFormatOf(int channels)
{
    switch (channels)
    {
    case 1: return AL_FORMAT_MONO_FLOAT32;
    case 2: return AL_FORMAT_STEREO_FLOAT32;
    case 4: return alGetEnumValue("AL_FORMAT_QUAD32");
    case 6: return alGetEnumValue("AL_FORMAT_51CHN32");
    case 7: return alGetEnumValue("AL_FORMAT_61CHN32");
    case 8: return alGetEnumValue("AL_FORMAT_71CHN32");
    default: return 0;
    }
}
}
