#pragma once
// The script wrapper that a script field receives for a stored reference.
//
// Threads: main thread, or the loading thread with transfer flag 0x800000,
// where the instance-ID map is read under the object-creation lock and
// objects not loaded yet are preallocated instead of loaded.

#include <cstdint>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// The wrapper of the object with the instance ID, or null (ID 0, or no such
// object). The class and the null-wrapper data are accepted and not used.
ScriptingObjectPtr TransferPPtrToMonoObject(int instanceID, ScriptingClassPtr klass, void* nullWrapperData, uint32_t transferFlags);
ScriptingObjectPtr TransferPPtrToMonoObjectUnChecked(int instanceID, uint32_t transferFlags);
