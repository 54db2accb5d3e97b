#include "UIFramework/EventSystem/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GameManagers/TagManagerTestSupport.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Camera/Camera.h"
#include "UIFramework/EventSystem/RaycasterManager.h"
#include "UIFramework/StoredFieldsTestSupport.h"
#include "UIFramework/UIFrameworkTestSupport.h"

namespace UIFrameworkTest
{
    namespace
    {
        using Trace = std::vector<std::string>;

        class EventSystemTests : public UIFrameworkTest
        {
        protected:
            ES::EventSystem* MakeEventSystem(Zuvev::GameObject& gameObject) { return Add<ES::EventSystem>(gameObject, "EventSystem"); }

            TestInputModule* AddModule(Zuvev::GameObject& gameObject, const char* label, bool wantsActivation = true)
            {
                TestInputModule* module = Add<TestInputModule>(gameObject, "TestInputModule");
                module->m_Label = Vu2Rid::NewString(label);
                module->m_WantsActivation = wantsActivation;
                return module;
            }

            // Runs a frame and answers what the modules recorded in it.
            Trace Frame()
            {
                ScriptTrace().clear();
                RunFrame();
                return TakeTrace();
            }
        };
    }

    TEST_F(EventSystemTests, OneSupportedModule_IsCurrentInTheFirstFrameWithoutProcessing_AndProcessedFromTheSecond)
    {
        Zuvev::GameObject& go = MakeGameObject("ES");
        ES::EventSystem* system = MakeEventSystem(go);
        TestInputModule* module = AddModule(go, "A");
        EXPECT_EQ(Trace{"ES.A.Activate"}, Frame());
        EXPECT_EQ(ZuvevEngine::ObjectRef<ES::BaseInputModule>(module), ZuvevEngine::ObjectRef(system->get_currentInputModule()));
        EXPECT_EQ(Trace{"ES.A.Process"}, Frame());
        EXPECT_EQ(Trace{"ES.A.Process"}, Frame());
    }

    TEST_F(EventSystemTests, ASupportedModuleNotAskingForActivation_IsStillMadeCurrentWhenNoneIs)
    {
        Zuvev::GameObject& go = MakeGameObject("ES");
        MakeEventSystem(go);
        AddModule(go, "A", false);
        EXPECT_EQ(Trace{"ES.A.Activate"}, Frame());
        EXPECT_EQ(Trace{"ES.A.Process"}, Frame());
    }

    TEST_F(EventSystemTests, OnlyAnUnsupportedModule_NothingIsCurrentOrProcessed)
    {
        Zuvev::GameObject& go = MakeGameObject("ES");
        ES::EventSystem* system = MakeEventSystem(go);
        AddModule(go, "A")->m_Supported = false;
        EXPECT_EQ(Trace{}, Frame());
        EXPECT_EQ(Trace{}, Frame());
        EXPECT_EQ(nullptr, ZuvevEngine::ObjectRef(system->get_currentInputModule()));
    }

    TEST_F(EventSystemTests, AnEarlierModuleAskingForActivation_ReplacesTheCurrentOne_WithoutProcessingThatFrame)
    {
        Zuvev::GameObject& go = MakeGameObject("ES");
        MakeEventSystem(go);
        TestInputModule* first = AddModule(go, "B", false);
        AddModule(go, "A");
        EXPECT_EQ(Trace{"ES.A.Activate"}, Frame());
        EXPECT_EQ(Trace{"ES.A.Process"}, Frame());
        first->m_WantsActivation = true;
        EXPECT_EQ((Trace{"ES.A.Deactivate", "ES.B.Activate"}), Frame());
        EXPECT_EQ(Trace{"ES.B.Process"}, Frame());
    }

    TEST_F(EventSystemTests, TheCurrentModuleDisabled_WithNoOtherQualifying_StaysCurrentAndIsProcessedEveryFrame)
    {
        Zuvev::GameObject& go = MakeGameObject("ES");
        MakeEventSystem(go);
        TestInputModule* module = AddModule(go, "A");
        Frame();
        module->set_enabled(false);
        EXPECT_EQ(Trace{"ES.A.Process"}, Frame());
        EXPECT_EQ(Trace{"ES.A.Process"}, Frame());
    }

    TEST_F(EventSystemTests, TwoEventSystems_TheFirstEnabledUpdates_AndOnceDisabledNoneIsCurrentUntilAnotherIsEnabled)
    {
        Zuvev::GameObject& one = MakeGameObject("One");
        Zuvev::GameObject& two = MakeGameObject("Two");
        ES::EventSystem* first = MakeEventSystem(one);
        AddModule(one, "A");
        ES::EventSystem* second = MakeEventSystem(two);
        AddModule(two, "B");
        EXPECT_EQ(ZuvevEngine::ObjectRef(first), ZuvevEngine::ObjectRef(ES::EventSystem::get_current()));
        EXPECT_EQ(Trace{"One.A.Activate"}, Frame());
        EXPECT_EQ(Trace{"One.A.Process"}, Frame());

        first->set_enabled(false);
        EXPECT_EQ(nullptr, ZuvevEngine::ObjectRef(ES::EventSystem::get_current()));
        EXPECT_EQ(Trace{}, Frame());
        second->set_enabled(false);
        second->set_enabled(true);
        EXPECT_EQ(ZuvevEngine::ObjectRef(second), ZuvevEngine::ObjectRef(ES::EventSystem::get_current()));
        EXPECT_EQ(Trace{"Two.B.Activate"}, Frame());
    }

    TEST_F(EventSystemTests, SetSelectedGameObject_SendsDeselectThenSelectWithTheGivenData_AndNothingForTheSameObject)
    {
        Zuvev::GameObject& go = MakeGameObject("ES");
        ES::EventSystem* system = MakeEventSystem(go);
        Zuvev::GameObject& x = MakeGameObject("X");
        Zuvev::GameObject& y = MakeGameObject("Y");
        Add<RecordingHandler>(x, "RecordingHandler");
        Add<RecordingHandler>(y, "RecordingHandler");
        ES::BaseEventData* data = Vu2Rid::New<ES::BaseEventData>(system);

        system->SetSelectedGameObject(Script(x), data);
        EXPECT_EQ(Trace{"X.OnSelect"}, TakeTrace());
        system->SetSelectedGameObject(Script(x), data);
        EXPECT_EQ(Trace{}, TakeTrace()) << "the same object";
        system->SetSelectedGameObject(Script(y), data);
        EXPECT_EQ((Trace{"X.OnDeselect", "Y.OnSelect"}), TakeTrace());
        EXPECT_EQ(data, LastEventData());
        EXPECT_EQ(ZuvevEngine::ObjectRef(Script(y)), ZuvevEngine::ObjectRef(system->get_currentSelectedGameObject()));

        // Through the event data, and to nothing.
        data->set_selectedObject(nullptr);
        EXPECT_EQ(Trace{"Y.OnDeselect"}, TakeTrace());
        EXPECT_EQ(nullptr, ZuvevEngine::ObjectRef(data->get_selectedObject()));
    }

    TEST_F(EventSystemTests, SetSelectedGameObject_FromASelectHandler_LogsAnError_AndTheOuterChangeCompletes)
    {
        Zuvev::GameObject& go = MakeGameObject("ES");
        ES::EventSystem* system = MakeEventSystem(go);
        Zuvev::GameObject& x = MakeGameObject("X");
        Zuvev::GameObject& z = MakeGameObject("Z");
        Add<ReselectingHandler>(x, "ReselectingHandler")->m_Other = Script(z);
        Add<RecordingHandler>(z, "RecordingHandler");
        LogCapture log;
        system->SetSelectedGameObject(Script(x));
        EXPECT_EQ(Trace{"X.OnSelect"}, TakeTrace()) << "Z receives nothing";
        EXPECT_EQ(1U, log.Count("refused: a selection change is already in progress"));
        EXPECT_EQ(ZuvevEngine::ObjectRef(Script(x)), ZuvevEngine::ObjectRef(system->get_currentSelectedGameObject()));
        EXPECT_FALSE(system->get_alreadySelecting());
    }

    TEST_F(EventSystemTests, IsPointerOverGameObject_IsFalseWithoutAModule_AndOtherwiseTheModulesAnswer_ForPointerMinusOneByDefault)
    {
        Zuvev::GameObject& go = MakeGameObject("ES");
        ES::EventSystem* system = MakeEventSystem(go);
        EXPECT_FALSE(system->IsPointerOverGameObject(3));
        TestInputModule* module = AddModule(go, "A");
        Frame();
        module->m_PointerOver = true;
        EXPECT_TRUE(system->IsPointerOverGameObject(3));
        EXPECT_TRUE(system->IsPointerOverGameObject());
        EXPECT_EQ((Trace{"ES.A.IsPointerOver(3)", "ES.A.IsPointerOver(-1)"}), TakeTrace());
    }

    // Only the settings are stored, and a copy made through the stored state
    // (instantiation writes the source and reads the copy) keeps them.
    TEST_F(EventSystemTests, TheSettingsAreStored_AndACopyKeepsThem)
    {
        EXPECT_EQ("m_FirstSelected,m_sendNavigationEvents,m_DragThreshold",
                  StoredFieldNames(reinterpret_cast<ScriptingClassPtr>(Vu2Rid::ClassOf<ES::EventSystem>())));

        Zuvev::GameObject& first = MakeGameObject("First");
        Zuvev::GameObject& go = MakeGameObject("ES");
        ES::EventSystem* system = MakeEventSystem(go);
        system->set_firstSelectedGameObject(Script(first));
        system->set_sendNavigationEvents(false);
        system->set_pixelDragThreshold(12);
        system->SetSelectedGameObject(Script(first));

        Object* cloned = CloneObject(go);
        ASSERT_NE(nullptr, cloned);
        Zuvev::GameObject& copy = *static_cast<Zuvev::GameObject*>(cloned);
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(copy.QueryComponentImplementation(MonoBehaviour::GetClassIDStatic()));
        ASSERT_NE(nullptr, behaviour);
        auto* read = reinterpret_cast<ES::EventSystem*>(behaviour->GetInstance());
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(ZuvevEngine::ObjectRef(Script(first)), ZuvevEngine::ObjectRef(read->get_firstSelectedGameObject()));
        EXPECT_FALSE(read->get_sendNavigationEvents());
        EXPECT_EQ(12, read->get_pixelDragThreshold());
        EXPECT_EQ(nullptr, read->get_currentSelectedGameObject()) << "the selection is run-time state";
        DestroyObjectHighLevel(cloned, true);
    }

    namespace
    {
        class ResultOrderTests : public EventSystemTests
        {
        protected:
            // A raycaster on its own game object; with a camera of that depth when given.
            TestRaycaster* MakeRaycaster(const char* name, const float* cameraDepth = nullptr)
            {
                Zuvev::GameObject& go = MakeGameObject(name);
                TestRaycaster* raycaster = Add<TestRaycaster>(go, "TestRaycaster");
                if (cameraDepth != nullptr)
                {
                    std::string error;
                    Zuvev::Component* camera = AddComponent(go, "Camera", &error);
                    if (camera == nullptr)
                    {
                        ADD_FAILURE() << error;
                        return raycaster;
                    }
                    static_cast<::Camera*>(camera)->SetDepth(*cameraDepth);
                    raycaster->m_Camera = reinterpret_cast<ZuvevEngine::Camera*>(Scripting::ScriptingWrapperFor(camera));
                }
                return raycaster;
            }

            static ES::RaycastResult Hit(TestRaycaster* raycaster, Zuvev::GameObject& target)
            {
                ES::RaycastResult hit{};
                hit.set_gameObject(Script(target));
                hit.raycaster = raycaster;
                return hit;
            }
        };
    }

    TEST_F(ResultOrderTests, EachStepOfTheOrder_DecidesBeforeTheLaterOnes)
    {
        TagManager& tags = *MakeManager<TagManager>(ManagerContext::kTagManager);
        tags.Reset();
        ASSERT_TRUE(ReadStoredSortingLayers(tags, TwoSortingLayersInBothOrders()[0].layers)) << "Front has value 1";
        const float depth0 = 0.0F, depth1 = 1.0F;
        TestRaycaster* camera0 = MakeRaycaster("Camera0", &depth0);
        TestRaycaster* camera1 = MakeRaycaster("Camera1", &depth1);
        TestRaycaster* sort5 = MakeRaycaster("Sort5");
        TestRaycaster* sort1 = MakeRaycaster("Sort1");
        sort5->m_SortOrderPriority = 5;
        sort1->m_SortOrderPriority = 1;
        TestRaycaster* render5 = MakeRaycaster("Render5");
        TestRaycaster* render1 = MakeRaycaster("Render1");
        render5->m_RenderOrderPriority = 5;
        render1->m_RenderOrderPriority = 1;
        TestRaycaster* one = MakeRaycaster("One");
        Zuvev::GameObject& target = MakeGameObject("Target");

        struct Case
        {
            const char* step;
            TestRaycaster* lhsRaycaster;
            TestRaycaster* rhsRaycaster;
            // Fields of the result that must come first, and of the other;
            // every later step favours the other.
            int32_t lhsLayer, rhsLayer, lhsOrder, rhsOrder, lhsDepth, rhsDepth;
            float lhsDistance, rhsDistance, lhsIndex, rhsIndex;
        };
        const Case cases[] = {
            {"camera depth", camera1, camera0, 0, int32_t(kFrontSortingLayerID), 0, 9, 0, 9, 9, 1, 9, 0},
            {"sort priority", sort5, sort1, 0, int32_t(kFrontSortingLayerID), 0, 9, 0, 9, 9, 1, 9, 0},
            {"render priority", render5, render1, 0, int32_t(kFrontSortingLayerID), 0, 9, 0, 9, 9, 1, 9, 0},
            {"sorting layer value", one, one, int32_t(kFrontSortingLayerID), 0, 0, 9, 0, 9, 9, 1, 9, 0},
            {"sorting order", one, one, 0, 0, 2, 1, 0, 9, 9, 1, 9, 0},
            {"depth", one, one, 0, 0, 0, 0, 3, 1, 9, 1, 9, 0},
            {"distance", one, one, 0, 0, 0, 0, 0, 0, 1, 2, 9, 0},
            {"index", one, one, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1},
        };
        for (const Case& c : cases)
        {
            ES::RaycastResult lhs = Hit(c.lhsRaycaster, target), rhs = Hit(c.rhsRaycaster, target);
            lhs.sortingLayer = c.lhsLayer;
            rhs.sortingLayer = c.rhsLayer;
            lhs.sortingOrder = c.lhsOrder;
            rhs.sortingOrder = c.rhsOrder;
            lhs.depth = c.lhsDepth;
            rhs.depth = c.rhsDepth;
            lhs.distance = c.lhsDistance;
            rhs.distance = c.rhsDistance;
            lhs.index = c.lhsIndex;
            rhs.index = c.rhsIndex;
            EXPECT_EQ(-1, ES::EventSystem::RaycastComparer(lhs, rhs)) << c.step;
            EXPECT_EQ(1, ES::EventSystem::RaycastComparer(rhs, lhs)) << c.step;
        }
    }

    TEST_F(ResultOrderTests, RaycastAll_PutsEveryHitOfTheDeeperCameraFirst_WhateverTheDistances_AndAllocatesNothingOnceWarm)
    {
        Zuvev::GameObject& go = MakeGameObject("ES");
        ES::EventSystem* system = MakeEventSystem(go);
        const float depth0 = 0.0F, depth1 = 1.0F;
        TestRaycaster* near = MakeRaycaster("Near", &depth0);
        TestRaycaster* far = MakeRaycaster("Far", &depth1);
        Zuvev::GameObject& a = MakeGameObject("A");
        Zuvev::GameObject& b = MakeGameObject("B");
        for (float distance : {1.0F, 2.0F})
        {
            ES::RaycastResult hit = Hit(near, a);
            hit.distance = distance;
            near->m_Hits->Add(hit);
            hit = Hit(far, b);
            hit.distance = distance + 10.0F;
            far->m_Hits->Add(hit);
        }
        auto* results = ES::EventSystem::ResultList::New();
        system->RaycastAll(Vu2Rid::New<ES::PointerEventData>(system), results);
        ASSERT_EQ(4, results->get_Count());
        std::vector<std::pair<std::string, float>> order;
        for (int32_t i = 0; i < results->get_Count(); ++i)
            order.emplace_back(OwnerNameOf(results->get_Item(i).get_gameObject()), results->get_Item(i).distance);
        EXPECT_EQ((std::vector<std::pair<std::string, float>>{{"B", 11.0F}, {"B", 12.0F}, {"A", 1.0F}, {"A", 2.0F}}), order);

        // The caller's list and the comparison are reused: later raycasts allocate nothing.
        ES::PointerEventData* data = Vu2Rid::New<ES::PointerEventData>(system);
        system->RaycastAll(data, results);
        const uint64_t before = vu2rid_gc_allocation_count();
        for (int i = 0; i < 5; ++i)
            system->RaycastAll(data, results);
        EXPECT_EQ(before, vu2rid_gc_allocation_count());
        EXPECT_EQ(4, results->get_Count());
    }

    // Raycasters with and without a camera: a's above b's and b's above
    // c's by depth, c's above a's by camera, so the order has cycles.
    TEST_F(ResultOrderTests, RaycastAll_OverResultsWhoseOrderCycles_KeepsEveryResultOnce)
    {
        Zuvev::GameObject& go = MakeGameObject("ES");
        ES::EventSystem* system = MakeEventSystem(go);
        const float depth0 = 0.0F, depth1 = 1.0F;
        TestRaycaster* raycasters[] = {MakeRaycaster("A", &depth0), MakeRaycaster("B"), MakeRaycaster("C", &depth1)};
        Zuvev::GameObject& target = MakeGameObject("Target");
        const int kHitsEach = 12;
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < kHitsEach; ++i)
            {
                ES::RaycastResult hit = Hit(raycasters[r], target);
                hit.depth = 2 - r;
                hit.distance = float(r * 100 + i);
                raycasters[r]->m_Hits->Add(hit);
            }
        auto* results = ES::EventSystem::ResultList::New();
        system->RaycastAll(Vu2Rid::New<ES::PointerEventData>(system), results);
        ASSERT_EQ(3 * kHitsEach, results->get_Count());
        std::vector<int> seen(3 * kHitsEach, 0);
        for (int32_t i = 0; i < results->get_Count(); ++i)
            ++seen[size_t(results->get_Item(i).distance) / 100 * kHitsEach + size_t(results->get_Item(i).distance) % 100];
        EXPECT_EQ(std::vector<int>(3 * kHitsEach, 1), seen);
    }
}
