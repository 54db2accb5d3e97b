#pragma once
// Script classes for the tests of the tweens, property setters, layout and
// mesh effects (image "UIHelperTests.dll"): a behaviour to host coroutines,
// listeners that record what the tweens report, and a compound value type.

#include <string>
#include <vector>

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "UIFramework/EventSystem/UIBehaviour.h"
#include "UIFramework/Graphics/BaseMeshEffect.h"
#include "UIFramework/Graphics/MaskableGraphic.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace UIHelperTests
{
    inline constexpr const char kAssemblyName[] = "UIHelperTests.dll";
    inline constexpr const char kNamespace[] = "UIHelperTests";

    // Registers "UIHelperTests.dll" (after the UI framework's image).
    void RegisterUIHelperTestImage();

    // Runs coroutines; nothing else.
    class TweenHost : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TweenHost, ZuvevEngine::MonoBehaviour)
    };

    // Static listeners: each call appends its argument.
    class Recorder : public System::Object
    {
        VU2RID_CLASS(Recorder, System::Object)
    public:
        static void OnColor(ZuvevEngine::Color value) { Colors().push_back(value); }
        static void OnFloat(float value) { Floats().push_back(value); }
        static std::vector<ZuvevEngine::Color>& Colors()
        {
            static std::vector<ZuvevEngine::Color> s_Colors;
            return s_Colors;
        }
        static std::vector<float>& Floats()
        {
            static std::vector<float> s_Floats;
            return s_Floats;
        }
    };

    // What the layout doubles were asked, in order: "<game object>.<call>".
    std::vector<std::string>& LayoutCalls();
    // Whether the doubles record their calls (a record allocates the name).
    bool& LayoutCallsRecorded();

    // A layout element whose answers the test sets (all -1 at first,
    // priority 1); records the two calculation calls.
    class TestLayoutElement : public ZuvevEngine::EventSystems::UIBehaviour
    {
        VU2RID_CLASS(TestLayoutElement, ZuvevEngine::EventSystems::UIBehaviour)
    public:
        float m_MinWidth;
        float m_PreferredWidth;
        float m_FlexibleWidth;
        float m_MinHeight;
        float m_PreferredHeight;
        float m_FlexibleHeight;
        int32_t m_LayoutPriority;

        void Awake() override;
        virtual void CalculateLayoutInputHorizontal() { Record("CalculateLayoutInputHorizontal"); }
        virtual void CalculateLayoutInputVertical() { Record("CalculateLayoutInputVertical"); }
        virtual float get_minWidth() { return m_MinWidth; }
        virtual float get_preferredWidth() { return m_PreferredWidth; }
        virtual float get_flexibleWidth() { return m_FlexibleWidth; }
        virtual float get_minHeight() { return m_MinHeight; }
        virtual float get_preferredHeight() { return m_PreferredHeight; }
        virtual float get_flexibleHeight() { return m_FlexibleHeight; }
        virtual int32_t get_layoutPriority() { return m_LayoutPriority; }

    protected:
        void Record(const char* call);
    };

    // A layout controller that records its two calls.
    class TestLayoutController : public ZuvevEngine::EventSystems::UIBehaviour
    {
        VU2RID_CLASS(TestLayoutController, ZuvevEngine::EventSystems::UIBehaviour)
    public:
        virtual void SetLayoutHorizontal() { Record("SetLayoutHorizontal"); }
        virtual void SetLayoutVertical() { Record("SetLayoutVertical"); }

    protected:
        void Record(const char* call);
    };

    // A layout group: an element that also drives its children.
    class TestLayoutGroup : public TestLayoutElement
    {
        VU2RID_CLASS(TestLayoutGroup, TestLayoutElement)
    public:
        virtual void SetLayoutHorizontal() { Record("Group.SetLayoutHorizontal"); }
        virtual void SetLayoutVertical() { Record("Group.SetLayoutVertical"); }
    };

    // A controller of its own rect.
    class TestSelfController : public TestLayoutController
    {
        VU2RID_CLASS(TestSelfController, TestLayoutController)
    public:
        void SetLayoutHorizontal() override { Record("Self.SetLayoutHorizontal"); }
        void SetLayoutVertical() override { Record("Self.SetLayoutVertical"); }
    };

    // A graphic with the default quad.
    class TestGraphic : public ZuvevEngine::UI::MaskableGraphic
    {
        VU2RID_CLASS(TestGraphic, ZuvevEngine::UI::MaskableGraphic)
    };

    // A mesh effect whose helper form raises InvalidOperationException.
    class ThrowingMeshEffect : public ZuvevEngine::UI::BaseMeshEffect
    {
        VU2RID_CLASS(ThrowingMeshEffect, ZuvevEngine::UI::BaseMeshEffect)
    public:
        using BaseMeshEffect::ModifyMesh;
        void ModifyMesh(ZuvevEngine::UI::VertexHelper* vh) override;
    };

    // A value type without an equality of its own: compared field by field.
    struct FloatAndReference
    {
        VU2RID_STRUCT(FloatAndReference);
        float m_Value;
        System::Object* m_Reference;
    };
}
