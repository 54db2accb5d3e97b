#include "EngineScriptingAPI/Animation/Animation.h"

#include <cstddef>
#include <cstring>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Runtime/Animation/AnimationEvent.h"

class Animation;

VU2RID_DESCRIBE(ZuvevEngine::AnimationState) {}
VU2RID_DESCRIBE(ZuvevEngine::Animation::Enumerator)
{
    c.NestedIn<ZuvevEngine::Animation>();
    VU2RID_PRIVATE_FIELD(m_Outer);
    VU2RID_PRIVATE_FIELD(m_CurrentIndex);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(MoveNext);
    VU2RID_METHOD(get_Current);
    VU2RID_METHOD(Reset);
    c.Implements<System::Collections::IEnumerator>();
}
VU2RID_DESCRIBE(ZuvevEngine::Animation)
{
    VU2RID_METHOD(Stop);
    VU2RID_PRIVATE_METHOD(INTERNAL_CALL_Stop);
    VU2RID_METHOD(get_isPlaying);
    c.Method<static_cast<bool (Self::*)(System::String*, ZuvevEngine::PlayMode)>(&Self::Play)>("Play");
    c.Method<static_cast<bool (Self::*)(System::String*)>(&Self::Play)>("Play");
    VU2RID_METHOD(GetEnumerator);
    VU2RID_PRIVATE_METHOD(GetStateAtIndex);
    VU2RID_PRIVATE_METHOD(GetStateCount);
}
VU2RID_DESCRIBE(ZuvevEngine::AnimationEvent)
{
    VU2RID_PRIVATE_FIELD(m_Time);
    VU2RID_PRIVATE_FIELD(m_FunctionName);
    VU2RID_PRIVATE_FIELD(m_StringParameter);
    VU2RID_PRIVATE_FIELD(m_ObjectReferenceParameter);
    VU2RID_PRIVATE_FIELD(m_FloatParameter);
    VU2RID_PRIVATE_FIELD(m_IntParameter);
    VU2RID_PRIVATE_FIELD(m_MessageOptions);
    VU2RID_PRIVATE_FIELD(m_Source);
    VU2RID_PRIVATE_FIELD(m_StateSender);
    VU2RID_PRIVATE_FIELD(m_AnimatorStateInfo);
    VU2RID_PRIVATE_FIELD(m_AnimatorClipInfo);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_data);
    VU2RID_METHOD(set_data);
    VU2RID_METHOD(get_stringParameter);
    VU2RID_METHOD(set_stringParameter);
    VU2RID_METHOD(get_floatParameter);
    VU2RID_METHOD(set_floatParameter);
    VU2RID_METHOD(get_intParameter);
    VU2RID_METHOD(set_intParameter);
    VU2RID_METHOD(get_objectReferenceParameter);
    VU2RID_METHOD(set_objectReferenceParameter);
    VU2RID_METHOD(get_functionName);
    VU2RID_METHOD(set_functionName);
    VU2RID_METHOD(get_time);
    VU2RID_METHOD(set_time);
    VU2RID_METHOD(get_messageOptions);
    VU2RID_METHOD(set_messageOptions);
    VU2RID_METHOD(get_isFiredByLegacy);
    VU2RID_METHOD(get_isFiredByAnimator);
    VU2RID_METHOD(get_animationState);
    VU2RID_METHOD(get_animatorStateInfo);
    VU2RID_METHOD(get_animatorClipInfo);
    VU2RID_PRIVATE_METHOD(GetHash);
}

namespace ZuvevEngine
{
    // The engine's event delivery writes its copy of an event at these offsets.
    static_assert(sizeof(AnimatorStateInfo) == sizeof(::AnimatorStateInfo));
    static_assert(sizeof(AnimatorClipInfo) == sizeof(MonoAnimatorClipInfo));
    static_assert(offsetof(AnimatorClipInfo, m_ClipInstanceID) == offsetof(MonoAnimatorClipInfo, clipInstanceID));
    static_assert(offsetof(AnimatorClipInfo, m_Weight) == offsetof(MonoAnimatorClipInfo, weight));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr size_t kEventFieldsOffset = offsetof(AnimationEvent, m_Time);
    static_assert(kEventFieldsOffset == 16);
    static_assert(offsetof(AnimationEvent, m_AnimatorClipInfo) + sizeof(AnimatorClipInfo) - kEventFieldsOffset == kMonoAnimationEventSize);
    static_assert(offsetof(AnimationEvent, m_FunctionName) - kEventFieldsOffset == offsetof(MonoAnimationEvent, functionName));
    static_assert(offsetof(AnimationEvent, m_StringParameter) - kEventFieldsOffset == offsetof(MonoAnimationEvent, stringParameter));
    static_assert(offsetof(AnimationEvent, m_ObjectReferenceParameter) - kEventFieldsOffset ==
                  offsetof(MonoAnimationEvent, objectReferenceParameter));
    static_assert(offsetof(AnimationEvent, m_FloatParameter) - kEventFieldsOffset == offsetof(MonoAnimationEvent, floatParameter));
    static_assert(offsetof(AnimationEvent, m_IntParameter) - kEventFieldsOffset == offsetof(MonoAnimationEvent, intParameter));
    static_assert(offsetof(AnimationEvent, m_MessageOptions) - kEventFieldsOffset == offsetof(MonoAnimationEvent, messageOptions));
    static_assert(offsetof(AnimationEvent, m_Source) - kEventFieldsOffset == offsetof(MonoAnimationEvent, source));
    static_assert(offsetof(AnimationEvent, m_StateSender) - kEventFieldsOffset == offsetof(MonoAnimationEvent, stateSender));
    static_assert(offsetof(AnimationEvent, m_AnimatorStateInfo) - kEventFieldsOffset == offsetof(MonoAnimationEvent, animatorStateInfo));
    static_assert(offsetof(AnimationEvent, m_AnimatorClipInfo) - kEventFieldsOffset == offsetof(MonoAnimationEvent, animatorClipInfo));
#pragma GCC diagnostic pop

    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<::Animation> AnimationArgument;

    namespace
    {
        // Through Debug, so the logger's filter and handler apply.
        void LogError(const char* message) { Debug::LogError(Vu2Rid::NewString(message)); }
    }

    void Animation::Enumerator::Ctor(Animation* outer)
    {
        Super::Ctor();
        m_Outer = outer;
        m_CurrentIndex = -1;
    }
    bool Animation::Enumerator::MoveNext()
    {
        const int32_t count = m_Outer->GetStateCount();
        ++m_CurrentIndex;
        return m_CurrentIndex < count;
    }
    System::Object* Animation::Enumerator::get_Current() { return m_Outer->GetStateAtIndex(m_CurrentIndex); }

    void Animation::INTERNAL_CALL_Stop(Animation* self)
    {
        ZUVEV_INTERNAL_CALL(void (*)(AnimationArgument), "ZuvevEngine.Animation::INTERNAL_CALL_Stop(ZuvevEngine.Animation)")(Handle(self));
    }
    bool Animation::get_isPlaying() { return ZUVEV_INTERNAL_CALL(bool (*)(AnimationArgument), "ZuvevEngine.Animation::get_isPlaying()")(Handle(this)); }
    bool Animation::Play(System::String* animation, PlayMode mode)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(AnimationArgument, ICallString, int), "ZuvevEngine.Animation::Play(System.String,ZuvevEngine.PlayMode)")(
            Handle(this), Detail::Text(animation), static_cast<int>(mode));
    }
    Animation::Enumerator* Animation::GetEnumerator() { return Vu2Rid::New<Enumerator>(this); }
    AnimationState* Animation::GetStateAtIndex(int32_t index)
    {
        return Detail::Wrapper<AnimationState>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(AnimationArgument, int), "ZuvevEngine.Animation::GetStateAtIndex(System.Int32)")(Handle(this), index));
    }
    int32_t Animation::GetStateCount()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(AnimationArgument), "ZuvevEngine.Animation::GetStateCount()")(Handle(this));
    }

    void AnimationEvent::Ctor()
    {
        Super::Ctor();
        m_FunctionName = Vu2Rid::NewString("");
        m_StringParameter = Vu2Rid::NewString("");
    }

    AnimationState* AnimationEvent::get_animationState()
    {
        if (m_Source != kSourceLegacy)
            LogError("AnimationEvent was not fired by Animation component, you shouldn't use AnimationEvent.animationState");
        return m_StateSender;
    }
    AnimatorStateInfo AnimationEvent::get_animatorStateInfo()
    {
        if (m_Source != kSourceAnimator)
            LogError("AnimationEvent was not fired by Animator component, you shouldn't use AnimationEvent.animatorStateInfo");
        return m_AnimatorStateInfo;
    }
    AnimatorClipInfo AnimationEvent::get_animatorClipInfo()
    {
        if (m_Source != kSourceAnimator)
            LogError("AnimationEvent was not fired by Animator component, you shouldn't use AnimationEvent.animatorClipInfo");
        return m_AnimatorClipInfo;
    }

    int32_t AnimationEvent::GetHash()
    {
        if (m_FunctionName == nullptr)
            Vu2Rid::RaiseNullReference();
        int32_t timeHash = 0;
        if (m_Time != 0.0F)
            std::memcpy(&timeHash, &m_Time, sizeof(timeHash));
        return (int32_t)((uint32_t)m_FunctionName->GetHashCode() * 33u + (uint32_t)timeHash);
    }
}
