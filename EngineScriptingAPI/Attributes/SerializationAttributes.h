#pragma once
// The attributes the engine's field serialization looks for by name when the
// scripting runtime starts: a private field that is serialized anyway
// (SerializeField), a class whose private fields all are
// (SerializePrivateVariables), a field's former serialized name
// (ZuvevEngine.Serialization.FormerlySerializedAsAttribute, read by
// reflection only: fields are matched by their current name), and a state
// machine behaviour that one instance serves every animator
// (SharedBetweenAnimatorsAttribute).

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class SerializeField : public System::Attribute
    {
        VU2RID_CLASS(SerializeField, System::Attribute)
    };

    class SerializePrivateVariables : public System::Attribute
    {
        VU2RID_CLASS(SerializePrivateVariables, System::Attribute)
    };

    class SharedBetweenAnimatorsAttribute : public System::Attribute
    {
        VU2RID_CLASS(SharedBetweenAnimatorsAttribute, System::Attribute)
    };

    namespace Serialization
    {
        // Fields; several; not inherited.
        class FormerlySerializedAsAttribute : public System::Attribute
        {
            VU2RID_CLASS(FormerlySerializedAsAttribute, System::Attribute)
        public:
            System::String* m_oldName;

            void Ctor(System::String* oldName) { m_oldName = oldName; }
            System::String* get_oldName() { return m_oldName; }
        };
    }

    void RegisterSerializationAttributes(Vu2RidImage* image, const char* nameSpace);
}
