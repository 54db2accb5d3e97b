#include "Runtime/Scripting/Bindings/CanvasBindingsStandIn.h"

#include <algorithm>
#include <cmath>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshEditing.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/ComponentStandIns.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingListFilling.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "UIFramework/Graphics/StencilProperties.h"

namespace UI
{
    namespace
    {
        std::vector<Canvas*> s_Canvases;
        // HideAndDontSave: the material is the engine's own, never saved or unloaded.
        const int kHideAndDontSaveFlags = 61;
        PPtr<Zuvev::Material> s_DefaultCanvasMaterial;

        // The canvas on the transform's game object or a parent's, starting above
        // the given transform when skipSelf is set.
        Canvas* FindCanvasUpward(const Transform* transform, bool skipSelf)
        {
            for (const Transform* t = transform != nullptr && skipSelf ? transform->GetParent() : transform; t != nullptr; t = t->GetParent())
                if (Canvas* canvas = t->QueryComponent<Canvas>())
                    return canvas;
            return nullptr;
        }

        std::vector<CanvasRenderer*> s_Renderers;

        // Sends the message to every game object of the transform's hierarchy.
        void Broadcast(Transform& transform, const MessageIdentifier& message)
        {
            MessageData empty;
            transform.GetGameObject().SendMessageAny(message, empty);
            for (int i = 0; i < transform.GetChildrenCount(); ++i)
                Broadcast(transform.GetChild(i), message);
        }

        // Numbers the renderers on active objects depth first; a nested canvas
        // that overrides sorting is a sorting root of its own and is skipped.
        void NumberRenderers(Transform& transform, int& index, bool isRoot)
        {
            if (!transform.GetGameObject().IsActive())
                return;
            if (!isRoot)
                if (Canvas* canvas = transform.QueryComponent<Canvas>(); canvas != nullptr && canvas->m_OverrideSorting && canvas->IsAddedToManager())
                    return;
            if (CanvasRenderer* renderer = transform.QueryComponent<CanvasRenderer>())
                renderer->OnCanvasUpdate(index++);
            for (int i = 0; i < transform.GetChildrenCount(); ++i)
                NumberRenderers(transform.GetChild(i), index, false);
        }

        // A batch update takes in every renderer's changes.
        void ClearDirtyFlagsBelow(const Transform& transform)
        {
            if (CanvasRenderer* renderer = transform.QueryComponent<CanvasRenderer>())
                renderer->m_DirtyFlags = 0;
            for (int i = 0; i < transform.GetChildrenCount(); ++i)
                ClearDirtyFlagsBelow(transform.GetChild(i));
        }

        Rectf RectOf(const Transform* transform)
        {
            RectTransform* rect = dynamic_cast<RectTransform*>(const_cast<Transform*>(transform));
            return rect != nullptr ? rect->GetRect() : Rectf(0.0F, 0.0F, 0.0F, 0.0F);
        }

        // The rect's four corners in world space, clockwise from the lower left.
        void WorldCorners(RectTransform& rect, Vector3f corners[4])
        {
            const Rectf& local = rect.GetRect();
            corners[0] = rect.TransformPoint(Vector3f(local.x, local.y, 0.0F));
            corners[1] = rect.TransformPoint(Vector3f(local.x, local.GetYMax(), 0.0F));
            corners[2] = rect.TransformPoint(Vector3f(local.GetXMax(), local.GetYMax(), 0.0F));
            corners[3] = rect.TransformPoint(Vector3f(local.GetXMax(), local.y, 0.0F));
        }

        // In the quad's x-y projection, edges included: the point is on the
        // inner side of (or on) every edge, whichever way the quad turns.
        bool QuadContainsPoint2D(const Vector3f corners[4], const Vector2f& point)
        {
            bool anyPositive = false;
            bool anyNegative = false;
            for (int i = 0; i < 4; ++i)
            {
                const Vector3f& a = corners[i];
                const Vector3f& b = corners[(i + 1) % 4];
                const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
                anyPositive |= cross > 0.0F;
                anyNegative |= cross < 0.0F;
            }
            return !(anyPositive && anyNegative);
        }

        // The canvas's pixel grid applies unless the canvas is absent, in the
        // scene, or scaled to nothing.
        bool SnapsToPixels(Canvas* canvas)
        {
            return canvas != nullptr && canvas->m_RenderMode != kWorldSpace && canvas->GetScaleFactor() != 0.0F;
        }

        // A world point moved to the nearest whole pixel of the canvas.
        Vector3f SnapWorldPoint(Canvas& canvas, const Vector3f& world)
        {
            const Transform& canvasTransform = canvas.GetComponentTransform();
            const float scale = canvas.GetScaleFactor();
            Vector3f local = canvasTransform.InverseTransformPoint(world);
            local.x = std::round(local.x * scale) / scale;
            local.y = std::round(local.y * scale) / scale;
            return canvasTransform.TransformPoint(local);
        }
    }

    void Canvas::AddToManager()
    {
        auto at = s_Canvases.end();
        if (GetEffectiveRenderMode() == kScreenSpaceOverlay)
        {
            const int order = GetSortingRoot().m_SortingOrder;
            at = std::find_if(s_Canvases.begin(), s_Canvases.end(), [order](Canvas* listed) { return listed->GetSortingRoot().m_SortingOrder > order; });
        }
        s_Canvases.insert(at, this);
        Broadcast(GetComponentTransform(), kCanvasHierarchyChanged);
    }

    void Canvas::RemoveFromManager()
    {
        s_Canvases.erase(std::remove(s_Canvases.begin(), s_Canvases.end(), this), s_Canvases.end());
        Broadcast(GetComponentTransform(), kCanvasHierarchyChanged);
    }

    Canvas& Canvas::GetSortingRoot()
    {
        Canvas* canvas = this;
        while (!canvas->m_OverrideSorting)
        {
            Canvas* parent = canvas->GetParentCanvas();
            if (parent == nullptr)
                break;
            canvas = parent;
        }
        return *canvas;
    }

    void CanvasGroup::SendCanvasGroupChanged()
    {
        if (IsActive())
            Broadcast(GetComponentTransform(), kCanvasGroupChanged);
    }

    void CanvasGroup::InitializeClass()
    {
        const MessagePtr send = [](void* receiver, int, MessageData&) { static_cast<CanvasGroup*>(receiver)->SendCanvasGroupChanged(); };
        Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformParentChanged, send, 0);
        Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChildrenChanged, send, 0);
    }

    void CanvasGroup::AddToManager() { Broadcast(GetComponentTransform(), kCanvasGroupChanged); }
    void CanvasGroup::RemoveFromManager() { Broadcast(GetComponentTransform(), kCanvasGroupChanged); }

    void CanvasGroup::SetAlpha(float alpha)
    {
        if (alpha == m_Alpha)
            return;
        m_Alpha = alpha;
        if (IsAddedToManager())
            Broadcast(GetComponentTransform(), kCanvasGroupChanged);
    }

    Canvas* Canvas::GetParentCanvas() const
    {
        return FindCanvasUpward(QueryComponentTransform(), true);
    }

    Canvas& Canvas::GetRootCanvas()
    {
        Canvas* root = this;
        while (Canvas* parent = root->GetParentCanvas())
            root = parent;
        return *root;
    }

    int Canvas::GetSortingOrder() { return GetSortingRoot().m_SortingOrder; }

    int Canvas::GetRenderOrder() const
    {
        const auto found = std::find(s_Canvases.begin(), s_Canvases.end(), this);
        return found != s_Canvases.end() ? (int)(found - s_Canvases.begin()) : -1;
    }

    template<class TransferFunction>
    void Canvas::Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
        transfer.SetVersion(2);
        transfer.Transfer(m_RenderMode, "m_RenderMode");
        transfer.Transfer(m_Camera, "m_Camera", 0x800);
        transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
        transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
        transfer.Align();
        transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
        int16_t sortingOrder = (int16_t)m_SortingOrder;
        transfer.Transfer(sortingOrder, "m_SortingOrder", 1);
        if (transfer.IsReading())
            m_SortingOrder = sortingOrder;
    }

    IMPLEMENT_OBJECT_SERIALIZE(Canvas)

    template<class TransferFunction>
    void CanvasRenderer::Transfer(TransferFunction& transfer)
    {
        Zuvev::Component::Transfer(transfer);
    }

    IMPLEMENT_OBJECT_SERIALIZE(CanvasRenderer)

    CanvasRenderer::CanvasRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode)
    {
        m_LastLocalToWorld.SetIdentity();
        s_Renderers.push_back(this);
    }

    CanvasRenderer::~CanvasRenderer()
    {
        s_Renderers.erase(std::remove(s_Renderers.begin(), s_Renderers.end(), this), s_Renderers.end());
    }

    bool CanvasRenderer::HasMoved() const
    {
        if ((m_DirtyFlags & (kPositionDirty | kRectDirty | kDepthDirty)) != 0)
            return true;
        const Transform* transform = QueryComponentTransform();
        if (transform == nullptr)
            return false;
        const Matrix4x4f now = transform->GetLocalToWorldMatrix();
        for (int i = 0; i < 16; ++i)
            if (now.m_Data[i] != m_LastLocalToWorld.m_Data[i])
                return true;
        const Rectf rect = RectOf(transform);
        return !(rect.x == m_LastRect.x && rect.y == m_LastRect.y && rect.width == m_LastRect.width && rect.height == m_LastRect.height);
    }

    void CanvasRenderer::OnCanvasUpdate(int absoluteDepth)
    {
        if (absoluteDepth != m_AbsoluteDepth)
            m_DirtyFlags |= kDepthDirty;
        m_AbsoluteDepth = absoluteDepth;
        if (const Transform* transform = QueryComponentTransform())
        {
            m_LastLocalToWorld = transform->GetLocalToWorldMatrix();
            m_LastRect = RectOf(transform);
        }
    }

    void CanvasRenderer::Clear()
    {
        m_Mesh = nullptr;
        m_MeshCopy = MeshCopy();
        m_Texture = nullptr;
        m_Materials.clear();
        m_PopMaterials.clear();
        m_Color = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
    }

    void CanvasRenderer::SetMesh(Mesh* mesh)
    {
        m_Mesh = mesh;
        m_MeshCopy = MeshCopy();
        if (mesh == nullptr)
            return;
        const VertexData& data = mesh->GetVertexData();
        const size_t count = data.GetDataPtr() != nullptr ? data.GetVertexCount() : 0;
        // Each channel the mesh has, as its element type (colours as bytes, the rest as floats).
        auto copy = [&](ShaderChannel channel, auto& out) {
            typedef typename std::remove_reference_t<decltype(out)>::value_type T;
            if (!data.HasChannel(channel) || count == 0)
                return;
            out.resize(count);
            const bool colour = channel == kShaderChannelColor;
            ExtractVertexChannel(data, channel, out.data(),
                                 {(uint8_t)(colour ? kChannelFormatColor : kChannelFormatFloat), (uint8_t)(colour ? 4 : sizeof(T) / sizeof(float))});
        };
        copy(kShaderChannelVertex, m_MeshCopy.positions);
        copy(kShaderChannelColor, m_MeshCopy.colors);
        copy(kShaderChannelTexCoord0, m_MeshCopy.uv0);
        copy(kShaderChannelTexCoord1, m_MeshCopy.uv1);
        copy(kShaderChannelNormal, m_MeshCopy.normals);
        copy(kShaderChannelTangent, m_MeshCopy.tangents);
        if (mesh->GetSubMeshCount() > 0)
            mesh->GetIndices(m_MeshCopy.indices, 0);
    }

    bool PointInRectangle(const Vector2f& screenPoint, RectTransform* rect, Camera* camera)
    {
        if (rect == nullptr)
            return false;
        Vector3f corners[4];
        WorldCorners(*rect, corners);
        if (camera == nullptr)
            return QuadContainsPoint2D(corners, screenPoint);
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        return IntersectRayTriangle(ray, corners[0], corners[1], corners[2]) || IntersectRayTriangle(ray, corners[2], corners[3], corners[0]);
    }

    Vector2f PixelAdjustPoint(const Vector2f& point, Transform* elementTransform, Canvas* canvas)
    {
        if (elementTransform == nullptr || !SnapsToPixels(canvas))
            return point;
        const Vector3f world = SnapWorldPoint(*canvas, elementTransform->TransformPoint(Vector3f(point.x, point.y, 0.0F)));
        const Vector3f local = elementTransform->InverseTransformPoint(world);
        return Vector2f(local.x, local.y);
    }

    Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas)
    {
        if (rect == nullptr)
            return Rectf(0.0F, 0.0F, 0.0F, 0.0F);
        const Rectf local = rect->GetRect();
        if (!SnapsToPixels(canvas))
            return local;
        const Vector3f min = rect->InverseTransformPoint(SnapWorldPoint(*canvas, rect->TransformPoint(Vector3f(local.x, local.y, 0.0F))));
        const Vector3f max = rect->InverseTransformPoint(SnapWorldPoint(*canvas, rect->TransformPoint(Vector3f(local.GetXMax(), local.GetYMax(), 0.0F))));
        return Rectf(min.x, min.y, max.x - min.x, max.y - min.y);
    }

    namespace CanvasManager
    {
        const std::vector<Canvas*>& GetCanvases() { return s_Canvases; }

        void UpdateCanvasRectTransforms()
        {
            const float width = (float)GetScreenManager().GetWidth();
            const float height = (float)GetScreenManager().GetHeight();
            for (Canvas* canvas : std::vector<Canvas*>(s_Canvases))
            {
                if (!canvas->IsRootCanvas() || canvas->m_RenderMode != kScreenSpaceOverlay)
                    continue;
                RectTransform* rect = dynamic_cast<RectTransform*>(canvas->QueryComponentTransform());
                if (rect == nullptr)
                    continue;
                const float scale = canvas->m_ScaleFactor;
                rect->SetAnchorMin(Vector2f(0.0F, 0.0F));
                rect->SetAnchorMax(Vector2f(0.0F, 0.0F));
                rect->SetPivot(Vector2f(0.5F, 0.5F));
                rect->SetSizeDelta(scale != 0.0F ? Vector2f(width / scale, height / scale) : Vector2f(0.0F, 0.0F));
                rect->SetLocalScale(Vector3f(scale, scale, scale));
                rect->SetAnchoredPosition(Vector2f(width / 2.0F, height / 2.0F));
                rect->SetLocalRotation(Quaternionf::identity());
            }
        }

        void WillRenderCanvases()
        {
            if (const CoreScriptingClasses* core = GetCoreScriptingClassesPtr(); core != nullptr && !core->sendWillRenderCanvases.IsNull())
            {
                ScriptingInvocation invocation(core->sendWillRenderCanvases);
                ScriptingExceptionPtr exception = nullptr;
                invocation.Invoke(&exception, false);
            }
            // A canvas destroyed by a listener has left the list by now.
            for (CanvasRenderer* renderer : s_Renderers)
                renderer->m_AbsoluteDepth = -1;
            for (Canvas* canvas : std::vector<Canvas*>(s_Canvases))
            {
                ++canvas->m_BatchUpdateCount;
                if (&canvas->GetSortingRoot() == canvas)
                {
                    int index = 0;
                    NumberRenderers(canvas->GetComponentTransform(), index, true);
                }
            }
            for (Canvas* canvas : std::vector<Canvas*>(s_Canvases))
                ClearDirtyFlagsBelow(canvas->GetComponentTransform());
        }

        Zuvev::Material* GetDefaultCanvasMaterial()
        {
            if (Zuvev::Material* material = s_DefaultCanvasMaterial)
                return material;
            Zuvev::Material* material = CreateObjectFromCode<Zuvev::Material>();
            material->SetName("Default UI Material");
            material->SetHideFlags(kHideAndDontSaveFlags);
            // What the user-interface shader declares, as saved values (so
            // copies keep them): the texture, and the stencil state and alpha
            // clip, off.
            ZuvevPropertySheet& saved = material->GetWritableSavedProperties();
            saved.m_TexEnvs[DadedoRoz::FastPropertyName("_MainTex")];
            for (const char* property : ZuvevEngine::UI::StencilProperties::kStencilIntegers)
                saved.m_Floats[DadedoRoz::FastPropertyName(property)] = 0.0F;
            saved.m_Floats[DadedoRoz::FastPropertyName(ZuvevEngine::UI::StencilProperties::kColorMask)] = 15.0F;
            saved.m_Floats[DadedoRoz::FastPropertyName(ZuvevEngine::UI::StencilProperties::kStencilReadMask)] = 255.0F;
            saved.m_Floats[DadedoRoz::FastPropertyName(ZuvevEngine::UI::StencilProperties::kStencilWriteMask)] = 255.0F;
            saved.m_Floats[DadedoRoz::FastPropertyName(ZuvevEngine::UI::StencilProperties::kStencilCompare)] = 8.0F;
            saved.m_Floats[DadedoRoz::FastPropertyName(ZuvevEngine::UI::StencilProperties::kAlphaClip)] = 0.0F;
            for (const auto& entry : ZuvevPropertySheet::FloatMap(saved.m_Floats))
                material->SetFloat(entry.first, entry.second);
            s_DefaultCanvasMaterial = material;
            return material;
        }
    }
}

void RegisterCanvasStandIn()
{
    SetClassTableStandIn(UI::Canvas::GetClassIDStatic(), &ProduceObject<UI::Canvas>, (int)sizeof(UI::Canvas));
    SetClassTableStandIn(UI::CanvasGroup::GetClassIDStatic(), &ProduceObject<UI::CanvasGroup>, (int)sizeof(UI::CanvasGroup),
                         &UI::CanvasGroup::InitializeClass);
    SetClassTableStandIn(UI::CanvasRenderer::GetClassIDStatic(), &ProduceObject<UI::CanvasRenderer>, (int)sizeof(UI::CanvasRenderer));
    gPlayerLoopCallbacks.UpdateCanvasRectTransform = &UI::CanvasManager::UpdateCanvasRectTransforms;
    gPlayerLoopCallbacks.WillRenderCanvases = &UI::CanvasManager::WillRenderCanvases;
}

// ---------------------------------------------------------------- the internal calls

namespace
{
    typedef ReadOnlyScriptingObjectOfType<UI::Canvas> CanvasArgument;
    typedef ReadOnlyScriptingObjectOfType<UI::CanvasGroup> CanvasGroupArgument;
    typedef ReadOnlyScriptingObjectOfType<UI::CanvasRenderer> CanvasRendererArgument;
    typedef ReadOnlyScriptingObjectOfType<UI::RectTransform> RectTransformArgument;
    typedef ReadOnlyScriptingObjectOfType<Transform> TransformArgument;
    typedef ReadOnlyScriptingObjectOfType<Camera> CameraArgument;
    typedef ReadOnlyScriptingObjectOfType<Zuvev::Material> MaterialArgument;
    typedef ReadOnlyScriptingObjectOfType<Texture> TextureArgument;
    typedef ReadOnlyScriptingObjectOfType<Mesh> MeshArgument;

    // The material slots: a negative count or an index outside the slots is
    // the caller's error, never a write outside them.
    void ResizeSlots(std::vector<PPtr<Zuvev::Material>>& slots, int count, const char* what)
    {
        if (count < 0)
            Scripting::RaiseArgumentException("%s must not be negative", what);
        slots.resize((size_t)count);
    }
    void SetSlot(std::vector<PPtr<Zuvev::Material>>& slots, MaterialArgument material, int index, const char* what)
    {
        if (index < 0 || (size_t)index >= slots.size())
            Scripting::RaiseArgumentException("%s index %d is outside the %d slots", what, index, (int)slots.size());
        slots[(size_t)index] = material.GetPtr();
    }

    // A list argument of the vertex-stream calls with its elements; a null
    // list or one whose elements are not of T's size is rejected before
    // anything is read, and nothing past the backing array is read.
    template<class T>
    struct StreamList
    {
        ScriptingObjectPtr list;
        const T* data;
        int count;
    };
    template<class T>
    StreamList<T> RequireList(ScriptingObjectPtr list, const char* name)
    {
        if (list == nullptr)
            Scripting::RaiseArgumentException("The %s list must not be null", name);
        const ScriptingListLayout* view = reinterpret_cast<const ScriptingListLayout*>(list);
        if (!Scripting::IsSystemCollectionsGenericList(scripting_object_get_class(list)) || view->items == nullptr ||
            scripting_array_element_size(scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(view->items))) != (int)sizeof(T))
            Scripting::RaiseArgumentException("The %s argument is not a list of the expected element type", name);
        const int count = view->size > 0 ? std::min<int>(view->size, (int)scripting_array_length(view->items)) : 0;
        return StreamList<T>{list, static_cast<const T*>(scripting_array_element_ptr(view->items, 0, sizeof(T))), count};
    }
    template<class T>
    void Refill(const StreamList<T>& stream, const std::vector<T>& values)
    {
        FillScriptingValueList(stream.list, values.data(), (int)values.size(), (int)sizeof(T));
    }
    // One component of every vertex.
    template<class T, class Get>
    std::vector<T> Components(const std::vector<UI::UIVertex>& vertices, Get get)
    {
        std::vector<T> values;
        values.reserve(vertices.size());
        for (const UI::UIVertex& vertex : vertices)
            values.push_back(get(vertex));
        return values;
    }

    struct ComponentStreams
    {
        StreamList<Vector3f> positions;
        StreamList<ColorRGBA32> colors;
        StreamList<Vector2f> uv0;
        StreamList<Vector2f> uv1;
        StreamList<Vector3f> normals;
        StreamList<Vector4f> tangents;
    };
    ComponentStreams RequireComponentStreams(ScriptingObjectPtr positions, ScriptingObjectPtr colors, ScriptingObjectPtr uv0,
                                             ScriptingObjectPtr uv1, ScriptingObjectPtr normals, ScriptingObjectPtr tangents)
    {
        return ComponentStreams{RequireList<Vector3f>(positions, "positions"), RequireList<ColorRGBA32>(colors, "colors"),
                                RequireList<Vector2f>(uv0, "uv0S"),          RequireList<Vector2f>(uv1, "uv1S"),
                                RequireList<Vector3f>(normals, "normals"),   RequireList<Vector4f>(tangents, "tangents")};
    }
}

static int Canvas_Get_Custom_PropRenderMode(CanvasArgument self) { return self->m_RenderMode; }
static bool Canvas_Get_Custom_PropIsRootCanvas(CanvasArgument self) { return self->IsRootCanvas(); }
static ScriptingObjectPtr Canvas_Get_Custom_PropWorldCamera(CanvasArgument self) { return Scripting::ScriptingWrapperFor(self->m_Camera); }
static float Canvas_Get_Custom_PropScaleFactor(CanvasArgument self) { return self->GetScaleFactor(); }
static void Canvas_Set_Custom_PropScaleFactor(CanvasArgument self, float value) { self->m_ScaleFactor = value; }
static float Canvas_Get_Custom_PropReferencePixelsPerUnit(CanvasArgument self) { return self->GetReferencePixelsPerUnit(); }
static void Canvas_Set_Custom_PropReferencePixelsPerUnit(CanvasArgument self, float value) { self->m_ReferencePixelsPerUnit = value; }
static bool Canvas_Get_Custom_PropPixelPerfect(CanvasArgument self) { return self->m_PixelPerfect; }
static int Canvas_Get_Custom_PropRenderOrder(CanvasArgument self) { return self->GetRenderOrder(); }
static bool Canvas_Get_Custom_PropOverrideSorting(CanvasArgument self) { return self->m_OverrideSorting; }
static void Canvas_Set_Custom_PropOverrideSorting(CanvasArgument self, bool value) { self->m_OverrideSorting = value; }
static int Canvas_Get_Custom_PropSortingOrder(CanvasArgument self) { return self->GetSortingOrder(); }
static void Canvas_Set_Custom_PropSortingOrder(CanvasArgument self, int value) { self->m_SortingOrder = value; }
static int Canvas_Get_Custom_PropSortingLayerID(CanvasArgument self) { return self->m_SortingLayerID; }
static void Canvas_Set_Custom_PropSortingLayerID(CanvasArgument self, int value) { self->m_SortingLayerID = value; }
static ScriptingObjectPtr Canvas_CUSTOM_GetDefaultCanvasMaterial()
{
    return Scripting::ScriptingWrapperFor(UI::CanvasManager::GetDefaultCanvasMaterial());
}

static float CanvasGroup_Get_Custom_PropAlpha(CanvasGroupArgument self) { return self->m_Alpha; }
static void CanvasGroup_Set_Custom_PropAlpha(CanvasGroupArgument self, float value) { self->SetAlpha(value); }
static bool CanvasGroup_Get_Custom_PropInteractable(CanvasGroupArgument self) { return self->m_Interactable; }
static bool CanvasGroup_Get_Custom_PropBlocksRaycasts(CanvasGroupArgument self) { return self->m_BlocksRaycasts; }
static bool CanvasGroup_Get_Custom_PropIgnoreParentGroups(CanvasGroupArgument self) { return self->m_IgnoreParentGroups; }

static void CanvasRenderer_CUSTOM_INTERNAL_CALL_SetColor(CanvasRendererArgument self, const ColorRGBAf* color) { self->m_Color = *color; }
static void CanvasRenderer_CUSTOM_INTERNAL_CALL_GetColor(CanvasRendererArgument self, ColorRGBAf* color) { *color = self->m_Color; }
static void CanvasRenderer_CUSTOM_INTERNAL_CALL_EnableRectClipping(CanvasRendererArgument self, const Rectf* rect)
{
    UI::CanvasRenderer& renderer = self.GetReference();
    renderer.m_EnableRectClipping = true;
    renderer.m_ClipRect = *rect;
}
static void CanvasRenderer_CUSTOM_DisableRectClipping(CanvasRendererArgument self) { self->m_EnableRectClipping = false; }
static void CanvasRenderer_Set_Custom_PropHasPopInstruction(CanvasRendererArgument self, bool value) { self->m_HasPopInstruction = value; }
static int CanvasRenderer_Get_Custom_PropMaterialCount(CanvasRendererArgument self) { return (int)self->m_Materials.size(); }
static void CanvasRenderer_Set_Custom_PropMaterialCount(CanvasRendererArgument self, int count) { ResizeSlots(self->m_Materials, count, "materialCount"); }
static void CanvasRenderer_CUSTOM_SetMaterial(CanvasRendererArgument self, MaterialArgument material, int index)
{
    SetSlot(self->m_Materials, material, index, "Material");
}
static void CanvasRenderer_Set_Custom_PropPopMaterialCount(CanvasRendererArgument self, int count) { ResizeSlots(self->m_PopMaterials, count, "popMaterialCount"); }
static void CanvasRenderer_CUSTOM_SetPopMaterial(CanvasRendererArgument self, MaterialArgument material, int index)
{
    SetSlot(self->m_PopMaterials, material, index, "Pop material");
}
static void CanvasRenderer_CUSTOM_SetTexture(CanvasRendererArgument self, TextureArgument texture) { self->m_Texture = texture.GetPtr(); }
static void CanvasRenderer_CUSTOM_SetMesh(CanvasRendererArgument self, MeshArgument mesh) { self->SetMesh(mesh.GetPtr()); }
static void CanvasRenderer_CUSTOM_Clear(CanvasRendererArgument self) { self->Clear(); }
static bool CanvasRenderer_Get_Custom_PropCull(CanvasRendererArgument self) { return self->m_Cull; }
static void CanvasRenderer_Set_Custom_PropCull(CanvasRendererArgument self, bool value) { self->m_Cull = value; }
static int CanvasRenderer_Get_Custom_PropAbsoluteDepth(CanvasRendererArgument self) { return self->GetAbsoluteDepth(); }
static bool CanvasRenderer_Get_Custom_PropHasMoved(CanvasRendererArgument self) { return self->HasMoved(); }

static void CanvasRenderer_CUSTOM_SplitUIVertexStreamsInternal(ScriptingObjectPtr verts, ScriptingObjectPtr positions, ScriptingObjectPtr colors,
                                                               ScriptingObjectPtr uv0S, ScriptingObjectPtr uv1S, ScriptingObjectPtr normals,
                                                               ScriptingObjectPtr tangents)
{
    const StreamList<UI::UIVertex> vertices = RequireList<UI::UIVertex>(verts, "vertices");
    const ComponentStreams streams = RequireComponentStreams(positions, colors, uv0S, uv1S, normals, tangents);
    // The vertices are copied first: a refilled list may be given its storage anew.
    const std::vector<UI::UIVertex> source(vertices.data, vertices.data + vertices.count);
    Refill(streams.positions, Components<Vector3f>(source, [](const UI::UIVertex& v) { return v.position; }));
    Refill(streams.colors, Components<ColorRGBA32>(source, [](const UI::UIVertex& v) { return v.color; }));
    Refill(streams.uv0, Components<Vector2f>(source, [](const UI::UIVertex& v) { return v.uv0; }));
    Refill(streams.uv1, Components<Vector2f>(source, [](const UI::UIVertex& v) { return v.uv1; }));
    Refill(streams.normals, Components<Vector3f>(source, [](const UI::UIVertex& v) { return v.normal; }));
    Refill(streams.tangents, Components<Vector4f>(source, [](const UI::UIVertex& v) { return v.tangent; }));
}

static void CanvasRenderer_CUSTOM_SplitIndiciesStreamsInternal(ScriptingObjectPtr verts, ScriptingObjectPtr indicies)
{
    const StreamList<UI::UIVertex> vertices = RequireList<UI::UIVertex>(verts, "vertices");
    const StreamList<int32_t> indices = RequireList<int32_t>(indicies, "indices");
    std::vector<int32_t> values((size_t)vertices.count);
    for (int i = 0; i < vertices.count; ++i)
        values[(size_t)i] = i;
    Refill(indices, values);
}

static void CanvasRenderer_CUSTOM_CreateUIVertexStreamInternal(ScriptingObjectPtr verts, ScriptingObjectPtr positions, ScriptingObjectPtr colors,
                                                               ScriptingObjectPtr uv0S, ScriptingObjectPtr uv1S, ScriptingObjectPtr normals,
                                                               ScriptingObjectPtr tangents, ScriptingObjectPtr indicies)
{
    const StreamList<UI::UIVertex> vertices = RequireList<UI::UIVertex>(verts, "vertices");
    const ComponentStreams s = RequireComponentStreams(positions, colors, uv0S, uv1S, normals, tangents);
    const StreamList<int32_t> indices = RequireList<int32_t>(indicies, "indices");
    const int shortest = std::min({s.positions.count, s.colors.count, s.uv0.count, s.uv1.count, s.normals.count, s.tangents.count});
    std::vector<UI::UIVertex> made((size_t)indices.count);
    for (int i = 0; i < indices.count; ++i)
    {
        const int index = indices.data[i];
        if (index < 0 || index >= shortest)
            Scripting::RaiseArgumentException("Index %d at position %d is outside the component lists (the shortest has %d entries)", index, i, shortest);
        made[(size_t)i] = UI::UIVertex{s.positions.data[index], s.normals.data[index], s.colors.data[index],
                                       s.uv0.data[index],       s.uv1.data[index],     s.tangents.data[index]};
    }
    Refill(vertices, made);
}

static bool RectTransformUtility_CUSTOM_INTERNAL_CALL_RectangleContainsScreenPoint(RectTransformArgument rect, const Vector2fIcall* screenPoint,
                                                                                   CameraArgument cam)
{
    return UI::PointInRectangle(Vector2f(screenPoint->x, screenPoint->y), rect.GetPtr(), cam.GetPtr());
}
static void RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustPoint(const Vector2fIcall* point, TransformArgument elementTransform,
                                                                       CanvasArgument canvas, Vector2fIcall* result)
{
    const Vector2f adjusted = UI::PixelAdjustPoint(Vector2f(point->x, point->y), elementTransform.GetPtr(), canvas.GetPtr());
    *result = Vector2fIcall{adjusted.x, adjusted.y};
}
static void RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustRect(RectTransformArgument rect, CanvasArgument canvas, Rectf* result)
{
    *result = UI::PixelAdjustRect(rect.GetPtr(), canvas.GetPtr());
}

ZUVEV_BINDING(ZuvevEngine_Canvas_get_renderMode, "ZuvevEngine.Canvas::get_renderMode", &Canvas_Get_Custom_PropRenderMode)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_isRootCanvas, "ZuvevEngine.Canvas::get_isRootCanvas", &Canvas_Get_Custom_PropIsRootCanvas)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_worldCamera, "ZuvevEngine.Canvas::get_worldCamera", &Canvas_Get_Custom_PropWorldCamera)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_scaleFactor, "ZuvevEngine.Canvas::get_scaleFactor", &Canvas_Get_Custom_PropScaleFactor)
ZUVEV_BINDING(ZuvevEngine_Canvas_set_scaleFactor, "ZuvevEngine.Canvas::set_scaleFactor", &Canvas_Set_Custom_PropScaleFactor)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_referencePixelsPerUnit, "ZuvevEngine.Canvas::get_referencePixelsPerUnit", &Canvas_Get_Custom_PropReferencePixelsPerUnit)
ZUVEV_BINDING(ZuvevEngine_Canvas_set_referencePixelsPerUnit, "ZuvevEngine.Canvas::set_referencePixelsPerUnit", &Canvas_Set_Custom_PropReferencePixelsPerUnit)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_pixelPerfect, "ZuvevEngine.Canvas::get_pixelPerfect", &Canvas_Get_Custom_PropPixelPerfect)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_renderOrder, "ZuvevEngine.Canvas::get_renderOrder", &Canvas_Get_Custom_PropRenderOrder)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_overrideSorting, "ZuvevEngine.Canvas::get_overrideSorting", &Canvas_Get_Custom_PropOverrideSorting)
ZUVEV_BINDING(ZuvevEngine_Canvas_set_overrideSorting, "ZuvevEngine.Canvas::set_overrideSorting", &Canvas_Set_Custom_PropOverrideSorting)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_sortingOrder, "ZuvevEngine.Canvas::get_sortingOrder", &Canvas_Get_Custom_PropSortingOrder)
ZUVEV_BINDING(ZuvevEngine_Canvas_set_sortingOrder, "ZuvevEngine.Canvas::set_sortingOrder", &Canvas_Set_Custom_PropSortingOrder)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_sortingLayerID, "ZuvevEngine.Canvas::get_sortingLayerID", &Canvas_Get_Custom_PropSortingLayerID)
ZUVEV_BINDING(ZuvevEngine_Canvas_set_sortingLayerID, "ZuvevEngine.Canvas::set_sortingLayerID", &Canvas_Set_Custom_PropSortingLayerID)
ZUVEV_BINDING(ZuvevEngine_Canvas_GetDefaultCanvasMaterial, "ZuvevEngine.Canvas::GetDefaultCanvasMaterial", &Canvas_CUSTOM_GetDefaultCanvasMaterial)
ZUVEV_BINDING(ZuvevEngine_CanvasGroup_get_alpha, "ZuvevEngine.CanvasGroup::get_alpha", &CanvasGroup_Get_Custom_PropAlpha)
ZUVEV_BINDING(ZuvevEngine_CanvasGroup_set_alpha, "ZuvevEngine.CanvasGroup::set_alpha", &CanvasGroup_Set_Custom_PropAlpha)
ZUVEV_BINDING(ZuvevEngine_CanvasGroup_get_interactable, "ZuvevEngine.CanvasGroup::get_interactable", &CanvasGroup_Get_Custom_PropInteractable)
ZUVEV_BINDING(ZuvevEngine_CanvasGroup_get_blocksRaycasts, "ZuvevEngine.CanvasGroup::get_blocksRaycasts", &CanvasGroup_Get_Custom_PropBlocksRaycasts)
ZUVEV_BINDING(ZuvevEngine_CanvasGroup_get_ignoreParentGroups, "ZuvevEngine.CanvasGroup::get_ignoreParentGroups", &CanvasGroup_Get_Custom_PropIgnoreParentGroups)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_INTERNAL_CALL_SetColor, "ZuvevEngine.CanvasRenderer::INTERNAL_CALL_SetColor", &CanvasRenderer_CUSTOM_INTERNAL_CALL_SetColor)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_INTERNAL_CALL_GetColor, "ZuvevEngine.CanvasRenderer::INTERNAL_CALL_GetColor", &CanvasRenderer_CUSTOM_INTERNAL_CALL_GetColor)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_INTERNAL_CALL_EnableRectClipping, "ZuvevEngine.CanvasRenderer::INTERNAL_CALL_EnableRectClipping",
              &CanvasRenderer_CUSTOM_INTERNAL_CALL_EnableRectClipping)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_DisableRectClipping, "ZuvevEngine.CanvasRenderer::DisableRectClipping", &CanvasRenderer_CUSTOM_DisableRectClipping)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_set_hasPopInstruction, "ZuvevEngine.CanvasRenderer::set_hasPopInstruction", &CanvasRenderer_Set_Custom_PropHasPopInstruction)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_get_materialCount, "ZuvevEngine.CanvasRenderer::get_materialCount", &CanvasRenderer_Get_Custom_PropMaterialCount)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_set_materialCount, "ZuvevEngine.CanvasRenderer::set_materialCount", &CanvasRenderer_Set_Custom_PropMaterialCount)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SetMaterial, "ZuvevEngine.CanvasRenderer::SetMaterial", &CanvasRenderer_CUSTOM_SetMaterial)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_set_popMaterialCount, "ZuvevEngine.CanvasRenderer::set_popMaterialCount", &CanvasRenderer_Set_Custom_PropPopMaterialCount)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SetPopMaterial, "ZuvevEngine.CanvasRenderer::SetPopMaterial", &CanvasRenderer_CUSTOM_SetPopMaterial)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SetTexture, "ZuvevEngine.CanvasRenderer::SetTexture", &CanvasRenderer_CUSTOM_SetTexture)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SetMesh, "ZuvevEngine.CanvasRenderer::SetMesh", &CanvasRenderer_CUSTOM_SetMesh)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_Clear, "ZuvevEngine.CanvasRenderer::Clear", &CanvasRenderer_CUSTOM_Clear)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_get_cull, "ZuvevEngine.CanvasRenderer::get_cull", &CanvasRenderer_Get_Custom_PropCull)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_set_cull, "ZuvevEngine.CanvasRenderer::set_cull", &CanvasRenderer_Set_Custom_PropCull)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_get_absoluteDepth, "ZuvevEngine.CanvasRenderer::get_absoluteDepth", &CanvasRenderer_Get_Custom_PropAbsoluteDepth)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_get_hasMoved, "ZuvevEngine.CanvasRenderer::get_hasMoved", &CanvasRenderer_Get_Custom_PropHasMoved)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SplitUIVertexStreamsInternal, "ZuvevEngine.CanvasRenderer::SplitUIVertexStreamsInternal",
              &CanvasRenderer_CUSTOM_SplitUIVertexStreamsInternal)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SplitIndiciesStreamsInternal, "ZuvevEngine.CanvasRenderer::SplitIndiciesStreamsInternal",
              &CanvasRenderer_CUSTOM_SplitIndiciesStreamsInternal)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_CreateUIVertexStreamInternal, "ZuvevEngine.CanvasRenderer::CreateUIVertexStreamInternal",
              &CanvasRenderer_CUSTOM_CreateUIVertexStreamInternal)
ZUVEV_BINDING(ZuvevEngine_RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint,
              "ZuvevEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint",
              &RectTransformUtility_CUSTOM_INTERNAL_CALL_RectangleContainsScreenPoint)
ZUVEV_BINDING(ZuvevEngine_RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint, "ZuvevEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint",
              &RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustPoint)
ZUVEV_BINDING(ZuvevEngine_RectTransformUtility_INTERNAL_CALL_PixelAdjustRect, "ZuvevEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustRect",
              &RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustRect)
