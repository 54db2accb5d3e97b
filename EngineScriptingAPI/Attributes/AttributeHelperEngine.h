#pragma once
// ZuvevEngine.AttributeHelperEngine: the component rules of a script class,
// which the engine asks for by name (through its core class table) when it
// adds a script component.
//
// Each walk goes along the chain of a class: the class, its base, the base's
// base, stopping before MonoBehaviour or at the end of the inheritance. Each
// class of the chain is asked for its own attributes (no inherited ones).
// A null class gives null (false for CheckIsEditorScript). Nothing is kept
// between calls.
//
// Threads: the main thread, while components are added.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class AttributeHelperEngine : public System::Object
    {
        VU2RID_CLASS(AttributeHelperEngine, System::Object)
    public:
        // The types of the RequireComponent attributes of the chain, the
        // class's own first, without null entries or removing repeats; null
        // when the chain has none. A class right below MonoBehaviour with
        // exactly one RequireComponent (and no list yet) gives that
        // attribute's three types as they are, nulls included.
        static Vu2Rid::ArrayOf<System::Type*> GetRequiredComponents(System::Type* klass);
        // The class of the chain nearest to MonoBehaviour that carries
        // DisallowMultipleComponent, or null.
        static System::Type* GetParentTypeDisallowingMultipleInclusion(System::Type* type);
        // Whether a class of the chain carries ExecuteInEditMode.
        static bool CheckIsEditorScript(System::Type* klass);
    };
}
