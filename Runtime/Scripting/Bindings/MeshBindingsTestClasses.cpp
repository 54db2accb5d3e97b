#include "Runtime/Scripting/Bindings/MeshBindingsTestClasses.h"

VU2RID_DESCRIBE(ZuvevEngine::Mesh) {}
VU2RID_DESCRIBE(ZuvevEngine::Renderer) {}
VU2RID_DESCRIBE(ZuvevEngine::Material) {}

namespace MeshBindingsTestClasses
{
    void Queue()
    {
        TestEngineImage::Queue();  // the base classes first
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration([] {
            using namespace ZuvevEngine;
            using Vu2Rid::ClassOf;
            Vu2RidImage* image = Vu2Rid::RegisterImage("ZuvevEngine.dll");
            Vu2Rid::RegisterClass<Mesh>(image, "ZuvevEngine", "Mesh");
            Vu2Rid::RegisterClass<Renderer>(image, "ZuvevEngine", "Renderer");
            Vu2Rid::RegisterClass<Material>(image, "ZuvevEngine", "Material");
            Vu2Rid::RegisterGenericInstance<Vector3List>(Vu2Rid::ListDefinition(), {ClassOf<Vector3>()});
            Vu2Rid::RegisterGenericInstance<Vector4List>(Vu2Rid::ListDefinition(), {ClassOf<Vector4>()});
            Vu2Rid::RegisterGenericInstance<Vector2List>(Vu2Rid::ListDefinition(), {ClassOf<Vector2>()});
            Vu2Rid::RegisterGenericInstance<Color32List>(Vu2Rid::ListDefinition(), {ClassOf<Color32>()});
            Vu2Rid::RegisterGenericInstance<Int32List>(Vu2Rid::ListDefinition(), {ClassOf<int32_t>()});
        }), true);
        (void)s_Queued;
    }
}
