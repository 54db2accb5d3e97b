#pragma once
// A stored field of a control's description: SerializeField and one
// FormerlySerializedAsAttribute per former name.

#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"

namespace ZuvevEngine::UI::Detail
{
    template<class Member, class... Names>
    void Stored(Member member, Names... formerNames)
    {
        member.template Attribute<ZuvevEngine::SerializeField>();
        (member.template Attribute<ZuvevEngine::Serialization::FormerlySerializedAsAttribute>(formerNames), ...);
    }
}
