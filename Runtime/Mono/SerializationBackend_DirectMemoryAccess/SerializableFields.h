#pragma once
// Which fields of a script class take part in serialization, and the one
// function that fetches or creates the object a class-typed field holds.
//
// Threads: main and loading thread (attached to the runtime).

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommand.h"

// Whether the field gets commands; sets its meta flags to 0x800 first,
// whatever the answer. The owner class declares the field (a base class at a
// base level). At the depth limit class-typed and array fields are refused
// and the depth message is logged, once per builder flag.
bool ShouldTransferField(SerializationCommandQueueBuilder& builder, ScriptingClassPtr ownerClass, int depth, TransferField_Info& info,
                         const CoreScriptingClasses& coreClasses);

// Fills the record from the field and the build arguments (meta flags 0) and
// answers ShouldTransferField for it.
bool InitializeTransferFieldFromScriptingField(TransferField_Info& info, ScriptingFieldPtr field, ScriptingClassPtr ownerClass,
                                               const BuildSerializationCommandQueueArgs& args, SerializationCommandQueueBuilder& builder);

// The object a class-typed field of the owner refers to. A null field gets a
// new object of the field's class with its constructor run (a throwing
// constructor is logged and the object used anyway), stored into the field
// when store is set. An owner without data gives a reference without data.
GeneralMonoObject GetOrCreateObjectStoredInField(const StaticTransferFieldInfo& field, const GeneralMonoObject& owner, bool store);

// The address of a field's storage in an object (the header subtracted for a struct).
inline void* FieldAddress(const GeneralMonoObject& object, int offset)
{
    return static_cast<char*>(object.data) + offset - (object.isReference ? 0 : 16);
}

// A new object of the class with its parameterless constructor run; an
// exception is logged and the object is returned all the same.
ScriptingObjectPtr NewConstructedObject(ScriptingClassPtr klass);

// Arrays and generic lists (System.Collections.Generic.List`1).
bool IsLinearCollection(ScriptingClassPtr klass);
