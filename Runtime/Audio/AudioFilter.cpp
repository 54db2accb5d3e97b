#include "Runtime/Audio/AudioFilter.h"

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

#define FILTER_CHECK(call) LogAudioKitCall((call), "Runtime/Audio/AudioFilter", __LINE__, #call)

AudioFilter::AudioFilter(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

// The DSP goes in Cleanup (the source or listener that gathered it calls it).
AudioFilter::~AudioFilter() {}

Object* AudioFilter::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<AudioFilter>(label, mode); }

template<class TransferFunction>
void AudioFilter::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(AudioFilter)

void AudioFilter::Init()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled() || manager->GetFMODSystem() == nullptr || m_DSP != nullptr ||
        m_DSPType == FMOD_DSP_TYPE_FORCEINT)
        return;
    if (FILTER_CHECK(manager->GetFMODSystem()->createDSPByType(FMOD_DSP_TYPE(m_DSPType), &m_DSP)) != FMOD_OK)
    {
        m_DSP = nullptr;
        return;
    }
    FILTER_CHECK(m_DSP->setBypass(!GetEnabled()));
}

FMOD::DSP* AudioFilter::GetDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

void AudioFilter::Cleanup()
{
    if (m_DSP != nullptr)
        FILTER_CHECK(m_DSP->release());
    m_DSP = nullptr;
}

AudioLowPassFilter::AudioLowPassFilter(MemLabelIdentifier label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = FMOD_DSP_TYPE_LOWPASS;
}

Object* AudioLowPassFilter::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<AudioLowPassFilter>(label, mode); }

template<class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    // Not stored in this player (no row in its class table): only the behaviour's fields.
    AudioFilter::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)

void AudioLowPassFilter::SetCutoffFrequencyInternal(float hertz)
{
    if (m_DSP != nullptr)
        FILTER_CHECK(m_DSP->setParameter(FMOD_DSP_LOWPASS_CUTOFF, hertz));
}
