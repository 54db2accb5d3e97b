// Sounds: opened from the file callbacks, memory or a PCM callback, as a
// sample (one AL buffer), a stream or a compressed sample (decoded while
// they play); non-blocking opens run on the loader thread.

#include "Platform/Audio/AudioPrivate.h"

#include <algorithm>
#include <cstring>

namespace FMOD
{
namespace
{
int BytesOf(FMOD_SOUND_FORMAT format)
{
    switch (format)
    {
    case FMOD_SOUND_FORMAT_PCM8: return 1;
    case FMOD_SOUND_FORMAT_PCM16: return 2;
    case FMOD_SOUND_FORMAT_PCM24: return 3;
    case FMOD_SOUND_FORMAT_PCM32:
    case FMOD_SOUND_FORMAT_PCMFLOAT: return 4;
    default: return 0;
    }
}

// A sound the PCM read callback fills, in 16-bit or float frames.
class UserDecoder : public Decoder
{
public:
    UserDecoder(Sound* sound, const FMOD_CREATESOUNDEXINFO& info) : m_Sound(sound), m_Info(info)
    {
        channels = info.numchannels;
        rate = info.defaultfrequency;
        format = info.format;
        bits = BytesOf(info.format) * 8;
        type = FMOD_SOUND_TYPE_USER;
        unsigned int frameBytes = unsigned(channels * BytesOf(format));
        frames = frameBytes ? info.length / frameBytes : 0;
        m_Chunk = info.decodebuffersize ? info.decodebuffersize : 1024;
    }
    uint64_t Read(float* out, uint64_t count) override
    {
        if (frames)
            count = std::min<uint64_t>(count, frames > m_Position ? frames - m_Position : 0);
        uint64_t done = 0;
        while (done < count)
        {
            uint64_t n = std::min<uint64_t>(count - done, m_Chunk);
            size_t samples = size_t(n) * size_t(channels);
            m_Bytes.resize(samples * size_t(BytesOf(format)));
            std::fill(m_Bytes.begin(), m_Bytes.end(), 0);
            if (m_Info.pcmreadcallback)
                m_Info.pcmreadcallback(m_Sound, m_Bytes.data(), unsigned(m_Bytes.size()));
            float* dst = out + size_t(done) * size_t(channels);
            if (format == FMOD_SOUND_FORMAT_PCMFLOAT)
                memcpy(dst, m_Bytes.data(), samples * sizeof(float));
            else
                for (size_t i = 0; i < samples; ++i)
                {
                    int16_t v;
                    memcpy(&v, &m_Bytes[2 * i], 2);
                    dst[i] = float(v) / 32768.0f;
                }
            done += n;
        }
        m_Position += done;
        return done;
    }
    bool Seek(uint64_t frame) override
    {
        if (frames && frame > frames)
            return false;
        m_Position = frame;
        if (m_Info.pcmsetposcallback)
            m_Info.pcmsetposcallback(m_Sound, 0, unsigned(frame), FMOD_TIMEUNIT_PCM);
        return true;
    }

private:
    Sound* m_Sound;
    FMOD_CREATESOUNDEXINFO m_Info;
    uint64_t m_Position = 0;
    unsigned int m_Chunk;
    std::vector<uint8_t> m_Bytes;
};

void TakeFormat(SoundState& s, const Decoder& d)
{
    s.channels = d.channels;
    s.rate = d.rate;
    s.frames = d.frames;
    s.type = d.type;
    s.format = d.format;
    s.bits = d.bits;
}

// Reads the whole decoder into s.samples.
void DecodeAll(Decoder& d, SampleVector& samples)
{
    const uint64_t chunk = 16384;
    size_t channels = size_t(d.channels);
    // A header's frame count is a claim, not a promise: reserve at most 8 Mi samples on its word.
    const uint64_t claimed = std::min<uint64_t>(d.frames, (uint64_t(8) << 20) / std::max<size_t>(1, channels));
    samples.reserve(size_t(claimed + 1) * channels);
    // Straight into the samples: one pass, no staging block.
    for (;;)
    {
        const size_t at = samples.size();
        const size_t room = samples.capacity() - at;
        const uint64_t want = room >= channels ? std::min<uint64_t>(room / channels, chunk) : chunk;
        samples.resize(at + size_t(want) * channels);
        uint64_t got = d.Read(samples.data() + at, want);
        samples.resize(at + size_t(got) * channels);
        if (got == 0)
            break;
    }
}

// The open itself: on the calling thread, or the loader's. AL work under the lock.
FMOD_RESULT OpenBody(SoundState& s, std::unique_ptr<ByteSource> source)
{
    SystemState& sys = *s.system;
    std::unique_ptr<Decoder> decoder;
    if (s.kind == SoundKind::UserStream || (s.mode & FMOD_OPENUSER))
        decoder.reset(new UserDecoder(&s.self, s.user));
    else if (s.kind == SoundKind::CompressedSample)
    {
        int64_t size = source->Size();
        s.bytes.resize(size_t(std::max<int64_t>(0, size)));
        source->Seek(0);
        if (source->Read(s.bytes.data(), size) != size)
            return FMOD_ERR_FILE_BAD;
        FMOD_RESULT r = OpenDecoder(MakeMemorySource(s.bytes.data(), int64_t(s.bytes.size()), false), s.hints, decoder);
        if (r != FMOD_OK)
            return r;
    }
    else
    {
        FMOD_RESULT r = OpenDecoder(std::move(source), s.hints, decoder);
        if (r != FMOD_OK)
            return r;
    }
    if (!FloatFormatOf(decoder->channels) || decoder->rate <= 0)
        return FMOD_ERR_FORMAT;
    TakeFormat(s, *decoder);
    if (s.kind == SoundKind::Sample)
    {
        DecodeAll(*decoder, s.samples);
        s.frames = s.samples.size() / size_t(s.channels);
        if (s.frames == 0)
            return FMOD_ERR_FILE_EOF;
        std::lock_guard<std::recursive_mutex> guard(sys.lock);
        MakeCurrent(sys);
        alGenBuffers(1, &s.buffer);
        alBufferData(s.buffer, FloatFormatOf(s.channels), s.samples.data(), ALsizei(s.samples.size() * sizeof(float)), s.rate);
        if (alGetError() != AL_NO_ERROR)
            return FMOD_ERR_MEMORY;
    }
    else if (s.kind == SoundKind::Stream || s.kind == SoundKind::UserStream)
        s.stream = std::move(decoder);
    s.loopStart = 0;
    s.loopEnd = s.frames ? uint32_t(std::min<uint64_t>(s.frames - 1, 0xFFFFFFFFu)) : 0;
    return FMOD_OK;
}

SoundState* Alive(Sound* self)
{
    SoundState* s = self ? self->m_State : nullptr;
    return s && !s->released ? s : nullptr;
}
}
}

using namespace FMOD;

FMOD_RESULT System::createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* info, Sound** sound)
{
    return createSound(nameOrData, mode | FMOD_CREATESTREAM, info, sound);
}

FMOD_RESULT System::createSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* info, Sound** sound)
{
    SystemState* sys = m_State;
    if (!sys)
        return FMOD_ERR_INVALID_HANDLE;
    if (!sound)
        return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (info && info->cbsize != int(sizeof(FMOD_CREATESOUNDEXINFO)))
        return FMOD_ERR_INVALID_PARAM;
    bool user = (mode & FMOD_OPENUSER) != 0;
    bool memory = (mode & (FMOD_OPENMEMORY | FMOD_OPENMEMORY_POINT)) != 0;
    if (!user && !nameOrData)
        return FMOD_ERR_INVALID_PARAM;
    if ((memory || user) && !info)
        return FMOD_ERR_INVALID_PARAM;
    if (user && (info->numchannels < 1 || info->defaultfrequency < 1 ||
                 (info->format != FMOD_SOUND_FORMAT_PCM16 && info->format != FMOD_SOUND_FORMAT_PCMFLOAT)))
        return FMOD_ERR_INVALID_PARAM;
    {
        std::lock_guard<std::recursive_mutex> guard(sys->lock);
        if (!sys->initialized)
            return FMOD_ERR_UNINITIALIZED;
    }

    std::unique_ptr<SoundState> s(new SoundState);
    s->self.m_State = s.get();
    s->system = sys;
    s->mode = mode;
    if (!(mode & FMOD_3D))
        s->mode |= FMOD_2D;
    if (!(mode & (FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI)))
        s->mode |= FMOD_LOOP_OFF;
    if (user)
    {
        s->user = *info;
        s->kind = (mode & FMOD_CREATESTREAM) ? SoundKind::UserStream : SoundKind::Sample;
    }
    else if (mode & FMOD_CREATESTREAM)
        s->kind = SoundKind::Stream;
    else if (mode & FMOD_CREATECOMPRESSEDSAMPLE)
        s->kind = SoundKind::CompressedSample;
    if (info)
    {
        s->hints.type = info->suggestedsoundtype;
        s->userData = info->userdata;
    }
    if (mode & FMOD_OPENRAW)
    {
        s->hints.raw = true;
        if (info)
        {
            s->hints.rawFormat = info->format;
            s->hints.rawChannels = info->numchannels;
            s->hints.rawRate = info->defaultfrequency;
        }
    }

    // Where the bytes come from; memory a caller keeps (POINT) is not copied,
    // nor is memory that is decoded now and dropped. A named file opens on
    // the thread that decodes it.
    // With the caller's own file functions the name is theirs to read (it
    // may be no text at all), so it passes through untouched.
    const bool ownFiles = info && info->useropen && info->userclose && info->userread && info->userseek;
    std::string name = memory || user || ownFiles ? std::string() : std::string(nameOrData);
    const char* opaqueName = ownFiles && !memory && !user ? nameOrData : nullptr;
    FMOD_CREATESOUNDEXINFO files{};
    if (ownFiles)
        files = *info;
    else
    {
        files.useropen = sys->fileOpen;
        files.userclose = sys->fileClose;
        files.userread = sys->fileRead;
        files.userseek = sys->fileSeek;
    }
    files.fileoffset = info ? info->fileoffset : 0;
    files.length = info ? info->length : 0;
    auto openSource = [name, opaqueName, files](std::unique_ptr<ByteSource>& out) {
        return MakeFileSource(opaqueName != nullptr ? opaqueName : name.c_str(), files.fileoffset, files.length, files.useropen, files.userclose, files.userread, files.userseek, out);
    };
    std::unique_ptr<ByteSource> source;
    if (memory)
    {
        bool keep = (mode & FMOD_OPENMEMORY_POINT) != 0 || s->kind == SoundKind::Sample || s->kind == SoundKind::CompressedSample;
        source = MakeMemorySource(nameOrData, info->length, !keep || (mode & FMOD_NONBLOCKING));
    }

    SoundState* raw = s.get();
    *sound = &raw->self;
    if (mode & FMOD_NONBLOCKING)
    {
        {
            std::lock_guard<std::recursive_mutex> guard(sys->lock);
            sys->sounds.push_back(std::move(s));
        }
        ByteSource* handOver = source.release();
        bool named = !memory && !user;
        FMOD_SOUND_NONBLOCKCALLBACK done = info ? info->nonblockcallback : nullptr;
        RunOnLoader(*sys, [raw, handOver, done, named, openSource] {
            std::unique_ptr<ByteSource> bytes(handOver);
            FMOD_RESULT r = named ? openSource(bytes) : FMOD_OK;
            if (r == FMOD_OK)
                r = OpenBody(*raw, std::move(bytes));
            raw->openResult = r;
            raw->openState.store(r == FMOD_OK ? FMOD_OPENSTATE_READY : FMOD_OPENSTATE_ERROR, std::memory_order_release);
            {
                std::lock_guard<std::mutex> wake(raw->system->loaderLock);
            }
            raw->system->loaderWake.notify_all();
            if (done)
                done(&raw->self, r);
        });
        return FMOD_OK;
    }
    if (!memory && !user)
    {
        FMOD_RESULT r = openSource(source);
        if (r != FMOD_OK)
        {
            *sound = nullptr;
            return r;
        }
    }
    FMOD_RESULT r = OpenBody(*raw, std::move(source));
    if (r != FMOD_OK)
    {
        std::lock_guard<std::recursive_mutex> guard(sys->lock);
        MakeCurrent(*sys);
        if (raw->buffer)
            alDeleteBuffers(1, &raw->buffer);
        *sound = nullptr;
        return r;
    }
    raw->openState.store(FMOD_OPENSTATE_READY, std::memory_order_release);
    std::lock_guard<std::recursive_mutex> guard(sys->lock);
    sys->sounds.push_back(std::move(s));
    return FMOD_OK;
}

FMOD_RESULT Sound::release()
{
    SoundState* s = Alive(this);
    if (!s)
        return FMOD_ERR_INVALID_HANDLE;
    SystemState& sys = *s->system;
    {
        // A non-blocking open still running finishes first.
        std::unique_lock<std::mutex> lock(sys.loaderLock);
        sys.loaderWake.wait(lock, [&] { return s->openState.load(std::memory_order_acquire) != FMOD_OPENSTATE_LOADING; });
    }
    std::lock_guard<std::recursive_mutex> guard(sys.lock);
    MakeCurrent(sys);
    for (ChannelState* c : std::vector<ChannelState*>(s->channelsPlaying))
        EndChannel(*c);
    for (const auto& c : sys.channels)
        if (c->sound == s)
            c->sound = nullptr; // ended channels waiting for their END keep no pointer
    ForgetSoundBuffers(sys, *s);
    if (s->buffer)
        alDeleteBuffers(1, &s->buffer);
    if (s->reversed)
        alDeleteBuffers(1, &s->reversed);
    EraseOwned(sys.sounds, s);
    return FMOD_OK;
}

#define READY_SOUND()                                                                   \
    SoundState* s = Alive(this);                                                        \
    if (!s)                                                                             \
        return FMOD_ERR_INVALID_HANDLE;                                                 \
    if (s->openState.load(std::memory_order_acquire) != FMOD_OPENSTATE_READY)           \
        return FMOD_ERR_NOTREADY;                                                       \
    std::lock_guard<std::recursive_mutex> guard(s->system->lock)

FMOD_RESULT Sound::getOpenState(FMOD_OPENSTATE* state, unsigned int* percentBuffered, bool* starving, bool* diskBusy)
{
    SoundState* s = Alive(this);
    if (!s)
        return FMOD_ERR_INVALID_HANDLE;
    FMOD_OPENSTATE now = FMOD_OPENSTATE(s->openState.load(std::memory_order_acquire));
    if (state)
        *state = now;
    if (percentBuffered)
        *percentBuffered = now == FMOD_OPENSTATE_READY ? 100 : 0;
    if (starving)
        *starving = false;
    if (diskBusy)
        *diskBusy = now == FMOD_OPENSTATE_LOADING;
    return now == FMOD_OPENSTATE_ERROR ? s->openResult : FMOD_OK;
}

FMOD_RESULT Sound::getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits)
{
    READY_SOUND();
    if (type)
        *type = s->type;
    if (format)
        *format = s->format;
    if (channels)
        *channels = s->channels;
    if (bits)
        *bits = s->bits;
    return FMOD_OK;
}

FMOD_RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    READY_SOUND();
    if (frequency)
        *frequency = float(s->rate);
    if (volume)
        *volume = 1.0f;
    if (pan)
        *pan = 0.0f;
    if (priority)
        *priority = 128;
    return FMOD_OK;
}

FMOD_RESULT Sound::getLength(unsigned int* length, FMOD_TIMEUNIT unit)
{
    READY_SOUND();
    if (!length)
        return FMOD_ERR_INVALID_PARAM;
    uint64_t frames = s->frames;
    switch (unit)
    {
    case FMOD_TIMEUNIT_PCM: *length = unsigned(frames); break;
    case FMOD_TIMEUNIT_MS: *length = unsigned(s->rate ? frames * 1000u / uint64_t(s->rate) : 0); break;
    case FMOD_TIMEUNIT_PCMBYTES: *length = unsigned(frames * uint64_t(s->channels) * uint64_t(s->bits / 8)); break;
    case FMOD_TIMEUNIT_RAWBYTES: *length = unsigned(s->kind == SoundKind::CompressedSample ? s->bytes.size() : frames * uint64_t(s->channels) * uint64_t(s->bits / 8)); break;
    default: return FMOD_ERR_INVALID_PARAM;
    }
    return FMOD_OK;
}

FMOD_RESULT Sound::getMode(FMOD_MODE* mode)
{
    SoundState* s = Alive(this);
    if (!s)
        return FMOD_ERR_INVALID_HANDLE;
    if (!mode)
        return FMOD_ERR_INVALID_PARAM;
    *mode = s->mode;
    return FMOD_OK;
}

FMOD_RESULT Sound::setMode(FMOD_MODE mode)
{
    READY_SOUND();
    const FMOD_MODE loops = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI;
    if (mode & loops)
        s->mode = (s->mode & ~loops) | (mode & loops);
    if (mode & (FMOD_2D | FMOD_3D))
        s->mode = (s->mode & ~(FMOD_2D | FMOD_3D)) | (mode & (FMOD_2D | FMOD_3D));
    return FMOD_OK;
}

// Loop points are frames, the end inclusive. A sample takes them as AL loop
// points: while a channel plays it they cannot change (FMOD_ERR_NOTREADY).
FMOD_RESULT Sound::setLoopPoints(unsigned int start, FMOD_TIMEUNIT startUnit, unsigned int end, FMOD_TIMEUNIT endUnit)
{
    READY_SOUND();
    auto toFrames = [&](unsigned int v, FMOD_TIMEUNIT unit) -> int64_t {
        if (unit == FMOD_TIMEUNIT_PCM)
            return v;
        if (unit == FMOD_TIMEUNIT_MS)
            return int64_t(v) * s->rate / 1000;
        return -1;
    };
    int64_t a = toFrames(start, startUnit), b = toFrames(end, endUnit);
    if (a < 0 || b < 0 || a >= b || (s->frames && uint64_t(b) >= s->frames))
        return FMOD_ERR_INVALID_PARAM;
    if (s->kind == SoundKind::Sample)
    {
        if (!s->channelsPlaying.empty())
            return FMOD_ERR_NOTREADY;
        MakeCurrent(*s->system);
        ALint points[2] = { ALint(a), ALint(b + 1) };
        alGetError();
        alBufferiv(s->buffer, AL_LOOP_POINTS_SOFT, points);
        if (alGetError() != AL_NO_ERROR)
            return FMOD_ERR_INVALID_PARAM;
    }
    s->loopStart = uint32_t(a);
    s->loopEnd = uint32_t(b);
    return FMOD_OK;
}

FMOD_RESULT Sound::getLoopPoints(unsigned int* start, FMOD_TIMEUNIT startUnit, unsigned int* end, FMOD_TIMEUNIT endUnit)
{
    READY_SOUND();
    auto fromFrames = [&](uint32_t v, FMOD_TIMEUNIT unit) -> unsigned int {
        return unit == FMOD_TIMEUNIT_MS && s->rate ? unsigned(uint64_t(v) * 1000u / uint64_t(s->rate)) : v;
    };
    if (start)
        *start = fromFrames(s->loopStart, startUnit);
    if (end)
        *end = fromFrames(s->loopEnd, endUnit);
    return FMOD_OK;
}

FMOD_RESULT Sound::getNumSubSounds(int* count)
{
    SoundState* s = Alive(this);
    if (!s)
        return FMOD_ERR_INVALID_HANDLE;
    if (!count)
        return FMOD_ERR_INVALID_PARAM;
    *count = 0; // no container this layer opens has subsounds
    return FMOD_OK;
}

FMOD_RESULT Sound::getSubSound(int, Sound** subSound)
{
    if (subSound)
        *subSound = nullptr;
    return Alive(this) ? FMOD_ERR_INVALID_PARAM : FMOD_ERR_INVALID_HANDLE;
}

FMOD_RESULT Sound::setUserData(void* userData)
{
    SoundState* s = Alive(this);
    if (!s)
        return FMOD_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(s->system->lock);
    s->userData = userData;
    return FMOD_OK;
}

FMOD_RESULT Sound::getUserData(void** userData)
{
    SoundState* s = Alive(this);
    if (!s)
        return FMOD_ERR_INVALID_HANDLE;
    if (!userData)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(s->system->lock);
    *userData = s->userData;
    return FMOD_OK;
}

FMOD_RESULT Sound::getSystemObject(System** system)
{
    SoundState* s = Alive(this);
    if (!s)
        return FMOD_ERR_INVALID_HANDLE;
    if (!system)
        return FMOD_ERR_INVALID_PARAM;
    *system = &s->system->self;
    return FMOD_OK;
}
