#include "UIFramework/Layout/LayoutUtility.h"

#include <limits>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "UIFramework/Layout/LayoutInterfaces.h"
#include "UIFramework/Utility/ListPool.h"

VU2RID_DESCRIBE(ZuvevEngine::UI::LayoutUtility)
{
    VU2RID_METHOD(GetMinSize);
    VU2RID_METHOD(GetPreferredSize);
    VU2RID_METHOD(GetFlexibleSize);
    VU2RID_METHOD(GetMinWidth);
    VU2RID_METHOD(GetPreferredWidth);
    VU2RID_METHOD(GetFlexibleWidth);
    VU2RID_METHOD(GetMinHeight);
    VU2RID_METHOD(GetPreferredHeight);
    VU2RID_METHOD(GetFlexibleHeight);
    c.Method<static_cast<float (*)(ZuvevEngine::RectTransform*, Self::Selector*, float)>(&Self::GetLayoutProperty)>("GetLayoutProperty");
    c.StaticField<&Self::s_MinWidth>("s_MinWidth", kVu2RidFieldPrivate);
    c.StaticField<&Self::s_PreferredWidth>("s_PreferredWidth", kVu2RidFieldPrivate);
    c.StaticField<&Self::s_FlexibleWidth>("s_FlexibleWidth", kVu2RidFieldPrivate);
    c.StaticField<&Self::s_MinHeight>("s_MinHeight", kVu2RidFieldPrivate);
    c.StaticField<&Self::s_PreferredHeight>("s_PreferredHeight", kVu2RidFieldPrivate);
    c.StaticField<&Self::s_FlexibleHeight>("s_FlexibleHeight", kVu2RidFieldPrivate);
    VU2RID_PRIVATE_METHOD(MinWidth);
    VU2RID_PRIVATE_METHOD(PreferredWidth);
    VU2RID_PRIVATE_METHOD(FlexibleWidth);
    VU2RID_PRIVATE_METHOD(MinHeight);
    VU2RID_PRIVATE_METHOD(PreferredHeight);
    VU2RID_PRIVATE_METHOD(FlexibleHeight);
}

namespace ZuvevEngine::UI
{
    namespace
    {
        float Read(System::Object* element, const Vu2Rid::InterfaceMethod<float()>& method)
        {
            return Vu2Rid::AsInterface<ILayoutElement>(element).Call(method);
        }
    }

    float LayoutUtility::MinWidth(System::Object* element) { return Read(element, ILayoutElement::get_minWidth); }
    float LayoutUtility::PreferredWidth(System::Object* element) { return Read(element, ILayoutElement::get_preferredWidth); }
    float LayoutUtility::FlexibleWidth(System::Object* element) { return Read(element, ILayoutElement::get_flexibleWidth); }
    float LayoutUtility::MinHeight(System::Object* element) { return Read(element, ILayoutElement::get_minHeight); }
    float LayoutUtility::PreferredHeight(System::Object* element) { return Read(element, ILayoutElement::get_preferredHeight); }
    float LayoutUtility::FlexibleHeight(System::Object* element) { return Read(element, ILayoutElement::get_flexibleHeight); }

    void LayoutUtility::MakeSelectors()
    {
        if (__builtin_expect(s_MinWidth != nullptr, 1))
            return;
        s_MinWidth = Vu2Rid::NewDelegate<Selector, &LayoutUtility::MinWidth>();
        s_PreferredWidth = Vu2Rid::NewDelegate<Selector, &LayoutUtility::PreferredWidth>();
        s_FlexibleWidth = Vu2Rid::NewDelegate<Selector, &LayoutUtility::FlexibleWidth>();
        s_MinHeight = Vu2Rid::NewDelegate<Selector, &LayoutUtility::MinHeight>();
        s_PreferredHeight = Vu2Rid::NewDelegate<Selector, &LayoutUtility::PreferredHeight>();
        s_FlexibleHeight = Vu2Rid::NewDelegate<Selector, &LayoutUtility::FlexibleHeight>();
    }

    float LayoutUtility::Resolve(RectTransform* rect, Selector* const& property)
    {
        MakeSelectors();
        return GetLayoutProperty(rect, property, 0.0F);
    }
    float LayoutUtility::AtLeast(RectTransform* rect, Selector* const& minimum, Selector* const& preferred)
    {
        const float low = Resolve(rect, minimum);
        const float wanted = Resolve(rect, preferred);
        return low > wanted ? low : wanted;
    }

    float LayoutUtility::GetMinWidth(RectTransform* rect) { return Resolve(rect, s_MinWidth); }
    float LayoutUtility::GetPreferredWidth(RectTransform* rect) { return AtLeast(rect, s_MinWidth, s_PreferredWidth); }
    float LayoutUtility::GetFlexibleWidth(RectTransform* rect) { return Resolve(rect, s_FlexibleWidth); }
    float LayoutUtility::GetMinHeight(RectTransform* rect) { return Resolve(rect, s_MinHeight); }
    float LayoutUtility::GetPreferredHeight(RectTransform* rect) { return AtLeast(rect, s_MinHeight, s_PreferredHeight); }
    float LayoutUtility::GetFlexibleHeight(RectTransform* rect) { return Resolve(rect, s_FlexibleHeight); }

    float LayoutUtility::GetLayoutProperty(RectTransform* rect, Selector* property, float defaultValue)
    {
        System::Object* source = nullptr;
        return GetLayoutProperty(rect, property, defaultValue, source);
    }

    float LayoutUtility::GetLayoutProperty(RectTransform* rect, Selector* property, float defaultValue, System::Object*& source)
    {
        source = nullptr;
        if (!ObjectRef<RectTransform>(rect))
            return 0.0F;
        if (property == nullptr)
            Vu2Rid::RaiseArgumentNull("property");
        float minimum = defaultValue;
        int32_t maxPriority = std::numeric_limits<int32_t>::min();
        auto* components = ListPool<Component*>::Get();
        rect->GetComponents<Component>(components);
        const int32_t count = components->get_Count();
        for (int32_t i = 0; i < count; ++i)
        {
            Component* component = components->get_Item(i);
            auto element = Vu2Rid::AsInterface<ILayoutElement>(component);
            if (!element)
                continue;
            if (Behaviour* behaviour = Vu2Rid::As<Behaviour>(component); behaviour != nullptr && !behaviour->get_isActiveAndEnabled())
                continue;
            const int32_t priority = element.Call(ILayoutElement::get_layoutPriority);
            if (priority < maxPriority)
                continue;
            const float prop = property->Invoke(component);
            if (prop < 0.0F)
                continue;
            if (priority > maxPriority)
            {
                minimum = prop;
                maxPriority = priority;
                source = component;
            }
            else if (prop > minimum)
            {
                minimum = prop;
                source = component;
            }
        }
        ListPool<Component*>::Release(components);
        return minimum;
    }

    void RegisterLayoutUtility(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2RidClass* func = vu2rid_class_from_name(vu2rid_get_corlib(), "System", "Func`2");
        Vu2Rid::RegisterGenericInstanceOnce<LayoutUtility::Selector>(func, {Vu2Rid::ClassOf<System::Object>(), Vu2Rid::ClassOf<float>()});
        RegisterListPool<Component*>();
        Vu2Rid::RegisterClass<LayoutUtility>(image, nameSpace, "LayoutUtility");
    }
}
