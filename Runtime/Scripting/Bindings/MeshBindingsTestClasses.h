#pragma once
// The closed lists that script code hands the mesh setters (the engine
// assembly registers them) and a helper that fills one, for the mesh
// bindings' tests and benchmarks.

#include <algorithm>
#include <initializer_list>

#include "EngineScriptingAPI/Math/Color32.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Math/Vector4.h"
#include "EngineScriptingAPI/Rendering/Mesh.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace MeshBindingsTestClasses
{
    typedef System::Collections::Generic::List<ZuvevEngine::Vector3> Vector3List;
    typedef System::Collections::Generic::List<ZuvevEngine::Vector4> Vector4List;
    typedef System::Collections::Generic::List<ZuvevEngine::Vector2> Vector2List;
    typedef System::Collections::Generic::List<ZuvevEngine::Color32> Color32List;
    typedef System::Collections::Generic::List<int32_t> Int32List;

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
