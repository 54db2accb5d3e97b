#include "UIFramework/Layout/LayoutRebuilder.h"

#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Graphics/MeshEffects.h"
#include "UIFramework/Layout/LayoutInterfaces.h"
#include "UIFramework/Layout/LayoutUtility.h"
#include "UIFramework/UIHelperTestSupport.h"

namespace UIHelperTests
{
    using ZuvevEngine::RectTransform;
    using ZuvevEngine::UI::CanvasUpdate;
    using ZuvevEngine::UI::CanvasUpdateRegistry;
    using ZuvevEngine::UI::LayoutRebuilder;
    typedef std::vector<std::string> Calls;

    class LayoutRebuilderTest : public UIHelperTest
    {
    protected:
        void SetUp() override
        {
            UIHelperTest::SetUp();
            // Whatever an earlier test left queued goes now.
            CanvasUpdateRegistry::get_instance()->PerformUpdate();
            LayoutCalls().clear();
            LayoutCallsRecorded() = true;
        }
        static Calls Update()
        {
            LayoutCalls().clear();
            CanvasUpdateRegistry::get_instance()->PerformUpdate();
            Calls calls = LayoutCalls();
            LayoutCalls().clear();
            return calls;
        }
        static int32_t Queued() { return CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->get_Count(); }
    };

    TEST_F(LayoutRebuilderTest, NestedGroups_TheOutermostGroupIsTheRoot_AndItsSubtreeIsLaidOutInOrder)
    {
        RectTransform* outer = MakeRect("Outer");
        Add<TestLayoutGroup>(outer);
        RectTransform* inner = MakeRect("Inner", outer);
        Add<TestLayoutGroup>(inner);
        RectTransform* text = MakeRect("Text", inner);
        Add<TestLayoutElement>(text);
        Add<TestSelfController>(text);
        RectTransform* plain = MakeRect("Plain", inner);
        Add<TestLayoutElement>(MakeRect("BelowPlain", plain));

        LayoutRebuilder::MarkLayoutForRebuild(text);
        ASSERT_EQ(1, Queued());
        System::Object* queued = CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->get_Item(0);
        EXPECT_EQ(static_cast<ZuvevEngine::Transform*>(outer), static_cast<LayoutRebuilder*>(queued)->get_transform());
        // Widths bottom-up, then top-down control (self controllers first),
        // then the same for heights; nothing below a rect without an element.
        EXPECT_EQ((Calls{"Text.CalculateLayoutInputHorizontal", "Inner.CalculateLayoutInputHorizontal", "Outer.CalculateLayoutInputHorizontal",
                         "Outer.Group.SetLayoutHorizontal", "Inner.Group.SetLayoutHorizontal", "Text.Self.SetLayoutHorizontal",
                         "Text.CalculateLayoutInputVertical", "Inner.CalculateLayoutInputVertical", "Outer.CalculateLayoutInputVertical",
                         "Outer.Group.SetLayoutVertical", "Inner.Group.SetLayoutVertical", "Text.Self.SetLayoutVertical"}),
                  Update());
        EXPECT_EQ(0, Queued());
    }

    TEST_F(LayoutRebuilderTest, ADisabledGroupAbove_LeavesTheRectItsOwnRoot)
    {
        RectTransform* parent = MakeRect("Parent");
        Add<TestLayoutGroup>(parent)->set_enabled(false);
        RectTransform* child = MakeRect("Child", parent);
        Add<TestLayoutElement>(child);
        LayoutRebuilder::MarkLayoutForRebuild(child);
        EXPECT_EQ(0, Queued()) << "no enabled controller of its own";

        Add<TestLayoutController>(child);
        LayoutRebuilder::MarkLayoutForRebuild(child);
        EXPECT_EQ((Calls{"Child.CalculateLayoutInputHorizontal", "Child.SetLayoutHorizontal", "Child.CalculateLayoutInputVertical",
                         "Child.SetLayoutVertical"}),
                  Update());
        LayoutRebuilder::MarkLayoutForRebuild(nullptr);
        EXPECT_EQ(0, Queued());
    }

    TEST_F(LayoutRebuilderTest, TwoChildrenOfOneGroup_QueueOneRebuilder_TheSecondGoesBackAtOnce)
    {
        RectTransform* group = MakeRect("Group");
        Add<TestLayoutGroup>(group);
        RectTransform* a = MakeRect("A", group);
        RectTransform* b = MakeRect("B", group);
        LayoutRebuilder::MarkLayoutForRebuild(a);
        LayoutRebuilder::MarkLayoutForRebuild(b);
        EXPECT_EQ(1, Queued());
        EXPECT_EQ(1, LayoutRebuilder::s_Rebuilders->get_countActive());
        Update();
        EXPECT_EQ(0, LayoutRebuilder::s_Rebuilders->get_countActive()) << "LayoutComplete returns it";

        // The engine's request to re-apply driven values marks the rect too.
        RectTransform::SendReapplyDrivenProperties(a);
        EXPECT_EQ(1, Queued());
        Update();
    }

    TEST_F(LayoutRebuilderTest, OnlyTheLayoutStageLaysOut_AndAForcedRebuildRunsAtOnce)
    {
        RectTransform* root = MakeRect("Root");
        Add<TestLayoutGroup>(root);
        LayoutRebuilder::ForceRebuildLayoutImmediate(root);
        EXPECT_EQ(4U, LayoutCalls().size());
        EXPECT_EQ(0, Queued());
        EXPECT_EQ(0, LayoutRebuilder::s_Rebuilders->get_countActive());

        LayoutCalls().clear();
        LayoutRebuilder* rebuilder = Vu2Rid::New<LayoutRebuilder>();
        rebuilder->m_ToRebuild = root;
        rebuilder->Rebuild(CanvasUpdate::Prelayout);
        rebuilder->Rebuild(CanvasUpdate::PostLayout);
        EXPECT_TRUE(LayoutCalls().empty());
    }
}

namespace UIHelperTests
{
    // After a warm-up, marking, rebuilding and querying layout, and a shadow
    // written into a mesh, allocate no managed memory.
    TEST_F(LayoutRebuilderTest, SteadyFrames_AllocateNoManagedMemory)
    {
        RectTransform* group = MakeRect("Group");
        Add<TestLayoutGroup>(group);
        RectTransform* child = MakeRect("Child", group);
        Add<TestLayoutElement>(child)->m_PreferredWidth = 20.0F;
        ZuvevEngine::UI::Shadow* shadow = Add<ZuvevEngine::UI::Shadow>(child);
        ZuvevEngine::Mesh* mesh = MakeMesh();
        ZuvevEngine::UI::VertexHelper* vh = Vu2Rid::New<ZuvevEngine::UI::VertexHelper>();
        LayoutCallsRecorded() = false;   // a record makes a name string
        auto frame = [&] {
            LayoutRebuilder::MarkLayoutForRebuild(child);
            CanvasUpdateRegistry::get_instance()->PerformUpdate();
            EXPECT_EQ(20.0F, ZuvevEngine::UI::LayoutUtility::GetPreferredWidth(child));
            vh->Clear();
            vh->AddVert(ZuvevEngine::Vector3(0, 0, 0), ZuvevEngine::Color32(255, 255, 255, 255), ZuvevEngine::Vector2(0, 0));
            vh->AddVert(ZuvevEngine::Vector3(0, 1, 0), ZuvevEngine::Color32(255, 255, 255, 255), ZuvevEngine::Vector2(0, 1));
            vh->AddVert(ZuvevEngine::Vector3(1, 1, 0), ZuvevEngine::Color32(255, 255, 255, 255), ZuvevEngine::Vector2(1, 1));
            vh->AddTriangle(0, 1, 2);
            shadow->ModifyMesh(vh);
            vh->FillMesh(mesh);
            LayoutCalls().clear();
        };
        frame();
        frame();
        const uint64_t before = vu2rid_gc_allocation_count();
        frame();
        EXPECT_EQ(before, vu2rid_gc_allocation_count());
        vh->Dispose();
        LayoutCallsRecorded() = true;
    }
}
