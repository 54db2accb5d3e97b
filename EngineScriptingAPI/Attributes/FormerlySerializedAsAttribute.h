#pragma once
// ZuvevEngine.Serialization.FormerlySerializedAsAttribute: a name under which
// a field was once serialized. Fields; several; not inherited. Read by
// reflection only: the field serializer matches fields by their current name.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine::Serialization
{
    class FormerlySerializedAsAttribute : public System::Attribute
    {
        VU2RID_CLASS(FormerlySerializedAsAttribute, System::Attribute)
    public:
        System::String* m_oldName;

        void Ctor(System::String* oldName) { m_oldName = oldName; }
        System::String* get_oldName() { return m_oldName; }
    };
}
