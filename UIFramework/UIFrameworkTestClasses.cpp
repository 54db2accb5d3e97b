#include "UIFramework/UIFrameworkTestClasses.h"

#include <string>

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Objects/Object.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "UIFramework/Utility/IndexedSet.h"
#include "UIFramework/Utility/ListPool.h"

namespace UIFrameworkTest
{
    int32_t PooledThing::s_Made = 0;
    int64_t CountingDownHandler::s_Calls = 0;

    namespace
    {
        void RegisterTestImage()
        {
            Vu2RidImage* image = Vu2Rid::RegisterImage(kAssemblyName);
            Vu2Rid::RegisterClass<RecordingHandler>(image, kNamespace, "RecordingHandler");
            Vu2Rid::RegisterClass<HookRecorder>(image, kNamespace, "HookRecorder");
            Vu2Rid::RegisterClass<NestingDownHandler>(image, kNamespace, "NestingDownHandler");
            Vu2Rid::RegisterClass<ReselectingHandler>(image, kNamespace, "ReselectingHandler");
            Vu2Rid::RegisterClass<TestInputModule>(image, kNamespace, "TestInputModule");
            Vu2Rid::RegisterClass<TestRaycaster>(image, kNamespace, "TestRaycaster");
            Vu2Rid::RegisterClass<CountingDownHandler>(image, kNamespace, "CountingDownHandler");
            Vu2Rid::RegisterClass<IdleBehaviour>(image, kNamespace, "IdleBehaviour");
            Vu2Rid::RegisterClass<PooledThing>(image, kNamespace, "PooledThing");
            Vu2Rid::RegisterClass<TriggerListener>(image, kNamespace, "TriggerListener");
            ZuvevEngine::UI::RegisterObjectPool<PooledThing*>();
            ZuvevEngine::UI::RegisterListPool<int32_t>();
            ZuvevEngine::UI::RegisterIndexedSet<PooledThing*>();
            ZuvevEngine::UI::RegisterIndexedSet<ZuvevEngine::Object*>();   // the churn benchmark's
        }

        std::string Utf8(System::String* text)
        {
            std::string out;
            if (text != nullptr)
                for (char16_t unit : text->View())
                    out += static_cast<char>(unit);
            return out;
        }
    }

    void RegisterImagesOnce()
    {
        RegisterTestImageOnce(ZuvevEngine::UI::RegisterUIFrameworkAssembly);
        RegisterTestImageOnce(RegisterTestImage);
    }

    const void*& LastEventData()
    {
        static const void* s_Data = nullptr;
        return s_Data;
    }

    void TriggerListener::OnEvent(ES::BaseEventData*)
    {
        ScriptTrace().push_back(m_Name->ToUTF8());
        if (m_Throws)
            Vu2Rid::RaiseException("System", "InvalidOperationException", "the listener failed");
        if (m_Remove != nullptr)
            m_Trigger->get_triggers()->Remove(m_Remove);
    }

    void RecordingHandler::Record(const char* method, ES::BaseEventData* eventData)
    {
        std::string what = method;
        if (auto* pointer = Vu2Rid::As<ES::PointerEventData>(eventData))
            what += "(" + std::to_string(pointer->get_pointerId()) + ")";
        TraceCall(this, what.c_str());
        LastEventData() = eventData;
        if (m_Throws)
            Vu2Rid::RaiseException("System", "InvalidOperationException", "the handler failed");
    }

    void HookRecorder::Awake() { TraceCall(this, "Awake"); }
    void HookRecorder::OnEnable() { TraceCall(this, "OnEnable"); }
    void HookRecorder::OnDisable() { TraceCall(this, "OnDisable"); }
    void HookRecorder::OnRectTransformDimensionsChange() { TraceCall(this, "OnRectTransformDimensionsChange"); }

    void NestingDownHandler::OnPointerDown(ES::PointerEventData* eventData)
    {
        TraceCall(this, "OnPointerDown");
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> answered = ES::ExecuteEvents::ExecuteHierarchy<ES::IPointerDownHandler>(
            m_Target.Get(), eventData, ES::ExecuteEvents::get_pointerDownHandler());
        TraceCall(this, answered ? ("nested answer " + OwnerNameOf(answered.Get())).c_str() : "nested answer none");
    }

    void ReselectingHandler::OnSelect(ES::BaseEventData* eventData)
    {
        TraceCall(this, "OnSelect");
        ES::EventSystem::get_current()->SetSelectedGameObject(m_Other.Get());
    }

    void TestInputModule::Ctor()
    {
        Super::Ctor();
        m_Supported = true;
        m_WantsActivation = true;
    }

    void TestInputModule::Note(const char* what)
    {
        TraceCall(this, (Utf8(m_Label) + "." + what).c_str());
    }

    void TestInputModule::Process() { Note("Process"); }
    void TestInputModule::ActivateModule() { Note("Activate"); }
    void TestInputModule::DeactivateModule() { Note("Deactivate"); }

    bool TestInputModule::IsPointerOverGameObject(int32_t pointerId)
    {
        Note(("IsPointerOver(" + std::to_string(pointerId) + ")").c_str());
        return m_PointerOver;
    }

    void TestRaycaster::Ctor()
    {
        m_Hits = System::Collections::Generic::List<ES::RaycastResult>::New();
        m_SortOrderPriority = INT32_MIN;
        m_RenderOrderPriority = INT32_MIN;
    }

    void TestRaycaster::Raycast(ES::PointerEventData*, System::Collections::Generic::List<ES::RaycastResult>* resultAppendList)
    {
        for (int32_t i = 0; i < m_Hits->get_Count(); ++i)
        {
            ES::RaycastResult hit = m_Hits->get_Item(i);
            hit.raycaster = this;
            hit.index = static_cast<float>(resultAppendList->get_Count());
            resultAppendList->Add(hit);
        }
    }
}

using namespace UIFrameworkTest;

VU2RID_DESCRIBE(UIFrameworkTest::RecordingHandler)
{
    VU2RID_FIELD(m_Throws);
    VU2RID_VIRTUAL(OnPointerEnter);
    VU2RID_VIRTUAL(OnPointerExit);
    VU2RID_VIRTUAL(OnPointerDown);
    VU2RID_VIRTUAL(OnPointerUp);
    VU2RID_VIRTUAL(OnPointerClick);
    VU2RID_VIRTUAL(OnInitializePotentialDrag);
    VU2RID_VIRTUAL(OnBeginDrag);
    VU2RID_VIRTUAL(OnDrag);
    VU2RID_VIRTUAL(OnEndDrag);
    VU2RID_VIRTUAL(OnDrop);
    VU2RID_VIRTUAL(OnScroll);
    VU2RID_VIRTUAL(OnUpdateSelected);
    VU2RID_VIRTUAL(OnSelect);
    VU2RID_VIRTUAL(OnDeselect);
    VU2RID_VIRTUAL(OnMove);
    VU2RID_VIRTUAL(OnSubmit);
    VU2RID_VIRTUAL(OnCancel);
    c.Implements<ES::IPointerEnterHandler>();
    c.Implements<ES::IPointerExitHandler>();
    c.Implements<ES::IPointerDownHandler>();
    c.Implements<ES::IPointerUpHandler>();
    c.Implements<ES::IPointerClickHandler>();
    c.Implements<ES::IInitializePotentialDragHandler>();
    c.Implements<ES::IBeginDragHandler>();
    c.Implements<ES::IDragHandler>();
    c.Implements<ES::IEndDragHandler>();
    c.Implements<ES::IDropHandler>();
    c.Implements<ES::IScrollHandler>();
    c.Implements<ES::IUpdateSelectedHandler>();
    c.Implements<ES::ISelectHandler>();
    c.Implements<ES::IDeselectHandler>();
    c.Implements<ES::IMoveHandler>();
    c.Implements<ES::ISubmitHandler>();
    c.Implements<ES::ICancelHandler>();
}

VU2RID_DESCRIBE(UIFrameworkTest::HookRecorder) {}

VU2RID_DESCRIBE(UIFrameworkTest::NestingDownHandler)
{
    VU2RID_FIELD(m_Target);
    VU2RID_VIRTUAL(OnPointerDown);
    c.Implements<ES::IPointerDownHandler>();
}

VU2RID_DESCRIBE(UIFrameworkTest::ReselectingHandler)
{
    VU2RID_FIELD(m_Other);
    VU2RID_VIRTUAL(OnSelect);
    c.Implements<ES::ISelectHandler>();
}

VU2RID_DESCRIBE(UIFrameworkTest::TestInputModule)
{
    VU2RID_FIELD(m_Label);
    VU2RID_FIELD(m_Supported);
    VU2RID_FIELD(m_WantsActivation);
    VU2RID_FIELD(m_PointerOver);
    VU2RID_CONSTRUCTOR(Ctor);
}

VU2RID_DESCRIBE(UIFrameworkTest::TestRaycaster)
{
    VU2RID_FIELD(m_Hits);
    VU2RID_FIELD(m_Camera);
    VU2RID_FIELD(m_SortOrderPriority);
    VU2RID_FIELD(m_RenderOrderPriority);
    VU2RID_CONSTRUCTOR(Ctor);
}

VU2RID_DESCRIBE(UIFrameworkTest::CountingDownHandler)
{
    VU2RID_STATIC_FIELD(s_Calls);
    VU2RID_VIRTUAL(OnPointerDown);
    c.Implements<ES::IPointerDownHandler>();
}

VU2RID_DESCRIBE(UIFrameworkTest::IdleBehaviour) {}

VU2RID_DESCRIBE(UIFrameworkTest::PooledThing)
{
    VU2RID_FIELD(m_Serial);
    VU2RID_STATIC_FIELD(s_Made);
    VU2RID_CONSTRUCTOR(Ctor);
}
VU2RID_DESCRIBE(UIFrameworkTest::TriggerListener)
{
    VU2RID_FIELD(m_Name);
    VU2RID_FIELD(m_Throws);
    VU2RID_FIELD(m_Trigger);
    VU2RID_FIELD(m_Remove);
    VU2RID_METHOD(OnEvent);
}
