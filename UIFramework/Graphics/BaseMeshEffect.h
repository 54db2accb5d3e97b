#pragma once
// ZuvevEngine.UI.BaseMeshEffect: the base of the components that rewrite the
// mesh of the graphic beside them (IMeshModifier). Enabling, disabling or
// animating one queues the graphic's vertices for rebuild; without a graphic
// nothing happens. The mesh form of ModifyMesh runs the vertex-helper form
// over a helper made from the mesh and writes the result back.
//
// BaseVertexEffect is its predecessor, kept as a type only: obsolete, "Use
// BaseMeshEffect instead", its ModifyVertices obsolete with "Use
// BaseMeshEffect.ModifyMeshes instead". Nothing calls it.

#include "UIFramework/EventSystem/UIBehaviour.h"
#include "UIFramework/Graphics/Graphic.h"
#include "UIFramework/Graphics/IMeshModifier.h"
#include "UIFramework/Graphics/VertexHelper.h"

namespace ZuvevEngine::UI
{
    class BaseMeshEffect : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(BaseMeshEffect, EventSystems::UIBehaviour)
    public:
        ObjectRef<Graphic> m_CachedGraphic;

        // The graphic on this game object, looked up once it is needed and
        // again while the cached one is gone.
        Graphic* get_graphic();

        void OnEnable() override;
        void OnDisable() override;
        void OnDidApplyAnimationProperties() override;

        // The helper is disposed also when the modification throws.
        virtual void ModifyMesh(Mesh* mesh);
        virtual void ModifyMesh(VertexHelper* vh) = 0;

    private:
        void DirtyGraphicVertices();
    };

    class BaseVertexEffect : public System::Object
    {
        VU2RID_CLASS(BaseVertexEffect, System::Object)
    public:
        virtual void ModifyVertices(System::Collections::Generic::List<UIVertex>* vertices) = 0;
    };

    void RegisterBaseMeshEffect(Vu2RidImage* image, const char* nameSpace);
}
