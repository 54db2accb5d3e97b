#include "UIFramework/EventSystem/UIBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/RectTransform.h"
#include "UIFramework/UIFrameworkTestSupport.h"

namespace UIFrameworkTest
{
    namespace
    {
        using Trace = std::vector<std::string>;
        using UIBehaviourTests = UIFrameworkTest;
    }

    TEST_F(UIBehaviourTests, TheHooksAndIsActive_AreRegisteredVirtualsInTheirSlotOrder)
    {
        Trace methods;
        void* iter = nullptr;
        while (Vu2RidMethod* method = vu2rid_class_get_methods(Vu2Rid::ClassOf<ES::UIBehaviour>(), &iter))
            methods.push_back(vu2rid_method_get_name(method));
        EXPECT_EQ((Trace{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy", "IsActive", "OnRectTransformDimensionsChange",
                         "OnBeforeTransformParentChanged", "OnTransformParentChanged", "OnDidApplyAnimationProperties",
                         "OnCanvasGroupChanged", "OnCanvasHierarchyChanged", "IsDestroyed", ".ctor"}),
                  methods);
    }

    TEST_F(UIBehaviourTests, TheEnginesMessages_ReachADerivedClassesUnregisteredOverrides)
    {
        Zuvev::GameObject& go = CreateGameObjectWithHideFlags("X", true, 0, "RectTransform", nullptr);
        ES::UIBehaviour* recorder = Add<ES::UIBehaviour>(go, "HookRecorder");
        EXPECT_EQ((Trace{"X.Awake", "X.OnEnable"}), TakeTrace());
        go.QueryComponent<UI::RectTransform>()->SetSizeDelta(Vector2f(30.0F, 20.0F));
        EXPECT_EQ(Trace{"X.OnRectTransformDimensionsChange"}, TakeTrace());
        EXPECT_TRUE(recorder->IsActive());
        recorder->set_enabled(false);
        EXPECT_EQ(Trace{"X.OnDisable"}, TakeTrace());
        EXPECT_FALSE(recorder->IsActive());
        EXPECT_FALSE(recorder->IsDestroyed());
        DestroyObjectHighLevel(&go, true);
        EXPECT_TRUE(recorder->IsDestroyed());
    }
}
