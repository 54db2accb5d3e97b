#pragma once
// Helpers of a control's description: a stored field (SerializeField and one
// FormerlySerializedAsAttribute per former name), and the nesting of a type
// registered on its own (an enum, an event class) in its control's class.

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

    // Names nested as "Outer+Name" (looked up as "Outer/Name"); outer is registered.
    template<class Outer>
    void NestIn(Vu2RidClass* nested)
    {
        if (nested != nullptr)
            nested->declaringType = Vu2Rid::ClassOf<Outer>();
    }
}
