// Streamed levels: OpenAL Soft 1.19 has no DSP callback and cannot chain
// effects, so a group below the master whose chain holds custom units renders
// its subtree on a loopback device of its own. After each block its chain runs
// over the render (a bypassed unit copies, an inactive one silences its
// branch, every link weighs its signal by its mix) and the result is queued
// as a direct-channels source in the parent level, where it plays in the next
// block: one DSP buffer of latency per level, which the channels' delays
// allow for. A playDSP channel is such a stream of its unit's output.

#include "Platform/Audio/AudioPrivate.h"

#include <algorithm>
#include <cstring>

namespace FMOD
{
namespace
{
bool HasCustomUnit(const GroupState& g)
{
    for (const DSPState* u : g.chain)
        if (u->builtin == FMOD_DSP_TYPE_UNKNOWN && u->description.read)
            return true;
    return false;
}

MixLevel* LevelOf(const GroupState* g)
{
    for (; g; g = g->parent)
        if (g->level)
            return g->level;
    return nullptr;
}

ALCcontext* ContextOf(SystemState& sys, MixLevel* level) { return level ? level->context : sys.context; }

void CloseStream(BlockStream& stream)
{
    if (stream.source)
    {
        alSourceStop(stream.source);
        alSourcei(stream.source, AL_BUFFER, 0);
        alDeleteSources(1, &stream.source);
    }
    if (!stream.buffers.empty())
        alDeleteBuffers(ALsizei(stream.buffers.size()), stream.buffers.data());
    stream = BlockStream();
}

// Queues one block on the stream (the owning context current), starting it
// again if it ran dry: it plays in the next render of that device.
void QueueBlock(SystemState& sys, BlockStream& stream, const float* frames, float gain)
{
    if (!stream.source)
    {
        alGenSources(1, &stream.source);
        if (alGetError() != AL_NO_ERROR || !stream.source)
        {
            stream.source = 0;
            return;
        }
        alSourcei(stream.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcei(stream.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        alSource3f(stream.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    ALint processed = 0;
    alGetSourcei(stream.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0)
    {
        ALuint b = 0;
        alSourceUnqueueBuffers(stream.source, 1, &b);
        stream.spare.push_back(b);
    }
    ALuint buffer = 0;
    if (!stream.spare.empty())
    {
        buffer = stream.spare.back();
        stream.spare.pop_back();
    }
    else
    {
        alGenBuffers(1, &buffer);
        stream.buffers.push_back(buffer);
    }
    alBufferData(buffer, FloatFormatOf(sys.outputChannels), frames, ALsizei(sizeof(float) * sys.bufferLength * unsigned(sys.outputChannels)), sys.sampleRate);
    alSourceQueueBuffers(stream.source, 1, &buffer);
    alSourcef(stream.source, AL_GAIN, gain);
    ALint state = AL_STOPPED;
    alGetSourcei(stream.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING)
        alSourcePlay(stream.source);
}

void CloseLevel(SystemState& sys, MixLevel& level)
{
    {
        ContextScope scope(level.context);
        for (const MixLevel::Buffer& b : level.buffers)
            alDeleteBuffers(1, &b.buffer);
        for (const MixLevel::Slot& slot : level.slots)
        {
            alDeleteAuxiliaryEffectSlots(1, &slot.slot);
            alDeleteEffects(1, &slot.effect);
        }
        if (!level.freeSources.empty())
            alDeleteSources(ALsizei(level.freeSources.size()), level.freeSources.data());
        if (level.routeFilter)
            alDeleteFilters(1, &level.routeFilter);
    }
    {
        ContextScope scope(ContextOf(sys, level.parent));
        CloseStream(level.stream);
    }
    if (alcGetThreadContext() == level.context)
        alcSetThreadContext(sys.context);
    alcDestroyContext(level.context);
    alcCloseDevice(level.device);
}

std::unique_ptr<MixLevel> OpenLevel(SystemState& sys, GroupState& group, MixLevel* parent)
{
    std::unique_ptr<MixLevel> level(new MixLevel);
    level->system = &sys;
    level->group = &group;
    level->parent = parent;
    level->depth = parent ? parent->depth + 1 : 1;
    if (OpenLoopback(sys, level->device, level->context) != FMOD_OK)
        return nullptr;
    ContextScope scope(level->context);
    level->freeSources.resize(size_t(2 * std::max(1, sys.realVoices)));
    alGenSources(ALsizei(level->freeSources.size()), level->freeSources.data());
    if (alGetError() != AL_NO_ERROR)
        level->freeSources.clear();
    std::reverse(level->freeSources.begin(), level->freeSources.end());
    ApplyListener(sys); // as the system's device has it
    level->block.assign(size_t(sys.bufferLength) * size_t(sys.outputChannels), 0.0f);
    return level;
}

// Runs the group's chain over the level's block into out: the head gives the
// block, each unit reads the sum of its inputs by their mixes, and the
// output is what the links into the parent's head carry.
void RunChain(SystemState& sys, MixLevel& level, std::vector<float>& out)
{
    GroupState& g = *level.group;
    const size_t floats = level.block.size();
    const unsigned int frames = sys.bufferLength;
    const int ch = sys.outputChannels;
    level.nodes.resize(g.chain.size() + 1);
    for (std::vector<float>& node : level.nodes)
        node.resize(floats);
    auto NodeOf = [&](const DSPState* unit) -> std::vector<float>* {
        if (unit == g.head)
            return &level.nodes[0];
        for (size_t i = 0; i < g.chain.size(); ++i)
            if (g.chain[i] == unit)
                return &level.nodes[i + 1];
        return nullptr;
    };
    // The sum of a unit's inputs from this chain, each by its link's mix.
    auto Gather = [&](const DSPState& unit, const std::vector<float>* upTo, float* into) {
        std::fill(into, into + floats, 0.0f);
        for (size_t k = 0; k < unit.inputs.size(); ++k)
        {
            const std::vector<float>* from = NodeOf(unit.inputs[k]);
            if (!from || from >= upTo)
                continue; // not computed before this unit: no cycles
            const float mix = unit.inputLinks[k]->mix;
            for (size_t i = 0; i < floats; ++i)
                into[i] += mix * (*from)[i];
        }
    };
    if (g.head->active)
        std::copy(level.block.begin(), level.block.end(), level.nodes[0].begin());
    else
        std::fill(level.nodes[0].begin(), level.nodes[0].end(), 0.0f);
    std::vector<float>& input = out; // each unit's input, until out takes the result
    input.resize(floats);
    for (size_t i = 0; i < g.chain.size(); ++i)
    {
        DSPState& unit = *g.chain[i];
        std::vector<float>& node = level.nodes[i + 1];
        Gather(unit, &node, input.data());
        if (!unit.active)
            std::fill(node.begin(), node.end(), 0.0f);
        else
        {
            std::copy(input.begin(), input.end(), node.begin());
            if (!unit.bypass && unit.builtin == FMOD_DSP_TYPE_UNKNOWN && unit.description.read)
                unit.description.read(&unit.state, input.data(), node.data(), frames, ch, ch);
        }
    }
    const DSPState* end = g.chain.empty() ? g.head : g.chain.back();
    if (g.parent && end->outputs.size())
        Gather(*g.parent->head, &level.nodes.back() + 1, out.data());
    else
        std::copy(level.nodes.back().begin(), level.nodes.back().end(), out.begin());
}

// A playDSP channel runs once the block it makes now ends after its start
// tick, as the output hears it.
bool Audible(const ChannelState& c, uint64_t now)
{
    return !c.paused && !GroupPaused(c.group) && now + LevelLatency(c.level) + c.system->bufferLength > c.delay[FMOD_DELAYTYPE_DSPCLOCK_START];
}
}

ContextScope::ContextScope(ALCcontext* context) : previous(alcGetThreadContext()), switched(context && context != previous)
{
    if (switched)
        alcSetThreadContext(context);
}

ContextScope::ContextScope(const ChannelState& c) : ContextScope(c.level ? c.level->context : c.system->context) {}

ContextScope::~ContextScope()
{
    if (switched)
        alcSetThreadContext(previous);
}

FMOD_RESULT OpenLoopback(SystemState& sys, ALCdevice*& device, ALCcontext*& context)
{
    const ALCenum layout = sys.outputLayout;
    device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device)
        return FMOD_ERR_OUTPUT_INIT;
    if (!alcIsRenderFormatSupportedSOFT(device, sys.sampleRate, layout, ALC_FLOAT_SOFT))
    {
        alcCloseDevice(device);
        device = nullptr;
        return FMOD_ERR_INVALID_PARAM;
    }
    int voices = std::max(1, sys.realVoices);
    ALCint attributes[] = { ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sys.sampleRate,
                            ALC_MONO_SOURCES, 2 * voices, ALC_STEREO_SOURCES, 2 * voices, ALC_HRTF_SOFT, ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, kMaxSends, 0 };
    context = alcCreateContext(device, attributes);
    if (!context)
    {
        alcCloseDevice(device);
        device = nullptr;
        return FMOD_ERR_OUTPUT_INIT;
    }
    ContextScope scope(context);
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f); // the layer computes Doppler into each pitch
    return FMOD_OK;
}

void ApplyListener(const SystemState& sys)
{
    // The kit's +z forward is AL's -z.
    const FMOD_VECTOR& p = sys.listenerPosition;
    const FMOD_VECTOR& f = sys.listenerForward;
    const FMOD_VECTOR& u = sys.listenerUp;
    ALfloat orientation[6] = { f.x, f.y, -f.z, u.x, u.y, -u.z };
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

unsigned int LevelLatency(const MixLevel* level) { return level ? level->depth * level->system->bufferLength : 0; }

void SyncLevels(SystemState& sys)
{
    sys.levelsDirty = false;
    // The levels wanted, parents before children, each with its parent.
    std::vector<std::pair<GroupState*, GroupState*>> wanted;
    std::vector<GroupState*> stack;
    if (sys.master)
        for (GroupState* child : sys.master->children)
            stack.push_back(child);
    std::vector<std::pair<GroupState*, GroupState*>> walk; // (group, nearest level group above)
    for (GroupState* g : stack)
        walk.push_back({ g, nullptr });
    for (size_t i = 0; i < walk.size(); ++i)
    {
        GroupState* g = walk[i].first;
        GroupState* above = walk[i].second;
        if (HasCustomUnit(*g))
        {
            wanted.push_back({ g, above });
            above = g;
        }
        for (GroupState* child : g->children)
            walk.push_back({ child, above });
    }
    // A level stays while its group wants one under the same parent.
    auto Keeps = [&](const MixLevel& level) {
        for (const auto& w : wanted)
            if (w.first == level.group)
            {
                const GroupState* parentGroup = level.parent ? level.parent->group : nullptr;
                return w.second == parentGroup;
            }
        return false;
    };
    std::vector<MixLevel*> kept;
    for (const auto& level : sys.levels)
        if (Keeps(*level) && (!level->parent || std::find(kept.begin(), kept.end(), level->parent) != kept.end()))
            kept.push_back(level.get());
    for (const auto& g : sys.groups)
        g->level = nullptr;
    for (MixLevel* level : kept)
        level->group->level = level;
    for (const auto& w : wanted)
        if (!w.first->level)
        {
            std::unique_ptr<MixLevel> level = OpenLevel(sys, *w.first, w.second ? w.second->level : nullptr);
            if (!level)
                continue; // no device: its subtree plays in the parent, its custom units unrun
            w.first->level = level.get();
            sys.levels.push_back(std::move(level));
        }
    // Channels whose level changed go on to the new device where they are.
    for (const auto& c : sys.channels)
    {
        MixLevel* target = LevelOf(c->group);
        if (c->level == target)
            continue;
        const bool bound = !c->ended && c->source[0];
        if (bound)
            c->virtualPosition = double(ChannelPosition(*c));
        ReleaseSources(*c);
        c->level = target;
        if (bound)
            FirstPlay(*c);
    }
    // Levels no group keeps close, children first.
    for (size_t i = sys.levels.size(); i-- > 0;)
    {
        MixLevel* level = sys.levels[i].get();
        bool used = false;
        for (const auto& g : sys.groups)
            used |= g->level == level;
        if (used)
            continue;
        CloseLevel(sys, *level);
        sys.levels.erase(sys.levels.begin() + long(i));
    }
    std::stable_sort(sys.levels.begin(), sys.levels.end(), [](const std::unique_ptr<MixLevel>& a, const std::unique_ptr<MixLevel>& b) { return a->depth < b->depth; });
}

void RenderLevels(SystemState& sys, size_t offset, unsigned int frames)
{
    for (const auto& level : sys.levels)
        alcRenderSamplesSOFT(level->device, level->block.data() + offset, ALCsizei(frames));
}

void StreamLevels(SystemState& sys)
{
    // Children first, so a level's output joins its parent's stream in the same block.
    for (size_t i = sys.levels.size(); i-- > 0;)
    {
        MixLevel& level = *sys.levels[i];
        RunChain(sys, level, sys.scratch);
        ContextScope scope(ContextOf(sys, level.parent));
        QueueBlock(sys, level.stream, sys.scratch.data(), 1.0f);
    }
    const uint64_t now = sys.clock.load(std::memory_order_relaxed);
    const size_t floats = size_t(sys.bufferLength) * size_t(sys.outputChannels);
    for (const auto& c : sys.channels)
    {
        if (c->ended || !c->dsp || !Audible(*c, now))
            continue;
        DSPState& unit = *c->dsp;
        std::fill(sys.scratch.begin(), sys.scratch.begin() + long(floats), 0.0f);
        if (unit.active && !unit.bypass && unit.description.read)
        {
            if (sys.decodeScratch.size() < floats)
                sys.decodeScratch.resize(floats);
            std::fill(sys.decodeScratch.begin(), sys.decodeScratch.begin() + long(floats), 0.0f);
            unit.description.read(&unit.state, sys.decodeScratch.data(), sys.scratch.data(), sys.bufferLength, sys.outputChannels, sys.outputChannels);
        }
        else if (!unit.active)
            continue;
        ContextScope scope(*c);
        QueueBlock(sys, c->dspStream, sys.scratch.data(), (c->mute ? 0.0f : c->volume) * GroupGain(c->group));
    }
}

void ReleaseDSPStream(ChannelState& c)
{
    if (!c.dspStream.source && c.dspStream.buffers.empty())
        return;
    ContextScope scope(c);
    CloseStream(c.dspStream);
}

void CloseLevels(SystemState& sys)
{
    for (size_t i = sys.levels.size(); i-- > 0;)
        CloseLevel(sys, *sys.levels[i]);
    sys.levels.clear();
    for (const auto& g : sys.groups)
        g->level = nullptr;
}

void ForgetSoundBuffers(SystemState& sys, const SoundState& sound)
{
    for (const auto& level : sys.levels)
    {
        ContextScope scope(level->context);
        auto& list = level->buffers;
        for (size_t i = list.size(); i-- > 0;)
            if (list[i].sound == &sound)
            {
                alDeleteBuffers(1, &list[i].buffer);
                list.erase(list.begin() + long(i));
            }
    }
}
}
