#include "Runtime/Audio/sound/SoundChannel.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

template<>
const char* SoundUserDataGeneric::GetUserDataString<SoundChannelInstance>()
{
    return "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]";
}

namespace
{
    FMOD_RESULT LogKitCall(FMOD_RESULT result, const char* call, int line)
    {
        if (result != FMOD_OK)
            ErrorString(Format("%s(%d) : Error executing %s (%s)", "Runtime/Audio/sound/SoundChannel", line, call, FMOD_ErrorString(result)).c_str());
        return result;
    }
#define CHANNEL_CHECK(call) LogKitCall((call), #call, __LINE__)
}

// ---- ParameterBuffer ----

void ParameterBuffer::Apply(FMOD::Channel* channel)
{
    if (!changed || channel == nullptr)
        return;
    changed = false;
    const uint32_t m = marks;
    marks = 0;
    if (m & kMute)
        CHANNEL_CHECK(channel->setMute(mute));
    if (m & kLoop)
        channel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);
    if (m & kPositionPCM)
        CHANNEL_CHECK(channel->setPosition(position_pcm, FMOD_TIMEUNIT_PCM));
    if (m & kPositionMS)
        CHANNEL_CHECK(channel->setPosition(position_ms, FMOD_TIMEUNIT_MS));
    if (m & kGroup)
        CHANNEL_CHECK(channel->setChannelGroup(group));
    if (m & kPriority)
        CHANNEL_CHECK(channel->setPriority(priority));
    if (m & kReverb)
        CHANNEL_CHECK(channel->setReverbProperties(&reverbproperties));
    if (m & kDelayStart)
        CHANNEL_CHECK(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, delayhi[FMOD_DELAYTYPE_DSPCLOCK_START], delaylo[FMOD_DELAYTYPE_DSPCLOCK_START]));
    if (m & kDelayEnd)
        CHANNEL_CHECK(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, delayhi[FMOD_DELAYTYPE_DSPCLOCK_END], delaylo[FMOD_DELAYTYPE_DSPCLOCK_END]));
    if (m & kDelayPause)
        CHANNEL_CHECK(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE, delayhi[FMOD_DELAYTYPE_DSPCLOCK_PAUSE], delaylo[FMOD_DELAYTYPE_DSPCLOCK_PAUSE]));
    if (m & kPan)
        CHANNEL_CHECK(channel->setPan(pan));
    if (m & kPosition3D)
        CHANNEL_CHECK(channel->set3DAttributes(&pos, &vel));
    if (m & kDopplerLevel)
        CHANNEL_CHECK(channel->set3DDopplerLevel(dopplerlevel));
    if (m & (kMinDistance | kMaxDistance))
        CHANNEL_CHECK(channel->set3DMinMaxDistance(minDist, maxDist));
    if (m & kPanLevel)
        CHANNEL_CHECK(channel->set3DPanLevel(panlevel));
    if (m & kSpread)
        CHANNEL_CHECK(channel->set3DSpread(spread));
}

// ---- SoundChannelInstance ----

SoundChannelInstance::SoundChannelInstance(const SoundHandle& sound, bool paused) : m_Sound(sound), m_Paused(paused)
{
    m_UserData.Set(this);
    m_Shared = ZUVEV_NEW(WeakPtrSharedDataOf<SoundChannelInstance>, kMemAudio)(this, kMemAudio);
    if (SoundManager* manager = GetSoundManagerPtr())
        manager->m_AllChannels.push_back(m_AllNode);
}

SoundChannelInstance::~SoundChannelInstance()
{
    UnbindFromSource();
    m_ChannelNode.RemoveFromList();
    m_PendingNode.RemoveFromList();
    m_AllNode.RemoveFromList();
    m_Shared->Clear();
    m_Shared->Release();
    m_Sound.Release();
}

#define CHANNEL_SETTER(mark, call)                   \
    AUDIO_MAINTHREAD_CHECK();                        \
    if (m_FMODChannel == nullptr)                    \
    {                                                \
        m_Buffer.SetMark(mark);                      \
        return FMOD_OK;                              \
    }                                                \
    m_Buffer.marks &= ~(uint32_t)(mark);             \
    return Applied(mark, CHANNEL_CHECK(call))

// A value the kit channel holds already is not sent again (every frame's
// parameter pass sets most of them unchanged).
#define SKIP_IF_APPLIED(mark, same)                                                   \
    if (m_FMODChannel != nullptr && (m_Applied & (uint32_t)(mark)) == (uint32_t)(mark) && (same)) \
        return FMOD_OK

FMOD_RESULT SoundChannelInstance::setMute(bool mute)
{
    SKIP_IF_APPLIED(ParameterBuffer::kMute, m_Buffer.mute == mute);
    m_Buffer.mute = mute;
    CHANNEL_SETTER(ParameterBuffer::kMute, m_FMODChannel->setMute(mute));
}

FMOD_RESULT SoundChannelInstance::SetLoop(bool loop)
{
    m_Buffer.loop = loop;
    CHANNEL_SETTER(ParameterBuffer::kLoop, m_FMODChannel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF));
}

FMOD_RESULT SoundChannelInstance::setPan(float pan)
{
    SKIP_IF_APPLIED(ParameterBuffer::kPan, m_Buffer.pan == pan);
    m_Buffer.pan = pan;
    CHANNEL_SETTER(ParameterBuffer::kPan, m_FMODChannel->setPan(pan));
}

FMOD_RESULT SoundChannelInstance::setPriority(int priority)
{
    SKIP_IF_APPLIED(ParameterBuffer::kPriority, m_Buffer.priority == priority);
    m_Buffer.priority = priority;
    CHANNEL_SETTER(ParameterBuffer::kPriority, m_FMODChannel->setPriority(priority));
}

FMOD_RESULT SoundChannelInstance::setChannelGroup(FMOD::ChannelGroup* group)
{
    m_Buffer.group = group;
    CHANNEL_SETTER(ParameterBuffer::kGroup, m_FMODChannel->setChannelGroup(group));
}

FMOD_RESULT SoundChannelInstance::set3DDopplerLevel(float dopplerlevel)
{
    SKIP_IF_APPLIED(ParameterBuffer::kDopplerLevel, m_Buffer.dopplerlevel == dopplerlevel);
    m_Buffer.dopplerlevel = dopplerlevel;
    CHANNEL_SETTER(ParameterBuffer::kDopplerLevel, m_FMODChannel->set3DDopplerLevel(dopplerlevel));
}

FMOD_RESULT SoundChannelInstance::set3DMinMaxDistance(float minDist, float maxDist)
{
    SKIP_IF_APPLIED(ParameterBuffer::kMinDistance | ParameterBuffer::kMaxDistance, m_Buffer.minDist == minDist && m_Buffer.maxDist == maxDist);
    m_Buffer.minDist = minDist;
    m_Buffer.maxDist = maxDist;
    minDist = std::max(minDist, 0.0F);
    maxDist = std::max(maxDist, minDist);
    CHANNEL_SETTER(ParameterBuffer::kMinDistance | ParameterBuffer::kMaxDistance, m_FMODChannel->set3DMinMaxDistance(minDist, maxDist));
}

FMOD_RESULT SoundChannelInstance::set3DPanLevel(float panlevel)
{
    SKIP_IF_APPLIED(ParameterBuffer::kPanLevel, m_Buffer.panlevel == panlevel);
    m_Buffer.panlevel = panlevel;
    panlevel = std::clamp(panlevel, 0.0F, 1.0F);
    CHANNEL_SETTER(ParameterBuffer::kPanLevel, m_FMODChannel->set3DPanLevel(panlevel));
}

FMOD_RESULT SoundChannelInstance::set3DSpread(float spread)
{
    SKIP_IF_APPLIED(ParameterBuffer::kSpread, m_Buffer.spread == spread);
    m_Buffer.spread = spread;
    spread = std::clamp(spread, 0.0F, 360.0F);
    CHANNEL_SETTER(ParameterBuffer::kSpread, m_FMODChannel->set3DSpread(spread));
}

FMOD_RESULT SoundChannelInstance::set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel)
{
    uint32_t mark = 0;
    if (pos != nullptr)
    {
        m_Buffer.pos = *pos;
        mark |= ParameterBuffer::kPosition3D;
    }
    if (vel != nullptr)
    {
        m_Buffer.vel = *vel;
        mark |= ParameterBuffer::kVelocity3D;
    }
    CHANNEL_SETTER(mark, m_FMODChannel->set3DAttributes(pos, vel));
}

FMOD_RESULT SoundChannelInstance::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* reverbproperties)
{
    AUDIO_MAINTHREAD_CHECK();
    SKIP_IF_APPLIED(ParameterBuffer::kReverb, reverbproperties != nullptr && memcmp(&m_Buffer.reverbproperties, reverbproperties, sizeof *reverbproperties) == 0);
    if (reverbproperties != nullptr)
        m_Buffer.reverbproperties = *reverbproperties;
    if (m_FMODChannel == nullptr)
    {
        if (reverbproperties != nullptr)
            m_Buffer.SetMark(ParameterBuffer::kReverb);
        return FMOD_OK;
    }
    m_Buffer.marks &= ~(uint32_t)ParameterBuffer::kReverb;
    return Applied(ParameterBuffer::kReverb, CHANNEL_CHECK(m_FMODChannel->setReverbProperties(reverbproperties)));
}

FMOD_RESULT SoundChannelInstance::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* reverbproperties)
{
    AUDIO_MAINTHREAD_CHECK();
    if (reverbproperties != nullptr)
        *reverbproperties = m_Buffer.reverbproperties;
    if (m_FMODChannel == nullptr)
        return FMOD_OK;
    return CHANNEL_CHECK(m_FMODChannel->getReverbProperties(reverbproperties));
}

FMOD_RESULT SoundChannelInstance::setDelay(FMOD_DELAYTYPE delaytype, unsigned int delayhi, unsigned int delaylo)
{
    AUDIO_MAINTHREAD_CHECK();
    if (delaytype < 0 || delaytype >= FMOD_DELAYTYPE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    m_Buffer.delayhi[delaytype] = delayhi;
    m_Buffer.delaylo[delaytype] = delaylo;
    uint32_t mark = 0;
    if (delaytype == FMOD_DELAYTYPE_DSPCLOCK_START)
        mark = ParameterBuffer::kDelayStart;
    else if (delaytype == FMOD_DELAYTYPE_DSPCLOCK_END)
        mark = ParameterBuffer::kDelayEnd;
    else if (delaytype == FMOD_DELAYTYPE_DSPCLOCK_PAUSE)
        mark = ParameterBuffer::kDelayPause;
    if (m_FMODChannel == nullptr)
    {
        if (mark != 0)
            m_Buffer.SetMark(mark);
        return FMOD_OK;
    }
    m_Buffer.marks &= ~mark;
    return CHANNEL_CHECK(m_FMODChannel->setDelay(delaytype, delayhi, delaylo));
}

FMOD_RESULT SoundChannelInstance::getDelay(FMOD_DELAYTYPE type, unsigned int* high, unsigned int* low)
{
    AUDIO_MAINTHREAD_CHECK();
    if (type < 0 || type >= FMOD_DELAYTYPE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    if (high != nullptr)
        *high = m_Buffer.delayhi[type];
    if (low != nullptr)
        *low = m_Buffer.delaylo[type];
    return FMOD_OK;
}

FMOD_RESULT SoundChannelInstance::SetPositionPCM(unsigned int position)
{
    AUDIO_MAINTHREAD_CHECK();
    m_Buffer.position_pcm = position;
    m_Buffer.marks &= ~(uint32_t)ParameterBuffer::kPositionMS; // a PCM position overrides a pending one in milliseconds
    if (m_FMODChannel == nullptr)
    {
        m_Buffer.SetMark(ParameterBuffer::kPositionPCM);
        return FMOD_OK;
    }
    const FMOD_RESULT result = m_FMODChannel->setPosition(position, FMOD_TIMEUNIT_PCM);
    if (result == FMOD_ERR_NOTREADY)
        m_Buffer.SetMark(ParameterBuffer::kPositionPCM);
    else
        LogKitCall(result, "result", __LINE__);
    return FMOD_OK;
}

FMOD_RESULT SoundChannelInstance::isPlaying(bool* playing)
{
    AUDIO_MAINTHREAD_CHECK();
    if (m_FMODChannel == nullptr)
    {
        if (playing != nullptr)
            *playing = false;
        return FMOD_OK;
    }
    return CHANNEL_CHECK(m_FMODChannel->isPlaying(playing));
}

void SoundChannelInstance::UpdateVolume()
{
    if (m_FMODChannel == nullptr)
        return;
    const float mixVolume = (m_Flags & 1) != 0 ? m_Volume * m_OneShotVolumeScale : m_Volume;
    if (mixVolume == m_SentVolume)
        return;
    if (CHANNEL_CHECK(m_FMODChannel->setVolume(mixVolume)) == FMOD_OK)
        m_SentVolume = mixVolume;
}

void SoundChannelInstance::UpdatePitch()
{
    if (m_FMODChannel != nullptr)
        CHANNEL_CHECK(m_FMODChannel->setFrequency(m_Pitch * m_BaseFrequency));
}

void SoundChannelInstance::UpdatePauseState()
{
    if (m_FMODChannel != nullptr)
        CHANNEL_CHECK(m_FMODChannel->setPaused(m_Paused));
}

void SoundChannelInstance::Stop()
{
    AUDIO_MAINTHREAD_CHECK();
    if (m_PendingNode.IsInList())
        m_StoppedWhilePending = true;
    // A channel stopped before answers an invalid handle until its END arrives: it has ended already.
    if (m_FMODChannel != nullptr)
    {
        const FMOD_RESULT result = m_FMODChannel->stop();
        if (result != FMOD_ERR_INVALID_HANDLE)
            LogKitCall(result, "m_FMODChannel->stop()", __LINE__);
    }
    UnbindFromSource();
}

void SoundChannelInstance::UnbindFromSource()
{
    AudioSource* source = m_AudioSource;
    m_AudioSource = nullptr;
    if (source != nullptr)
        source->UnbindFromChannelInstance(this);
}

void SoundChannelInstance::Update()
{
    if (m_FMODChannel == nullptr)
        return;
    if (m_Buffer.marks & ParameterBuffer::kPositionPCM)
        if (m_FMODChannel->setPosition(m_Buffer.position_pcm, FMOD_TIMEUNIT_PCM) == FMOD_OK)
            m_Buffer.marks &= ~(uint32_t)ParameterBuffer::kPositionPCM;
    if (m_Buffer.marks & ParameterBuffer::kPositionMS)
        if (m_FMODChannel->setPosition(m_Buffer.position_ms, FMOD_TIMEUNIT_MS) == FMOD_OK)
            m_Buffer.marks &= ~(uint32_t)ParameterBuffer::kPositionMS;
}

void SoundChannelInstance::SetFMODChannel(FMOD::Channel* fmodchannel)
{
    m_FMODChannel = fmodchannel;
    // A new kit channel holds none of the values yet.
    m_Applied = 0;
    m_SentVolume = -1.0F;
    if (fmodchannel == nullptr)
        return;
    CHANNEL_CHECK(fmodchannel->setUserData(&m_UserData));
    CHANNEL_CHECK(fmodchannel->setCallback(FMODChannelCallback));
    CHANNEL_CHECK(fmodchannel->getFrequency(&m_BaseFrequency));
    ApplyBufferedParameters();
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    if (m_FMODChannel == nullptr)
        return;
    m_Applied |= m_Buffer.marks;
    m_Buffer.Apply(m_FMODChannel);
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
}

FMOD_RESULT SoundChannelInstance::FMODChannelCallback(FMOD::Channel* fmodchannel, FMOD_CHANNEL_CALLBACKTYPE type, void*, void*)
{
    if (fmodchannel == nullptr)
        return FMOD_OK;
    void* data = nullptr;
    CHANNEL_CHECK(fmodchannel->getUserData ((void**)&data));
    const SoundUserDataGeneric* userData = static_cast<const SoundUserDataGeneric*>(data);
    if (userData == nullptr || type != FMOD_CHANNEL_CALLBACKTYPE_END)
        return FMOD_OK;
    SoundChannelInstance* instance = userData->Get<SoundChannelInstance>();
    if (instance == nullptr)
        return FMOD_OK;
    CHANNEL_CHECK(fmodchannel->setUserData(NULL));
    ZUVEV_DELETE(instance, kMemAudio);
    return FMOD_OK;
}

// ---- SoundChannel ----

SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    return SoundChannel(ZUVEV_NEW(SoundChannelInstance, kMemAudio)(sound, paused));
}

SoundChannelInstance* SoundChannel::operator->() const
{
    __audio_mainthread_check_internal("SoundChannelInstance *SoundChannel::operator->() const");
    return GetInstance();
}
