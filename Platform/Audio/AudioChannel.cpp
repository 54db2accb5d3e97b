// Channels, channel groups and DSP units, and the render that mixes them:
// every channel with a real voice is one or two AL sources of the loopback
// device; the render splits at each delay tick, so delays are sample-exact.

#include "Platform/Audio/AudioPrivate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace FMOD
{
float GroupGain(const GroupState* g)
{
    float gain = 1.0f;
    for (; g; g = g->parent)
        gain *= g->mute ? 0.0f : g->volume;
    return gain;
}

bool GroupPaused(const GroupState* g)
{
    for (; g; g = g->parent)
        if (g->paused)
            return true;
    return false;
}

namespace
{
const float kPi = 3.14159265358979f;

float GroupPitch(const GroupState* g)
{
    float pitch = 1.0f;
    for (; g; g = g->parent)
        pitch *= g->pitch;
    return pitch;
}

bool Is3D(const ChannelState& c) { return (c.mode & FMOD_3D) != 0; }
bool Loops(const ChannelState& c) { return (c.mode & FMOD_LOOP_NORMAL) != 0; }
bool IsStreamed(const SoundState* s) { return s && s->kind != SoundKind::Sample; }

// Frame f of a sample is frame frames - 1 - f of its reversed copy, and back.
uint64_t Mirror(uint64_t frames, uint64_t f) { return frames > f ? frames - 1 - f : 0; }

// Channels that hold a real voice.
size_t RealChannels(const SystemState& sys)
{
    size_t n = 0;
    for (const auto& c : sys.channels)
        n += c->source[0] != 0;
    return n;
}

// A pan level strictly inside (0, 1) plays a 2D and a 3D source together.
bool WantsPair(const ChannelState& c)
{
    return Is3D(c) && c.panLevel > 0.0f && c.panLevel < 1.0f && c.sound && c.sound->kind == SoundKind::Sample;
}

// The gain distance leaves a channel: rolloff applies to its 3D part only,
// the 2D part (1 - pan level) plays at full gain.
float DistanceMix(const ChannelState& c)
{
    if (!Is3D(c))
        return 1.0f;
    float level = std::clamp(c.panLevel, 0.0f, 1.0f);
    return 1.0f - level + level * c.distanceGain;
}

float Audibility(const ChannelState& c)
{
    if (c.mute)
        return 0.0f;
    float factor = 1.0f;
    for (const GroupState* g = c.group; g; g = g->parent)
        factor *= g->audibilityFactor;
    return std::fabs(c.volume) * GroupGain(c.group) * factor * DistanceMix(c);
}

ALfloat PitchOf(const ChannelState& c)
{
    if (!c.sound || c.sound->rate <= 0)
        return 1.0f;
    float p = std::fabs(c.frequency) / float(c.sound->rate) * GroupPitch(c.group) * c.dopplerPitch;
    return std::clamp(p, 1e-4f, 255.0f);
}

// Each setter gives the AL source only what changed since its last placement.
void PlaceFloat(ALuint source, ALenum property, ALfloat& placed, ALfloat value)
{
    if (placed != value)
    {
        alSourcef(source, property, value);
        placed = value;
    }
}

void PlaceVector(ALuint source, ALenum property, ALfloat (&placed)[3], ALfloat x, ALfloat y, ALfloat z)
{
    if (placed[0] != x || placed[1] != y || placed[2] != z)
    {
        alSource3f(source, property, x, y, z);
        placed[0] = x;
        placed[1] = y;
        placed[2] = z;
    }
}

void PlaceRelative(ALuint source, ChannelState::Placed& placed, ALint relative)
{
    if (placed.relative == relative)
        return;
    alSourcei(source, AL_SOURCE_RELATIVE, relative);
    // The layer computes Doppler itself: a source's AL velocity stays 0.
    if (placed.relative == -1)
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    placed.relative = relative;
}

void Place2D(ChannelState& c, int slot, ALfloat gain)
{
    ALuint source = c.source[slot];
    ChannelState::Placed& placed = c.placed[slot];
    float angle = std::clamp(c.pan, -1.0f, 1.0f) * kPi * 0.5f;
    PlaceRelative(source, placed, AL_TRUE);
    PlaceVector(source, AL_POSITION, placed.position, std::sin(angle), 0.0f, -std::cos(angle));
    PlaceFloat(source, AL_GAIN, placed.gain, gain);
}

void Place3D(ChannelState& c, int slot, ALfloat gain)
{
    ALuint source = c.source[slot];
    ChannelState::Placed& placed = c.placed[slot];
    PlaceRelative(source, placed, AL_FALSE);
    // The kit's space is left-handed (+z forward); AL's forward is -z.
    PlaceVector(source, AL_POSITION, placed.position, c.position.x, c.position.y, -c.position.z);
    PlaceFloat(source, AL_GAIN, placed.gain, gain);
    if (c.sound && c.sound->channels == 2)
    {
        float half = std::clamp(c.spread, 0.0f, 360.0f) * kPi / 360.0f;
        if (placed.angles[0] != half || placed.angles[1] != -half)
        {
            ALfloat angles[2] = { half, -half };
            alSourcefv(source, AL_STEREO_ANGLES, angles);
            placed.angles[0] = half;
            placed.angles[1] = -half;
        }
    }
}

// Frames a block of a stream holds: the stream buffer size, and at least two
// render blocks so a queue of two never runs dry inside a render.
uint64_t StreamBlockFrames(const ChannelState& c)
{
    const SoundState& s = *c.sound;
    uint64_t frameBytes = uint64_t(std::max(1, s.channels)) * uint64_t(std::max(8, s.bits) / 8);
    return std::max<uint64_t>(c.system->streamBufferBytes / frameBytes, 2 * uint64_t(c.system->bufferLength));
}

Decoder* DecoderOf(ChannelState& c)
{
    if (c.decoder)
        return c.decoder.get();
    return c.sound ? c.sound->stream.get() : nullptr;
}

void DropQueue(ChannelState& c)
{
    ContextScope scope(c);
    if (c.source[0])
        alSourcei(c.source[0], AL_BUFFER, 0);
    for (const QueuedBlock& b : c.queue)
        alDeleteBuffers(1, &b.buffer);
    c.queue.clear();
}

// Keeps the queue of a stream channel at least need frames ahead of what plays.
void RefillStream(ChannelState& c, uint64_t need)
{
    Decoder* decoder = DecoderOf(c);
    SystemState& sys = *c.system;
    if (!decoder || !c.source[0])
        return;
    ContextScope scope(c);
    ALint processed = 0;
    alGetSourcei(c.source[0], AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !c.queue.empty())
    {
        ALuint b = 0;
        alSourceUnqueueBuffers(c.source[0], 1, &b);
        alDeleteBuffers(1, &b);
        c.queue.pop_front();
    }
    ALint offset = 0;
    alGetSourcei(c.source[0], AL_SAMPLE_OFFSET, &offset);
    uint64_t ahead = 0;
    for (const QueuedBlock& b : c.queue)
        ahead += b.frames;
    ahead = ahead > uint64_t(offset) ? ahead - uint64_t(offset) : 0;

    const SoundState& s = *c.sound;
    uint64_t blockFrames = StreamBlockFrames(c);
    size_t floats = size_t(blockFrames) * size_t(s.channels);
    if (sys.decodeScratch.size() < floats)
        sys.decodeScratch.resize(floats);
    bool wrapped = false;
    while (ahead < need + blockFrames && !c.decodeEnded)
    {
        uint64_t want = blockFrames;
        bool loopBound = Loops(c) && s.loopEnd > s.loopStart;
        if (loopBound && c.decodePosition <= s.loopEnd)
            want = std::min<uint64_t>(want, uint64_t(s.loopEnd) + 1 - c.decodePosition);
        uint64_t got = want ? decoder->Read(sys.decodeScratch.data(), want) : 0;
        if (got > 0)
        {
            ALuint b = 0;
            alGenBuffers(1, &b);
            alBufferData(b, FloatFormatOf(s.channels), sys.decodeScratch.data(),
                         ALsizei(got * uint64_t(s.channels) * sizeof(float)), s.rate);
            alSourceQueueBuffers(c.source[0], 1, &b);
            c.queue.push_back({ b, c.decodePosition, got });
            c.decodePosition += got;
            ahead += got;
            wrapped = false;
        }
        bool atLoopEnd = loopBound && c.decodePosition > s.loopEnd;
        if (got < want || atLoopEnd || want == 0)
        {
            if (Loops(c) && !wrapped && decoder->Seek(s.loopStart))
            {
                c.decodePosition = s.loopStart;
                wrapped = true; // a second empty read in a row ends the sound
            }
            else
                c.decodeEnded = true;
        }
    }
}

}

void ReleaseSources(ChannelState& c)
{
    ReleaseDSPStream(c);
    ContextScope scope(c);
    ClearRouting(c);
    for (ALuint& source : c.source)
    {
        if (!source)
            continue;
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        FreeSourcesOf(c).push_back(source);
    }
    for (const QueuedBlock& b : c.queue)
        alDeleteBuffers(1, &b.buffer);
    c.queue.clear();
    c.source[0] = c.source[1] = 0;
    c.alPlaying = false;
}

namespace
{
// A buffer of the sample's frames (reversed: last frame first) on the current context.
ALuint SampleBuffer(const SoundState& s, bool reversed)
{
    ALuint buffer = 0;
    if (s.samples.empty())
        return 0;
    alGenBuffers(1, &buffer);
    if (!reversed)
    {
        alBufferData(buffer, FloatFormatOf(s.channels), s.samples.data(), ALsizei(s.samples.size() * sizeof(float)), s.rate);
        return buffer;
    }
    std::vector<float> frames(s.samples.size());
    size_t count = s.samples.size() / size_t(s.channels);
    for (size_t f = 0; f < count; ++f)
        memcpy(&frames[f * size_t(s.channels)], &s.samples[(count - 1 - f) * size_t(s.channels)], sizeof(float) * size_t(s.channels));
    alBufferData(buffer, FloatFormatOf(s.channels), frames.data(), ALsizei(frames.size() * sizeof(float)), s.rate);
    return buffer;
}

ALuint ReversedBuffer(SoundState& s)
{
    if (!s.reversed)
        s.reversed = SampleBuffer(s, true);
    return s.reversed;
}
}

ALuint LevelBuffer(ChannelState& c, bool reversed)
{
    SoundState& s = *c.sound;
    if (!c.level)
        return reversed ? ReversedBuffer(s) : s.buffer;
    for (const MixLevel::Buffer& b : c.level->buffers)
        if (b.sound == &s && b.reversed == reversed)
            return b.buffer;
    ContextScope scope(c);
    ALuint buffer = SampleBuffer(s, reversed);
    if (buffer)
        c.level->buffers.push_back({ &s, reversed, buffer });
    return buffer;
}

namespace
{
// Gives the channel its sources, at its current position.
bool BindSources(ChannelState& c)
{
    SystemState& sys = *c.system;
    if (!c.sound || c.source[0])
        return c.source[0] != 0;
    size_t needed = WantsPair(c) ? 2 : 1;
    std::vector<ALuint>& free = FreeSourcesOf(c);
    if (free.size() < needed || RealChannels(sys) >= size_t(std::max(1, sys.realVoices)))
        return false;
    uint64_t position = uint64_t(c.virtualPosition);
    for (size_t i = 0; i < needed; ++i)
    {
        c.source[i] = free.back();
        c.placed[i] = ChannelState::Placed();
        free.pop_back();
    }
    ContextScope scope(c);
    SoundState& s = *c.sound;
    if (s.kind == SoundKind::Sample)
    {
        c.reversedBound = c.frequency < 0.0f;
        ALuint buffer = LevelBuffer(c, c.reversedBound);
        uint64_t offset = c.reversedBound ? Mirror(s.frames, position) : position;
        for (size_t i = 0; i < needed; ++i)
        {
            alSourcei(c.source[i], AL_BUFFER, ALint(buffer));
            alSourcei(c.source[i], AL_LOOPING, Loops(c) ? AL_TRUE : AL_FALSE);
            alSourcei(c.source[i], AL_SAMPLE_OFFSET, ALint(std::min<uint64_t>(offset, s.frames ? s.frames - 1 : 0)));
        }
    }
    else
    {
        Decoder* decoder = DecoderOf(c);
        c.decodeEnded = false;
        if (decoder && decoder->Seek(position))
            c.decodePosition = position;
        else
            c.decodePosition = 0;
        alSourcei(c.source[0], AL_LOOPING, AL_FALSE);
        RefillStream(c, sys.bufferLength);
    }
    PushChannel(c);
    return true;
}

// Applies pauses, delays and ends due at the current tick.
// A delay tick on the channel's own device: a level's output is heard its
// latency later, so its channels act that much earlier (0 stays none).
uint64_t DueTick(const ChannelState& c, int type)
{
    uint64_t tick = c.delay[type];
    uint64_t latency = LevelLatency(c.level);
    if (!tick || !latency)
        return tick;
    return tick > latency ? tick - latency : (type == FMOD_DELAYTYPE_DSPCLOCK_START ? 0 : 1);
}

void ApplyStates(SystemState& sys)
{
    uint64_t now = sys.clock.load(std::memory_order_relaxed);
    for (size_t i = 0; i < sys.channels.size(); ++i)
    {
        ChannelState& c = *sys.channels[i];
        if (c.ended)
            continue;
        uint64_t end = DueTick(c, FMOD_DELAYTYPE_DSPCLOCK_END);
        if (end && now >= end)
        {
            EndChannel(c);
            continue;
        }
        uint64_t pause = DueTick(c, FMOD_DELAYTYPE_DSPCLOCK_PAUSE);
        if (pause && now >= pause)
        {
            c.paused = true;
            c.delay[FMOD_DELAYTYPE_DSPCLOCK_PAUSE] = 0;
        }
        bool audible = !c.paused && !GroupPaused(c.group) && now >= DueTick(c, FMOD_DELAYTYPE_DSPCLOCK_START);
        if (!c.source[0] || audible == c.alPlaying)
            continue;
        ContextScope scope(c);
        ALsizei n = c.source[1] ? 2 : 1;
        if (audible)
            alSourcePlayv(n, c.source);
        else
            alSourcePausev(n, c.source);
        c.alPlaying = audible;
    }
}

// Ticks to the next delay of any live channel, at most limit.
uint64_t NextEvent(SystemState& sys, uint64_t limit)
{
    uint64_t now = sys.clock.load(std::memory_order_relaxed);
    for (const auto& c : sys.channels)
    {
        if (c->ended)
            continue;
        for (int d = FMOD_DELAYTYPE_DSPCLOCK_START; d <= FMOD_DELAYTYPE_DSPCLOCK_PAUSE; ++d)
        {
            uint64_t tick = DueTick(*c, d);
            if (tick > now)
                limit = std::min(limit, tick - now);
        }
    }
    return limit;
}

// After a render: voices that played out end; virtual voices advance.
void AfterSegment(SystemState& sys, uint64_t frames)
{
    uint64_t now = sys.clock.load(std::memory_order_relaxed);
    for (size_t i = 0; i < sys.channels.size(); ++i)
    {
        ChannelState& c = *sys.channels[i];
        if (c.ended || !c.sound)
            continue;
        if (c.source[0])
        {
            if (!c.alPlaying)
                continue;
            ContextScope scope(c);
            ALint state = AL_PLAYING;
            alGetSourcei(c.source[0], AL_SOURCE_STATE, &state);
            if (state != AL_STOPPED)
                continue;
            if (IsStreamed(c.sound) && !c.decodeEnded)
            {
                RefillStream(c, sys.bufferLength);
                alSourcePlay(c.source[0]);
                continue;
            }
            EndChannel(c);
            continue;
        }
        bool running = !c.paused && !GroupPaused(c.group) && now >= DueTick(c, FMOD_DELAYTYPE_DSPCLOCK_START);
        if (!running)
            continue;
        uint64_t length = c.sound->frames;
        c.virtualPosition += double(frames) * double(PitchOf(c));
        if (length == 0 || c.virtualPosition < double(length))
            continue;
        if (!Loops(c))
        {
            EndChannel(c);
            continue;
        }
        double start = c.sound->loopStart;
        double end = c.sound->loopEnd > c.sound->loopStart ? double(c.sound->loopEnd) + 1.0 : double(length);
        c.virtualPosition = start + std::fmod(c.virtualPosition - start, std::max(1.0, end - start));
    }
}

void RunUnits(SystemState& sys, unsigned int frames)
{
    int ch = sys.outputChannels;
    float* in = sys.block.data();
    float* out = sys.scratch.data();
    for (DSPState* unit : sys.master->chain)
    {
        if (!unit->active || unit->bypass || !unit->description.read)
            continue;
        memcpy(out, in, sizeof(float) * frames * unsigned(ch));
        unit->description.read(&unit->state, in, out, frames, ch, ch);
        std::swap(in, out);
    }
    if (in != sys.block.data())
        memcpy(sys.block.data(), in, sizeof(float) * frames * unsigned(ch));
}

// The last unit of a group's chain (its head when it has none).
DSPState* ChainEnd(GroupState& g) { return g.chain.empty() ? g.head : g.chain.back(); }

ChannelState* Live(Channel* self)
{
    ChannelState* c = self ? self->m_State : nullptr;
    return c && !c->ended ? c : nullptr;
}

struct Locked
{
    explicit Locked(SystemState& s) : guard(s.lock) { MakeCurrent(s); }
    std::lock_guard<std::recursive_mutex> guard;
};
}

ChannelState& NewChannel(SystemState& sys)
{
    const size_t kQuarantine = 4096;
    Channel* handle = nullptr;
    if (sys.freeHandles.size() > kQuarantine)
    {
        handle = sys.freeHandles.front();
        sys.freeHandles.pop_front();
    }
    else
    {
        sys.handles.emplace_back(new Channel);
        handle = sys.handles.back().get();
    }
    sys.channels.emplace_back(new ChannelState);
    ChannelState& c = *sys.channels.back();
    c.self = handle;
    handle->m_State = &c;
    c.system = &sys;
    c.group = sys.master;
    return c;
}

void DropChannels(SystemState& sys, bool everything)
{
    auto gone = [&](const std::unique_ptr<ChannelState>& c) {
        if (!everything && !c->delivered)
            return false;
        EndChannel(*c);
        c->self->m_State = nullptr;
        sys.freeHandles.push_back(c->self);
        return true;
    };
    sys.channels.erase(std::remove_if(sys.channels.begin(), sys.channels.end(), gone), sys.channels.end());
}

uint64_t SoundFrames(const ChannelState& c) { return c.sound ? c.sound->frames : 0; }

ConnectionState* Link(DSPState* input, DSPState* output)
{
    SystemState& sys = *input->system;
    sys.connections.emplace_back(new ConnectionState);
    ConnectionState* link = sys.connections.back().get();
    sys.levelsDirty = true;
    link->self.m_State = link;
    link->input = input;
    link->output = output;
    output->inputs.push_back(input);
    output->inputLinks.push_back(link);
    input->outputs.push_back(output);
    input->outputLinks.push_back(link);
    return link;
}

void Unlink(DSPState* input, DSPState* output)
{
    SystemState& sys = *input->system;
    sys.levelsDirty = true;
    for (size_t i = output->inputs.size(); i-- > 0;)
        if (output->inputs[i] == input)
        {
            output->inputs.erase(output->inputs.begin() + long(i));
            output->inputLinks.erase(output->inputLinks.begin() + long(i));
        }
    for (size_t i = input->outputs.size(); i-- > 0;)
        if (input->outputs[i] == output)
        {
            ConnectionState* link = input->outputLinks[i];
            input->outputs.erase(input->outputs.begin() + long(i));
            input->outputLinks.erase(input->outputLinks.begin() + long(i));
            // Its handle answers an invalid handle from now on; the record
            // is freed only after thousands of later unlinks.
            link->self.m_State = nullptr;
            sys.deadConnections.push_back(link);
            if (sys.deadConnections.size() > 4096)
            {
                EraseOwned(sys.connections, sys.deadConnections.front());
                sys.deadConnections.pop_front();
            }
        }
}

// Gains, pitch and placement (the caller has checked for a source).
static void PlaceChannel(ChannelState& c)
{
    ALfloat gain = (c.mute ? 0.0f : c.volume) * GroupGain(c.group);
    ALfloat pitch = PitchOf(c);
    for (int slot = 0; slot < 2; ++slot)
        if (c.source[slot])
            PlaceFloat(c.source[slot], AL_PITCH, c.placed[slot].pitch, pitch);
    if (!Is3D(c))
    {
        Place2D(c, 0, gain);
        return;
    }
    float level = std::clamp(c.panLevel, 0.0f, 1.0f);
    if (c.source[1])
    {
        Place2D(c, 0, gain * (1.0f - level));
        Place3D(c, 1, gain * level * c.distanceGain);
    }
    else if (level <= 0.0f)
        Place2D(c, 0, gain);
    else
        // A stream has one voice: placed in 3D, at the gain of both parts mixed.
        Place3D(c, 0, gain * DistanceMix(c));
}

void PushPlacement(ChannelState& c)
{
    if (!c.source[0])
        return;
    ContextScope scope(c);
    PlaceChannel(c);
}

void PushChannel(ChannelState& c)
{
    if (!c.source[0])
        return;
    ContextScope scope(c);
    PlaceChannel(c);
    RouteChannel(c);
}

void PushGroup(GroupState& group)
{
    SystemState& sys = *group.system;
    for (const auto& c : sys.channels)
    {
        if (c->ended)
            continue;
        for (GroupState* g = c->group; g; g = g->parent)
            if (g == &group)
            {
                PushChannel(*c);
                break;
            }
    }
}

void EndChannel(ChannelState& c)
{
    if (c.ended)
        return;
    c.ended = true;
    ReleaseSources(c);
    if (c.sound)
    {
        auto& list = c.sound->channelsPlaying;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    }
}

uint64_t ChannelPosition(ChannelState& c)
{
    if (!c.source[0] || !c.sound)
        return uint64_t(c.virtualPosition);
    ContextScope scope(c);
    // A source that has not started answers 0: the position is the one it will start at.
    ALint state = AL_INITIAL;
    alGetSourcei(c.source[0], AL_SOURCE_STATE, &state);
    if (state == AL_INITIAL)
        return uint64_t(c.virtualPosition);
    ALint offset = 0;
    alGetSourcei(c.source[0], AL_SAMPLE_OFFSET, &offset);
    if (c.sound->kind == SoundKind::Sample)
    {
        return c.reversedBound ? Mirror(c.sound->frames, uint64_t(offset)) : uint64_t(offset);
    }
    uint64_t left = uint64_t(offset);
    for (const QueuedBlock& b : c.queue)
    {
        if (left < b.frames)
            return b.start + left;
        left -= b.frames;
    }
    return c.decodePosition;
}

void SeekChannel(ChannelState& c, uint64_t frame)
{
    c.virtualPosition = double(frame);
    if (!c.source[0])
        return;
    ContextScope scope(c);
    if (c.sound->kind == SoundKind::Sample)
    {
        uint64_t offset = c.reversedBound ? Mirror(c.sound->frames, frame) : frame;
        for (ALuint source : c.source)
            if (source)
                alSourcei(source, AL_SAMPLE_OFFSET, ALint(offset));
        return;
    }
    alSourceStop(c.source[0]);
    DropQueue(c);
    Decoder* decoder = DecoderOf(c);
    c.decodeEnded = false;
    c.decodePosition = decoder && decoder->Seek(frame) ? frame : 0;
    RefillStream(c, c.system->bufferLength);
    if (c.alPlaying)
        alSourcePlay(c.source[0]);
}

bool FirstPlay(ChannelState& c) { return BindSources(c); }

void DestroyChannel(ChannelState& c)
{
    EndChannel(c);
}

void UpdateChannel3D(SystemState& sys, ChannelState& c)
{
    if (c.ended || !Is3D(c))
        return;
    FMOD_VECTOR d = { sys.listenerPosition.x - c.position.x, sys.listenerPosition.y - c.position.y, sys.listenerPosition.z - c.position.z };
    float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (sys.rolloff)
        c.distanceGain = sys.rolloff(c.self, distance);
    else
    {
        float minD = std::max(c.minDistance, 1e-6f);
        float clamped = std::clamp(distance, minD, std::max(minD, c.maxDistance));
        c.distanceGain = minD / (minD + sys.rolloffScale * (clamped - minD));
    }
    // Doppler: the kit's speed of sound is 340 units a second at distance factor 1.
    c.dopplerPitch = 1.0f;
    float scale = sys.dopplerScale * std::max(0.0f, c.dopplerLevel);
    if (distance > 1e-6f && scale > 0.0f)
    {
        float speed = 340.0f * sys.distanceFactor;
        FMOD_VECTOR toListener = { d.x / distance, d.y / distance, d.z / distance };
        float sourceSpeed = (c.velocity.x * toListener.x + c.velocity.y * toListener.y + c.velocity.z * toListener.z) * scale;
        float listenerSpeed = -(sys.listenerVelocity.x * toListener.x + sys.listenerVelocity.y * toListener.y + sys.listenerVelocity.z * toListener.z) * scale;
        sourceSpeed = std::min(sourceSpeed, speed * 0.99f);
        listenerSpeed = std::max(listenerSpeed, -speed * 0.99f);
        c.dopplerPitch = (speed + listenerSpeed) / (speed - sourceSpeed);
    }
    PushPlacement(c);
}

void RebindVoices(SystemState& sys)
{
    // Each channel's audibility once, ties kept in the channels' order.
    std::vector<RankedChannel>& live = sys.ranked;
    live.clear();
    for (const auto& c : sys.channels)
        if (!c->ended && c->sound)
            live.push_back({ c->priority, Audibility(*c), live.size(), c.get() });
    std::sort(live.begin(), live.end(), [](const RankedChannel& a, const RankedChannel& b) {
        if (a.priority != b.priority)
            return a.priority < b.priority;
        if (a.audibility != b.audibility)
            return a.audibility > b.audibility;
        return a.order < b.order;
    });
    size_t budget = sys.freeSources.size();
    for (const RankedChannel& r : live)
        budget += (r.channel->source[0] ? 1 : 0) + (r.channel->source[1] ? 1 : 0);
    size_t keep = 0;
    for (const RankedChannel& r : live)
    {
        size_t needed = WantsPair(*r.channel) ? 2 : 1;
        if (needed > budget || keep >= size_t(std::max(1, sys.realVoices)))
            break;
        budget -= needed;
        ++keep;
    }
    for (size_t i = keep; i < live.size(); ++i)
        if (live[i].channel->source[0])
        {
            live[i].channel->virtualPosition = double(ChannelPosition(*live[i].channel));
            ReleaseSources(*live[i].channel);
        }
    for (size_t i = 0; i < keep; ++i)
    {
        ChannelState& c = *live[i].channel;
        bool pairMismatch = c.source[0] && (WantsPair(c) != (c.source[1] != 0));
        if (pairMismatch)
        {
            c.virtualPosition = double(ChannelPosition(c));
            ReleaseSources(c);
        }
        if (!c.source[0])
            BindSources(c);
    }
}

void RenderBlock(SystemState& sys)
{
    unsigned int frames = sys.bufferLength;
    size_t floats = size_t(frames) * size_t(sys.outputChannels);
    if (sys.block.size() < floats)
    {
        sys.block.assign(floats, 0.0f);
        sys.scratch.assign(floats, 0.0f);
    }
    MakeCurrent(sys);
    if (sys.levelsDirty)
        SyncLevels(sys);
    unsigned int done = 0;
    while (done < frames)
    {
        ApplyStates(sys);
        uint64_t segment = NextEvent(sys, frames - done);
        for (const auto& c : sys.channels)
            if (!c->ended && c->source[0] && IsStreamed(c->sound))
                RefillStream(*c, segment);
        alcRenderSamplesSOFT(sys.device, sys.block.data() + size_t(done) * size_t(sys.outputChannels), ALCsizei(segment));
        RenderLevels(sys, size_t(done) * size_t(sys.outputChannels), unsigned(segment));
        sys.clock.fetch_add(segment, std::memory_order_relaxed);
        AfterSegment(sys, segment);
        done += unsigned(segment);
    }
    ApplyStates(sys);
    StreamLevels(sys);
    RunUnits(sys, frames);
    if (sys.tap)
        sys.tap(sys.block.data(), frames, sys.outputChannels, sys.tapUserData);
}

void ReleaseUnit(DSPState& unit)
{
    if (unit.chainOf)
        unit.self.remove();
    for (DSPState* in : std::vector<DSPState*>(unit.inputs))
        Unlink(in, &unit);
    for (DSPState* out : std::vector<DSPState*>(unit.outputs))
        Unlink(&unit, out);
    if (unit.description.release)
        unit.description.release(&unit.state);
    ReleaseUnitEffect(unit);
}

// ---- Channel ----

#define LIVE_CHANNEL()                        \
    ChannelState* c = Live(this);             \
    if (!c)                                   \
        return FMOD_ERR_INVALID_HANDLE;       \
    Locked locked(*c->system)

FMOD_RESULT Channel::stop()
{
    LIVE_CHANNEL();
    EndChannel(*c);
    return FMOD_OK;
}

FMOD_RESULT Channel::setPaused(bool paused)
{
    KIT_CALL("Channel::setPaused", "%d", (int)paused);
    LIVE_CHANNEL();
    c->paused = paused;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPaused(bool* paused)
{
    LIVE_CHANNEL();
    if (!paused)
        return FMOD_ERR_INVALID_PARAM;
    *paused = c->paused;
    return FMOD_OK;
}

FMOD_RESULT Channel::setVolume(float volume)
{
    KIT_CALL("Channel::setVolume", "%g", volume);
    LIVE_CHANNEL();
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_FLOAT;
    c->volume = std::clamp(volume, 0.0f, 1.0f);
    PushPlacement(*c);
    return FMOD_OK;
}

FMOD_RESULT Channel::getVolume(float* volume)
{
    LIVE_CHANNEL();
    if (!volume)
        return FMOD_ERR_INVALID_PARAM;
    *volume = c->volume;
    return FMOD_OK;
}

FMOD_RESULT Channel::setFrequency(float frequency)
{
    KIT_CALL("Channel::setFrequency", "%g", frequency);
    LIVE_CHANNEL();
    if (!std::isfinite(frequency))
        return FMOD_ERR_INVALID_FLOAT;
    bool flips = c->sound && c->sound->kind == SoundKind::Sample && c->source[0] && ((frequency < 0.0f) != c->reversedBound);
    c->frequency = frequency;
    if (flips)
    {
        bool playing = c->alPlaying;
        c->virtualPosition = double(ChannelPosition(*c));
        ReleaseSources(*c);
        BindSources(*c);
        ContextScope scope(*c);
        if (playing && c->source[0])
        {
            alSourcePlayv(c->source[1] ? 2 : 1, c->source);
            c->alPlaying = true;
        }
    }
    PushPlacement(*c);
    return FMOD_OK;
}

FMOD_RESULT Channel::getFrequency(float* frequency)
{
    LIVE_CHANNEL();
    if (!frequency)
        return FMOD_ERR_INVALID_PARAM;
    *frequency = c->frequency;
    return FMOD_OK;
}

FMOD_RESULT Channel::setPan(float pan)
{
    KIT_CALL("Channel::setPan", "%g", pan);
    LIVE_CHANNEL();
    if (!std::isfinite(pan))
        return FMOD_ERR_INVALID_FLOAT;
    c->pan = std::clamp(pan, -1.0f, 1.0f);
    PushPlacement(*c);
    return FMOD_OK;
}

FMOD_RESULT Channel::getPan(float* pan)
{
    LIVE_CHANNEL();
    if (!pan)
        return FMOD_ERR_INVALID_PARAM;
    *pan = c->pan;
    return FMOD_OK;
}

FMOD_RESULT Channel::setMute(bool mute)
{
    KIT_CALL("Channel::setMute", "%d", (int)mute);
    LIVE_CHANNEL();
    c->mute = mute;
    PushPlacement(*c);
    return FMOD_OK;
}

FMOD_RESULT Channel::getMute(bool* mute)
{
    LIVE_CHANNEL();
    if (!mute)
        return FMOD_ERR_INVALID_PARAM;
    *mute = c->mute;
    return FMOD_OK;
}

FMOD_RESULT Channel::setPriority(int priority)
{
    KIT_CALL("Channel::setPriority", "%d", priority);
    LIVE_CHANNEL();
    if (priority < 0 || priority > 256)
        return FMOD_ERR_INVALID_PARAM;
    c->priority = priority;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPriority(int* priority)
{
    LIVE_CHANNEL();
    if (!priority)
        return FMOD_ERR_INVALID_PARAM;
    *priority = c->priority;
    return FMOD_OK;
}

FMOD_RESULT Channel::setMode(FMOD_MODE mode)
{
    KIT_CALL("Channel::setMode", "0x%x", (unsigned)mode);
    LIVE_CHANNEL();
    const FMOD_MODE loops = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI;
    if (mode & loops)
        c->mode = (c->mode & ~loops) | (mode & loops);
    if (mode & (FMOD_2D | FMOD_3D))
        c->mode = (c->mode & ~(FMOD_2D | FMOD_3D)) | (mode & (FMOD_2D | FMOD_3D));
    ContextScope scope(*c);
    if (c->source[0] && c->sound && c->sound->kind == SoundKind::Sample)
        for (ALuint source : c->source)
            if (source)
                alSourcei(source, AL_LOOPING, Loops(*c) ? AL_TRUE : AL_FALSE);
    PushChannel(*c);
    return FMOD_OK;
}

FMOD_RESULT Channel::getMode(FMOD_MODE* mode)
{
    LIVE_CHANNEL();
    if (!mode)
        return FMOD_ERR_INVALID_PARAM;
    *mode = c->mode;
    return FMOD_OK;
}

FMOD_RESULT Channel::setPosition(unsigned int position, FMOD_TIMEUNIT unit)
{
    KIT_CALL("Channel::setPosition", "%u %d", position, (int)unit);
    LIVE_CHANNEL();
    if (!c->sound && c->dsp && (unit == FMOD_TIMEUNIT_PCM || unit == FMOD_TIMEUNIT_MS))
        return FMOD_OK; // a unit's stream has no position: taken, and nothing to seek
    if (!c->sound)
        return FMOD_ERR_INVALID_PARAM;
    uint64_t frame = 0;
    if (unit == FMOD_TIMEUNIT_PCM)
        frame = position;
    else if (unit == FMOD_TIMEUNIT_MS)
        frame = uint64_t(position) * uint64_t(c->sound->rate) / 1000u;
    else
        return FMOD_ERR_INVALID_PARAM;
    if (c->sound->frames && frame >= c->sound->frames)
        return FMOD_ERR_INVALID_POSITION;
    SeekChannel(*c, frame);
    return FMOD_OK;
}

FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT unit)
{
    LIVE_CHANNEL();
    if (!position || !c->sound)
        return FMOD_ERR_INVALID_PARAM;
    uint64_t frame = ChannelPosition(*c);
    if (unit == FMOD_TIMEUNIT_PCM)
        *position = unsigned(frame);
    else if (unit == FMOD_TIMEUNIT_MS)
        *position = unsigned(c->sound->rate ? frame * 1000u / uint64_t(c->sound->rate) : 0);
    else
        return FMOD_ERR_INVALID_PARAM;
    return FMOD_OK;
}

FMOD_RESULT Channel::setDelay(FMOD_DELAYTYPE type, unsigned int high, unsigned int low)
{
    KIT_CALL("Channel::setDelay", "%d %u %u", (int)type, high, low);
    LIVE_CHANNEL();
    if (type < FMOD_DELAYTYPE_DSPCLOCK_START || type > FMOD_DELAYTYPE_DSPCLOCK_PAUSE)
        return FMOD_ERR_INVALID_PARAM;
    c->delay[type] = (uint64_t(high) << 32) | low;
    return FMOD_OK;
}

FMOD_RESULT Channel::getDelay(FMOD_DELAYTYPE type, unsigned int* high, unsigned int* low)
{
    LIVE_CHANNEL();
    if (type < FMOD_DELAYTYPE_DSPCLOCK_START || type > FMOD_DELAYTYPE_DSPCLOCK_PAUSE)
        return FMOD_ERR_INVALID_PARAM;
    if (high)
        *high = unsigned(c->delay[type] >> 32);
    if (low)
        *low = unsigned(c->delay[type]);
    return FMOD_OK;
}

FMOD_RESULT Channel::setChannelGroup(ChannelGroup* group)
{
    KIT_CALL("Channel::setChannelGroup", "%s", group != nullptr ? "group" : "none");
    LIVE_CHANNEL();
    c->group = group && group->m_State ? group->m_State : c->system->master;
    c->system->levelsDirty = true;
    PushChannel(*c);
    return FMOD_OK;
}

FMOD_RESULT Channel::getChannelGroup(ChannelGroup** group)
{
    LIVE_CHANNEL();
    if (!group)
        return FMOD_ERR_INVALID_PARAM;
    *group = c->group ? &c->group->self : nullptr;
    return FMOD_OK;
}

FMOD_RESULT Channel::isPlaying(bool* playing)
{
    LIVE_CHANNEL();
    if (!playing)
        return FMOD_ERR_INVALID_PARAM;
    *playing = true;
    return FMOD_OK;
}

FMOD_RESULT Channel::isVirtual(bool* isVirtual)
{
    LIVE_CHANNEL();
    if (!isVirtual)
        return FMOD_ERR_INVALID_PARAM;
    *isVirtual = c->sound && !c->source[0];
    return FMOD_OK;
}

FMOD_RESULT Channel::getCurrentSound(Sound** sound)
{
    LIVE_CHANNEL();
    if (!sound)
        return FMOD_ERR_INVALID_PARAM;
    *sound = c->sound ? &c->sound->self : nullptr;
    return FMOD_OK;
}

FMOD_RESULT Channel::setCallback(FMOD_CHANNEL_CALLBACK callback)
{
    LIVE_CHANNEL();
    c->callback = callback;
    return FMOD_OK;
}

// User data stays readable inside the END callback.
FMOD_RESULT Channel::setUserData(void* userData)
{
    if (!m_State || m_State->delivered)
        return FMOD_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(m_State->system->lock);
    m_State->userData = userData;
    return FMOD_OK;
}

FMOD_RESULT Channel::getUserData(void** userData)
{
    if (!m_State || m_State->delivered)
        return FMOD_ERR_INVALID_HANDLE;
    if (!userData)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(m_State->system->lock);
    *userData = m_State->userData;
    return FMOD_OK;
}

FMOD_RESULT Channel::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    KIT_CALL("Channel::setReverbProperties", "%s", "");
    LIVE_CHANNEL();
    if (!properties)
        return FMOD_ERR_INVALID_PARAM;
    c->reverb = *properties;
    RouteChannel(*c);
    return FMOD_OK;
}

FMOD_RESULT Channel::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    LIVE_CHANNEL();
    if (!properties)
        return FMOD_ERR_INVALID_PARAM;
    *properties = c->reverb;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity)
{
    const FMOD_VECTOR none{};
    const FMOD_VECTOR& p = position != nullptr ? *position : none;
    const FMOD_VECTOR& v = velocity != nullptr ? *velocity : none;
    KIT_CALL("Channel::set3DAttributes", "%g %g %g %g %g %g", p.x, p.y, p.z, v.x, v.y, v.z);
    LIVE_CHANNEL();
    if (!Is3D(*c))
        return FMOD_ERR_NEEDS3D;
    if (position)
        c->position = *position;
    if (velocity)
        c->velocity = *velocity;
    PushPlacement(*c);
    return FMOD_OK;
}

FMOD_RESULT Channel::get3DAttributes(FMOD_VECTOR* position, FMOD_VECTOR* velocity)
{
    LIVE_CHANNEL();
    if (position)
        *position = c->position;
    if (velocity)
        *velocity = c->velocity;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    KIT_CALL("Channel::set3DMinMaxDistance", "%g %g", minDistance, maxDistance);
    LIVE_CHANNEL();
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance))
        return FMOD_ERR_INVALID_PARAM;
    c->minDistance = minDistance;
    c->maxDistance = maxDistance;
    return FMOD_OK;
}

FMOD_RESULT Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    LIVE_CHANNEL();
    if (minDistance)
        *minDistance = c->minDistance;
    if (maxDistance)
        *maxDistance = c->maxDistance;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DDopplerLevel(float level)
{
    KIT_CALL("Channel::set3DDopplerLevel", "%g", level);
    LIVE_CHANNEL();
    if (!(level >= 0.0f && level <= 5.0f))
        return FMOD_ERR_INVALID_PARAM;
    c->dopplerLevel = level;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DPanLevel(float level)
{
    KIT_CALL("Channel::set3DPanLevel", "%g", level);
    LIVE_CHANNEL();
    if (!(level >= 0.0f && level <= 1.0f))
        return FMOD_ERR_INVALID_PARAM;
    c->panLevel = level;
    std::vector<ALuint>& free = FreeSourcesOf(*c);
    ContextScope scope(*c);
    if (c->source[0] && WantsPair(*c) && !c->source[1] && !free.empty())
    {
        // The 3D half joins the playing 2D half at its offset.
        ALuint partner = free.back();
        free.pop_back();
        ALint buffer = 0, looping = 0, offset = 0;
        alGetSourcei(c->source[0], AL_BUFFER, &buffer);
        alGetSourcei(c->source[0], AL_LOOPING, &looping);
        alGetSourcei(c->source[0], AL_SAMPLE_OFFSET, &offset);
        alSourcei(partner, AL_BUFFER, buffer);
        alSourcei(partner, AL_LOOPING, looping);
        alSourcei(partner, AL_SAMPLE_OFFSET, offset);
        c->source[1] = partner;
        c->placed[1] = ChannelState::Placed();
        c->routedValid = false; // the partner takes the direct filter and sends too
        PushChannel(*c);
        if (c->alPlaying)
            alSourcePlay(partner);
    }
    else if (c->source[1] && !WantsPair(*c))
    {
        alSourceStop(c->source[1]);
        alSourcei(c->source[1], AL_BUFFER, 0);
        free.push_back(c->source[1]);
        c->source[1] = 0;
    }
    PushPlacement(*c);
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DSpread(float angle)
{
    KIT_CALL("Channel::set3DSpread", "%g", angle);
    LIVE_CHANNEL();
    if (!(angle >= 0.0f && angle <= 360.0f))
        return FMOD_ERR_INVALID_PARAM;
    c->spread = angle;
    PushPlacement(*c);
    return FMOD_OK;
}

// ---- ChannelGroup ----

#define GROUP()                                \
    GroupState* g = m_State;                   \
    if (!g)                                    \
        return FMOD_ERR_INVALID_HANDLE;        \
    Locked locked(*g->system)

FMOD_RESULT ChannelGroup::release()
{
    GROUP();
    SystemState& sys = *g->system;
    if (g == sys.master)
        return FMOD_ERR_INVALID_HANDLE;
    for (const auto& c : sys.channels)
        if (c->group == g)
        {
            c->group = sys.master;
            PushChannel(*c);
        }
    for (GroupState* child : std::vector<GroupState*>(g->children))
        sys.master->self.addGroup(&child->self);
    if (g->parent)
    {
        auto& siblings = g->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), g), siblings.end());
    }
    for (DSPState* unit : std::vector<DSPState*>(g->chain))
        unit->self.remove();
    DSPState* head = g->head;
    ReleaseUnit(*head);
    EraseOwned(sys.units, head);
    EraseOwned(sys.groups, g);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::addGroup(ChannelGroup* group)
{
    GROUP();
    GroupState* child = group ? group->m_State : nullptr;
    if (!child || child == g || child == g->system->master)
        return FMOD_ERR_INVALID_PARAM;
    for (GroupState* up = g; up; up = up->parent)
        if (up == child)
            return FMOD_ERR_INVALID_PARAM; // would make a cycle
    if (child->parent)
    {
        auto& siblings = child->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
        Unlink(ChainEnd(*child), child->parent->head);
    }
    child->parent = g;
    g->children.push_back(child);
    Link(ChainEnd(*child), g->head);
    PushGroup(*child);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getParentGroup(ChannelGroup** group)
{
    GROUP();
    if (!group)
        return FMOD_ERR_INVALID_PARAM;
    *group = g->parent ? &g->parent->self : nullptr;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setVolume(float volume)
{
    GROUP();
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_FLOAT;
    g->volume = std::clamp(volume, 0.0f, 1.0f);
    PushGroup(*g);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getVolume(float* volume)
{
    GROUP();
    if (!volume)
        return FMOD_ERR_INVALID_PARAM;
    *volume = g->volume;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setPitch(float pitch)
{
    GROUP();
    if (!std::isfinite(pitch) || pitch < 0.0f)
        return FMOD_ERR_INVALID_PARAM;
    g->pitch = pitch;
    PushGroup(*g);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getPitch(float* pitch)
{
    GROUP();
    if (!pitch)
        return FMOD_ERR_INVALID_PARAM;
    *pitch = g->pitch;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setMute(bool mute)
{
    GROUP();
    g->mute = mute;
    PushGroup(*g);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setPaused(bool paused)
{
    GROUP();
    g->paused = paused;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::stop()
{
    GROUP();
    for (const auto& c : g->system->channels)
        for (GroupState* up = c->group; up; up = up->parent)
            if (up == g)
            {
                EndChannel(*c);
                break;
            }
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::addDSP(DSP* dsp, DSPConnection** connection)
{
    GROUP();
    DSPState* unit = dsp ? dsp->m_State : nullptr;
    if (!unit || unit->headOf)
        return FMOD_ERR_INVALID_PARAM;
    if (unit->chainOf)
        unit->self.remove();
    DSPState* last = ChainEnd(*g);
    std::vector<DSPState*> outputs = last->outputs;
    for (DSPState* out : outputs)
    {
        Unlink(last, out);
        Link(unit, out);
    }
    ConnectionState* link = Link(last, unit);
    if (connection)
        *connection = &link->self;
    g->chain.push_back(unit);
    unit->chainOf = g;
    if (unit->builtin)
        RerouteGroup(*g);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getDSPLatency(unsigned int* frames)
{
    GROUP();
    if (!frames)
        return FMOD_ERR_INVALID_PARAM;
    SystemState& sys = *g->system;
    if (sys.levelsDirty)
        SyncLevels(sys);
    const MixLevel* level = nullptr;
    for (const GroupState* up = g; up && !level; up = up->parent)
        level = up->level;
    *frames = LevelLatency(level);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getDSPHead(DSP** dsp)
{
    GROUP();
    if (!dsp)
        return FMOD_ERR_INVALID_PARAM;
    *dsp = &g->head->self;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getName(char* name, int nameLength)
{
    GROUP();
    if (!name || nameLength <= 0)
        return FMOD_ERR_INVALID_PARAM;
    snprintf(name, size_t(nameLength), "%s", g->name.c_str());
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getNumChannels(int* count)
{
    GROUP();
    if (!count)
        return FMOD_ERR_INVALID_PARAM;
    int n = 0;
    for (const auto& c : g->system->channels)
        n += !c->ended && c->group == g;
    *count = n;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getChannel(int index, Channel** channel)
{
    GROUP();
    if (!channel || index < 0)
        return FMOD_ERR_INVALID_PARAM;
    int n = 0;
    for (const auto& c : g->system->channels)
        if (!c->ended && c->group == g && n++ == index)
        {
            *channel = c->self;
            return FMOD_OK;
        }
    return FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT ChannelGroup::getNumGroups(int* count)
{
    GROUP();
    if (!count)
        return FMOD_ERR_INVALID_PARAM;
    *count = int(g->children.size());
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getGroup(int index, ChannelGroup** group)
{
    GROUP();
    if (!group || index < 0 || index >= int(g->children.size()))
        return FMOD_ERR_INVALID_PARAM;
    *group = &g->children[size_t(index)]->self;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setAudibilityFactor(float factor)
{
    GROUP();
    if (!std::isfinite(factor) || factor < 0.0f)
        return FMOD_ERR_INVALID_FLOAT;
    g->audibilityFactor = factor;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getAudibilityFactor(float* factor)
{
    GROUP();
    if (!factor)
        return FMOD_ERR_INVALID_PARAM;
    *factor = g->audibilityFactor;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setUserData(void* userData)
{
    GROUP();
    g->userData = userData;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getUserData(void** userData)
{
    GROUP();
    if (!userData)
        return FMOD_ERR_INVALID_PARAM;
    *userData = g->userData;
    return FMOD_OK;
}

// ---- DSP ----

#define UNIT()                                 \
    DSPState* u = m_State;                     \
    if (!u)                                    \
        return FMOD_ERR_INVALID_HANDLE;        \
    Locked locked(*u->system)

FMOD_RESULT DSP::release()
{
    UNIT(); // the render lock: a read callback of this unit has returned
    if (u->headOf)
        return FMOD_ERR_INVALID_HANDLE;
    SystemState& sys = *u->system;
    for (const auto& c : sys.channels)
        if (c->dsp == u)
            EndChannel(*c), c->dsp = nullptr;
    ReleaseUnit(*u);
    EraseOwned(sys.units, u);
    return FMOD_OK;
}

FMOD_RESULT DSP::remove()
{
    UNIT();
    GroupState* g = u->chainOf;
    if (!g)
        return FMOD_OK;
    std::vector<DSPState*> ins = u->inputs, outs = u->outputs;
    for (DSPState* in : ins)
        Unlink(in, u);
    for (DSPState* out : outs)
        Unlink(u, out);
    for (DSPState* in : ins)
        for (DSPState* out : outs)
            Link(in, out);
    g->chain.erase(std::remove(g->chain.begin(), g->chain.end(), u), g->chain.end());
    u->chainOf = nullptr;
    if (u->builtin)
        RerouteGroup(*g);
    return FMOD_OK;
}

FMOD_RESULT DSP::setBypass(bool bypass)
{
    UNIT();
    u->bypass = bypass;
    if (u->builtin && u->chainOf)
        RerouteGroup(*u->chainOf);
    return FMOD_OK;
}

FMOD_RESULT DSP::getBypass(bool* bypass)
{
    UNIT();
    if (!bypass)
        return FMOD_ERR_INVALID_PARAM;
    *bypass = u->bypass;
    return FMOD_OK;
}

FMOD_RESULT DSP::setActive(bool active)
{
    UNIT();
    u->active = active;
    if (u->builtin && u->chainOf)
        RerouteGroup(*u->chainOf);
    return FMOD_OK;
}

FMOD_RESULT DSP::getActive(bool* active)
{
    UNIT();
    if (!active)
        return FMOD_ERR_INVALID_PARAM;
    *active = u->active;
    return FMOD_OK;
}

FMOD_RESULT DSP::setParameter(int index, float value)
{
    UNIT();
    if (index < 0 || index >= int(u->parameters.size()))
        return FMOD_ERR_INVALID_PARAM;
    const FMOD_DSP_PARAMETERDESC& d = u->description.paramdesc[index];
    value = std::clamp(value, d.min, d.max);
    u->parameters[size_t(index)] = value;
    if (u->builtin)
    {
        ApplyBuiltinUnit(*u);
        if (u->chainOf)
            RerouteGroup(*u->chainOf);
    }
    if (u->description.setparameter)
        return u->description.setparameter(&u->state, index, value);
    return FMOD_OK;
}

FMOD_RESULT DSP::getParameter(int index, float* value, char* valueText, int valueTextLength)
{
    UNIT();
    if (index < 0 || index >= int(u->parameters.size()))
        return FMOD_ERR_INVALID_PARAM;
    float v = u->parameters[size_t(index)];
    char text[32] = "";
    if (u->description.getparameter && u->description.getparameter(&u->state, index, &v, text) != FMOD_OK)
        v = u->parameters[size_t(index)];
    if (value)
        *value = v;
    if (valueText && valueTextLength > 0)
        snprintf(valueText, size_t(valueTextLength), "%s", text[0] ? text : "");
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumParameters(int* count)
{
    UNIT();
    if (!count)
        return FMOD_ERR_INVALID_PARAM;
    *count = int(u->parameters.size());
    return FMOD_OK;
}

FMOD_RESULT DSP::getInfo(char* name, unsigned int* version, int* channels, int* configWidth, int* configHeight)
{
    UNIT();
    if (name)
        snprintf(name, 32, "%s", u->name.c_str());
    if (version)
        *version = u->description.version;
    if (channels)
        *channels = u->description.channels;
    if (configWidth)
        *configWidth = u->description.configwidth;
    if (configHeight)
        *configHeight = u->description.configheight;
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumInputs(int* count)
{
    UNIT();
    if (!count)
        return FMOD_ERR_INVALID_PARAM;
    *count = int(u->inputs.size());
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumOutputs(int* count)
{
    UNIT();
    if (!count)
        return FMOD_ERR_INVALID_PARAM;
    *count = int(u->outputs.size());
    return FMOD_OK;
}

FMOD_RESULT DSP::getInput(int index, DSP** input, DSPConnection** connection)
{
    UNIT();
    if (!input || index < 0 || index >= int(u->inputs.size()))
        return FMOD_ERR_INVALID_PARAM;
    *input = &u->inputs[size_t(index)]->self;
    if (connection)
        *connection = &u->inputLinks[size_t(index)]->self;
    return FMOD_OK;
}

FMOD_RESULT DSP::getOutput(int index, DSP** output, DSPConnection** connection)
{
    UNIT();
    if (!output || index < 0 || index >= int(u->outputs.size()))
        return FMOD_ERR_INVALID_PARAM;
    *output = &u->outputs[size_t(index)]->self;
    if (connection)
        *connection = &u->outputLinks[size_t(index)]->self;
    return FMOD_OK;
}

FMOD_RESULT DSP::addInput(DSP* input, DSPConnection** connection)
{
    UNIT();
    DSPState* in = input ? input->m_State : nullptr;
    if (!in || in == u)
        return FMOD_ERR_INVALID_PARAM;
    ConnectionState* link = Link(in, u);
    if (connection)
        *connection = &link->self;
    return FMOD_OK;
}

FMOD_RESULT DSP::disconnectAll(bool inputs, bool outputs)
{
    UNIT();
    if (inputs)
        for (DSPState* in : std::vector<DSPState*>(u->inputs))
            Unlink(in, u);
    if (outputs)
        for (DSPState* out : std::vector<DSPState*>(u->outputs))
            Unlink(u, out);
    return FMOD_OK;
}

FMOD_RESULT DSP::setUserData(void* userData)
{
    UNIT();
    u->userData = userData;
    u->state.plugindata = userData;
    return FMOD_OK;
}

FMOD_RESULT DSP::getUserData(void** userData)
{
    UNIT();
    if (!userData)
        return FMOD_ERR_INVALID_PARAM;
    *userData = u->userData;
    return FMOD_OK;
}
}

namespace FMOD
{
// ---- DSPConnection ----

#define CONNECTION()                           \
    ConnectionState* k = m_State;              \
    if (!k)                                    \
        return FMOD_ERR_INVALID_HANDLE;        \
    Locked locked(*k->input->system)

FMOD_RESULT DSPConnection::setMix(float volume)
{
    CONNECTION();
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_FLOAT;
    k->mix = volume;
    return FMOD_OK;
}

FMOD_RESULT DSPConnection::getMix(float* volume)
{
    CONNECTION();
    if (!volume)
        return FMOD_ERR_INVALID_PARAM;
    *volume = k->mix;
    return FMOD_OK;
}

FMOD_RESULT DSPConnection::getInput(DSP** input)
{
    CONNECTION();
    if (!input)
        return FMOD_ERR_INVALID_PARAM;
    *input = &k->input->self;
    return FMOD_OK;
}

FMOD_RESULT DSPConnection::getOutput(DSP** output)
{
    CONNECTION();
    if (!output)
        return FMOD_ERR_INVALID_PARAM;
    *output = &k->output->self;
    return FMOD_OK;
}
}
