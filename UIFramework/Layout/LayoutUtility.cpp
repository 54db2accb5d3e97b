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

        // One measure's resolution, fed the elements' answers in component
        // order: the highest priority that answers 0 or more, then the
        // largest answer; source is the element whose answer it is.
        struct Resolution
        {
            float value;
            int32_t best = std::numeric_limits<int32_t>::min();
            System::Object* source = nullptr;

            explicit Resolution(float defaultValue) : value(defaultValue) {}
            // Whether an element of that priority can still change the result.
            bool Wants(int32_t priority) const { return priority >= best; }
            void Offer(int32_t priority, float answer, System::Object* element)
            {
                if (priority < best || answer < 0.0F)
                    return;
                if (priority > best || answer > value)
                {
                    value = answer;
                    best = priority;
                    source = element;
                }
            }
        };

        // The rect's enabled layout elements, each with its interface, in component order.
        template<class F>
        void ForEachEnabledElement(RectTransform* rect, F&& f)
        {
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
                f(component, element);
            }
            ListPool<Component*>::Release(components);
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
        Resolution resolution(defaultValue);
        ForEachEnabledElement(rect, [&](Component* component, Vu2Rid::InterfaceRef<ILayoutElement> element) {
            const int32_t priority = element.Call(ILayoutElement::get_layoutPriority);
            if (resolution.Wants(priority))
                resolution.Offer(priority, property->Invoke(component), component);
        });
        source = resolution.source;
        return resolution.value;
    }

    void LayoutUtility::GetSizes(RectTransform* rect, int32_t axis, float& min, float& preferred, float& flexible)
    {
        min = preferred = flexible = 0.0F;
        if (!ObjectRef<RectTransform>(rect))
            return;
        const bool width = axis == 0;
        Resolution minimum(0.0F), wanted(0.0F), flexibility(0.0F);
        ForEachEnabledElement(rect, [&](Component* component, Vu2Rid::InterfaceRef<ILayoutElement> element) {
            const int32_t priority = element.Call(ILayoutElement::get_layoutPriority);
            if (minimum.Wants(priority))
                minimum.Offer(priority, element.Call(width ? ILayoutElement::get_minWidth : ILayoutElement::get_minHeight), component);
            if (wanted.Wants(priority))
                wanted.Offer(priority, element.Call(width ? ILayoutElement::get_preferredWidth : ILayoutElement::get_preferredHeight), component);
            if (flexibility.Wants(priority))
                flexibility.Offer(priority, element.Call(width ? ILayoutElement::get_flexibleWidth : ILayoutElement::get_flexibleHeight), component);
        });
        min = minimum.value;
        preferred = wanted.value > minimum.value ? wanted.value : minimum.value;
        flexible = flexibility.value;
    }

    void RegisterLayoutUtility(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2RidClass* func = vu2rid_class_from_name(vu2rid_get_corlib(), "System", "Func`2");
        Vu2Rid::RegisterGenericInstanceOnce<LayoutUtility::Selector>(func, {Vu2Rid::ClassOf<System::Object>(), Vu2Rid::ClassOf<float>()});
        RegisterListPool<Component*>();
        Vu2Rid::RegisterClass<LayoutUtility>(image, nameSpace, "LayoutUtility");
    }
}
