#pragma once
// The script wrapper that a script field receives for a stored reference.
//
// Threads: main thread, or the loading thread with transfer flag 0x800000,
// where the instance-ID map is read under the object-creation lock and
// objects not loaded yet are preallocated instead of loaded.

#include <cstdint>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// The wrapper of the object with the instance ID, or null: ID 0, no such
// object, or an object whose wrapper's class is neither klass nor derived
// from it (a typed field never holds an object of another class; a null
// klass accepts any). The class of a refused object goes into *refusedClass
// when given, else it is left alone. The null-wrapper data is accepted and
// not used.
ScriptingObjectPtr TransferPPtrToMonoObject(int instanceID, ScriptingClassPtr klass, void* nullWrapperData, uint32_t transferFlags,
                                            ScriptingClassPtr* refusedClass = nullptr);
ScriptingObjectPtr TransferPPtrToMonoObjectUnChecked(int instanceID, uint32_t transferFlags);

// The checked reader's report of a refused reference: "The referenced object
// of field '...' is a ..., not a ...; it is read as null.", logged once per
// field and refused class for the life of the process. Any thread.
void ReportRefusedReference(ScriptingFieldPtr field, const char* fieldName, ScriptingClassPtr refusedClass, ScriptingClassPtr fieldClass);
