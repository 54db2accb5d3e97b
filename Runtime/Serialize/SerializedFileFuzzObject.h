#pragma once
// The object class the serialized-file fuzz target reads every object into,
// and its seed writer writes: a script component's leading fields (so that
// legacy files find its script reference) followed by every kind of field.
// Defines the class's redirects: include it in one source file per executable.

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestData.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class SerializedFileFuzzObject : public Object
{
public:
    SerializedFileFuzzObject(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()

    PPtr<Object> m_GameObject;
    uint8_t m_Enabled = 1;
    PPtr<Object> m_Script;
    SerializeTestData m_Data;
};

template<class TransferFunction>
void SerializedFileFuzzObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_GameObject, "m_GameObject");
    transfer.Transfer(m_Enabled, "m_Enabled", kAlignBytesFlag);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_Data, "m_Data");
}

IMPLEMENT_OBJECT_SERIALIZE(SerializedFileFuzzObject)
