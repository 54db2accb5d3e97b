#pragma once
// The attributes the event classes carry. Stored fields: SerializeField and
// a FormerlySerializedAsAttribute per former name (read by reflection only:
// the field serializer matches current names); they are registered public
// too, so that they serialize also in an assembly built without the
// attribute classes. The events' parameterless constructors, which the
// engine may call: RequiredByNativeCodeAttribute.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

#if __has_include("EngineScriptingAPI/Attributes/SerializeField.h") && \
    __has_include("EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h")
#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#define ZUVEV_EVENT_FIELD_ATTRIBUTES 1
#else
#define ZUVEV_EVENT_FIELD_ATTRIBUTES 0
#endif

#if __has_include("EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h")
#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#define ZUVEV_EVENT_NATIVE_ATTRIBUTE 1
#else
#define ZUVEV_EVENT_NATIVE_ATTRIBUTE 0
#endif

namespace ZuvevEngine::Events::Detail
{
    template<class Member, class... Names>
    void MarkSerialized([[maybe_unused]] Member member, [[maybe_unused]] Names... formerNames)
    {
#if ZUVEV_EVENT_FIELD_ATTRIBUTES
        member.template Attribute<ZuvevEngine::SerializeField>();
        (member.template Attribute<ZuvevEngine::Serialization::FormerlySerializedAsAttribute>(formerNames), ...);
#endif
    }

    template<class Member>
    void MarkRequiredByNativeCode([[maybe_unused]] Member member)
    {
#if ZUVEV_EVENT_NATIVE_ATTRIBUTE
        member.template Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>();
#endif
    }
}

// A stored field of an event record, with its former names (none, one or two).
#define ZUVEV_EVENT_SERIALIZED_FIELD(name, ...) ::ZuvevEngine::Events::Detail::MarkSerialized(VU2RID_FIELD(name) __VA_OPT__(, ) __VA_ARGS__)
