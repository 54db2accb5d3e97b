#pragma once
// The engine assembly's mesh, renderer and material classes as the bindings'
// tests see them until the script-side engine API provides them, and the
// closed lists that script code hands the mesh setters. Queue before the
// fixture's script assemblies open.

#include "Platform/ManagedRuntime/Vu2RidList.h"
#include "Runtime/Scripting/Testing/TestEngineSerializationClasses.h"

namespace ZuvevEngine
{
    class Mesh : public Object
    {
        VU2RID_CLASS(Mesh, Object)
    };
    class Renderer : public Component
    {
        VU2RID_CLASS(Renderer, Component)
    };
    class Material : public Object
    {
        VU2RID_CLASS(Material, Object)
    };
}

namespace MeshBindingsTestClasses
{
    typedef System::Collections::Generic::List<ZuvevEngine::Vector3> Vector3List;
    typedef System::Collections::Generic::List<ZuvevEngine::Vector4> Vector4List;
    typedef System::Collections::Generic::List<ZuvevEngine::Vector2> Vector2List;
    typedef System::Collections::Generic::List<ZuvevEngine::Color32> Color32List;
    typedef System::Collections::Generic::List<int32_t> Int32List;

    // Queues the registration once per process.
    void Queue();

    // A list of the values with the given capacity (at least their count).
    template<class T>
    System::Collections::Generic::List<T>* NewList(std::initializer_list<T> values, int32_t capacity = 0)
    {
        auto* list = System::Collections::Generic::List<T>::New(std::max(capacity, (int32_t)values.size()));
        for (const T& value : values)
            list->Add(value);
        return list;
    }
}
