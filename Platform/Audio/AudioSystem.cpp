// The system: the loopback device of OpenAL Soft that every render draws
// from, its clock, the output (SDL2's devices, or none: renders due by the
// platform clock in update), END delivery and the loader thread.

#include "Platform/Audio/AudioPrivate.h"
#include "Platform/Clock/PlatformClock.h"

#include <SDL2/SDL.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace FMOD
{
namespace
{
FMOD_MEMORY_ALLOCCALLBACK s_Alloc = nullptr;
FMOD_MEMORY_FREECALLBACK s_Free = nullptr;
FMOD_MEMORY_TYPE s_TypeMask = 0;
unsigned int s_DebugLevel = 0;
bool s_UseDevices = false;

// OpenAL Soft reads its configuration once, from the file ALSOFT_CONF names:
// ours lives in an anonymous memory file, so no file is left on disk.
void InstallConfiguration()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static const char kConf[] =
            "[general]\n"
            "drivers = null\n" // the loopback device needs no backend: none is probed
            "hrtf = false\n"
            "output-limiter = false\n"
            "dither = false\n"
            "stereo-encoding = panpot\n"
            "stereo-mode = speakers\n"
            "resampler = linear\n"
            "volume-adjust = 0\n";
        int fd = memfd_create("engine-alsoft.conf", 0);
        if (fd < 0 || write(fd, kConf, sizeof kConf - 1) != ssize_t(sizeof kConf - 1))
            return;
        char path[64];
        snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        setenv("ALSOFT_CONF", path, 1);
        setenv("ALSOFT_LOGLEVEL", "0", 0);
    });
}

ALCenum ChannelsOfMode(FMOD_SPEAKERMODE mode, int& count)
{
    switch (mode)
    {
    case FMOD_SPEAKERMODE_MONO: count = 1; return ALC_MONO_SOFT;
    case FMOD_SPEAKERMODE_QUAD: count = 4; return ALC_QUAD_SOFT;
    case FMOD_SPEAKERMODE_SURROUND:
    case FMOD_SPEAKERMODE_5POINT1: count = 6; return ALC_5POINT1_SOFT;
    case FMOD_SPEAKERMODE_7POINT1: count = 8; return ALC_7POINT1_SOFT;
    default: count = 2; return ALC_STEREO_SOFT;
    }
}

void Debug(const char* text)
{
    if (s_DebugLevel)
        fprintf(stderr, "audio: %s\n", text);
}

uint64_t NowNs() { return TimeToNanoseconds(GetMonotonicTicks()); }

bool SdlAudioUp()
{
    if (SDL_WasInit(SDL_INIT_AUDIO))
        return true;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// SDL's thread pulls blocks (the device was opened with blocks of the DSP buffer length).
struct SdlPull
{
    static void Callback(void* user, Uint8* stream, int length)
    {
        SystemState& sys = *static_cast<SystemState*>(user);
        std::lock_guard<std::recursive_mutex> guard(sys.lock);
        size_t frameBytes = sizeof(float) * size_t(sys.outputChannels);
        size_t blockBytes = frameBytes * sys.bufferLength;
        size_t written = 0;
        while (written < size_t(length))
        {
            RenderBlock(sys);
            size_t n = std::min(blockBytes, size_t(length) - written);
            memcpy(stream + written, sys.block.data(), n);
            written += n;
        }
    }
};

// Devices SDL lists; a driver with only a default device counts one.
int SdlDeviceCount()
{
    if (!SdlAudioUp())
        return 0;
    int n = SDL_GetNumAudioDevices(0);
    if (n <= 0 && SDL_GetCurrentAudioDriver())
        n = 1;
    return std::max(0, n);
}

// The device's GUID: the MD5 of its name (RFC 1321, compact).
void Md5(const char* text, uint8_t out[16])
{
    static const uint32_t k[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1,
        0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453,
        0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942,
        0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05,
        0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d,
        0x85845dd1, 0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391 };
    static const int r[64] = { 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
                               4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21 };
    size_t length = strlen(text);
    std::vector<uint8_t> m(text, text + length);
    m.push_back(0x80);
    while (m.size() % 64 != 56)
        m.push_back(0);
    uint64_t bits = uint64_t(length) * 8;
    for (int i = 0; i < 8; ++i)
        m.push_back(uint8_t(bits >> (8 * i)));
    uint32_t h[4] = { 0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476 };
    for (size_t off = 0; off < m.size(); off += 64)
    {
        uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(m[off + 4 * size_t(i)]) | uint32_t(m[off + 4 * size_t(i) + 1]) << 8 | uint32_t(m[off + 4 * size_t(i) + 2]) << 16 |
                   uint32_t(m[off + 4 * size_t(i) + 3]) << 24;
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        for (int i = 0; i < 64; ++i)
        {
            uint32_t f;
            int g;
            if (i < 16) f = (b & c) | (~b & d), g = i;
            else if (i < 32) f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
            else if (i < 48) f = b ^ c ^ d, g = (3 * i + 5) % 16;
            else f = c ^ (b | ~d), g = (7 * i) % 16;
            uint32_t t = d;
            d = c;
            c = b;
            uint32_t x = a + f + k[i] + w[g];
            b = b + ((x << r[i]) | (x >> (32 - r[i])));
            a = t;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d;
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = uint8_t(h[i] >> (8 * j));
}

std::string SdlDeviceName(int index)
{
    const char* name = SDL_GetNumAudioDevices(0) > index ? SDL_GetAudioDeviceName(index, 0) : nullptr;
    return name ? name : "Default";
}

void StopLoader(SystemState& sys)
{
    {
        std::lock_guard<std::mutex> guard(sys.loaderLock);
        sys.loaderStop = true;
    }
    sys.loaderWake.notify_all();
    if (sys.loader.joinable())
        sys.loader.join();
    sys.loaderStop = false;
    sys.loaderQueue.clear();
}

GroupState* NewGroup(SystemState& sys, const char* name)
{
    sys.groups.emplace_back(new GroupState);
    GroupState* g = sys.groups.back().get();
    g->self.m_State = g;
    g->system = &sys;
    g->name = name ? name : "";
    sys.units.emplace_back(new DSPState);
    DSPState* head = sys.units.back().get();
    head->self.m_State = head;
    head->system = &sys;
    head->name = "ChannelGroup";
    head->headOf = g;
    head->state.instance = &head->self;
    g->head = head;
    return g;
}
}

void* KitAlloc(size_t size, FMOD_MEMORY_TYPE type)
{
    if (s_Alloc && (s_TypeMask & type) == type)
        return s_Alloc(unsigned(size), type, "Platform/Audio");
    return malloc(size);
}

// A long-lived block: its header keeps the free function it came with, so
// that it is freed right even after the callbacks change.
namespace
{
struct KeptBlockHeader
{
    FMOD_MEMORY_FREECALLBACK free;
    FMOD_MEMORY_TYPE type;
};
const size_t kKeptHeader = 16;
static_assert(sizeof(KeptBlockHeader) <= kKeptHeader, "the header fits its 16 bytes");
}

void* KitAllocKept(size_t size, FMOD_MEMORY_TYPE type)
{
    const bool callbacks = s_Alloc && s_Free && (s_TypeMask & type) == type;
    void* block = callbacks ? s_Alloc(unsigned(size + kKeptHeader), type, "Platform/Audio") : malloc(size + kKeptHeader);
    if (!block)
        return nullptr;
    KeptBlockHeader* header = static_cast<KeptBlockHeader*>(block);
    header->free = callbacks ? s_Free : nullptr;
    header->type = type;
    return static_cast<char*>(block) + kKeptHeader;
}

void KitFreeKept(void* data)
{
    if (!data)
        return;
    void* block = static_cast<char*>(data) - kKeptHeader;
    const KeptBlockHeader header = *static_cast<KeptBlockHeader*>(block);
    if (header.free)
        header.free(block, header.type, "Platform/Audio");
    else
        free(block);
}

void KitFree(void* block, FMOD_MEMORY_TYPE type)
{
    if (!block)
        return;
    if (s_Free && (s_TypeMask & type) == type)
        s_Free(block, type, "Platform/Audio");
    else
        free(block);
}

void MakeCurrent(SystemState& sys)
{
    if (sys.context && alcGetThreadContext() != sys.context)
        alcSetThreadContext(sys.context);
}

void RunOnLoader(SystemState& sys, std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> guard(sys.loaderLock);
        sys.loaderQueue.push_back(std::move(job));
        if (!sys.loader.joinable())
            sys.loader = std::thread([&sys] {
                for (;;)
                {
                    std::function<void()> next;
                    {
                        std::unique_lock<std::mutex> lock(sys.loaderLock);
                        sys.loaderWake.wait(lock, [&] { return sys.loaderStop || !sys.loaderQueue.empty(); });
                        if (sys.loaderStop)
                            return;
                        next = std::move(sys.loaderQueue.front());
                        sys.loaderQueue.pop_front();
                    }
                    next();
                }
            });
    }
    sys.loaderWake.notify_one();
}
}

using namespace FMOD;

static const char* const kErrorTexts[] = {
    "No errors.",
    "Tried to call lock a second time before unlock was called.",
    "Tried to call a function on a data type that does not allow this type of functionality.",
    "Neither NTSCSI nor ASPI could be initialised.",
    "An error occurred while initialising the CDDA subsystem.",
    "Couldn't connect to the specified CDDA device.",
    "No audio data on the CDDA disc.",
    "No CDDA devices were found.",
    "No disc was found in the CDDA device.",
    "A CDDA read error occurred.",
    "Error trying to allocate a channel.",
    "The specified channel has been reused to play another sound.",
    "A Win32 COM related error occured.",
    "DMA Failure.",
    "DSP connection error.",
    "DSP Format error.",
    "DSP connection error.",
    "DSP error.",
    "DSP connection error.",
    "Error loading file.",
    "Couldn't perform seek operation.",
    "Media was ejected while reading.",
    "End of file unexpectedly reached while trying to read essential data (truncated data?).",
    "File not found.",
    "Unwanted file access occured.",
    "Unsupported file or audio format.",
    "A HTTP error occurred.",
    "The specified resource requires authentication or is forbidden.",
    "Proxy authentication is required to access the specified resource.",
    "A HTTP server error occurred.",
    "The HTTP request timed out.",
    "The audio system is not correctly initialized.",
    "Cannot call this command after System::init.",
    "An error occured that wasn't supposed to.",
    "On Xbox 360, this memory address passed to FMOD must be physical.",
    "Value passed in was a NaN, Inf or denormalized float.",
    "An invalid object handle was used.",
    "An invalid parameter was passed to this function.",
    "An invalid seek position was passed to this function.",
    "An invalid speaker was passed to this function based on the current speaker mode.",
    "The syncpoint did not come from this sound handle.",
    "The vectors passed in are not unit length, or perpendicular.",
    "Reached maximum audible playback count for this sound's soundgroup.",
    "Not enough memory or resources.",
    "Can't use FMOD_OPENMEMORY_POINT on non PCM source data.",
    "Not enough memory or resources on console sound ram.",
    "Tried to call a command on a 3d sound when the command was meant for 2d sound.",
    "Tried to call a command on a 2d sound when the command was meant for 3d sound.",
    "Tried to use a feature that requires hardware support.",
    "Tried to use a feature that requires the software engine.",
    "Couldn't connect to the specified host.",
    "A socket error occurred.",
    "The specified URL couldn't be resolved.",
    "Operation on a non-blocking socket could not complete immediately.",
    "Operation could not be performed because specified sound/DSP connection is not ready.",
    "Error initializing output device, but more specifically, the output device is already in use and cannot be reused.",
    "Error creating hardware sound buffer.",
    "A call to a standard soundcard driver failed.",
    "Error enumerating the available driver list.",
    "Soundcard does not support the minimum features needed for this soundsystem.",
    "Error initializing output device.",
    "The output device has no hardware sources.",
    "Attempted to create a software sound but no software channels were specified in System::init.",
    "Panning only works with mono or stereo sound sources.",
    "An unspecified error has been returned from a 3rd party plugin.",
    "The number of allowed instances of a plugin has been exceeded.",
    "A requested output, dsp unit type or codec was not available.",
    "A resource that the plugin requires cannot be found.",
    "The specified sound is still in use by the event system.",
    "The specified sound is still in use by the event system.",
    "An error occured trying to initialize the recording device.",
    "Specified instance in FMOD_REVERB_PROPERTIES couldn't be set.",
    "This subsound is already being used by another sound.",
    "Shared subsounds cannot be replaced or moved from their parent stream.",
    "The subsound's mode bits do not match with the parent sound's mode bits.",
    "The error occured because the sound referenced contains subsounds.",
    "The specified tag could not be found or there are no tags.",
    "The sound created exceeds the allowable input channel count.",
    "Something in FMOD hasn't been implemented when it should be!",
    "This command failed because System::init or System::setDriver was not called.",
    "A command issued was not supported by this object.",
    "An error caused by System::update occured.",
    "The version number of this file format is not supported.",
};
static_assert(sizeof kErrorTexts / sizeof kErrorTexts[0] == FMOD_RESULT_COUNT, "one text per result");

const char* FMOD_ErrorString(FMOD_RESULT result)
{
    if (int(result) < 0 || int(result) >= FMOD_RESULT_COUNT)
        return "Unknown error.";
    return kErrorTexts[result];
}

FMOD_RESULT FMOD_Memory_Initialize(void* pool, int poolLength, FMOD_MEMORY_ALLOCCALLBACK alloc, FMOD_MEMORY_REALLOCCALLBACK, FMOD_MEMORY_FREECALLBACK free,
                                   FMOD_MEMORY_TYPE typeMask)
{
    if (pool || poolLength)
        return FMOD_ERR_UNSUPPORTED; // the layer takes no fixed pool
    if ((alloc == nullptr) != (free == nullptr))
        return FMOD_ERR_INVALID_PARAM;
    s_Alloc = alloc;
    s_Free = free;
    s_TypeMask = typeMask;
    return FMOD_OK;
}

FMOD_RESULT FMOD_Debug_SetLevel(unsigned int level)
{
    s_DebugLevel = level;
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_Create(System** system)
{
    if (!system)
        return FMOD_ERR_INVALID_PARAM;
    InstallConfiguration();
    SystemState* state = new SystemState;
    state->self.m_State = state;
    *system = &state->self;
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_SetOutputTap(System* system, FMOD_OUTPUTTAPCALLBACK tap, void* userData)
{
    if (!system || !system->m_State)
        return FMOD_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(system->m_State->lock);
    system->m_State->tap = tap;
    system->m_State->tapUserData = userData;
    return FMOD_OK;
}

void FMOD_SetUseOutputDevices(bool use) { s_UseDevices = use; }

#define SYSTEM()                                             \
    SystemState* s = m_State;                                \
    if (!s)                                                  \
        return FMOD_ERR_INVALID_HANDLE;                      \
    std::lock_guard<std::recursive_mutex> guard(s->lock);    \
    MakeCurrent(*s)

#define BEFORE_INIT()                                        \
    if (s->initialized)                                      \
    return FMOD_ERR_INITIALIZED

FMOD_RESULT System::release()
{
    if (!m_State)
        return FMOD_ERR_INVALID_HANDLE;
    close();
    delete m_State;
    return FMOD_OK;
}

FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE output)
{
    SYSTEM();
    BEFORE_INIT();
    if (output != FMOD_OUTPUTTYPE_AUTODETECT && output != FMOD_OUTPUTTYPE_NOSOUND)
        return FMOD_ERR_OUTPUT_INIT;
    s->output = output;
    return FMOD_OK;
}

FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE* output)
{
    SYSTEM();
    if (!output)
        return FMOD_ERR_INVALID_PARAM;
    *output = s->output;
    return FMOD_OK;
}

FMOD_RESULT System::getNumDrivers(int* count)
{
    SYSTEM();
    if (!count)
        return FMOD_ERR_INVALID_PARAM;
    if (FakeDriverCount() >= 0)
    {
        *count = FakeDriverCount();
        return FMOD_OK;
    }
    *count = s_UseDevices && s->output != FMOD_OUTPUTTYPE_NOSOUND ? SdlDeviceCount() : 0;
    if (s_UseDevices && s->sdlDeviceCount < 0)
        s->sdlDeviceCount = *count;
    return FMOD_OK;
}

FMOD_RESULT System::getDriverInfo(int id, char* name, int nameLength, FMOD_GUID* guid)
{
    SYSTEM();
    int count = 0;
    getNumDrivers(&count);
    if (id < 0 || id >= count)
        return FMOD_ERR_INVALID_PARAM;
    std::string text = SdlDeviceName(id);
    if (name && nameLength > 0)
        snprintf(name, size_t(nameLength), "%s", text.c_str());
    if (guid)
    {
        uint8_t digest[16];
        Md5(text.c_str(), digest);
        memcpy(guid, digest, sizeof *guid);
    }
    return FMOD_OK;
}

FMOD_RESULT System::getDriverCaps(int id, FMOD_CAPS* caps, int* outputRate, FMOD_SPEAKERMODE* speakerMode)
{
    SYSTEM();
    if (caps)
        *caps = 0;
    if (outputRate)
        *outputRate = 48000;
    if (speakerMode)
        *speakerMode = FMOD_SPEAKERMODE_STEREO; // what SDL's devices and the null output offer
    return FMOD_OK;
}

FMOD_RESULT System::setDriver(int driver)
{
    KIT_CALL("System::setDriver", "%d", driver);
    SYSTEM();
    int count = 0;
    getNumDrivers(&count);
    if (driver < 0 || (driver > 0 && driver >= count))
        return FMOD_ERR_INVALID_PARAM;
    s->driver = driver;
    return FMOD_OK;
}

FMOD_RESULT System::getDriver(int* driver)
{
    SYSTEM();
    if (!driver)
        return FMOD_ERR_INVALID_PARAM;
    *driver = s->driver;
    return FMOD_OK;
}

FMOD_RESULT System::setSoftwareChannels(int count)
{
    SYSTEM();
    BEFORE_INIT();
    if (count < 0 || count > 4095)
        return FMOD_ERR_INVALID_PARAM;
    s->realVoices = count;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareChannels(int* count)
{
    SYSTEM();
    if (!count)
        return FMOD_ERR_INVALID_PARAM;
    *count = s->realVoices;
    return FMOD_OK;
}

FMOD_RESULT System::setSoftwareFormat(int sampleRate, FMOD_SOUND_FORMAT format, int outputChannels, int maxInputChannels, FMOD_RESAMPLER resampler)
{
    SYSTEM();
    BEFORE_INIT();
    if (format != FMOD_SOUND_FORMAT_PCM16 && format != FMOD_SOUND_FORMAT_PCMFLOAT && format != FMOD_SOUND_FORMAT_NONE)
        return FMOD_ERR_INVALID_PARAM;
    if (sampleRate < 8000 || sampleRate > 192000)
        return FMOD_ERR_INVALID_PARAM;
    // Ask the loopback device whether it renders at that rate.
    ALCdevice* probe = alcLoopbackOpenDeviceSOFT(nullptr);
    int channels = 2;
    ALCenum layout = ChannelsOfMode(s->speakerMode, channels);
    bool supported = probe && alcIsRenderFormatSupportedSOFT(probe, sampleRate, layout, ALC_FLOAT_SOFT);
    if (probe)
        alcCloseDevice(probe);
    if (!supported)
        return FMOD_ERR_INVALID_PARAM;
    s->sampleRate = sampleRate;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareFormat(int* sampleRate, FMOD_SOUND_FORMAT* format, int* outputChannels, int* maxInputChannels, FMOD_RESAMPLER* resampler, int* bits)
{
    SYSTEM();
    if (sampleRate)
        *sampleRate = s->sampleRate;
    if (format)
        *format = FMOD_SOUND_FORMAT_PCMFLOAT;
    if (outputChannels)
        *outputChannels = 0;
    if (maxInputChannels)
        *maxInputChannels = 8;
    if (resampler)
        *resampler = FMOD_DSP_RESAMPLER_LINEAR;
    if (bits)
        *bits = 32;
    return FMOD_OK;
}

FMOD_RESULT System::setDSPBufferSize(unsigned int length, int count)
{
    SYSTEM();
    BEFORE_INIT();
    if (length < 64 || length > 8192 || count < 2)
        return FMOD_ERR_INVALID_PARAM;
    s->bufferLength = length;
    s->bufferCount = count;
    return FMOD_OK;
}

FMOD_RESULT System::getDSPBufferSize(unsigned int* length, int* count)
{
    SYSTEM();
    if (length)
        *length = s->bufferLength;
    if (count)
        *count = s->bufferCount;
    return FMOD_OK;
}

FMOD_RESULT System::setSpeakerMode(FMOD_SPEAKERMODE mode)
{
    SYSTEM();
    BEFORE_INIT();
    if (mode < FMOD_SPEAKERMODE_RAW || mode > FMOD_SPEAKERMODE_PROLOGIC)
        return FMOD_ERR_INVALID_PARAM;
    s->speakerMode = mode;
    return FMOD_OK;
}

FMOD_RESULT System::getSpeakerMode(FMOD_SPEAKERMODE* mode)
{
    SYSTEM();
    if (!mode)
        return FMOD_ERR_INVALID_PARAM;
    *mode = s->speakerMode;
    return FMOD_OK;
}

FMOD_RESULT System::setFileSystem(FMOD_FILE_OPENCALLBACK open, FMOD_FILE_CLOSECALLBACK close, FMOD_FILE_READCALLBACK read, FMOD_FILE_SEEKCALLBACK seek,
                                  FMOD_FILE_ASYNCREADCALLBACK, FMOD_FILE_ASYNCCANCELCALLBACK, int)
{
    SYSTEM();
    if ((open || close || read || seek) && !(open && close && read && seek))
        return FMOD_ERR_INVALID_PARAM;
    s->fileOpen = open;
    s->fileClose = close;
    s->fileRead = read;
    s->fileSeek = seek;
    return FMOD_OK;
}

FMOD_RESULT System::setCallback(FMOD_SYSTEM_CALLBACK callback)
{
    SYSTEM();
    s->callback = callback;
    return FMOD_OK;
}

FMOD_RESULT System::setStreamBufferSize(unsigned int size, FMOD_TIMEUNIT unit)
{
    SYSTEM();
    if (unit != FMOD_TIMEUNIT_RAWBYTES && unit != FMOD_TIMEUNIT_PCMBYTES)
        return FMOD_ERR_INVALID_PARAM;
    if (size < 1024)
        return FMOD_ERR_INVALID_PARAM;
    s->streamBufferBytes = size;
    return FMOD_OK;
}

FMOD_RESULT System::getStreamBufferSize(unsigned int* size, FMOD_TIMEUNIT* unit)
{
    SYSTEM();
    if (size)
        *size = s->streamBufferBytes;
    if (unit)
        *unit = FMOD_TIMEUNIT_RAWBYTES;
    return FMOD_OK;
}

FMOD_RESULT System::init(int maxChannels, FMOD_INITFLAGS flags, void* extraDriverData)
{
    KIT_CALL("System::init", "%d", maxChannels);
    FMOD_RESULT r = initMixer(maxChannels);
    if (r != FMOD_OK || !s_UseDevices || m_State->output == FMOD_OUTPUTTYPE_NOSOUND || SdlDeviceCount() == 0)
        return r;
    // Outside the render lock: SDL's thread holds its device lock while it
    // waits for ours.
    SystemState* s = m_State;
    int channels = s->outputChannels;
    SDL_AudioSpec want, have;
    memset(&want, 0, sizeof want);
    want.freq = s->sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(channels);
    want.samples = Uint16(s->bufferLength);
    want.callback = SdlPull::Callback;
    want.userdata = s;
    const char* name = SDL_GetNumAudioDevices(0) > s->driver ? SDL_GetAudioDeviceName(s->driver, 0) : nullptr;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
    if (!device)
    {
        Debug(SDL_GetError());
        close();
        return FMOD_ERR_OUTPUT_INIT;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(s->lock);
        s->sdlDevice = device;
    }
    SDL_PauseAudioDevice(device, 0);
    return FMOD_OK;
}

FMOD_RESULT System::initMixer(int maxChannels)
{
    SYSTEM();
    BEFORE_INIT();
    if (maxChannels < 1 || maxChannels > 4095)
        return FMOD_ERR_INVALID_PARAM;
    int channels = 2;
    s->outputLayout = ChannelsOfMode(s->speakerMode, channels);
    s->outputChannels = channels;
    int voices = std::max(1, s->realVoices);
    FMOD_RESULT opened = OpenLoopback(*s, s->device, s->context);
    if (opened != FMOD_OK)
        return opened;
    MakeCurrent(*s);
    ALCint sends = 0;
    alcGetIntegerv(s->device, ALC_MAX_AUXILIARY_SENDS, 1, &sends);
    s->maxSends = std::clamp(int(sends), 0, kMaxSends);
    s->freeSources.resize(size_t(2 * voices));
    alGenSources(ALsizei(s->freeSources.size()), s->freeSources.data());
    if (alGetError() != AL_NO_ERROR)
    {
        s->freeSources.clear();
        close();
        return FMOD_ERR_MEMORY;
    }
    std::reverse(s->freeSources.begin(), s->freeSources.end());
    s->maxChannels = maxChannels;
    s->clock = 0;
    s->clockStartNs = NowNs();
    s->framesDueBase = 0;
    s->block.assign(size_t(s->bufferLength) * size_t(channels), 0.0f);
    s->scratch.assign(s->block.size(), 0.0f);

    s->units.emplace_back(new DSPState);
    s->soundcard = s->units.back().get();
    s->soundcard->self.m_State = s->soundcard;
    s->soundcard->system = s;
    s->soundcard->name = "FMOD SoundCard Unit";
    s->master = NewGroup(*s, "FMOD master group");
    Link(s->master->head, s->soundcard);
    s->initialized = true;
    set3DListenerAttributes(0, &s->listenerPosition, &s->listenerVelocity, &s->listenerForward, &s->listenerUp);

    return FMOD_OK;
}

FMOD_RESULT System::close()
{
    SystemState* s = m_State;
    if (!s)
        return FMOD_ERR_INVALID_HANDLE;
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(s->lock);
        std::swap(device, s->sdlDevice);
    }
    if (device)
        SDL_CloseAudioDevice(device); // outside the render lock; waits for a running callback
    StopLoader(*s);
    std::lock_guard<std::recursive_mutex> guard(s->lock);
    MakeCurrent(*s);
    DropChannels(*s, true);
    CloseLevels(*s);
    ReleaseEffects(*s);
    for (const auto& sound : s->sounds)
    {
        if (sound->buffer)
            alDeleteBuffers(1, &sound->buffer);
        if (sound->reversed)
            alDeleteBuffers(1, &sound->reversed);
    }
    s->sounds.clear();
    for (const auto& unit : s->units)
        if (!unit->headOf && unit.get() != s->soundcard && unit->description.release)
            unit->description.release(&unit->state);
    s->units.clear();
    s->connections.clear();
    s->deadConnections.clear();
    s->groups.clear();
    s->master = nullptr;
    s->soundcard = nullptr;
    if (!s->freeSources.empty())
        alDeleteSources(ALsizei(s->freeSources.size()), s->freeSources.data());
    s->freeSources.clear();
    if (s->context)
    {
        if (alcGetThreadContext() == s->context)
            alcSetThreadContext(nullptr);
        alcDestroyContext(s->context);
    }
    if (s->device)
        alcCloseDevice(s->device);
    s->context = nullptr;
    s->device = nullptr;
    s->initialized = false;
    return FMOD_OK;
}

FMOD_RESULT System::update()
{
    SYSTEM();
    if (!s->initialized)
        return FMOD_ERR_UNINITIALIZED;
    // Channels whose END went out last time are gone now.
    DropChannels(*s, false);

    if (s->levelsDirty)
        SyncLevels(*s);
    for (const auto& c : s->channels)
        UpdateChannel3D(*s, *c);
    if (!s->reverbs.empty())
        RerouteAll(*s); // the listener's place in each zone
    RebindVoices(*s);

    if (!s->sdlDevice)
    {
        // Headless: the frames due by the platform clock, in whole blocks.
        uint64_t elapsed = NowNs() - std::min(NowNs(), s->clockStartNs);
        uint64_t due = uint64_t((unsigned __int128)elapsed * unsigned(s->sampleRate) / 1000000000u);
        while (due >= s->framesDueBase + s->bufferLength)
        {
            RenderBlock(*s);
            s->framesDueBase += s->bufferLength;
        }
    }

    // END callbacks, in the order the channels ended; a callback may play more.
    size_t count = s->channels.size();
    for (size_t i = 0; i < count; ++i)
    {
        ChannelState& c = *s->channels[i];
        if (!c.ended || c.delivered)
            continue;
        if (c.callback)
            c.callback(c.self, FMOD_CHANNEL_CALLBACKTYPE_END, nullptr, nullptr);
        c.delivered = true;
    }

    if (s->callback && TakeFakeDriverListChange())
        s->callback(&s->self, FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr, nullptr);
    else if (s_UseDevices && s->callback && s->sdlDeviceCount >= 0)
    {
        int now = SdlDeviceCount();
        if (now != s->sdlDeviceCount)
        {
            s->sdlDeviceCount = now;
            s->callback(&s->self, FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr, nullptr);
        }
    }
    return FMOD_OK;
}

FMOD_RESULT System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    SYSTEM();
    if (!(dopplerScale >= 0.0f) || !(distanceFactor > 0.0f) || !(rolloffScale >= 0.0f))
        return FMOD_ERR_INVALID_PARAM;
    s->dopplerScale = dopplerScale;
    s->distanceFactor = distanceFactor;
    s->rolloffScale = rolloffScale;
    return FMOD_OK;
}

FMOD_RESULT System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
{
    SYSTEM();
    if (dopplerScale)
        *dopplerScale = s->dopplerScale;
    if (distanceFactor)
        *distanceFactor = s->distanceFactor;
    if (rolloffScale)
        *rolloffScale = s->rolloffScale;
    return FMOD_OK;
}

FMOD_RESULT System::set3DListenerAttributes(int listener, const FMOD_VECTOR* position, const FMOD_VECTOR* velocity, const FMOD_VECTOR* forward, const FMOD_VECTOR* up)
{
    SYSTEM();
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    if (position)
        s->listenerPosition = *position;
    if (velocity)
        s->listenerVelocity = *velocity;
    if (forward)
        s->listenerForward = *forward;
    if (up)
        s->listenerUp = *up;
    {
        const FMOD_VECTOR& p = s->listenerPosition;
        const FMOD_VECTOR& v = s->listenerVelocity;
        KIT_CALL("System::set3DListenerAttributes", "%g %g %g %g %g %g", p.x, p.y, p.z, v.x, v.y, v.z);
    }
    if (!s->context)
        return FMOD_OK;
    ApplyListener(*s);
    for (const auto& level : s->levels)
    {
        ContextScope scope(level->context);
        ApplyListener(*s);
    }
    return FMOD_OK;
}

FMOD_RESULT System::set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback)
{
    SYSTEM();
    s->rolloff = callback;
    return FMOD_OK;
}

FMOD_RESULT System::createChannelGroup(const char* name, ChannelGroup** group)
{
    SYSTEM();
    if (!group)
        return FMOD_ERR_INVALID_PARAM;
    if (!s->initialized)
        return FMOD_ERR_UNINITIALIZED;
    GroupState* g = NewGroup(*s, name);
    s->master->self.addGroup(&g->self);
    *group = &g->self;
    return FMOD_OK;
}

FMOD_RESULT System::createDSP(const FMOD_DSP_DESCRIPTION* description, DSP** dsp)
{
    SYSTEM();
    if (!description || !dsp)
        return FMOD_ERR_INVALID_PARAM;
    if (!s->initialized)
        return FMOD_ERR_UNINITIALIZED;
    if (description->numparameters < 0 || (description->numparameters > 0 && !description->paramdesc))
        return FMOD_ERR_INVALID_PARAM;
    std::unique_ptr<DSPState> unit(new DSPState);
    unit->self.m_State = unit.get();
    unit->system = s;
    unit->description = *description;
    unit->name.assign(description->name, strnlen(description->name, sizeof description->name));
    unit->state.instance = &unit->self;
    for (int i = 0; i < description->numparameters; ++i)
        unit->parameters.push_back(description->paramdesc[i].defaultval);
    unit->userData = description->userdata;
    unit->state.plugindata = description->userdata;
    if (description->create)
    {
        FMOD_RESULT r = description->create(&unit->state);
        if (r != FMOD_OK)
            return r;
    }
    *dsp = &unit->self;
    s->units.push_back(std::move(unit));
    return FMOD_OK;
}

FMOD_RESULT System::playDSP(FMOD_CHANNELINDEX index, DSP* dsp, bool paused, Channel** channel)
{
    SYSTEM();
    if (!dsp || !dsp->m_State || !channel)
        return FMOD_ERR_INVALID_PARAM;
    if (!s->initialized)
        return FMOD_ERR_UNINITIALIZED;
    size_t live = 0;
    for (const auto& c : s->channels)
        live += !c->ended;
    if (live >= size_t(s->maxChannels))
        return FMOD_ERR_CHANNEL_ALLOC;
    ChannelState& c = NewChannel(*s);
    c.dsp = dsp->m_State;
    c.paused = paused;
    c.frequency = float(s->sampleRate);
    *channel = c.self;
    return FMOD_OK;
}

FMOD_RESULT System::playSound(FMOD_CHANNELINDEX index, Sound* sound, bool paused, Channel** channel)
{
    SYSTEM();
    SoundState* snd = sound ? sound->m_State : nullptr;
    if (!snd || snd->released || !channel)
        return FMOD_ERR_INVALID_PARAM;
    if (!s->initialized)
        return FMOD_ERR_UNINITIALIZED;
    if (snd->openState.load(std::memory_order_acquire) != FMOD_OPENSTATE_READY)
        return FMOD_ERR_NOTREADY;
    size_t live = 0;
    for (const auto& c : s->channels)
        live += !c->ended;
    if (live >= size_t(s->maxChannels))
        return FMOD_ERR_CHANNEL_ALLOC;
    std::unique_ptr<Decoder> own;
    if (snd->kind == SoundKind::Stream || snd->kind == SoundKind::UserStream)
    {
        // A stream plays on one channel at a time: a new play takes it over.
        for (ChannelState* other : std::vector<ChannelState*>(snd->channelsPlaying))
            EndChannel(*other);
        if (snd->stream)
            snd->stream->Seek(0);
    }
    else if (snd->kind == SoundKind::CompressedSample)
    {
        FMOD_RESULT r = OpenDecoder(MakeMemorySource(snd->bytes.data(), int64_t(snd->bytes.size()), false), snd->hints, own);
        if (r != FMOD_OK)
            return r;
    }
    ChannelState& c = NewChannel(*s);
    c.sound = snd;
    c.paused = paused;
    c.mode = snd->mode;
    c.frequency = float(snd->rate);
    c.decoder = std::move(own);
    snd->channelsPlaying.push_back(&c);
    FirstPlay(c);
    *channel = c.self;
    return FMOD_OK;
}

FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** group)
{
    SYSTEM();
    if (!group)
        return FMOD_ERR_INVALID_PARAM;
    if (!s->master)
        return FMOD_ERR_UNINITIALIZED;
    *group = &s->master->self;
    return FMOD_OK;
}

FMOD_RESULT System::getChannelsPlaying(int* count)
{
    SYSTEM();
    if (!count)
        return FMOD_ERR_INVALID_PARAM;
    int n = 0;
    for (const auto& c : s->channels)
        n += !c->ended;
    *count = n;
    return FMOD_OK;
}

FMOD_RESULT System::getDSPClock(unsigned int* high, unsigned int* low)
{
    SystemState* s = m_State;
    if (!s)
        return FMOD_ERR_INVALID_HANDLE;
    uint64_t clock = s->clock.load(std::memory_order_relaxed);
    if (high)
        *high = unsigned(clock >> 32);
    if (low)
        *low = unsigned(clock);
    return FMOD_OK;
}

FMOD_RESULT System::setUserData(void* userData)
{
    SYSTEM();
    s->userData = userData;
    return FMOD_OK;
}

FMOD_RESULT System::getUserData(void** userData)
{
    SYSTEM();
    if (!userData)
        return FMOD_ERR_INVALID_PARAM;
    *userData = s->userData;
    return FMOD_OK;
}
