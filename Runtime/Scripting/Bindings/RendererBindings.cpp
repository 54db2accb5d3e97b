// ZuvevEngine.Renderer: the enabled switch, the first material, world bounds
// and the sorting fields. Also defines the graphics matrix stacks.
#include <algorithm>

#include "Runtime/Graphics/MatrixStack.h"
#include "Runtime/Graphics/ObjectBounds.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"

MatrixStack g_WorldMatrixStack;
MatrixStack g_ViewMatrixStack;
MatrixStack g_ProjectionMatrixStack;

namespace
{
    const bool s_MatrixStacksReset = (g_WorldMatrixStack.Reset(), g_ViewMatrixStack.Reset(), g_ProjectionMatrixStack.Reset(), true);

    typedef ReadOnlyScriptingObjectOfType<Renderer> RendererArgument;
}

static void Renderer_Set_Custom_PropEnabled(RendererArgument self, bool enabled) { self->SetEnabled(enabled); }

static ScriptingObjectPtr Renderer_Get_Custom_PropMaterial(RendererArgument self)
{
    return Scripting::ScriptingWrapperFor(self->GetAndAssignInstantiatedMaterial(0, false));
}

// Slot 0 takes the material by its wrapper's instance ID, read without a
// check: a null material empties the slot.
static void Renderer_Set_Custom_PropMaterial(RendererArgument self, ReadOnlyScriptingObjectOfType<Zuvev::Material> material)
{
    Renderer& renderer = self.GetReference();
    renderer.SetMaterialCount(std::max(renderer.GetMaterialCount(), 1));
    renderer.SetMaterial(PPtr<Zuvev::Material>(Scripting::GetInstanceIDFromScriptingWrapper(material.GetScriptingObject())), 0);
}

static void Renderer_CUSTOM_INTERNAL_get_bounds(RendererArgument self, AABB* bounds)
{
    Zuvev::GameObject* gameObject = self->GetGameObjectPtr();
    *bounds = gameObject != nullptr ? CalculateWorldAABB(*gameObject) : AABB(Vector3f::zero, Vector3f::zero);
}

static int Renderer_Get_Custom_PropSortingLayerID(RendererArgument self) { return self->GetSortingLayerID(); }
static int Renderer_Get_Custom_PropSortingOrder(RendererArgument self) { return self->GetSortingOrder(); }

ZUVEV_BINDING(ZuvevEngine_Renderer_set_enabled, "ZuvevEngine.Renderer::set_enabled", &Renderer_Set_Custom_PropEnabled)
ZUVEV_BINDING(ZuvevEngine_Renderer_get_material, "ZuvevEngine.Renderer::get_material", &Renderer_Get_Custom_PropMaterial)
ZUVEV_BINDING(ZuvevEngine_Renderer_set_material, "ZuvevEngine.Renderer::set_material", &Renderer_Set_Custom_PropMaterial)
ZUVEV_BINDING(ZuvevEngine_Renderer_INTERNAL_get_bounds, "ZuvevEngine.Renderer::INTERNAL_get_bounds", &Renderer_CUSTOM_INTERNAL_get_bounds)
ZUVEV_BINDING(ZuvevEngine_Renderer_get_sortingLayerID, "ZuvevEngine.Renderer::get_sortingLayerID", &Renderer_Get_Custom_PropSortingLayerID)
ZUVEV_BINDING(ZuvevEngine_Renderer_get_sortingOrder, "ZuvevEngine.Renderer::get_sortingOrder", &Renderer_Get_Custom_PropSortingOrder)
