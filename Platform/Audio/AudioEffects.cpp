// Built-in DSP units and 3D reverbs over OpenAL Soft's EFX: the filters of
// a group's chain become the direct filter of every source below it, the
// effects become auxiliary slots those sources send to, and each active 3D
// reverb is an EAX reverb slot every source sends to by the listener's place
// in its zone and the channel's Room.

#include "Platform/Audio/AudioPrivate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace FMOD
{
namespace
{
// OpenAL Soft's shelf references: the low-pass's gain is its level at
// 5 kHz, the high-pass's at 250 Hz.
const float kLowpassReference = 5000.0f;
const float kHighpassReference = 250.0f;

float MillibelsToGain(float mB) { return std::pow(10.0f, mB / 2000.0f); }

const FMOD_DSP_PARAMETERDESC kLowpassParameters[] = {
    { 10.0f, 22000.0f, 5000.0f, "Cutoff freq", "hz", "Lowpass cutoff frequency in hz." },
    { 1.0f, 10.0f, 1.0f, "Resonance", "", "Lowpass resonance Q value (not rendered)." },
};
const FMOD_DSP_PARAMETERDESC kHighpassParameters[] = {
    { 10.0f, 22000.0f, 5000.0f, "Cutoff freq", "hz", "Highpass cutoff frequency in hz." },
    { 1.0f, 10.0f, 1.0f, "Resonance", "", "Highpass resonance Q value (not rendered)." },
};
const FMOD_DSP_PARAMETERDESC kEchoParameters[] = {
    { 10.0f, 5000.0f, 500.0f, "Delay", "ms", "Echo delay in ms (up to 207 rendered)." },
    { 0.0f, 1.0f, 0.5f, "Decay ratio", "", "Echo decay per delay." },
    { 0.0f, 16.0f, 0.0f, "Max channels", "", "Kept." },
    { 0.0f, 1.0f, 1.0f, "Dry mix", "", "Original sound volume." },
    { 0.0f, 1.0f, 1.0f, "Wet mix", "", "Echo volume." },
};
const FMOD_DSP_PARAMETERDESC kFlangeParameters[] = {
    { 0.0f, 1.0f, 0.45f, "Drymix", "", "Volume of original signal." },
    { 0.0f, 1.0f, 0.55f, "Wetmix", "", "Volume of flange signal." },
    { 0.01f, 1.0f, 1.0f, "Depth", "", "Flange depth." },
    { 0.0f, 20.0f, 0.1f, "Rate", "hz", "Flange speed in hz (up to 10 rendered)." },
};
const FMOD_DSP_PARAMETERDESC kDistortionParameters[] = {
    { 0.0f, 1.0f, 0.5f, "Level", "", "Distortion value." },
};
const FMOD_DSP_PARAMETERDESC kChorusParameters[] = {
    { 0.0f, 1.0f, 0.5f, "Dry mix", "", "Volume of original signal." },
    { 0.0f, 1.0f, 0.5f, "Wet mix tap 1", "", "Volume of 1st chorus tap." },
    { 0.0f, 1.0f, 0.5f, "Wet mix tap 2", "", "Volume of 2nd chorus tap." },
    { 0.0f, 1.0f, 0.5f, "Wet mix tap 3", "", "Volume of 3rd chorus tap." },
    { 0.0f, 100.0f, 40.0f, "Delay", "ms", "Chorus delay in ms (up to 16 rendered)." },
    { 0.0f, 20.0f, 0.8f, "Rate", "hz", "Chorus modulation rate in hz (up to 10 rendered)." },
    { 0.0f, 1.0f, 0.03f, "Depth", "", "Chorus modulation depth." },
};
const FMOD_DSP_PARAMETERDESC kSfxReverbParameters[] = {
    { -10000.0f, 0.0f, 0.0f, "Dry Level", "mB", "Dry level." },
    { -10000.0f, 0.0f, -10000.0f, "Room", "mB", "Room effect level at low frequencies." },
    { -10000.0f, 0.0f, 0.0f, "Room HF", "mB", "Room effect high-frequency level." },
    { 0.0f, 10.0f, 0.0f, "Room Rolloff", "", "Rolloff factor for room effect." },
    { 0.1f, 20.0f, 1.0f, "Decay Time", "s", "Reverberation decay time at low frequencies." },
    { 0.1f, 2.0f, 0.5f, "Decay HF Ratio", "", "High-frequency to low-frequency decay time ratio." },
    { -10000.0f, 1000.0f, -10000.0f, "Reflections", "mB", "Early reflections level relative to room effect." },
    { 0.0f, 0.3f, 0.02f, "Reflect Delay", "s", "Delay time of first reflection." },
    { -10000.0f, 2000.0f, 0.0f, "Reverb", "mB", "Late reverberation level relative to room effect." },
    { 0.0f, 0.1f, 0.04f, "Reverb Delay", "s", "Late reverberation delay time relative to first reflection." },
    { 0.0f, 100.0f, 100.0f, "Diffusion", "%", "Reverberation diffusion (echo density)." },
    { 0.0f, 100.0f, 100.0f, "Density", "%", "Reverberation density (modal density)." },
    { 20.0f, 20000.0f, 5000.0f, "HF Reference", "Hz", "Reference high frequency." },
    { -10000.0f, 0.0f, 0.0f, "Room LF", "mB", "Room effect low-frequency level." },
    { 20.0f, 1000.0f, 250.0f, "LF Reference", "Hz", "Reference low frequency." },
};

struct BuiltinKind
{
    int type;
    const char* name;
    const FMOD_DSP_PARAMETERDESC* parameters;
    int count;
    ALint effect; // AL_EFFECT_NULL: a filter or the pass-through
};

#define KIND(type, name, table, effect) { type, name, table, int(sizeof table / sizeof table[0]), effect }
const BuiltinKind kKinds[] = {
    { FMOD_DSP_TYPE_MIXER, "FMOD Mixer", nullptr, 0, AL_EFFECT_NULL },
    KIND(FMOD_DSP_TYPE_LOWPASS, "FMOD Lowpass", kLowpassParameters, AL_EFFECT_NULL),
    KIND(FMOD_DSP_TYPE_ITLOWPASS, "FMOD IT Lowpass", kLowpassParameters, AL_EFFECT_NULL),
    KIND(FMOD_DSP_TYPE_LOWPASS_SIMPLE, "FMOD Lowpass Simple", kLowpassParameters, AL_EFFECT_NULL),
    KIND(FMOD_DSP_TYPE_HIGHPASS, "FMOD Highpass", kHighpassParameters, AL_EFFECT_NULL),
    KIND(FMOD_DSP_TYPE_HIGHPASS_SIMPLE, "FMOD Highpass Simple", kHighpassParameters, AL_EFFECT_NULL),
    KIND(FMOD_DSP_TYPE_ECHO, "FMOD Echo", kEchoParameters, AL_EFFECT_ECHO),
    KIND(FMOD_DSP_TYPE_ITECHO, "FMOD IT Echo", kEchoParameters, AL_EFFECT_ECHO),
    KIND(FMOD_DSP_TYPE_FLANGE, "FMOD Flange", kFlangeParameters, AL_EFFECT_FLANGER),
    KIND(FMOD_DSP_TYPE_DISTORTION, "FMOD Distortion", kDistortionParameters, AL_EFFECT_DISTORTION),
    KIND(FMOD_DSP_TYPE_CHORUS, "FMOD Chorus", kChorusParameters, AL_EFFECT_CHORUS),
    KIND(FMOD_DSP_TYPE_SFXREVERB, "FMOD SFX Reverb", kSfxReverbParameters, AL_EFFECT_EAXREVERB),
};
#undef KIND

const BuiltinKind* KindOf(int type)
{
    for (const BuiltinKind& k : kKinds)
        if (k.type == type)
            return &k;
    return nullptr;
}

bool IsLowpass(int type)
{
    return type == FMOD_DSP_TYPE_LOWPASS || type == FMOD_DSP_TYPE_ITLOWPASS || type == FMOD_DSP_TYPE_LOWPASS_SIMPLE;
}
bool IsHighpass(int type) { return type == FMOD_DSP_TYPE_HIGHPASS || type == FMOD_DSP_TYPE_HIGHPASS_SIMPLE; }

// A first-order response at OpenAL's shelf references (the README has it).
float LowpassGainHF(float cutoff)
{
    float r = kLowpassReference / std::max(cutoff, 1.0f);
    return 1.0f / std::sqrt(1.0f + r * r);
}
float HighpassGainLF(float cutoff)
{
    float r = std::max(cutoff, 1.0f) / kHighpassReference;
    return 1.0f / std::sqrt(1.0f + r * r);
}

// The dry (direct path) and wet (send) levels of an effect unit.
void MixOf(const DSPState& u, float& dry, float& wet)
{
    const std::vector<float>& p = u.parameters;
    dry = 1.0f;
    wet = 1.0f;
    switch (u.builtin)
    {
    case FMOD_DSP_TYPE_ECHO:
    case FMOD_DSP_TYPE_ITECHO: dry = p[FMOD_DSP_ECHO_DRYMIX], wet = p[FMOD_DSP_ECHO_WETMIX]; break;
    case FMOD_DSP_TYPE_FLANGE: dry = p[FMOD_DSP_FLANGE_DRYMIX], wet = p[FMOD_DSP_FLANGE_WETMIX]; break;
    case FMOD_DSP_TYPE_CHORUS:
        dry = p[FMOD_DSP_CHORUS_DRYMIX];
        wet = (p[FMOD_DSP_CHORUS_WETMIX1] + p[FMOD_DSP_CHORUS_WETMIX2] + p[FMOD_DSP_CHORUS_WETMIX3]) / 3.0f;
        break;
    case FMOD_DSP_TYPE_DISTORTION: dry = 0.0f; break; // the distorted signal replaces the input
    case FMOD_DSP_TYPE_SFXREVERB: dry = MillibelsToGain(p[FMOD_DSP_SFXREVERB_DRYLEVEL]); break;
    default: break;
    }
}

// EAX reverb values in AL's units, clamped to AL's ranges.
struct EaxReverb
{
    float density = 1, diffusion = 1, gain = 0.32f, gainHF = 0.89f, gainLF = 1;
    float decayTime = 1.49f, decayHFRatio = 0.83f, decayLFRatio = 1;
    float reflectionsGain = 0.05f, reflectionsDelay = 0.007f, lateGain = 1.26f, lateDelay = 0.011f;
    float modulationTime = 0.25f, modulationDepth = 0, hfReference = 5000, lfReference = 250;
    float roomRolloff = 0;
    bool decayHFLimit = true;
};

void SetEaxReverb(ALuint effect, const EaxReverb& r)
{
    alEffectf(effect, AL_EAXREVERB_DENSITY, std::clamp(r.density, 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_DIFFUSION, std::clamp(r.diffusion, 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_GAIN, std::clamp(r.gain, 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_GAINHF, std::clamp(r.gainHF, 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_GAINLF, std::clamp(r.gainLF, 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_DECAY_TIME, std::clamp(r.decayTime, 0.1f, 20.0f));
    alEffectf(effect, AL_EAXREVERB_DECAY_HFRATIO, std::clamp(r.decayHFRatio, 0.1f, 2.0f));
    alEffectf(effect, AL_EAXREVERB_DECAY_LFRATIO, std::clamp(r.decayLFRatio, 0.1f, 2.0f));
    alEffectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, std::clamp(r.reflectionsGain, 0.0f, 3.16f));
    alEffectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, std::clamp(r.reflectionsDelay, 0.0f, 0.3f));
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, std::clamp(r.lateGain, 0.0f, 10.0f));
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, std::clamp(r.lateDelay, 0.0f, 0.1f));
    alEffectf(effect, AL_EAXREVERB_MODULATION_TIME, std::clamp(r.modulationTime, 0.04f, 4.0f));
    alEffectf(effect, AL_EAXREVERB_MODULATION_DEPTH, std::clamp(r.modulationDepth, 0.0f, 1.0f));
    alEffectf(effect, AL_EAXREVERB_HFREFERENCE, std::clamp(r.hfReference, 1000.0f, 20000.0f));
    alEffectf(effect, AL_EAXREVERB_LFREFERENCE, std::clamp(r.lfReference, 20.0f, 1000.0f));
    alEffectf(effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, std::clamp(r.roomRolloff, 0.0f, 10.0f));
    alEffecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, r.decayHFLimit ? AL_TRUE : AL_FALSE);
}

EaxReverb FromProperties(const FMOD_REVERB_PROPERTIES& p)
{
    EaxReverb r;
    r.density = p.Density / 100.0f;
    r.diffusion = p.Diffusion / 100.0f;
    r.gain = MillibelsToGain(float(p.Room));
    r.gainHF = MillibelsToGain(float(p.RoomHF));
    r.gainLF = MillibelsToGain(float(p.RoomLF));
    r.decayTime = p.DecayTime;
    r.decayHFRatio = p.DecayHFRatio;
    r.decayLFRatio = p.DecayLFRatio;
    r.reflectionsGain = MillibelsToGain(float(p.Reflections));
    r.reflectionsDelay = p.ReflectionsDelay;
    r.lateGain = MillibelsToGain(float(p.Reverb));
    r.lateDelay = p.ReverbDelay;
    r.modulationTime = p.ModulationTime;
    r.modulationDepth = p.ModulationDepth;
    r.hfReference = p.HFReference;
    r.lfReference = p.LFReference;
    r.decayHFLimit = (p.Flags & FMOD_REVERB_FLAGS_DECAYHFLIMIT) != 0;
    return r;
}

EaxReverb FromSfxReverb(const std::vector<float>& p)
{
    EaxReverb r;
    r.gain = MillibelsToGain(p[FMOD_DSP_SFXREVERB_ROOM]);
    r.gainHF = MillibelsToGain(p[FMOD_DSP_SFXREVERB_ROOMHF]);
    r.gainLF = MillibelsToGain(p[FMOD_DSP_SFXREVERB_ROOMLF]);
    r.roomRolloff = p[FMOD_DSP_SFXREVERB_ROOMROLLOFFFACTOR];
    r.decayTime = p[FMOD_DSP_SFXREVERB_DECAYTIME];
    r.decayHFRatio = p[FMOD_DSP_SFXREVERB_DECAYHFRATIO];
    r.reflectionsGain = MillibelsToGain(p[FMOD_DSP_SFXREVERB_REFLECTIONSLEVEL]);
    r.reflectionsDelay = p[FMOD_DSP_SFXREVERB_REFLECTIONSDELAY];
    r.lateGain = MillibelsToGain(p[FMOD_DSP_SFXREVERB_REVERBLEVEL]);
    r.lateDelay = p[FMOD_DSP_SFXREVERB_REVERBDELAY];
    r.diffusion = p[FMOD_DSP_SFXREVERB_DIFFUSION] / 100.0f;
    r.density = p[FMOD_DSP_SFXREVERB_DENSITY] / 100.0f;
    r.hfReference = p[FMOD_DSP_SFXREVERB_HFREFERENCE];
    r.lfReference = p[FMOD_DSP_SFXREVERB_LFREFERENCE];
    return r;
}

// A slot's effect takes new values only when it is loaded into the slot again.
void LoadSlot(ALuint slot, ALuint effect) { alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, ALint(effect)); }

bool NewSlot(ALint type, ALuint& effect, ALuint& slot)
{
    alGetError();
    alGenEffects(1, &effect);
    alEffecti(effect, AL_EFFECT_TYPE, type);
    alGenAuxiliaryEffectSlots(1, &slot);
    if (alGetError() == AL_NO_ERROR)
        return true;
    if (slot)
        alDeleteAuxiliaryEffectSlots(1, &slot);
    if (effect)
        alDeleteEffects(1, &effect);
    effect = slot = 0;
    return false;
}

void DeleteSlot(ALuint& effect, ALuint& slot)
{
    if (slot)
        alDeleteAuxiliaryEffectSlots(1, &slot);
    if (effect)
        alDeleteEffects(1, &effect);
    effect = slot = 0;
}

// The filter a path gets: the chain's low- and high-pass gains at a level.
FilterParams PathFilter(float level, float gainHF, float gainLF)
{
    FilterParams f;
    f.gain = std::clamp(level, 0.0f, 1.0f);
    bool low = gainHF < 1.0f, high = gainLF < 1.0f;
    if (low && high)
        f.type = AL_FILTER_BANDPASS, f.gainHF = gainHF, f.gainLF = gainLF;
    else if (low)
        f.type = AL_FILTER_LOWPASS, f.gainHF = gainHF;
    else if (high)
        f.type = AL_FILTER_HIGHPASS, f.gainLF = gainLF;
    else if (f.gain < 1.0f)
        f.type = AL_FILTER_LOWPASS; // a plain gain
    return f;
}

// The listener's place in a zone: 1 inside min, falling linearly to 0 at max.
float ZoneWeight(const SystemState& sys, const ReverbState& r)
{
    float dx = sys.listenerPosition.x - r.position.x, dy = sys.listenerPosition.y - r.position.y, dz = sys.listenerPosition.z - r.position.z;
    float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d <= r.minDistance)
        return 1.0f;
    if (d >= r.maxDistance)
        return 0.0f;
    return (r.maxDistance - d) / (r.maxDistance - r.minDistance);
}

void LoadEffect(const DSPState& u, ALuint effect, ALuint slot);
void LoadReverb(const ReverbState& r, ALuint effect, ALuint slot);
// The slot a channel on the level sends to for a unit or reverb (nullptr: the system's own).
ALuint SlotOn(MixLevel* level, const DSPState& u);
ALuint SlotOn(MixLevel* level, const ReverbState& r);
void ForgetSlotCopies(SystemState& sys, const void* owner);

// Calls fn(effect, slot) for every level's copy of the owner's slot, that level's context current.
template<class Fn>
void ForEachSlotCopy(SystemState& sys, const void* owner, Fn fn)
{
    for (const auto& level : sys.levels)
        for (const MixLevel::Slot& copy : level->slots)
            if (copy.owner == owner)
            {
                ContextScope scope(level->context);
                fn(copy.effect, copy.slot);
            }
}

Routing RoutingOf(const ChannelState& c)
{
    const SystemState& sys = *c.system;
    Routing route;
    float gainHF = 1.0f, gainLF = 1.0f, dry = 1.0f;
    struct Send
    {
        ALuint slot;
        float wet;
        float dry;
        float dryBefore;
    } sends[kMaxSends];
    int count = 0;
    int limit = std::min(kMaxSends, sys.maxSends);
    // A channel's signal passes its own group's chain first, then its parents'.
    for (const GroupState* g = c.group; g; g = g->parent)
        for (const DSPState* u : g->chain)
        {
            if (u->builtin == FMOD_DSP_TYPE_UNKNOWN || u->bypass)
                continue;
            if (!u->active)
            {
                // An inactive unit silences its branch.
                route.direct = PathFilter(0.0f, 1.0f, 1.0f);
                return route;
            }
            if (IsLowpass(u->builtin))
                gainHF *= LowpassGainHF(u->parameters[FMOD_DSP_LOWPASS_CUTOFF]);
            else if (IsHighpass(u->builtin))
                gainLF *= HighpassGainLF(u->parameters[FMOD_DSP_HIGHPASS_CUTOFF]);
            else if (u->slot)
            {
                float unitDry = 1.0f, unitWet = 1.0f;
                MixOf(*u, unitDry, unitWet);
                if (count < limit)
                    sends[count++] = { SlotOn(c.level, *u), unitWet, unitDry, dry };
                dry *= unitDry;
            }
        }
    route.direct = PathFilter(dry, gainHF, gainLF);
    // An effect's wet signal also passes the direct paths of the effects
    // after it (AL cannot feed one slot into another).
    float after = 1.0f;
    for (int i = count - 1; i >= 0; --i)
    {
        route.slot[i] = sends[i].slot;
        route.send[i] = PathFilter(sends[i].wet * sends[i].dryBefore * after, gainHF, gainLF);
        after *= sends[i].dry;
    }
    float room = MillibelsToGain(float(std::min(c.reverb.Room, 0)));
    for (const auto& r : sys.reverbs)
    {
        if (!r->active || !r->slot || count >= limit)
            continue;
        float weight = ZoneWeight(sys, *r);
        if (weight <= 0.0f)
            continue;
        route.slot[count] = SlotOn(c.level, *r);
        route.send[count] = PathFilter(weight * room, gainHF, gainLF);
        ++count;
    }
    return route;
}

// Loads f into the device's scratch filter (made on first use).
void ApplyFilter(ALuint& scratch, const FilterParams& f, ALuint& id)
{
    id = AL_FILTER_NULL;
    if (f.type == AL_FILTER_NULL)
        return;
    if (!scratch)
        alGenFilters(1, &scratch);
    id = scratch;
    alFilteri(id, AL_FILTER_TYPE, f.type);
    switch (f.type)
    {
    case AL_FILTER_LOWPASS:
        alFilterf(id, AL_LOWPASS_GAIN, f.gain);
        alFilterf(id, AL_LOWPASS_GAINHF, f.gainHF);
        break;
    case AL_FILTER_HIGHPASS:
        alFilterf(id, AL_HIGHPASS_GAIN, f.gain);
        alFilterf(id, AL_HIGHPASS_GAINLF, f.gainLF);
        break;
    default:
        alFilterf(id, AL_BANDPASS_GAIN, f.gain);
        alFilterf(id, AL_BANDPASS_GAINHF, f.gainHF);
        alFilterf(id, AL_BANDPASS_GAINLF, f.gainLF);
        break;
    }
}
}

void RouteChannel(ChannelState& c)
{
    if (!c.source[0])
        return;
    SystemState& sys = *c.system;
    ContextScope scope(c);
    ALuint& scratch = c.level ? c.level->routeFilter : sys.routeFilter;
    Routing route = RoutingOf(c);
    bool all = !c.routedValid;
    if (all || route.direct != c.routed.direct)
    {
        ALuint filter = 0;
        ApplyFilter(scratch, route.direct, filter);
        for (ALuint source : c.source)
            if (source)
                alSourcei(source, AL_DIRECT_FILTER, ALint(filter));
    }
    int sends = std::min(kMaxSends, sys.maxSends);
    for (int i = 0; i < sends; ++i)
    {
        if (!all && route.slot[i] == c.routed.slot[i] && route.send[i] == c.routed.send[i])
            continue;
        ALuint filter = 0;
        if (route.slot[i])
            ApplyFilter(scratch, route.send[i], filter);
        for (ALuint source : c.source)
            if (source)
                alSource3i(source, AL_AUXILIARY_SEND_FILTER, ALint(route.slot[i]), i, ALint(filter));
    }
    c.routed = route;
    c.routedValid = true;
}

void ClearRouting(ChannelState& c)
{
    ContextScope scope(c);
    int sends = std::min(kMaxSends, c.system->maxSends);
    for (ALuint source : c.source)
    {
        if (!source)
            continue;
        alSourcei(source, AL_DIRECT_FILTER, AL_FILTER_NULL);
        for (int i = 0; i < sends; ++i)
            alSource3i(source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, i, AL_FILTER_NULL);
    }
    c.routed = Routing();
    c.routedValid = false;
}

void RerouteGroup(GroupState& group)
{
    SystemState& sys = *group.system;
    for (const auto& c : sys.channels)
    {
        if (c->ended || !c->source[0])
            continue;
        for (GroupState* g = c->group; g; g = g->parent)
            if (g == &group)
            {
                RouteChannel(*c);
                break;
            }
    }
}

void RerouteAll(SystemState& sys)
{
    for (const auto& c : sys.channels)
        if (!c->ended && c->source[0])
            RouteChannel(*c);
}

void ApplyBuiltinUnit(DSPState& u)
{
    if (!u.effect)
        return;
    LoadEffect(u, u.effect, u.slot);
    ForEachSlotCopy(*u.system, &u, [&](ALuint effect, ALuint slot) { LoadEffect(u, effect, slot); });
}

void ReleaseUnitEffect(DSPState& u)
{
    ForgetSlotCopies(*u.system, &u);
    DeleteSlot(u.effect, u.slot);
}

namespace
{
// A built-in unit's parameters to an effect, loaded into its slot.
void LoadEffect(const DSPState& u, ALuint effect, ALuint slot)
{
    const std::vector<float>& p = u.parameters;
    switch (u.builtin)
    {
    case FMOD_DSP_TYPE_ECHO:
    case FMOD_DSP_TYPE_ITECHO:
    {
        float delay = p[FMOD_DSP_ECHO_DELAY] / 1000.0f;
        alEffectf(effect, AL_ECHO_DELAY, std::clamp(delay, 0.0f, 0.207f));
        alEffectf(effect, AL_ECHO_LRDELAY, std::clamp(delay, 0.0f, 0.404f));
        alEffectf(effect, AL_ECHO_FEEDBACK, std::clamp(p[FMOD_DSP_ECHO_DECAYRATIO], 0.0f, 0.99f));
        alEffectf(effect, AL_ECHO_DAMPING, 0.0f);
        alEffectf(effect, AL_ECHO_SPREAD, 0.0f);
        break;
    }
    case FMOD_DSP_TYPE_FLANGE:
        alEffectf(effect, AL_FLANGER_DEPTH, std::clamp(p[FMOD_DSP_FLANGE_DEPTH], 0.0f, 1.0f));
        alEffectf(effect, AL_FLANGER_RATE, std::clamp(p[FMOD_DSP_FLANGE_RATE], 0.0f, 10.0f));
        break;
    case FMOD_DSP_TYPE_DISTORTION:
        alEffectf(effect, AL_DISTORTION_EDGE, std::clamp(p[FMOD_DSP_DISTORTION_LEVEL], 0.0f, 1.0f));
        alEffectf(effect, AL_DISTORTION_GAIN, 1.0f);
        break;
    case FMOD_DSP_TYPE_CHORUS:
        alEffectf(effect, AL_CHORUS_DELAY, std::clamp(p[FMOD_DSP_CHORUS_DELAY] / 1000.0f, 0.0f, 0.016f));
        alEffectf(effect, AL_CHORUS_RATE, std::clamp(p[FMOD_DSP_CHORUS_RATE], 0.0f, 10.0f));
        alEffectf(effect, AL_CHORUS_DEPTH, std::clamp(p[FMOD_DSP_CHORUS_DEPTH], 0.0f, 1.0f));
        break;
    case FMOD_DSP_TYPE_SFXREVERB: SetEaxReverb(effect, FromSfxReverb(p)); break;
    default: break;
    }
    LoadSlot(slot, effect);
}

void LoadReverb(const ReverbState& r, ALuint effect, ALuint slot)
{
    SetEaxReverb(effect, FromProperties(r.properties));
    LoadSlot(slot, effect);
}

// The level's copy of a slot (the channel's context current), made on first use.
template<class Owner>
ALuint LevelSlot(MixLevel& level, const Owner& owner, ALint type, void (*load)(const Owner&, ALuint, ALuint))
{
    for (const MixLevel::Slot& copy : level.slots)
        if (copy.owner == &owner)
            return copy.slot;
    ALuint effect = 0, slot = 0;
    if (!NewSlot(type, effect, slot))
        return 0;
    load(owner, effect, slot);
    level.slots.push_back({ &owner, effect, slot });
    return slot;
}

ALuint SlotOn(MixLevel* level, const DSPState& u)
{
    return level ? LevelSlot(*level, u, KindOf(u.builtin)->effect, LoadEffect) : u.slot;
}

ALuint SlotOn(MixLevel* level, const ReverbState& r)
{
    return level ? LevelSlot(*level, r, AL_EFFECT_EAXREVERB, LoadReverb) : r.slot;
}

// Deletes every level's copy of the owner's slot.
void ForgetSlotCopies(SystemState& sys, const void* owner)
{
    for (const auto& level : sys.levels)
    {
        auto& slots = level->slots;
        for (size_t i = slots.size(); i-- > 0;)
            if (slots[i].owner == owner)
            {
                ContextScope scope(level->context);
                alDeleteAuxiliaryEffectSlots(1, &slots[i].slot);
                alDeleteEffects(1, &slots[i].effect);
                slots.erase(slots.begin() + long(i));
            }
    }
}
}

void ReleaseEffects(SystemState& sys)
{
    for (const auto& u : sys.units)
        ReleaseUnitEffect(*u);
    for (const auto& r : sys.reverbs)
        DeleteSlot(r->effect, r->slot);
    sys.reverbs.clear();
    if (sys.routeFilter)
        alDeleteFilters(1, &sys.routeFilter);
    sys.routeFilter = 0;
}

namespace
{
struct AudioEffectsLocked
{
    explicit AudioEffectsLocked(SystemState& s) : guard(s.lock) { MakeCurrent(s); }
    std::lock_guard<std::recursive_mutex> guard;
};
}

FMOD_RESULT System::createDSPByType(FMOD_DSP_TYPE type, DSP** dsp)
{
    KIT_CALL("System::createDSPByType", "%d", int(type));
    SystemState* s = m_State;
    if (!s)
        return FMOD_ERR_INVALID_HANDLE;
    if (!dsp)
        return FMOD_ERR_INVALID_PARAM;
    const BuiltinKind* kind = KindOf(type);
    if (!kind)
        return FMOD_ERR_UNSUPPORTED;
    FMOD_DSP_DESCRIPTION description;
    memset(&description, 0, sizeof description);
    snprintf(description.name, sizeof description.name, "%s", kind->name);
    description.version = 0x00010000;
    description.numparameters = kind->count;
    description.paramdesc = const_cast<FMOD_DSP_PARAMETERDESC*>(kind->parameters);
    FMOD_RESULT r = createDSP(&description, dsp);
    if (r != FMOD_OK)
        return r;
    AudioEffectsLocked locked(*s);
    DSPState& u = *(*dsp)->m_State;
    u.builtin = type;
    if (kind->effect != AL_EFFECT_NULL)
    {
        if (!NewSlot(kind->effect, u.effect, u.slot))
        {
            (*dsp)->release();
            *dsp = nullptr;
            return FMOD_ERR_UNSUPPORTED;
        }
        ApplyBuiltinUnit(u);
    }
    return FMOD_OK;
}

FMOD_RESULT System::createReverb(Reverb** reverb)
{
    KIT_CALL("System::createReverb", "%s", "");
    SystemState* s = m_State;
    if (!s)
        return FMOD_ERR_INVALID_HANDLE;
    if (!reverb)
        return FMOD_ERR_INVALID_PARAM;
    AudioEffectsLocked locked(*s);
    if (!s->initialized)
        return FMOD_ERR_UNINITIALIZED;
    std::unique_ptr<ReverbState> r(new ReverbState);
    r->self.m_State = r.get();
    r->system = s;
    // Until set, the generic room (environment 0).
    r->properties = { 0, 0, 1.0f, -1000, -100, 0, 1.49f, 0.83f, 1.0f, -2602, 0.007f, 200, 0.011f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f, 0x3f };
    if (!NewSlot(AL_EFFECT_EAXREVERB, r->effect, r->slot))
        return FMOD_ERR_UNSUPPORTED;
    LoadReverb(*r, r->effect, r->slot);
    *reverb = &r->self;
    s->reverbs.push_back(std::move(r));
    return FMOD_OK;
}

#define REVERB()                               \
    ReverbState* r = m_State;                  \
    if (!r)                                    \
        return FMOD_ERR_INVALID_HANDLE;        \
    AudioEffectsLocked locked(*r->system)

FMOD_RESULT Reverb::release()
{
    REVERB();
    SystemState& sys = *r->system;
    r->active = false;
    RerouteAll(sys); // no source sends to the slot any more
    ForgetSlotCopies(sys, r);
    DeleteSlot(r->effect, r->slot);
    m_State = nullptr;
    EraseOwned(sys.reverbs, r);
    return FMOD_OK;
}

FMOD_RESULT Reverb::set3DAttributes(const FMOD_VECTOR* position, float minDistance, float maxDistance)
{
    REVERB();
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance < 0.0f || maxDistance < minDistance)
        return FMOD_ERR_INVALID_PARAM;
    if (position)
        r->position = *position;
    r->minDistance = minDistance;
    r->maxDistance = maxDistance;
    RerouteAll(*r->system);
    return FMOD_OK;
}

FMOD_RESULT Reverb::get3DAttributes(FMOD_VECTOR* position, float* minDistance, float* maxDistance)
{
    REVERB();
    if (position)
        *position = r->position;
    if (minDistance)
        *minDistance = r->minDistance;
    if (maxDistance)
        *maxDistance = r->maxDistance;
    return FMOD_OK;
}

FMOD_RESULT Reverb::setProperties(const FMOD_REVERB_PROPERTIES* properties)
{
    REVERB();
    if (!properties)
        return FMOD_ERR_INVALID_PARAM;
    r->properties = *properties;
    LoadReverb(*r, r->effect, r->slot);
    ForEachSlotCopy(*r->system, r, [&](ALuint effect, ALuint slot) { LoadReverb(*r, effect, slot); });
    return FMOD_OK;
}

FMOD_RESULT Reverb::getProperties(FMOD_REVERB_PROPERTIES* properties)
{
    REVERB();
    if (!properties)
        return FMOD_ERR_INVALID_PARAM;
    *properties = r->properties;
    return FMOD_OK;
}

FMOD_RESULT Reverb::setActive(bool active)
{
    REVERB();
    r->active = active;
    RerouteAll(*r->system);
    return FMOD_OK;
}

FMOD_RESULT Reverb::getActive(bool* active)
{
    REVERB();
    if (!active)
        return FMOD_ERR_INVALID_PARAM;
    *active = r->active;
    return FMOD_OK;
}

FMOD_RESULT Reverb::setUserData(void* userData)
{
    REVERB();
    r->userData = userData;
    return FMOD_OK;
}

FMOD_RESULT Reverb::getUserData(void** userData)
{
    REVERB();
    if (!userData)
        return FMOD_ERR_INVALID_PARAM;
    *userData = r->userData;
    return FMOD_OK;
}
}
