#pragma once
// ZuvevEngine.ScriptableObject: a script object with an engine object but no
// game object. Make one with CreateInstance; `new` logs the engine's warning
// and connects an engine object anyway.
//
// ZuvevEngine.TrackedReference: a native object without instance ID, held by
// pointer; equal when the pointers are, and equal to null when its pointer is 0.

#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class ScriptableObject : public Object
    {
        VU2RID_CLASS(ScriptableObject, Object)
    public:
        void Ctor();
        static ScriptableObject* CreateInstance(System::String* className);
        static ScriptableObject* CreateInstance(System::Type* type) { return CreateInstanceFromType(type); }
        static ScriptableObject* CreateInstanceFromType(System::Type* type);
        template<class T>
        static T* CreateInstance()
        {
            return Vu2Rid::Cast<T>(CreateInstanceFromType(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<T>())));
        }

    private:
        static void Internal_CreateScriptableObject(ScriptableObject* self);
    };

    class TrackedReference : public System::Object
    {
        VU2RID_CLASS(TrackedReference, System::Object)
    public:
        void* m_NativePtr;

        static bool op_Equality(TrackedReference* x, TrackedReference* y);
        static bool op_Inequality(TrackedReference* x, TrackedReference* y) { return !op_Equality(x, y); }
        bool Equals(System::Object* other) override;
        int32_t GetHashCode() override;
    };
}
