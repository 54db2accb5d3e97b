#pragma once
// ZuvevEngine.UI.SetPropertyUtility: the set-if-changed operations behind the
// UI components' property setters. Each stores the new value only when it
// differs from the stored one and answers whether it stored it; the setter
// runs its side effect (a dirty mark, a state change) only on true, so
// assigning the value a property already has costs nothing. Main thread.

#include <type_traits>

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Objects/Object.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

namespace ZuvevEngine::UI
{
    class SetPropertyUtility : public System::Object
    {
        VU2RID_CLASS(SetPropertyUtility, System::Object)
    public:
        // The four components with the float ==, in the order r, g, b, a: a NaN
        // component never compares equal (a change every time), 0 equals -0.
        // Allocates nothing, unlike SetStruct.
        static bool SetColor(Color& currentValue, Color newValue)
        {
            if (currentValue.r == newValue.r && currentValue.g == newValue.g && currentValue.b == newValue.b &&
                currentValue.a == newValue.a)
                return false;
            currentValue = newValue;
            return true;
        }

        // By the value type's own equality: numbers and enumerations by value,
        // a float also equal to itself when NaN, a compound struct by its
        // Equals or else field by field (references through their Equals).
        template<class T>
        static bool SetStruct(T& currentValue, T newValue)
        {
            static_assert(!std::is_pointer_v<T>, "SetClass takes references");
            if (Vu2Rid::ValueEquals(Vu2Rid::ClassOf<T>(), &currentValue, &newValue))
                return false;
            currentValue = newValue;
            return true;
        }

        // A script object by its Equals (identity unless the class overrides
        // it). Two nulls are equal.
        template<class T>
        static bool SetClass(T*& currentValue, T* newValue)
        {
            if (!StoreReference(reinterpret_cast<System::Object*>(currentValue), reinterpret_cast<System::Object*>(newValue)))
                return false;
            currentValue = newValue;
            return true;
        }
        // An engine object by the engine comparison, under which a destroyed
        // object equals null: null over a destroyed object reports no change
        // and the stale reference stays.
        template<class T, class U>
        static bool SetClass(ObjectRef<T>& currentValue, U* newValue)
        {
            if (!StoreReference(currentValue.Get(), newValue))
                return false;
            currentValue = newValue;
            return true;
        }

    private:
        // True when the new reference is to be stored.
        static bool StoreReference(System::Object* currentValue, System::Object* newValue)
        {
            if (currentValue == nullptr && newValue == nullptr)
                return false;
            return currentValue == nullptr || !currentValue->Equals(newValue);
        }
    };

    void RegisterSetPropertyUtility(Vu2RidImage* image, const char* nameSpace);
}
