#include "Runtime/Mono/MonoBehaviourAnimationBinding.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
    MonoBehaviourPropertyBinding* s_Binding = nullptr;

    Behaviour* AsBehaviour(const ZuvevEngine::Animation::BoundCurve& bound)
    {
        return bound.targetObject != nullptr ? dynamic_pptr_cast<Behaviour*>(bound.targetObject) : nullptr;
    }
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const ZuvevStr& attribute, bool isReferenceCurve, ZuvevEngine::Animation::GenericBinding& output) const
{
    if (isReferenceCurve || !(attribute == "m_Enabled"))
        return false;
    output.attribute = 0;
    return true;
}

float MonoBehaviourPropertyBinding::GetFloatValue(const ZuvevEngine::Animation::BoundCurve& bound) const
{
    Behaviour* behaviour = AsBehaviour(bound);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const ZuvevEngine::Animation::BoundCurve& bound, float value) const
{
    if (Behaviour* behaviour = AsBehaviour(bound))
        behaviour->SetEnabled(value > 0.001f ? true : value < -0.001f);
}

void InitializeMonoBehaviourAnimationBinding()
{
    // The animation module, when it exists, takes the object for class 114.
    if (s_Binding == nullptr)
        s_Binding = ZUVEV_NEW(MonoBehaviourPropertyBinding, kMemAnimation)();
}

void CleanupMonoBehaviourAnimationBinding()
{
    ZUVEV_DELETE(s_Binding, kMemAnimation);
    s_Binding = nullptr;
}

const MonoBehaviourPropertyBinding* GetMonoBehaviourAnimationBinding() { return s_Binding; }
