#pragma once
// The attributes the event classes carry. Stored fields: SerializeField and
// a FormerlySerializedAsAttribute per former name (read by reflection only:
// the field serializer matches current names); they are registered public
// too. The events' parameterless constructors, which the engine may call:
// RequiredByNativeCodeAttribute.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"

namespace ZuvevEngine::Events::Detail
{
    template<class Member, class... Names>
    void MarkSerialized(Member member, Names... formerNames)
    {
        member.template Attribute<ZuvevEngine::SerializeField>();
        (member.template Attribute<ZuvevEngine::Serialization::FormerlySerializedAsAttribute>(formerNames), ...);
    }

    template<class Member>
    void MarkRequiredByNativeCode(Member member)
    {
        member.template Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>();
    }
}

// A stored field of an event record, with its former names (none, one or two).
#define ZUVEV_EVENT_SERIALIZED_FIELD(name, ...) ::ZuvevEngine::Events::Detail::MarkSerialized(VU2RID_FIELD(name) __VA_OPT__(, ) __VA_ARGS__)
