#include "UIFramework/Graphics/Mask.h"

#include <string>

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/UI/RectTransformUtility.h"
#include "UIFramework/Graphics/MaskableGraphic.h"
#include "UIFramework/Graphics/RectMask2D.h"
#include "UIFramework/Graphics/StencilProperties.h"
#include "UIFramework/Utility/ListPool.h"

namespace ZuvevEngine::UI
{
    namespace
    {
        typedef System::Collections::Generic::List<Component*> ComponentList;
        typedef System::Collections::Generic::List<Mask*> MaskList;
        typedef System::Collections::Generic::List<Canvas*> CanvasList;

        // Every component on the mask's object and below (active objects),
        // skipping null ones and those on the mask's own object.
        template<class I, class F>
        void ForEachBelow(Component* mask, const F& call)
        {
            ComponentList* components = ListPool<Component*>::Get();
            mask->GetComponentsInChildren<Component>(components);
            GameObject* own = mask->get_gameObject();
            for (int32_t i = 0; i < components->get_Count(); ++i)
            {
                Component* component = components->get_Item(i);
                if (!ObjectRef<Component>(component) || ObjectRef<GameObject>(component->get_gameObject()) == ObjectRef<GameObject>(own))
                    continue;
                if (Vu2Rid::InterfaceRef<I> target = Vu2Rid::AsInterface<I>(component))
                    call(target);
            }
            ListPool<Component*>::Release(components);
        }

        bool HasCanvas(Transform* t)
        {
            CanvasList* canvases = ListPool<Canvas*>::Get();
            t->GetComponents<Canvas>(canvases);
            bool found = false;
            for (int32_t i = 0; i < canvases->get_Count() && !found; ++i)
                found = ObjectRef<Canvas>(canvases->get_Item(i)) ? true : false;
            ListPool<Canvas*>::Release(canvases);
            return found;
        }

        System::String* Text(const std::u16string& text) { return System::String::New(text); }
    }

    // Mask

    void Mask::Ctor()
    {
        m_ShowMaskGraphic = true;
        Super::Ctor();
    }

    RectTransform* Mask::get_rectTransform()
    {
        if (!m_RectTransform)
            m_RectTransform = GetComponent<RectTransform>();
        return m_RectTransform.Get();
    }

    void Mask::set_showMaskGraphic(bool value)
    {
        if (m_ShowMaskGraphic == value)
            return;
        m_ShowMaskGraphic = value;
        if (ObjectRef<Graphic>(get_graphic()))
            get_graphic()->SetMaterialDirty();
    }

    Graphic* Mask::get_graphic()
    {
        if (!m_Graphic)
            m_Graphic = GetComponent<Graphic>();
        return m_Graphic.Get();
    }

    bool Mask::MaskEnabled()
    {
        Vu2Rid::RaiseException("System", "NotSupportedException", "Mask.MaskEnabled is no longer supported: use IsActive.");
    }

    void Mask::OnEnable()
    {
        Super::OnEnable();
        if (Graphic* graphic = get_graphic(); ObjectRef<Graphic>(graphic))
        {
            graphic->get_canvasRenderer()->set_hasPopInstruction(true);
            graphic->SetMaterialDirty();
        }
        MaskUtilities::NotifyStencilStateChanged(this);
    }

    void Mask::OnDisable()
    {
        Super::OnDisable();
        if (Graphic* graphic = get_graphic(); ObjectRef<Graphic>(graphic))
        {
            graphic->SetMaterialDirty();
            graphic->get_canvasRenderer()->set_hasPopInstruction(false);
            graphic->get_canvasRenderer()->set_popMaterialCount(0);
        }
        StencilMaterial::Remove(m_MaskMaterial.Get());
        m_MaskMaterial = nullptr;
        StencilMaterial::Remove(m_UnmaskMaterial.Get());
        m_UnmaskMaterial = nullptr;
        MaskUtilities::NotifyStencilStateChanged(this);
    }

    bool Mask::IsRaycastLocationValid(Vector2 sp, Camera* eventCamera)
    {
        if (!get_isActiveAndEnabled())
            return true;
        return RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), sp, eventCamera);
    }

    Material* Mask::GetModifiedMaterial(Material* baseMaterial)
    {
        Graphic* graphic = get_graphic();
        if (!ObjectRef<Graphic>(graphic))
            return baseMaterial;
        Transform* root = MaskUtilities::FindRootSortOverrideCanvas(get_transform());
        int32_t depth = MaskUtilities::GetStencilDepth(get_transform(), root);
        if (depth >= 8)
        {
            Debug::LogError(Text(u"A mask nests at most eight deep: this one draws without masking."), get_gameObject());
            return baseMaterial;
        }
        ColorWriteMask colorMask = m_ShowMaskGraphic ? ColorWriteMask::All : static_cast<ColorWriteMask>(0);
        CanvasRenderer* renderer = graphic->get_canvasRenderer();
        Material* unmask = nullptr;
        if (depth == 0)
        {
            Material* mask = StencilMaterial::Add(baseMaterial, 1, StencilOp::Replace, CompareFunction::Always, colorMask);
            StencilMaterial::Remove(m_MaskMaterial.Get());
            m_MaskMaterial = mask;
            unmask = StencilMaterial::Add(baseMaterial, 1, StencilOp::Zero, CompareFunction::Always, static_cast<ColorWriteMask>(0));
        }
        else
        {
            int32_t bit = 1 << depth;
            Material* mask = StencilMaterial::Add(baseMaterial, bit | (bit - 1), StencilOp::Replace, CompareFunction::Equal, colorMask, bit - 1,
                                                  bit | (bit - 1));
            StencilMaterial::Remove(m_MaskMaterial.Get());
            m_MaskMaterial = mask;
            renderer->set_hasPopInstruction(true);
            unmask = StencilMaterial::Add(baseMaterial, bit - 1, StencilOp::Replace, CompareFunction::Equal, static_cast<ColorWriteMask>(0), bit - 1,
                                          bit | (bit - 1));
        }
        StencilMaterial::Remove(m_UnmaskMaterial.Get());
        m_UnmaskMaterial = unmask;
        renderer->set_popMaterialCount(1);
        renderer->SetPopMaterial(m_UnmaskMaterial.Get(), 0);
        return m_MaskMaterial.Get();
    }

    // MaskUtilities

    void MaskUtilities::NotifyStencilStateChanged(Component* mask)
    {
        ForEachBelow<IMaskable>(mask, [](Vu2Rid::InterfaceRef<IMaskable> target) { target.Call(IMaskable::RecalculateMasking); });
    }

    void MaskUtilities::Notify2DMaskStateChanged(Component* mask)
    {
        ForEachBelow<IClippable>(mask, [](Vu2Rid::InterfaceRef<IClippable> target) { target.Call(IClippable::RecalculateClipping); });
    }

    Transform* MaskUtilities::FindRootSortOverrideCanvas(Transform* start)
    {
        CanvasList* canvases = ListPool<Canvas*>::Get();
        Transform* found = nullptr;
        for (Transform* t = start; ObjectRef<Transform>(t); t = t->get_parent())
        {
            t->GetComponents<Canvas>(canvases);
            bool overrides = false;
            for (int32_t i = 0; i < canvases->get_Count() && !overrides; ++i)
                overrides = canvases->get_Item(i)->get_overrideSorting();
            if (overrides)
            {
                found = t;
                break;
            }
            if (canvases->get_Count() > 0)
                found = t;
        }
        ListPool<Canvas*>::Release(canvases);
        return found;
    }

    int32_t MaskUtilities::GetStencilDepth(Transform* transform, Transform* stopAfter)
    {
        int32_t depth = 0;
        if (ObjectRef<Transform>(transform) == ObjectRef<Transform>(stopAfter))
            return depth;
        MaskList* masks = ListPool<Mask*>::Get();
        for (Transform* t = transform->get_parent(); ObjectRef<Transform>(t); t = t->get_parent())
        {
            t->GetComponents<Mask>(masks);
            for (int32_t i = 0; i < masks->get_Count(); ++i)
            {
                Mask* mask = masks->get_Item(i);
                // A mask without a graphic writes no stencil, so it does not count.
                if (ObjectRef<Mask>(mask) && mask->IsActive() && ObjectRef<Graphic>(mask->get_graphic()) && mask->get_graphic()->IsActive())
                {
                    ++depth;
                    break;
                }
            }
            if (ObjectRef<Transform>(t) == ObjectRef<Transform>(stopAfter))
                break;
        }
        ListPool<Mask*>::Release(masks);
        return depth;
    }

    RectMask2D* MaskUtilities::GetRectMaskForClippable(System::Object* clippable)
    {
        Vu2Rid::InterfaceRef<IClippable> target = Vu2Rid::AsInterface<IClippable>(clippable);
        if (!target)
            Vu2Rid::RaiseNullReference();
        typedef System::Collections::Generic::List<RectMask2D*> List;
        List* masks = ListPool<RectMask2D*>::Get();
        RectMask2D* found = nullptr;
        for (Transform* t = target.Call(IClippable::get_rectTransform)->get_parent(); ObjectRef<Transform>(t) && found == nullptr; t = t->get_parent())
        {
            t->GetComponents<RectMask2D>(masks);
            for (int32_t i = 0; i < masks->get_Count(); ++i)
            {
                RectMask2D* mask = masks->get_Item(i);
                if (ObjectRef<RectMask2D>(mask) && mask->IsActive())
                {
                    found = mask;
                    break;
                }
            }
            if (HasCanvas(t))
                break;
        }
        ListPool<RectMask2D*>::Release(masks);
        return found;
    }

    void MaskUtilities::GetRectMasksForClip(RectMask2D* clipper, RectMaskList* masks)
    {
        masks->Clear();
        RectMaskList* onTransform = ListPool<RectMask2D*>::Get();
        for (Transform* t = clipper->get_transform(); ObjectRef<Transform>(t); t = t->get_parent())
        {
            t->GetComponents<RectMask2D>(onTransform);
            for (int32_t i = 0; i < onTransform->get_Count(); ++i)
            {
                RectMask2D* mask = onTransform->get_Item(i);
                if (ObjectRef<RectMask2D>(mask) && mask->IsActive())
                    masks->Add(mask);
            }
            if (HasCanvas(t))
                break;
        }
        ListPool<RectMask2D*>::Release(onTransform);
    }

    // StencilMaterial

    StencilMaterial::EntryList* StencilMaterial::m_List = nullptr;

    StencilMaterial::EntryList* StencilMaterial::Entries()
    {
        if (__builtin_expect(m_List == nullptr, 0))
            m_List = EntryList::New();
        return m_List;
    }

    Material* StencilMaterial::Add(Material*, int32_t) { return nullptr; }

    Material* StencilMaterial::Add(Material* baseMat, int32_t stencilID, StencilOp operation, CompareFunction compareFunction,
                                   ColorWriteMask colorWriteMask)
    {
        return Add(baseMat, stencilID, operation, compareFunction, colorWriteMask, 255, 255);
    }

    Material* StencilMaterial::Add(Material* baseMat, int32_t stencilID, StencilOp operation, CompareFunction compareFunction,
                                   ColorWriteMask colorWriteMask, int32_t readMask, int32_t writeMask)
    {
        if ((stencilID <= 0 && colorWriteMask == ColorWriteMask::All) || !ObjectRef<Material>(baseMat))
            return baseMat;
        for (const char* property : StencilProperties::kStencilIntegers)
        {
            if (!baseMat->HasProperty(Vu2Rid::NewString(property)))
            {
                std::u16string text = u"Material ";
                Vu2Rid::AppendText(text, baseMat->get_name());
                text += u" has no ";
                Vu2Rid::AppendText(text, Vu2Rid::NewString(property));
                text += u" property: it is drawn without the stencil.";
                Debug::LogWarning(Text(text), baseMat);
                return baseMat;
            }
        }
        EntryList* entries = Entries();
        for (int32_t i = 0; i < entries->get_Count(); ++i)
        {
            MatEntry* entry = entries->get_Item(i);
            if (entry->baseMat == ObjectRef<Material>(baseMat) && entry->stencilId == stencilID && entry->operation == operation &&
                entry->compareFunction == compareFunction && entry->readMask == readMask && entry->writeMask == writeMask &&
                entry->colorMask == colorWriteMask)
            {
                ++entry->count;
                return entry->customMat.Get();
            }
        }
        MatEntry* entry = Vu2Rid::New<MatEntry>();
        entry->count = 1;
        entry->baseMat = baseMat;
        Material* custom = Vu2Rid::New<Material>(baseMat);
        custom->set_hideFlags(static_cast<HideFlags>(61));
        entry->customMat = custom;
        entry->stencilId = stencilID;
        entry->operation = operation;
        entry->compareFunction = compareFunction;
        entry->readMask = readMask;
        entry->writeMask = writeMask;
        entry->colorMask = colorWriteMask;
        entry->useAlphaClip = operation != StencilOp::Keep && writeMask > 0;

        std::u16string name = u"Stencil id ";
        Vu2Rid::AppendText(name, stencilID);
        name += u", op ";
        Vu2Rid::AppendText(name, static_cast<int32_t>(operation));
        name += u", compare ";
        Vu2Rid::AppendText(name, static_cast<int32_t>(compareFunction));
        name += u", write ";
        Vu2Rid::AppendText(name, writeMask);
        name += u", read ";
        Vu2Rid::AppendText(name, readMask);
        name += u", colour mask ";
        Vu2Rid::AppendText(name, static_cast<int32_t>(colorWriteMask));
        name += u", alpha clip ";
        Vu2Rid::AppendText(name, entry->useAlphaClip);
        name += u" (";
        Vu2Rid::AppendText(name, baseMat->get_name());
        name += u")";
        custom->set_name(Text(name));

        custom->SetInt(Vu2Rid::NewString(StencilProperties::kStencilRef), stencilID);
        custom->SetInt(Vu2Rid::NewString(StencilProperties::kStencilOperation), static_cast<int32_t>(operation));
        custom->SetInt(Vu2Rid::NewString(StencilProperties::kStencilCompare), static_cast<int32_t>(compareFunction));
        custom->SetInt(Vu2Rid::NewString(StencilProperties::kStencilReadMask), readMask);
        custom->SetInt(Vu2Rid::NewString(StencilProperties::kStencilWriteMask), writeMask);
        custom->SetInt(Vu2Rid::NewString(StencilProperties::kColorMask), static_cast<int32_t>(colorWriteMask));
        if (custom->HasProperty(Vu2Rid::NewString(StencilProperties::kAlphaClip)))
            custom->SetInt(Vu2Rid::NewString(StencilProperties::kAlphaClip), entry->useAlphaClip ? 1 : 0);
        if (entry->useAlphaClip)
            custom->EnableKeyword(Vu2Rid::NewString(StencilProperties::kAlphaClipKeyword));
        else
            custom->DisableKeyword(Vu2Rid::NewString(StencilProperties::kAlphaClipKeyword));
        entries->Add(entry);
        return custom;
    }

    void StencilMaterial::Remove(Material* customMat)
    {
        if (!ObjectRef<Material>(customMat))
            return;
        EntryList* entries = Entries();
        for (int32_t i = 0; i < entries->get_Count(); ++i)
        {
            MatEntry* entry = entries->get_Item(i);
            if (!(entry->customMat == ObjectRef<Material>(customMat)))
                continue;
            if (--entry->count == 0)
            {
                Misc::DestroyImmediate(entry->customMat.Get());
                entry->baseMat = nullptr;
                entries->RemoveAt(i);
            }
            return;
        }
    }

    void StencilMaterial::ClearAll()
    {
        EntryList* entries = Entries();
        for (int32_t i = 0; i < entries->get_Count(); ++i)
        {
            MatEntry* entry = entries->get_Item(i);
            Misc::DestroyImmediate(entry->customMat.Get());
            entry->baseMat = nullptr;
        }
        entries->Clear();
    }

    // Misc

    void Misc::Destroy(ZuvevEngine::Object* obj)
    {
        if (!ObjectRef<ZuvevEngine::Object>(obj))
            return;
        if (Application::get_isPlaying())
        {
            if (GameObject* go = Vu2Rid::As<GameObject>(obj); go != nullptr && vu2rid_object_get_class(go) == Vu2Rid::ClassOf<GameObject>())
                go->get_transform()->set_parent(nullptr);
            ZuvevEngine::Object::Destroy(obj);
        }
        else
        {
            ZuvevEngine::Object::DestroyImmediate(obj, false);
        }
    }

    void Misc::DestroyImmediate(ZuvevEngine::Object* obj)
    {
        if (!ObjectRef<ZuvevEngine::Object>(obj))
            return;
        if (Application::get_isEditor())
            ZuvevEngine::Object::DestroyImmediate(obj, false);
        else
            ZuvevEngine::Object::Destroy(obj);
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::Mask)
{
    VU2RID_PRIVATE_FIELD(m_RectTransform);
    VU2RID_PRIVATE_FIELD(m_ShowMaskGraphic).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_PRIVATE_FIELD(m_Graphic);
    VU2RID_PRIVATE_FIELD(m_MaskMaterial);
    VU2RID_PRIVATE_FIELD(m_UnmaskMaterial);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_rectTransform);
    VU2RID_METHOD(get_showMaskGraphic);
    VU2RID_METHOD(set_showMaskGraphic);
    VU2RID_METHOD(get_graphic);
    VU2RID_VIRTUAL(MaskEnabled);
    VU2RID_VIRTUAL(OnSiblingGraphicEnabledDisabled);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(IsRaycastLocationValid);
    VU2RID_VIRTUAL(GetModifiedMaterial);
    c.Implements<ZuvevEngine::ICanvasRaycastFilter>();
    c.Implements<ZuvevEngine::UI::IMaterialModifier>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);
    c.Attribute<ZuvevEngine::DisallowMultipleComponent>();
    c.Attribute<ZuvevEngine::ExecuteInEditMode>();
}
VU2RID_DESCRIBE(ZuvevEngine::UI::MaskUtilities)
{
    VU2RID_METHOD(NotifyStencilStateChanged);
    VU2RID_METHOD(Notify2DMaskStateChanged);
    VU2RID_METHOD(FindRootSortOverrideCanvas);
    VU2RID_METHOD(GetStencilDepth);
    VU2RID_METHOD(GetRectMaskForClippable);
    VU2RID_METHOD(GetRectMasksForClip);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::StencilMaterial::MatEntry)
{
    VU2RID_FIELD(baseMat);
    VU2RID_FIELD(customMat);
    VU2RID_FIELD(count);
    VU2RID_FIELD(stencilId);
    VU2RID_FIELD(operation);
    VU2RID_FIELD(compareFunction);
    VU2RID_FIELD(readMask);
    VU2RID_FIELD(writeMask);
    VU2RID_FIELD(useAlphaClip);
    VU2RID_FIELD(colorMask);
    VU2RID_CONSTRUCTOR(Ctor);
    c.NestedIn<ZuvevEngine::UI::StencilMaterial>();
}
VU2RID_DESCRIBE(ZuvevEngine::UI::StencilMaterial)
{
    using ZuvevEngine::UI::ColorWriteMask;
    using ZuvevEngine::UI::CompareFunction;
    using ZuvevEngine::UI::StencilOp;
    VU2RID_STATIC_FIELD(m_List);
    c.Method<static_cast<ZuvevEngine::Material* (*)(ZuvevEngine::Material*, int32_t)>(&Self::Add)>("Add");
    c.Method<static_cast<ZuvevEngine::Material* (*)(ZuvevEngine::Material*, int32_t, StencilOp, CompareFunction, ColorWriteMask)>(&Self::Add)>("Add");
    c.Method<static_cast<ZuvevEngine::Material* (*)(ZuvevEngine::Material*, int32_t, StencilOp, CompareFunction, ColorWriteMask, int32_t, int32_t)>(
        &Self::Add)>("Add");
    VU2RID_METHOD(Remove);
    VU2RID_METHOD(ClearAll);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::Misc)
{
    VU2RID_METHOD(Destroy);
    VU2RID_METHOD(DestroyImmediate);
}

namespace ZuvevEngine::UI
{
    void RegisterMaskClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<StencilOp>(image, "ZuvevEngine.Rendering", "StencilOp",
                                        {{"Keep", StencilOp::Keep}, {"Zero", StencilOp::Zero}, {"Replace", StencilOp::Replace},
                                         {"IncrementSaturate", StencilOp::IncrementSaturate}, {"DecrementSaturate", StencilOp::DecrementSaturate},
                                         {"Invert", StencilOp::Invert}, {"IncrementWrap", StencilOp::IncrementWrap},
                                         {"DecrementWrap", StencilOp::DecrementWrap}});
        Vu2Rid::RegisterEnum<CompareFunction>(image, "ZuvevEngine.Rendering", "CompareFunction",
                                              {{"Disabled", CompareFunction::Disabled}, {"Never", CompareFunction::Never},
                                               {"Less", CompareFunction::Less}, {"Equal", CompareFunction::Equal},
                                               {"LessEqual", CompareFunction::LessEqual}, {"Greater", CompareFunction::Greater},
                                               {"NotEqual", CompareFunction::NotEqual}, {"GreaterEqual", CompareFunction::GreaterEqual},
                                               {"Always", CompareFunction::Always}});
        Vu2Rid::RegisterEnum<ColorWriteMask>(image, "ZuvevEngine.Rendering", "ColorWriteMask",
                                             {{"Alpha", ColorWriteMask::Alpha}, {"Blue", ColorWriteMask::Blue}, {"Green", ColorWriteMask::Green},
                                              {"Red", ColorWriteMask::Red}, {"All", ColorWriteMask::All}});
        RegisterListPool<Mask*>();
        RegisterListPool<RectMask2D*>();
        Vu2Rid::RegisterClass<Mask>(image, nameSpace, "Mask");
        Vu2Rid::RegisterClass<MaskUtilities>(image, nameSpace, "MaskUtilities");
        Vu2Rid::RegisterClass<StencilMaterial>(image, nameSpace, "StencilMaterial");
        Vu2Rid::RegisterClass<StencilMaterial::MatEntry>(image, nameSpace, "MatEntry");
        Vu2Rid::RegisterListOnce<StencilMaterial::MatEntry*>();
        Vu2Rid::RegisterClass<Misc>(image, nameSpace, "Misc");
    }
}
