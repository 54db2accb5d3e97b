// Layout elements and groups over rect transforms without a canvas: the
// setters' dirty rules, the children a group takes, and the rectangles the
// linear and grid groups give their children in the registry's layout stage.
#include "UIFramework/Layout/LayoutGroup.h"

#include <cmath>

#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Layout/GridLayoutGroup.h"
#include "UIFramework/Layout/HorizontalOrVerticalLayoutGroup.h"
#include "UIFramework/Layout/LayoutElement.h"
#include "UIFramework/Layout/LayoutRebuilder.h"
#include "UIFramework/Layout/LayoutUtility.h"
#include "UIFramework/UIHelperTestSupport.h"

namespace UIHelperTests
{
    using ZuvevEngine::RectOffset;
    using ZuvevEngine::RectTransform;
    using ZuvevEngine::TextAnchor;
    using ZuvevEngine::Vector2;
    using ZuvevEngine::UI::CanvasUpdateRegistry;
    using ZuvevEngine::UI::GridLayoutGroup;
    using ZuvevEngine::UI::HorizontalLayoutGroup;
    using ZuvevEngine::UI::LayoutElement;
    using ZuvevEngine::UI::LayoutRebuilder;
    using ZuvevEngine::UI::LayoutUtility;
    using ZuvevEngine::UI::VerticalLayoutGroup;

    // Where the layout put a child, in its parent's rect from the upper-left corner.
    struct Placed
    {
        float x, y, width, height;
        friend bool operator==(const Placed& a, const Placed& b)
        {
            return std::fabs(a.x - b.x) < 1e-3F && std::fabs(a.y - b.y) < 1e-3F && std::fabs(a.width - b.width) < 1e-3F &&
                   std::fabs(a.height - b.height) < 1e-3F;
        }
        friend std::ostream& operator<<(std::ostream& out, const Placed& p)
        {
            return out << "(" << p.x << ", " << p.y << ", " << p.width << " x " << p.height << ")";
        }
    };

    class LayoutGroupTest : public UIHelperTest
    {
    protected:
        void SetUp() override
        {
            UIHelperTest::SetUp();
            Update();
            LayoutCalls().clear();
            LayoutCallsRecorded() = true;
        }
        static void Update() { CanvasUpdateRegistry::get_instance()->PerformUpdate(); }
        static int32_t Queued() { return CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->get_Count(); }

        // A root rect of that size, with a group of type T.
        template<class T>
        T* MakeGroup(const char* name, float width, float height, RectTransform* parent = nullptr)
        {
            RectTransform* rect = MakeRect(name, parent);
            rect->set_sizeDelta(Vector2(width, height));
            return Add<T>(rect);
        }
        // A child of group whose layout element answers these sizes on both axes.
        RectTransform* MakeChild(const char* name, ZuvevEngine::Component* group, float min, float preferred, float flexible)
        {
            RectTransform* rect = MakeRect(name, static_cast<RectTransform*>(group->get_transform()));
            LayoutElement* element = Add<LayoutElement>(rect);
            element->set_minWidth(min);
            element->set_minHeight(min);
            element->set_preferredWidth(preferred);
            element->set_preferredHeight(preferred);
            element->set_flexibleWidth(flexible);
            element->set_flexibleHeight(flexible);
            return rect;
        }
        static Placed Where(RectTransform* rect)
        {
            const Vector2 position = rect->get_anchoredPosition();
            const Vector2 pivot = rect->get_pivot();
            const ZuvevEngine::Rect r = rect->get_rect();
            return Placed{position.x - pivot.x * r.width, -position.y - (1.0F - pivot.y) * r.height, r.width, r.height};
        }
        static void SetPadding(ZuvevEngine::UI::LayoutGroup* group, int32_t left, int32_t right, int32_t top, int32_t bottom)
        {
            RectOffset* padding = Vu2Rid::New<RectOffset>();
            padding->set_left(left);
            padding->set_right(right);
            padding->set_top(top);
            padding->set_bottom(bottom);
            group->set_padding(padding);
        }
    };

    TEST_F(LayoutGroupTest, LayoutElementSetters_QueueOnlyARealChangeWhileActive)
    {
        auto* group = MakeGroup<HorizontalLayoutGroup>("Group", 100.0F, 100.0F);
        RectTransform* child = MakeChild("Child", group, 10.0F, 20.0F, 0.0F);
        LayoutElement* element = child->get_gameObject()->GetComponent<LayoutElement>();
        Update();

        element->set_minWidth(10.0F);
        EXPECT_EQ(0, Queued()) << "the current value";
        element->set_minWidth(12.0F);
        EXPECT_EQ(1, Queued());
        Update();
        element->set_enabled(false);
        Update();
        element->set_minWidth(30.0F);
        EXPECT_EQ(30.0F, element->get_minWidth()) << "stored while disabled";
        EXPECT_EQ(0, Queued()) << "and nothing queued";
    }

    TEST_F(LayoutGroupTest, Priority_AnElementBeatsAPriorityZeroAnswer_ANegativeOneDefers)
    {
        RectTransform* rect = MakeRect("Text");
        TestLayoutElement* text = Add<TestLayoutElement>(rect);   // answers as a text does: priority 0
        text->m_LayoutPriority = 0;
        text->m_PreferredWidth = 80.0F;
        LayoutElement* element = Add<LayoutElement>(rect);
        EXPECT_EQ(1, element->get_layoutPriority());
        element->set_preferredWidth(120.0F);
        EXPECT_EQ(120.0F, LayoutUtility::GetPreferredWidth(rect));
        element->set_preferredWidth(-1.0F);
        EXPECT_EQ(80.0F, LayoutUtility::GetPreferredWidth(rect));
    }

    TEST_F(LayoutGroupTest, Children_IgnoredInactiveAndPlainTransformsAreLeftOut)
    {
        auto* group = MakeGroup<HorizontalLayoutGroup>("Group", 300.0F, 100.0F);
        group->set_childForceExpandWidth(false);
        RectTransform* kept = MakeChild("Kept", group, 0.0F, 10.0F, 0.0F);
        RectTransform* ignored = MakeChild("Ignored", group, 0.0F, 20.0F, 0.0F);
        ignored->get_gameObject()->GetComponent<LayoutElement>()->set_ignoreLayout(true);
        RectTransform* outvoted = MakeChild("Outvoted", group, 0.0F, 40.0F, 0.0F);
        outvoted->get_gameObject()->GetComponent<LayoutElement>()->set_ignoreLayout(true);
        Add<LayoutElement>(outvoted);   // a second ignorer answering false keeps it
        RectTransform* inactive = MakeChild("Inactive", group, 0.0F, 80.0F, 0.0F);
        inactive->get_gameObject()->SetActive(false);
        Make("Plain", group->get_gameObject());   // a child with a plain transform
        Update();
        LayoutRebuilder::ForceRebuildLayoutImmediate(group->get_rectTransform());

        ASSERT_EQ(2, group->get_rectChildren()->get_Count());
        EXPECT_EQ(kept, group->get_rectChildren()->get_Item(0));
        EXPECT_EQ(outvoted, group->get_rectChildren()->get_Item(1));
        EXPECT_EQ(50.0F, group->get_preferredWidth()) << "10 + 40: the ignored child counts in no total";
        EXPECT_EQ(20.0F, LayoutUtility::GetPreferredWidth(ignored)) << "its own rect still answers";
    }

    TEST_F(LayoutGroupTest, GroupSetters_AlignmentByValue_PaddingByReference)
    {
        auto* group = MakeGroup<VerticalLayoutGroup>("Group", 100.0F, 100.0F);
        MakeChild("Child", group, 0.0F, 10.0F, 0.0F);
        Update();
        group->set_childAlignment(TextAnchor::UpperLeft);
        group->set_spacing(0.0F);
        group->set_childForceExpandWidth(true);
        EXPECT_EQ(0, Queued()) << "the current values";
        SetPadding(group, 0, 0, 0, 0);
        EXPECT_EQ(1, Queued()) << "another offset of equal values";
        RectOffset* padding = group->get_padding();
        Update();
        group->set_padding(padding);
        EXPECT_EQ(0, Queued()) << "the same offset";
        group->set_childAlignment(TextAnchor::LowerRight);
        EXPECT_EQ(1, Queued());
    }

    TEST_F(LayoutGroupTest, OwnResize_MarksOnlyARootGroup_AndDisablingTheOnlyControllerQueuesNothing)
    {
        auto* outer = MakeGroup<VerticalLayoutGroup>("Outer", 200.0F, 200.0F);
        auto* nested = MakeGroup<HorizontalLayoutGroup>("Nested", 100.0F, 50.0F, outer->get_rectTransform());
        auto* root = MakeGroup<HorizontalLayoutGroup>("Root", 100.0F, 50.0F);
        Update();

        nested->get_rectTransform()->set_sizeDelta(Vector2(120.0F, 60.0F));
        EXPECT_EQ(0, Queued()) << "its parent's layout sizes it";
        root->get_rectTransform()->set_sizeDelta(Vector2(120.0F, 60.0F));
        EXPECT_EQ(1, Queued());
        Update();

        root->set_enabled(false);
        EXPECT_EQ(0, Queued()) << "no group above, no other controller";
        nested->set_enabled(false);
        EXPECT_EQ(1, Queued()) << "the outer group relays out";
    }

    TEST_F(LayoutGroupTest, LinearGroups_SizeAndPlaceTheirChildren)
    {
        // No children: the padding only, no spacing subtracted.
        auto* empty = MakeGroup<HorizontalLayoutGroup>("Empty", 100.0F, 100.0F);
        SetPadding(empty, 5, 7, 0, 0);
        empty->set_spacing(3.0F);
        LayoutRebuilder::ForceRebuildLayoutImmediate(empty->get_rectTransform());
        EXPECT_EQ(12.0F, empty->get_minWidth());
        EXPECT_EQ(12.0F, empty->get_preferredWidth());
        EXPECT_EQ(0.0F, empty->get_flexibleWidth());

        auto* row = MakeGroup<HorizontalLayoutGroup>("Row", 300.0F, 100.0F);
        row->set_childForceExpandWidth(false);
        RectTransform* a = MakeChild("A", row, 10.0F, 50.0F, 0.0F);
        RectTransform* b = MakeChild("B", row, 10.0F, 50.0F, 1.0F);
        RectTransform* c = MakeChild("C", row, 10.0F, 50.0F, 2.0F);
        Update();
        EXPECT_EQ((Placed{0, 0, 50, 100}), Where(a));
        EXPECT_EQ((Placed{50, 0, 100, 100}), Where(b));
        EXPECT_EQ((Placed{150, 0, 150, 100}), Where(c));

        row->get_rectTransform()->set_sizeDelta(Vector2(90.0F, 100.0F));
        Update();
        EXPECT_EQ((Placed{0, 0, 30, 100}), Where(a));
        EXPECT_EQ((Placed{30, 0, 30, 100}), Where(b));
        EXPECT_EQ((Placed{60, 0, 30, 100}), Where(c));

        row->get_rectTransform()->set_sizeDelta(Vector2(20.0F, 100.0F));
        Update();
        EXPECT_EQ((Placed{20, 0, 10, 100}), Where(c)) << "each at its minimum; the block overflows to the right";
    }

    TEST_F(LayoutGroupTest, LinearGroups_AlignABlockWithoutFlexibleSize)
    {
        auto* row = MakeGroup<HorizontalLayoutGroup>("Row", 100.0F, 100.0F);
        row->set_childForceExpandWidth(false);
        row->set_childForceExpandHeight(false);
        row->set_childAlignment(TextAnchor::MiddleCenter);
        SetPadding(row, 4, 0, 0, 0);
        RectTransform* a = MakeChild("A", row, 30.0F, 30.0F, 0.0F);
        RectTransform* b = MakeChild("B", row, 30.0F, 30.0F, 0.0F);
        Update();
        EXPECT_EQ((Placed{22, 35, 30, 30}), Where(a)) << "4 + (100 - 64) / 2; across, each centred on its own";
        EXPECT_EQ((Placed{52, 35, 30, 30}), Where(b));

        row->get_rectTransform()->set_sizeDelta(Vector2(50.0F, 100.0F));
        Update();
        EXPECT_EQ(4.0F, Where(a).x) << "wider than the group: from the left padding";
        EXPECT_EQ(34.0F, Where(b).x);
    }

    TEST_F(LayoutGroupTest, VerticalForceExpand_SharesTheSpareHeightEqually)
    {
        auto* column = MakeGroup<VerticalLayoutGroup>("Column", 100.0F, 150.0F);
        RectTransform* children[] = {MakeChild("A", column, 10.0F, 30.0F, 0.0F), MakeChild("B", column, 10.0F, 30.0F, 0.0F),
                                     MakeChild("C", column, 10.0F, 30.0F, 0.0F)};
        Update();
        // 60 spare over three children that force-expand counts flexible 1: 20 more each.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ((Placed{0, 50.0F * static_cast<float>(i), 100, 50}), Where(children[i])) << i;
    }
}

namespace UIHelperTests
{
    class GridLayoutGroupTest : public LayoutGroupTest
    {
    protected:
        // A grid of 10 x 10 cells with n plain children.
        GridLayoutGroup* MakeGrid(int n, float width = 100.0F, float height = 100.0F)
        {
            GridLayoutGroup* grid = MakeGroup<GridLayoutGroup>("Grid", width, height);
            grid->set_cellSize(Vector2(10.0F, 10.0F));
            for (int i = 0; i < n; ++i)
                m_Cells.push_back(MakeRect(("Cell" + std::to_string(i)).c_str(), grid->get_rectTransform()));
            return grid;
        }
        std::vector<RectTransform*> m_Cells;
    };

    TEST_F(GridLayoutGroupTest, Inputs_FollowTheConstraint)
    {
        GridLayoutGroup* grid = MakeGrid(5);
        Update();
        EXPECT_EQ(30.0F, grid->get_preferredWidth()) << "ceil(sqrt 5) = 3 columns";
        EXPECT_EQ(10.0F, grid->get_minWidth()) << "1 column";
        EXPECT_EQ(-1.0F, grid->get_flexibleWidth());
        EXPECT_EQ(10.0F, grid->get_minHeight()) << "the 100-wide group holds all 5 in one row";

        grid->set_constraint(GridLayoutGroup::Constraint::FixedRowCount);
        grid->set_constraintCount(2);
        Update();
        EXPECT_EQ(30.0F, grid->get_minWidth()) << "2 rows of 5: 3 columns";
        EXPECT_EQ(20.0F, grid->get_minHeight());

        grid->set_constraintCount(0);
        EXPECT_EQ(1, grid->get_constraintCount());
        grid->m_ConstraintCount = -4;   // as a file may store it
        grid->OnAfterDeserialize();
        EXPECT_EQ(1, grid->get_constraintCount());
    }

    TEST_F(GridLayoutGroupTest, FixedColumns_SixChildrenMakeTwoRows)
    {
        GridLayoutGroup* grid = MakeGrid(6);
        grid->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
        grid->set_constraintCount(3);
        grid->set_spacing(Vector2(2.0F, 4.0F));
        Update();
        EXPECT_EQ(24.0F, grid->get_minHeight()) << "2 rows, not 3";
        EXPECT_EQ((Placed{0, 0, 10, 10}), Where(m_Cells[0]));
        EXPECT_EQ((Placed{24, 14, 10, 10}), Where(m_Cells[5]));
    }

    TEST_F(GridLayoutGroupTest, ACellThatTakesNoRoom_PutsEveryChildInOneRow)
    {
        GridLayoutGroup* grid = MakeGrid(4);
        grid->set_spacing(Vector2(-10.0F, 0.0F));
        Update();
        EXPECT_EQ(10.0F, grid->get_minHeight()) << "one row in the height input too";
        for (RectTransform* cell : m_Cells)
            EXPECT_EQ(0.0F, Where(cell).y);
    }

    TEST_F(GridLayoutGroupTest, LowerRightStart_FillsLeftwardsThenUpwards)
    {
        GridLayoutGroup* grid = MakeGrid(4, 20.0F, 20.0F);
        grid->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
        grid->set_startCorner(GridLayoutGroup::Corner::LowerRight);
        Update();
        EXPECT_EQ((Placed{10, 10, 10, 10}), Where(m_Cells[0]));
        EXPECT_EQ((Placed{0, 10, 10, 10}), Where(m_Cells[1]));
        EXPECT_EQ((Placed{10, 0, 10, 10}), Where(m_Cells[2]));
        EXPECT_EQ((Placed{0, 0, 10, 10}), Where(m_Cells[3]));
    }

    // A column of two rows: a leaf changed twice in a frame relays out once
    // from the outer group, widths before heights throughout.
    TEST_F(LayoutGroupTest, NestedGroups_OneRebuildFromTheOuterGroup)
    {
        auto* column = MakeGroup<VerticalLayoutGroup>("Column", 200.0F, 100.0F);
        auto* top = MakeGroup<HorizontalLayoutGroup>("Top", 0.0F, 0.0F, column->get_rectTransform());
        auto* bottom = MakeGroup<HorizontalLayoutGroup>("Bottom", 0.0F, 0.0F, column->get_rectTransform());
        RectTransform* a = MakeChild("A", top, 10.0F, 20.0F, 0.0F);
        RectTransform* b = MakeChild("B", top, 10.0F, 20.0F, 0.0F);
        RectTransform* c = MakeChild("C", bottom, 10.0F, 20.0F, 0.0F);
        Update();
        EXPECT_EQ((Placed{0, 0, 200, 50}), Where(top->get_rectTransform()));
        EXPECT_EQ((Placed{0, 50, 200, 50}), Where(bottom->get_rectTransform()));
        EXPECT_EQ((Placed{0, 0, 100, 50}), Where(a));
        EXPECT_EQ((Placed{100, 0, 100, 50}), Where(b));
        EXPECT_EQ((Placed{0, 0, 200, 50}), Where(c));

        // Recorders (answering no size) beside the groups and the leaf.
        for (RectTransform* rect : {column->get_rectTransform(), top->get_rectTransform(), a})
        {
            Add<TestLayoutElement>(rect);
            Add<TestLayoutController>(rect);
        }
        Update();
        LayoutElement* element = a->get_gameObject()->GetComponent<LayoutElement>();
        element->set_preferredWidth(60.0F);
        element->set_preferredWidth(80.0F);
        ASSERT_EQ(1, Queued());
        auto* rebuilder = static_cast<LayoutRebuilder*>(CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->get_Item(0));
        EXPECT_EQ(static_cast<ZuvevEngine::Transform*>(column->get_rectTransform()), rebuilder->get_transform());
        LayoutCalls().clear();
        Update();
        EXPECT_EQ((std::vector<std::string>{"A.CalculateLayoutInputHorizontal", "Top.CalculateLayoutInputHorizontal",
                                            "Column.CalculateLayoutInputHorizontal", "Column.SetLayoutHorizontal", "Top.SetLayoutHorizontal",
                                            "A.SetLayoutHorizontal", "A.CalculateLayoutInputVertical", "Top.CalculateLayoutInputVertical",
                                            "Column.CalculateLayoutInputVertical", "Column.SetLayoutVertical", "Top.SetLayoutVertical",
                                            "A.SetLayoutVertical"}),
                  LayoutCalls())
            << "inputs children first, placement parents first, widths before heights";
        EXPECT_EQ((Placed{0, 0, 130, 50}), Where(a)) << "80 + half of the 100 spare";
        EXPECT_EQ((Placed{130, 0, 70, 50}), Where(b));
    }

    // After a warm-up, a frame with nothing dirty and a frame that relays out
    // one group allocate no managed memory.
    TEST_F(LayoutGroupTest, SteadyFrames_AllocateNoManagedMemory)
    {
        auto* column = MakeGroup<VerticalLayoutGroup>("Column", 200.0F, 100.0F);
        auto* row = MakeGroup<HorizontalLayoutGroup>("Row", 0.0F, 0.0F, column->get_rectTransform());
        MakeChild("A", row, 10.0F, 20.0F, 1.0F);
        LayoutElement* element = MakeChild("B", row, 10.0F, 20.0F, 0.0F)->get_gameObject()->GetComponent<LayoutElement>();
        auto* grid = MakeGroup<GridLayoutGroup>("Grid", 0.0F, 0.0F, column->get_rectTransform());
        MakeRect("Cell", grid->get_rectTransform());
        float width = 30.0F;
        auto relayout = [&] {
            element->set_preferredWidth(width += 1.0F);
            Update();
        };
        relayout();
        relayout();
        uint64_t before = vu2rid_gc_allocation_count();
        Update();
        EXPECT_EQ(before, vu2rid_gc_allocation_count()) << "nothing dirty";
        before = vu2rid_gc_allocation_count();
        relayout();
        EXPECT_EQ(before, vu2rid_gc_allocation_count()) << "one relayout";
    }
}
