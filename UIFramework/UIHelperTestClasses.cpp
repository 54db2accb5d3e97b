#include "UIFramework/UIHelperTestClasses.h"

#include "EngineScriptingAPI/Events/EventRegistration.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "UIFramework/Layout/LayoutInterfaces.h"

VU2RID_DESCRIBE(UIHelperTests::TweenHost) {}
VU2RID_DESCRIBE(UIHelperTests::Recorder)
{
    VU2RID_METHOD(OnColor);
    VU2RID_METHOD(OnFloat);
}
VU2RID_DESCRIBE(UIHelperTests::TestLayoutElement)
{
    VU2RID_FIELD(m_MinWidth);
    VU2RID_FIELD(m_PreferredWidth);
    VU2RID_FIELD(m_FlexibleWidth);
    VU2RID_FIELD(m_MinHeight);
    VU2RID_FIELD(m_PreferredHeight);
    VU2RID_FIELD(m_FlexibleHeight);
    VU2RID_FIELD(m_LayoutPriority);
    VU2RID_VIRTUAL(Awake);
    VU2RID_VIRTUAL(CalculateLayoutInputHorizontal);
    VU2RID_VIRTUAL(CalculateLayoutInputVertical);
    VU2RID_VIRTUAL(get_minWidth);
    VU2RID_VIRTUAL(get_preferredWidth);
    VU2RID_VIRTUAL(get_flexibleWidth);
    VU2RID_VIRTUAL(get_minHeight);
    VU2RID_VIRTUAL(get_preferredHeight);
    VU2RID_VIRTUAL(get_flexibleHeight);
    VU2RID_VIRTUAL(get_layoutPriority);
    c.Implements<ZuvevEngine::UI::ILayoutElement>();
}
VU2RID_DESCRIBE(UIHelperTests::TestLayoutController)
{
    VU2RID_VIRTUAL(SetLayoutHorizontal);
    VU2RID_VIRTUAL(SetLayoutVertical);
    c.Implements<ZuvevEngine::UI::ILayoutController>();
}
VU2RID_DESCRIBE(UIHelperTests::TestLayoutGroup)
{
    VU2RID_VIRTUAL(SetLayoutHorizontal);
    VU2RID_VIRTUAL(SetLayoutVertical);
    c.Implements<ZuvevEngine::UI::ILayoutController>();
    c.Implements<ZuvevEngine::UI::ILayoutGroup>();
}
VU2RID_DESCRIBE(UIHelperTests::TestSelfController) { c.Implements<ZuvevEngine::UI::ILayoutSelfController>(); }
VU2RID_DESCRIBE(UIHelperTests::TestGraphic) {}
VU2RID_DESCRIBE(UIHelperTests::ThrowingMeshEffect) {}
VU2RID_DESCRIBE(UIHelperTests::FloatAndReference)
{
    VU2RID_FIELD(m_Value);
    VU2RID_FIELD(m_Reference);
}

namespace UIHelperTests
{
    std::vector<std::string>& LayoutCalls()
    {
        static std::vector<std::string> s_Calls;
        return s_Calls;
    }

    bool& LayoutCallsRecorded()
    {
        static bool s_Recorded = true;
        return s_Recorded;
    }

    namespace
    {
        void RecordLayoutCall(ZuvevEngine::Component* component, const char* call)
        {
            if (!LayoutCallsRecorded())
                return;
            LayoutCalls().push_back(component->get_gameObject()->get_name()->ToUTF8() + "." + call);
        }
    }

    void TestLayoutElement::Awake()
    {
        m_MinWidth = m_PreferredWidth = m_FlexibleWidth = m_MinHeight = m_PreferredHeight = m_FlexibleHeight = -1.0F;
        m_LayoutPriority = 1;
    }
    void ThrowingMeshEffect::ModifyMesh(ZuvevEngine::UI::VertexHelper*)
    {
        Vu2Rid::RaiseException("System", "InvalidOperationException", "the effect fails");
    }

    void TestLayoutElement::Record(const char* call) { RecordLayoutCall(this, call); }
    void TestLayoutController::Record(const char* call) { RecordLayoutCall(this, call); }

    void RegisterUIHelperTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kAssemblyName);
        Vu2Rid::RegisterClass<TweenHost>(image, kNamespace, "TweenHost");
        Vu2Rid::RegisterClass<Recorder>(image, kNamespace, "Recorder");
        Vu2Rid::RegisterClass<TestLayoutElement>(image, kNamespace, "TestLayoutElement");
        Vu2Rid::RegisterClass<TestLayoutController>(image, kNamespace, "TestLayoutController");
        Vu2Rid::RegisterClass<TestLayoutGroup>(image, kNamespace, "TestLayoutGroup");
        Vu2Rid::RegisterClass<TestSelfController>(image, kNamespace, "TestSelfController");
        Vu2Rid::RegisterClass<TestGraphic>(image, kNamespace, "TestGraphic");
        Vu2Rid::RegisterClass<ThrowingMeshEffect>(image, kNamespace, "ThrowingMeshEffect");
        Vu2Rid::RegisterValueType<FloatAndReference>(image, kNamespace, "FloatAndReference");
    }
}
