#pragma once
// The opaque handles through which the engine sees the managed runtime. Only
// the scripting_ functions (ScriptingBackendApi.h) make and read them.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2Rid.h"

typedef Vu2RidObject ScriptingObject;
typedef Vu2RidClass ScriptingClass;
typedef Vu2RidField ScriptingField;
typedef Vu2RidType ScriptingType;
typedef Vu2RidImage ScriptingImage;
typedef Vu2RidDomain ScriptingDomain;
typedef Vu2RidThread ScriptingThread;
typedef Vu2RidArray ScriptingArray;
typedef Vu2RidString ScriptingString;
typedef Vu2RidException ScriptingException;

typedef ScriptingObject* ScriptingObjectPtr;
typedef ScriptingClass* ScriptingClassPtr;
typedef ScriptingField* ScriptingFieldPtr;
typedef ScriptingType* ScriptingTypePtr;
typedef ScriptingImage* ScriptingImagePtr;
typedef ScriptingDomain* ScriptingDomainPtr;
typedef ScriptingThread* ScriptingThreadPtr;
typedef ScriptingArray* ScriptingArrayPtr;
typedef ScriptingString* ScriptingStringPtr;
typedef ScriptingException* ScriptingExceptionPtr;

// A GC handle: the runtime's 32-bit handle number, never 0 when valid.
typedef uint64_t ScriptingGCHandle;

// A managed method, passed and compared by value.
struct ScriptingMethodVu2Rid
{
    Vu2RidMethod* method = nullptr;

    static const ScriptingMethodVu2Rid Null;
    bool IsNull() const { return method == nullptr; }
    friend bool operator==(ScriptingMethodVu2Rid a, ScriptingMethodVu2Rid b) { return a.method == b.method; }
    friend bool operator!=(ScriptingMethodVu2Rid a, ScriptingMethodVu2Rid b) { return a.method != b.method; }
};
