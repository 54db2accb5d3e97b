#include "UIFramework/Graphics/GraphicsTestClasses.h"

#include <cstdio>
#include <string>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "UIFramework/Graphics/ClipperRegistry.h"
#include "UIFramework/Layout/LayoutInterfaces.h"

namespace GraphicsTests
{
    using ZuvevEngine::UI::CanvasUpdate;
    using ZuvevEngine::UI::CanvasUpdateRegistry;

    std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }

    std::string TakeCalls()
    {
        std::string text;
        for (const std::string& call : Calls())
            text += (text.empty() ? "" : ", ") + call;
        Calls().clear();
        return text;
    }

    namespace
    {
        void Record(ZuvevEngine::Component* self, const std::string& call)
        {
            const std::string name = ZuvevEngine::Object::op_Implicit(self) ? self->get_gameObject()->get_name()->ToUTF8() : "destroyed";
            Calls().push_back(name + ":" + call);
        }
    }

    void TestElement::Rebuild(CanvasUpdate stage)
    {
        const int32_t s = static_cast<int32_t>(stage);
        Record(this, "R" + std::to_string(s));
        if (s == m_QueueInStage && m_Other)
            m_LastQueueAnswer = s < 3 ? CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(m_Other.Get())
                                      : CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(m_Other.Get());
        if (s == m_ThrowInStage)
            Vu2Rid::RaiseException("System", "InvalidOperationException", "rebuild failed");
    }

    void TestElement::LayoutComplete()
    {
        Record(this, "LC");
        if (m_ThrowInLayoutComplete)
        {
            m_ThrowInLayoutComplete = false;
            Vu2Rid::RaiseException("System", "InvalidOperationException", "layout complete failed");
        }
    }

    void TestElement::GraphicUpdateComplete() { Record(this, "GC"); }

    ZuvevEngine::Material* TestMaterialModifier::GetModifiedMaterial(ZuvevEngine::Material* baseMaterial)
    {
        Record(this, std::string("M ") + (baseMaterial != nullptr ? baseMaterial->get_name()->ToUTF8() : "null"));
        return m_Replacement ? m_Replacement.Get() : baseMaterial;
    }

    void TestClipper::PerformClipping() { Record(this, "Clip"); }

    void GroupListener::OnCanvasGroupChanged() { Record(this, "GroupChanged"); }

    void RegisterGraphicsTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kGraphicsTestImage);
        Vu2Rid::RegisterClass<TestGraphic>(image, "GraphicsTests", "TestGraphic");
        Vu2Rid::RegisterClass<TestElement>(image, "GraphicsTests", "TestElement");
        Vu2Rid::RegisterClass<TestMaterialModifier>(image, "GraphicsTests", "TestMaterialModifier");
        Vu2Rid::RegisterClass<TestClipper>(image, "GraphicsTests", "TestClipper");
        Vu2Rid::RegisterClass<ClickListener>(image, "GraphicsTests", "ClickListener");
        Vu2Rid::RegisterClass<GroupListener>(image, "GraphicsTests", "GroupListener");
        Vu2Rid::RegisterClass<ValueListener>(image, "GraphicsTests", "ValueListener");
        Vu2Rid::RegisterClass<WidthReader>(image, "GraphicsTests", "WidthReader");
    }

    namespace
    {
        void RecordValue(ValueListener* listener, const char* kind, const std::string& value)
        {
            Calls().push_back(listener->get_name()->ToUTF8() + ":" + kind + " " + value);
        }
        std::string Number(float value)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
            return text;
        }
    }

    void ValueListener::OnBool(bool value) { RecordValue(this, "bool", value ? "true" : "false"); }
    void ValueListener::OnFloat(float value) { RecordValue(this, "float", Number(value)); }
    void ValueListener::OnVector2(ZuvevEngine::Vector2 value) { RecordValue(this, "vector", Number(value.x) + "," + Number(value.y)); }
    void ValueListener::OnInt(int32_t value) { RecordValue(this, "int", std::to_string(value)); }
    void ValueListener::OnString(System::String* value) { RecordValue(this, "string", value != nullptr ? value->ToUTF8() : "null"); }
}

VU2RID_DESCRIBE(GraphicsTests::TestGraphic) {}
VU2RID_DESCRIBE(GraphicsTests::ClickListener) { VU2RID_METHOD(OnClick); }
VU2RID_DESCRIBE(GraphicsTests::GroupListener) {}
VU2RID_DESCRIBE(GraphicsTests::ValueListener)
{
    VU2RID_FIELD(m_Heard);
    VU2RID_METHOD(CountVector2);
    VU2RID_METHOD(CountString);
    VU2RID_METHOD(OnBool);
    VU2RID_METHOD(OnFloat);
    VU2RID_METHOD(OnVector2);
    VU2RID_METHOD(OnInt);
    VU2RID_METHOD(OnString);
}
VU2RID_DESCRIBE(GraphicsTests::TestElement)
{
    VU2RID_FIELD(m_ThrowInStage);
    VU2RID_FIELD(m_QueueInStage);
    VU2RID_FIELD(m_Other);
    VU2RID_FIELD(m_ThrowInLayoutComplete);
    VU2RID_FIELD(m_LastQueueAnswer);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Rebuild);
    VU2RID_VIRTUAL(LayoutComplete);
    VU2RID_VIRTUAL(GraphicUpdateComplete);
    VU2RID_METHOD(IsDestroyed);
    c.Implements<ZuvevEngine::UI::ICanvasElement>();
}
VU2RID_DESCRIBE(GraphicsTests::TestMaterialModifier)
{
    VU2RID_FIELD(m_Replacement);
    VU2RID_VIRTUAL(GetModifiedMaterial);
    c.Implements<ZuvevEngine::UI::IMaterialModifier>();
}
VU2RID_DESCRIBE(GraphicsTests::TestClipper)
{
    VU2RID_VIRTUAL(PerformClipping);
    c.Implements<ZuvevEngine::UI::IClipper>();
}

void GraphicsTests::WidthReader::SetLayoutHorizontal() { m_SeenWidth = static_cast<ZuvevEngine::RectTransform*>(get_transform())->get_rect().width; }

VU2RID_DESCRIBE(GraphicsTests::WidthReader)
{
    VU2RID_FIELD(m_SeenWidth);
    VU2RID_VIRTUAL(SetLayoutHorizontal);
    VU2RID_VIRTUAL(SetLayoutVertical);
    c.Implements<ZuvevEngine::UI::ILayoutController>();
}
