#pragma once
// The marker attributes the engine's field serialization and animators look
// for by name when the scripting runtime starts: a private field that is
// serialized anyway (SerializeField), a class whose private fields all are
// (SerializePrivateVariables), and a state machine behaviour of which one
// instance serves every animator (SharedBetweenAnimatorsAttribute).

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

    // These three and ZuvevEngine.Serialization.FormerlySerializedAsAttribute.
    void RegisterSerializationAttributes(Vu2RidImage* image, const char* nameSpace);
}
