#pragma once
// The built-in filter components (AudioFilter, class 181, and the low-pass,
// class 169; neither has a row in this player's class table: made in code):
// each owns one kit DSP of a built-in type, made on first need and bypassed
// while the component is disabled, which the source or listener of its game
// object puts in its chain. The low-pass's cutoff is driven by the audio
// source by distance through its level curve.
//
// Threads: main thread.

#include "Platform/Audio/FMOD.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Misc/Behaviour.h"

class AudioFilter : public Behaviour
{
public:
    AudioFilter(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AudioFilter() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 181; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    DECLARE_OBJECT_SERIALIZE()

    // The source or listener of the game object gathers the DSP; nothing to list.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Makes the DSP unless audio is disabled, it exists, or the type is the
    // kit's end marker (65536: no built-in DSP); bypassed while disabled.
    void Init();
    // The DSP, made first when there is none (null when it cannot be).
    FMOD::DSP* GetDSP();
    void Cleanup();

    int GetDSPType() const { return m_DSPType; }

protected:
    int m_DSPType = FMOD_DSP_TYPE_FORCEINT;
    FMOD::DSP* m_DSP = nullptr;
};

class AudioLowPassFilter : public AudioFilter
{
public:
    AudioLowPassFilter(MemLabelIdentifier label, ObjectCreationMode mode);

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 169; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    DECLARE_OBJECT_SERIALIZE()

    // Forwards the cutoff (hertz) to the DSP when there is one.
    void SetCutoffFrequencyInternal(float hertz);
    // The low-pass level (0 open, 1 closed) by normalized distance to the listener.
    const AnimationCurve& GetCustomLowpassLevelCurve() const { return m_LowpassLevelCustomCurve; }
    AnimationCurve& GetCustomLowpassLevelCurve() { return m_LowpassLevelCustomCurve; }

private:
    AnimationCurve m_LowpassLevelCustomCurve;
};
