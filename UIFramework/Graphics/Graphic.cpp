#include "UIFramework/Graphics/Graphic.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "EngineScriptingAPI/Math/Color32.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/UI/RectTransformUtility.h"
#include "UIFramework/Utility/ListPool.h"

#include "UIFramework/Graphics/IMeshModifier.h"
#include "UIFramework/Graphics/TweenRunner.h"
#include "UIFramework/Graphics/VertexHelper.h"
#include "UIFramework/Layout/LayoutRebuilder.h"

namespace ZuvevEngine::UI
{
    ObjectRef<Material> Graphic::s_DefaultMaterialCache;
    ObjectRef<Texture> Graphic::s_WhiteTextureCache;
    ObjectRef<Mesh> Graphic::s_SharedMesh;
    VertexHelper* Graphic::s_SharedVertexHelper = nullptr;

    namespace
    {
        typedef System::Collections::Generic::List<Component*> ComponentList;
        typedef System::Collections::Generic::List<Canvas*> CanvasList;

        void MarkLayoutForRebuild(RectTransform* rect)
        {
            LayoutRebuilder::MarkLayoutForRebuild(rect);
        }

        bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

        // Hands each mesh modifier on the graphic's object to visit, in component order.
        template<class Visit>
        void ForEachMeshModifier(Graphic& graphic, Visit visit)
        {
            ComponentList* components = ListPool<Component*>::Get();
            graphic.GetComponents<Component>(components);
            for (int32_t i = 0; i < components->get_Count(); ++i)
            {
                Vu2Rid::InterfaceRef<IMeshModifier> modifier = Vu2Rid::AsInterface<IMeshModifier>(components->get_Item(i));
                if (modifier)
                    visit(modifier);
            }
            ListPool<Component*>::Release(components);
        }
    }

    void Graphic::Ctor()
    {
        m_Color = Color(1.0F, 1.0F, 1.0F, 1.0F);
        m_RaycastTarget = true;
        Super::Ctor();
        if (m_ColorFader == nullptr)
            m_ColorFader = Vu2Rid::New<TweenRunner<ColorTween>>();
        static_cast<TweenRunner<ColorTween>*>(m_ColorFader)->Init(this);
        m_UseLegacyMeshGeneration = true;
    }

    void Graphic::set_color(Color value)
    {
        // Any component that differs, NaN included, is a change.
        if (m_Color.r == value.r && m_Color.g == value.g && m_Color.b == value.b && m_Color.a == value.a)
            return;
        m_Color = value;
        SetVerticesDirty();
    }

    int32_t Graphic::get_depth() { return get_canvasRenderer()->get_absoluteDepth(); }

    RectTransform* Graphic::get_rectTransform()
    {
        if (m_CachedRectTransform.Get() == nullptr)
            m_CachedRectTransform = GetComponent<RectTransform>();
        return m_CachedRectTransform.Get();
    }

    Canvas* Graphic::get_canvas()
    {
        if (!m_CachedCanvas)
            CacheCanvas();
        return m_CachedCanvas.Get();
    }

    CanvasRenderer* Graphic::get_canvasRenderer()
    {
        if (!m_CachedCanvasRenderer)
            m_CachedCanvasRenderer = GetComponent<CanvasRenderer>();
        return m_CachedCanvasRenderer.Get();
    }

    Material* Graphic::get_defaultGraphicMaterial()
    {
        if (!s_DefaultMaterialCache)
            s_DefaultMaterialCache = Canvas::GetDefaultCanvasMaterial();
        return s_DefaultMaterialCache.Get();
    }

    Mesh* Graphic::get_workerMesh()
    {
        if (!s_SharedMesh)
        {
            Mesh* mesh = Vu2Rid::New<Mesh>();
            mesh->set_name(Vu2Rid::NewString("UI worker mesh"));
            mesh->set_hideFlags(static_cast<HideFlags>(61));
            s_SharedMesh = mesh;
        }
        return s_SharedMesh.Get();
    }

    void Graphic::SetAllDirty()
    {
        SetLayoutDirty();
        SetVerticesDirty();
        SetMaterialDirty();
    }

    void Graphic::SetLayoutDirty()
    {
        if (!IsActive())
            return;
        MarkLayoutForRebuild(get_rectTransform());
        if (m_LayoutDirtyCallbacks != nullptr)
            m_LayoutDirtyCallbacks->Invoke();
    }

    void Graphic::SetVerticesDirty()
    {
        if (!IsActive())
            return;
        m_GeometryDirty = true;
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
        if (m_VerticesDirtyCallbacks != nullptr)
            m_VerticesDirtyCallbacks->Invoke();
    }

    void Graphic::SetMaterialDirty()
    {
        if (!IsActive())
            return;
        m_MaterialChanged = true;
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
        if (m_MaterialDirtyCallbacks != nullptr)
            m_MaterialDirtyCallbacks->Invoke();
    }

    Material* Graphic::get_defaultMaterial() { return get_defaultGraphicMaterial(); }

    Material* Graphic::get_material() { return m_Material ? m_Material.Get() : get_defaultMaterial(); }

    void Graphic::set_material(Material* value)
    {
        if (m_Material == ObjectRef<Material>(value))
            return;
        m_Material = value;
        SetMaterialDirty();
    }

    Material* Graphic::get_materialForRendering()
    {
        ComponentList* components = ListPool<Component*>::Get();
        GetComponents<Component>(components);
        Material* current = get_material();
        for (int32_t i = 0; i < components->get_Count(); ++i)
        {
            Vu2Rid::InterfaceRef<IMaterialModifier> modifier = Vu2Rid::AsInterface<IMaterialModifier>(components->get_Item(i));
            if (modifier)
                current = modifier.Call(IMaterialModifier::GetModifiedMaterial, current);
        }
        ListPool<Component*>::Release(components);
        return current;
    }

    Texture* Graphic::get_mainTexture() { return s_WhiteTextureCache.Get(); }

    void Graphic::Rebuild(CanvasUpdate update)
    {
        if (get_canvasRenderer()->get_cull())
            return;
        if (update != CanvasUpdate::PreRender)
            return;
        if (m_GeometryDirty)
        {
            UpdateGeometry();
            m_GeometryDirty = false;
        }
        if (m_MaterialChanged)
        {
            UpdateMaterial();
            m_MaterialChanged = false;
        }
    }

    void Graphic::UpdateMaterial()
    {
        if (!IsActive())
            return;
        CanvasRenderer* renderer = get_canvasRenderer();
        renderer->set_materialCount(1);
        renderer->SetMaterial(get_materialForRendering(), 0);
        renderer->SetTexture(get_mainTexture());
    }

    void Graphic::UpdateGeometry()
    {
        if (m_UseLegacyMeshGeneration)
            DoLegacyMeshGeneration();
        else
            DoMeshGeneration();
    }

    namespace
    {
        bool RectIsValid(RectTransform* rect)
        {
            if (!ObjectRef<RectTransform>(rect))
                return false;
            Rect r = rect->get_rect();
            return r.width >= 0.0F && r.height >= 0.0F;
        }
    }

    void Graphic::DoMeshGeneration()
    {
        if (s_SharedVertexHelper == nullptr)
            s_SharedVertexHelper = Vu2Rid::New<VertexHelper>();
        if (RectIsValid(get_rectTransform()))
            OnPopulateMesh(s_SharedVertexHelper);
        else
            s_SharedVertexHelper->Clear();
        ForEachMeshModifier(*this, [](Vu2Rid::InterfaceRef<IMeshModifier>& modifier) {
            modifier.Call(IMeshModifier::ModifyMeshHelper, s_SharedVertexHelper);
        });
        s_SharedVertexHelper->FillMesh(get_workerMesh());
        get_canvasRenderer()->SetMesh(get_workerMesh());
    }

    void Graphic::DoLegacyMeshGeneration()
    {
        Mesh* mesh = get_workerMesh();
        if (RectIsValid(get_rectTransform()))
            OnPopulateMesh(mesh);
        else
            mesh->Clear();
        ForEachMeshModifier(*this, [mesh](Vu2Rid::InterfaceRef<IMeshModifier>& modifier) { modifier.Call(IMeshModifier::ModifyMesh, mesh); });
        get_canvasRenderer()->SetMesh(mesh);
    }

    void Graphic::OnPopulateMesh(Mesh* m)
    {
        if (s_SharedVertexHelper == nullptr)
            s_SharedVertexHelper = Vu2Rid::New<VertexHelper>();
        OnPopulateMesh(s_SharedVertexHelper);
        s_SharedVertexHelper->FillMesh(m);
    }

    void Graphic::OnPopulateMesh(VertexHelper* vh)
    {
        Rect r = GetPixelAdjustedRect();
        float left = r.x, bottom = r.y, right = r.x + r.width, top = r.y + r.height;
        Color32 color32(m_Color);
        vh->Clear();
        vh->AddVert(Vector3(left, bottom, 0.0F), color32, Vector2(0.0F, 0.0F));
        vh->AddVert(Vector3(left, top, 0.0F), color32, Vector2(0.0F, 1.0F));
        vh->AddVert(Vector3(right, top, 0.0F), color32, Vector2(1.0F, 1.0F));
        vh->AddVert(Vector3(right, bottom, 0.0F), color32, Vector2(1.0F, 0.0F));
        vh->AddTriangle(0, 1, 2);
        vh->AddTriangle(2, 3, 0);
    }

    bool Graphic::Raycast(Vector2 sp, Camera* eventCamera)
    {
        if (!get_isActiveAndEnabled())
            return false;
        ComponentList* components = ListPool<Component*>::Get();
        bool ignoreParentGroups = false;
        for (Transform* t = get_transform(); ObjectRef<Transform>(t); t = t->get_parent())
        {
            t->GetComponents<Component>(components);
            for (int32_t i = 0; i < components->get_Count(); ++i)
            {
                Component* component = components->get_Item(i);
                Vu2Rid::InterfaceRef<ICanvasRaycastFilter> filter = Vu2Rid::AsInterface<ICanvasRaycastFilter>(component);
                if (!filter)
                    continue;
                if (CanvasGroup* group = Vu2Rid::As<CanvasGroup>(component))
                {
                    if (ignoreParentGroups)
                        continue;
                    ignoreParentGroups = group->get_ignoreParentGroups();
                }
                if (!filter.Call(ICanvasRaycastFilter::IsRaycastLocationValid, sp, eventCamera))
                {
                    ListPool<Component*>::Release(components);
                    return false;
                }
            }
        }
        ListPool<Component*>::Release(components);
        return true;
    }

    void Graphic::OnEnable()
    {
        Super::OnEnable();
        // The component rule adds the renderer with the graphic, but data
        // written without it (a scene or template naming the graphic alone)
        // loads without: the graphic adds its own before anything draws or
        // culls through it.
        if (!ObjectRef<CanvasRenderer>(get_canvasRenderer()))
            m_CachedCanvasRenderer = get_gameObject()->AddComponent<CanvasRenderer>();
        CacheCanvas();
        GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
        if (!s_WhiteTextureCache)
            s_WhiteTextureCache = Texture2D::get_whiteTexture();
        SetAllDirty();
    }

    void Graphic::OnDisable()
    {
        GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
        CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
        CanvasRenderer* renderer = get_canvasRenderer();
        if (ObjectRef<CanvasRenderer>(renderer))
            renderer->Clear();
        MarkLayoutForRebuild(get_rectTransform());
        Super::OnDisable();
    }

    void Graphic::OnRectTransformDimensionsChange()
    {
        if (!get_gameObject()->get_activeInHierarchy())
            return;
        bool rebuildingLayout = CanvasUpdateRegistry::IsRebuildingLayout();
        SetVerticesDirty();
        if (!rebuildingLayout)
            SetLayoutDirty();
    }

    void Graphic::OnBeforeTransformParentChanged()
    {
        GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
        MarkLayoutForRebuild(get_rectTransform());
    }

    void Graphic::OnTransformParentChanged()
    {
        if (!IsActive())
            return;
        CacheCanvas();
        GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
        SetAllDirty();
    }

    void Graphic::OnDidApplyAnimationProperties() { SetAllDirty(); }

    void Graphic::OnCanvasHierarchyChanged()
    {
        ObjectRef<Canvas> previous = m_CachedCanvas;
        CacheCanvas();
        if (!(previous == m_CachedCanvas))
        {
            GraphicRegistry::UnregisterGraphicForCanvas(previous.Get(), this);
            GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
        }
    }

    void Graphic::CacheCanvas()
    {
        CanvasList* canvases = ListPool<Canvas*>::Get();
        GetComponentsInParent<Canvas>(false, canvases);
        if (canvases->get_Count() == 0)
        {
            m_CachedCanvas = nullptr;
        }
        else
        {
            for (int32_t i = 0; i < canvases->get_Count(); ++i)
            {
                Canvas* canvas = canvases->get_Item(i);
                if (canvas->get_isActiveAndEnabled())
                {
                    m_CachedCanvas = canvas;
                    break;
                }
            }
        }
        ListPool<Canvas*>::Release(canvases);
    }

    Rect Graphic::GetPixelAdjustedRect()
    {
        Canvas* canvas = get_canvas();
        if (!ObjectRef<Canvas>(canvas) || !canvas->get_pixelPerfect())
            return get_rectTransform()->get_rect();
        return RectTransformUtility::PixelAdjustRect(get_rectTransform(), canvas);
    }

    Vector2 Graphic::PixelAdjustPoint(Vector2 point)
    {
        Canvas* canvas = get_canvas();
        if (!ObjectRef<Canvas>(canvas) || !canvas->get_pixelPerfect())
            return point;
        return RectTransformUtility::PixelAdjustPoint(point, get_transform(), canvas);
    }

    void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
    {
        CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
    }

    void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
    {
        CanvasRenderer* renderer = get_canvasRenderer();
        if (!ObjectRef<CanvasRenderer>(renderer) || (!useRGB && !useAlpha))
            return;
        Color current = renderer->GetColor();
        if (SameColor(current, targetColor))
            return;
        ColorTween::ColorTweenMode mode = useRGB && useAlpha ? ColorTween::ColorTweenMode::All
                                        : useRGB           ? ColorTween::ColorTweenMode::RGB
                                                           : ColorTween::ColorTweenMode::Alpha;
        ColorTween tween{};
        tween.set_duration(duration);
        tween.set_startColor(current);
        tween.set_targetColor(targetColor);
        tween.AddOnChangedCallback(Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<Color>, &CanvasRenderer::SetColor>(renderer));
        tween.set_ignoreTimeScale(ignoreTimeScale);
        tween.set_tweenMode(mode);
        static_cast<TweenRunner<ColorTween>*>(m_ColorFader)->StartTween(tween);
    }

    void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
    {
        CrossFadeColor(CreateColorFromAlpha(alpha), duration, ignoreTimeScale, true, false);
    }

    void Graphic::RegisterDirtyLayoutCallback(DirtyCallback* action) { m_LayoutDirtyCallbacks = Vu2Rid::Combine(m_LayoutDirtyCallbacks, action); }
    void Graphic::UnregisterDirtyLayoutCallback(DirtyCallback* action) { m_LayoutDirtyCallbacks = Vu2Rid::Remove(m_LayoutDirtyCallbacks, action); }
    void Graphic::RegisterDirtyVerticesCallback(DirtyCallback* action) { m_VerticesDirtyCallbacks = Vu2Rid::Combine(m_VerticesDirtyCallbacks, action); }
    void Graphic::UnregisterDirtyVerticesCallback(DirtyCallback* action) { m_VerticesDirtyCallbacks = Vu2Rid::Remove(m_VerticesDirtyCallbacks, action); }
    void Graphic::RegisterDirtyMaterialCallback(DirtyCallback* action) { m_MaterialDirtyCallbacks = Vu2Rid::Combine(m_MaterialDirtyCallbacks, action); }
    void Graphic::UnregisterDirtyMaterialCallback(DirtyCallback* action) { m_MaterialDirtyCallbacks = Vu2Rid::Remove(m_MaterialDirtyCallbacks, action); }

    // The registry.

    GraphicRegistry* GraphicRegistry::s_Instance = nullptr;
    GraphicRegistry::GraphicList* GraphicRegistry::s_EmptyList = nullptr;

    void GraphicRegistry::Ctor() { m_Graphics = GraphicsByCanvas::New(); }

    GraphicRegistry* GraphicRegistry::get_instance()
    {
        if (__builtin_expect(s_Instance == nullptr, 0))
            s_Instance = Vu2Rid::New<GraphicRegistry>();
        return s_Instance;
    }

    void GraphicRegistry::RegisterGraphicForCanvas(Canvas* c, Graphic* graphic)
    {
        if (!ObjectRef<Canvas>(c))
            return;
        GraphicsByCanvas* map = get_instance()->m_Graphics;
        GraphicSet* graphics = nullptr;
        if (map->TryGetValue(c, graphics))
        {
            graphics->AddUnique(graphic);
            return;
        }
        graphics = Vu2Rid::New<GraphicSet>();
        graphics->Add(graphic);
        map->Add(c, graphics);
    }

    void GraphicRegistry::UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic)
    {
        if (!ObjectRef<Canvas>(c))
            return;
        GraphicSet* graphics = nullptr;
        if (get_instance()->m_Graphics->TryGetValue(c, graphics))
            graphics->Remove(graphic);
    }

    GraphicRegistry::GraphicList* GraphicRegistry::GetGraphicsForCanvas(Canvas* canvas)
    {
        GraphicSet* graphics = nullptr;
        if (canvas != nullptr && get_instance()->m_Graphics->TryGetValue(canvas, graphics))
            return graphics->m_List;
        if (__builtin_expect(s_EmptyList == nullptr, 0))
            s_EmptyList = GraphicList::New();
        return s_EmptyList;
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::IMaterialModifier) { c.Abstract(GetModifiedMaterial); }

VU2RID_DESCRIBE(ZuvevEngine::UI::Graphic)
{
    VU2RID_STATIC_FIELD(s_DefaultMaterialCache);
    VU2RID_STATIC_FIELD(s_WhiteTextureCache);
    VU2RID_STATIC_FIELD(s_SharedMesh);
    VU2RID_STATIC_FIELD(s_SharedVertexHelper);
    VU2RID_PRIVATE_FIELD(m_Material).Attribute<ZuvevEngine::SerializeField>().Attribute<ZuvevEngine::Serialization::FormerlySerializedAsAttribute>("m_Mat");
    VU2RID_PRIVATE_FIELD(m_Color).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_PRIVATE_FIELD(m_RaycastTarget).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_PRIVATE_FIELD(m_CachedRectTransform);
    VU2RID_PRIVATE_FIELD(m_CachedCanvasRenderer);
    VU2RID_PRIVATE_FIELD(m_CachedCanvas);
    VU2RID_PRIVATE_FIELD(m_GeometryDirty);
    VU2RID_PRIVATE_FIELD(m_MaterialChanged);
    VU2RID_PRIVATE_FIELD(m_LayoutDirtyCallbacks);
    VU2RID_PRIVATE_FIELD(m_VerticesDirtyCallbacks);
    VU2RID_PRIVATE_FIELD(m_MaterialDirtyCallbacks);
    VU2RID_PRIVATE_FIELD(m_ColorFader);
    c.Field<&Self::m_UseLegacyMeshGeneration>("<useLegacyMeshGeneration>k__BackingField", kVu2RidFieldPrivate);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_color);
    VU2RID_METHOD(set_color);
    VU2RID_METHOD(get_raycastTarget);
    VU2RID_METHOD(set_raycastTarget);
    VU2RID_METHOD(get_useLegacyMeshGeneration);
    VU2RID_PRIVATE_METHOD(set_useLegacyMeshGeneration);
    VU2RID_METHOD(get_depth);
    VU2RID_METHOD(get_rectTransform);
    VU2RID_METHOD(get_canvas);
    VU2RID_METHOD(get_canvasRenderer);
    VU2RID_METHOD(get_defaultGraphicMaterial);
    VU2RID_METHOD(get_workerMesh);
    VU2RID_VIRTUAL(SetAllDirty);
    VU2RID_VIRTUAL(SetLayoutDirty);
    VU2RID_VIRTUAL(SetVerticesDirty);
    VU2RID_VIRTUAL(SetMaterialDirty);
    VU2RID_VIRTUAL(get_defaultMaterial);
    VU2RID_VIRTUAL(get_material);
    VU2RID_VIRTUAL(set_material);
    VU2RID_VIRTUAL(get_materialForRendering);
    VU2RID_VIRTUAL(get_mainTexture);
    VU2RID_VIRTUAL(Rebuild);
    VU2RID_VIRTUAL(LayoutComplete);
    VU2RID_VIRTUAL(GraphicUpdateComplete);
    VU2RID_VIRTUAL(UpdateMaterial);
    VU2RID_VIRTUAL(UpdateGeometry);
    c.Virtual<static_cast<void (Self::*)(ZuvevEngine::Mesh*)>(&Self::OnPopulateMesh)>("OnPopulateMesh");
    c.Virtual<static_cast<void (Self::*)(ZuvevEngine::UI::VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh");
    VU2RID_VIRTUAL(Raycast);
    VU2RID_VIRTUAL(SetNativeSize);
    VU2RID_VIRTUAL(OnFillVBO);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnRectTransformDimensionsChange);
    VU2RID_VIRTUAL(OnBeforeTransformParentChanged);
    VU2RID_VIRTUAL(OnTransformParentChanged);
    VU2RID_VIRTUAL(OnDidApplyAnimationProperties);
    VU2RID_VIRTUAL(OnCanvasHierarchyChanged);
    VU2RID_METHOD(GetPixelAdjustedRect);
    VU2RID_METHOD(PixelAdjustPoint);
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Color, float, bool, bool)>(&Self::CrossFadeColor)>("CrossFadeColor");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Color, float, bool, bool, bool)>(&Self::CrossFadeColor)>("CrossFadeColor");
    VU2RID_METHOD(CrossFadeAlpha);
    VU2RID_METHOD(CreateColorFromAlpha);
    VU2RID_METHOD(RegisterDirtyLayoutCallback);
    VU2RID_METHOD(UnregisterDirtyLayoutCallback);
    VU2RID_METHOD(RegisterDirtyVerticesCallback);
    VU2RID_METHOD(UnregisterDirtyVerticesCallback);
    VU2RID_METHOD(RegisterDirtyMaterialCallback);
    VU2RID_METHOD(UnregisterDirtyMaterialCallback);
    VU2RID_PRIVATE_METHOD(CacheCanvas);
    VU2RID_PRIVATE_METHOD(DoMeshGeneration);
    VU2RID_PRIVATE_METHOD(DoLegacyMeshGeneration);
    c.Implements<ZuvevEngine::UI::ICanvasElement>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::CanvasRenderer>);
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);
    c.Attribute<ZuvevEngine::DisallowMultipleComponent>();
    c.Attribute<ZuvevEngine::ExecuteInEditMode>();
}

VU2RID_DESCRIBE(ZuvevEngine::UI::GraphicRegistry)
{
    VU2RID_STATIC_FIELD(s_Instance);
    VU2RID_STATIC_FIELD(s_EmptyList);
    VU2RID_PRIVATE_FIELD(m_Graphics);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_instance);
    VU2RID_METHOD(RegisterGraphicForCanvas);
    VU2RID_METHOD(UnregisterGraphicForCanvas);
    VU2RID_METHOD(GetGraphicsForCanvas);
}

namespace ZuvevEngine::UI
{
    void RegisterGraphicClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<IMaterialModifier>(image, nameSpace, "IMaterialModifier");
        RegisterListPool<Canvas*>();
        RegisterListPool<Vector3>();
        RegisterListPool<Vector2>();
        RegisterListPool<Color32>();
        RegisterListPool<int32_t>();
        RegisterIndexedSet<Graphic*>();
        Vu2Rid::RegisterGenericInstanceOnce<GraphicRegistry::GraphicsByCanvas>(
            Vu2Rid::DictionaryDefinition(), {Vu2Rid::ClassOf<Canvas*>(), Vu2Rid::ClassOf<GraphicRegistry::GraphicSet*>()});
        Vu2Rid::RegisterClass<Graphic>(image, nameSpace, "Graphic");
        Vu2Rid::RegisterClass<GraphicRegistry>(image, nameSpace, "GraphicRegistry");
    }
}
