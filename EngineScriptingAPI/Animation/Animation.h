#pragma once
// ZuvevEngine.Animation, the legacy animation component, with its state
// enumerator, and ZuvevEngine.AnimationEvent, what the engine hands to an
// animation event function that takes one.

#include "EngineScriptingAPI/Animation/AnimatorRecords.h"
#include "EngineScriptingAPI/Objects/Component.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"

namespace ZuvevEngine
{
    enum class PlayMode : int32_t
    {
        StopSameLayer = 0,
        StopAll = 4,
    };

    // One state of a legacy animation (owned by the engine).
    class AnimationState : public TrackedReference
    {
        VU2RID_CLASS(AnimationState, TrackedReference)
    };

    class Animation : public Behaviour
    {
        VU2RID_CLASS(Animation, Behaviour)
    public:
        // Walks the states: each MoveNext asks the engine for the current
        // count, so states added or removed meanwhile move the end. Current
        // outside the states raises the engine's "Animation State out of bounds!".
        class Enumerator : public System::Object
        {
            VU2RID_CLASS(Enumerator, System::Object)
        public:
            ObjectRef<Animation> m_Outer;
            int32_t m_CurrentIndex;

            void Ctor(Animation* outer);
            bool MoveNext();
            System::Object* get_Current();
            void Reset() { m_CurrentIndex = -1; }
        };

        void Stop() { INTERNAL_CALL_Stop(this); }
        static void INTERNAL_CALL_Stop(Animation* self);
        bool get_isPlaying();
        bool Play(System::String* animation, PlayMode mode);
        bool Play(System::String* animation) { return Play(animation, PlayMode::StopSameLayer); }
        // A new enumerator before the first state.
        Enumerator* GetEnumerator();
        AnimationState* GetStateAtIndex(int32_t index);
        int32_t GetStateCount();
    };

    class AnimationEvent : public System::Object
    {
        VU2RID_CLASS(AnimationEvent, System::Object)
    public:
        // Who fired it.
        static constexpr int32_t kSourceNone = 0;
        static constexpr int32_t kSourceLegacy = 1;
        static constexpr int32_t kSourceAnimator = 2;

        float m_Time;
        System::String* m_FunctionName;
        System::String* m_StringParameter;
        // Spelled out: inside this class, Object names the base System::Object.
        ObjectRef<ZuvevEngine::Object> m_ObjectReferenceParameter;
        float m_FloatParameter;
        int32_t m_IntParameter;
        int32_t m_MessageOptions;
        int32_t m_Source;
        AnimationState* m_StateSender;
        AnimatorStateInfo m_AnimatorStateInfo;
        AnimatorClipInfo m_AnimatorClipInfo;

        // Empty strings, everything else zero or null.
        void Ctor();

        // Obsolete: "Use stringParameter instead".
        System::String* get_data() { return m_StringParameter; }
        void set_data(System::String* value) { m_StringParameter = value; }
        System::String* get_stringParameter() { return m_StringParameter; }
        void set_stringParameter(System::String* value) { m_StringParameter = value; }
        float get_floatParameter() { return m_FloatParameter; }
        void set_floatParameter(float value) { m_FloatParameter = value; }
        int32_t get_intParameter() { return m_IntParameter; }
        void set_intParameter(int32_t value) { m_IntParameter = value; }
        ZuvevEngine::Object* get_objectReferenceParameter() { return m_ObjectReferenceParameter.Get(); }
        void set_objectReferenceParameter(ZuvevEngine::Object* value) { m_ObjectReferenceParameter = value; }
        System::String* get_functionName() { return m_FunctionName; }
        void set_functionName(System::String* value) { m_FunctionName = value; }
        float get_time() { return m_Time; }
        void set_time(float value) { m_Time = value; }
        int32_t get_messageOptions() { return m_MessageOptions; }
        void set_messageOptions(int32_t value) { m_MessageOptions = value; }
        bool get_isFiredByLegacy() { return m_Source == kSourceLegacy; }
        bool get_isFiredByAnimator() { return m_Source == kSourceAnimator; }
        // Each logs an error when the event's source is not theirs, and
        // returns the field all the same.
        AnimationState* get_animationState();
        AnimatorStateInfo get_animatorStateInfo();
        AnimatorClipInfo get_animatorClipInfo();

        // The function name's hash times 33 plus the time's, wrapping; a null
        // function name raises NullReferenceException.
        int32_t GetHash();
    };
}
