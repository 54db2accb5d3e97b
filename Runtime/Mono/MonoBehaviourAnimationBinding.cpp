#include "Runtime/Mono/MonoBehaviourAnimationBinding.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
    MonoBehaviourPropertyBinding* s_Binding = nullptr;

    Behaviour* AsBehaviour(Object& target) { return dynamic_pptr_cast<Behaviour*>(&target); }
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const char* attribute, bool isReferenceCurve) const
{
    return !isReferenceCurve && attribute != nullptr && std::strcmp(attribute, "m_Enabled") == 0;
}

float MonoBehaviourPropertyBinding::GetFloatValue(Object& target) const
{
    Behaviour* behaviour = AsBehaviour(target);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(Object& target, float value) const
{
    if (Behaviour* behaviour = AsBehaviour(target))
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
