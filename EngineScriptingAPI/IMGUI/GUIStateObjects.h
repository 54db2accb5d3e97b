#pragma once
// ZuvevEngine.GUIStateObjects: one script-side state object per control ID,
// kept for the whole run, so that a control remembers its state between
// events; a control ID reused by a control of another kind gets a fresh one.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDictionary.h"
#include "Platform/ManagedRuntime/Vu2RidReflection.h"

namespace ZuvevEngine
{
    class GUIStateObjects : public System::Object
    {
        VU2RID_CLASS(GUIStateObjects, System::Object)
    public:
        // The ID's object when it is exactly of the type; otherwise a new one
        // (the type's constructor without arguments) replaces it.
        static System::Object* GetStateObject(System::Type* type, int32_t controlID);

        static System::Collections::Generic::Dictionary<int32_t, System::Object*>* s_StateCache;
    };
}
