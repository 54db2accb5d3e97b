// The automatic layout: the passes over trees of entries and groups, the
// options, and the recording in the layout event replayed by later events.
#include "EngineScriptingAPI/IMGUI/GUILayout.h"

#include "EngineScriptingAPI/IMGUI/GUILayoutGroup.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutOption.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "EngineScriptingAPI/IMGUI/IMGUITestSupport.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::MessageRaisedBy;

namespace
{
    class GUILayoutTest : public IMGUITest::ScriptGUITest
    {
    protected:
        // A style that does not stretch, with the margins (left, right, top, bottom).
        static GUIStyle* Margins(int left, int right, int top, int bottom, int padding = 0)
        {
            GUIStyle* style = Style(0, 0, padding);
            style->set_stretchWidth(false);
            style->set_stretchHeight(false);
            RectOffset* margin = style->get_margin();
            margin->set_left(left);
            margin->set_right(right);
            margin->set_top(top);
            margin->set_bottom(bottom);
            return style;
        }

        static GUILayoutEntry* Entry(float minW, float maxW, float minH, float maxH, GUIStyle* style = nullptr)
        {
            return Vu2Rid::New<GUILayoutEntry>(minW, maxW, minH, maxH, style != nullptr ? style : Margins(0, 0, 0, 0));
        }

        static GUILayoutGroup* Group(bool vertical, GUIStyle* style = nullptr, float spacing = 0)
        {
            GUILayoutGroup* group = Vu2Rid::New<GUILayoutGroup>();
            if (style != nullptr)
                group->set_style(style);
            group->isVertical = vertical;
            group->spacing = spacing;
            return group;
        }

        // The four passes of a root placed at (0, 0) in width x height.
        static void Lay(GUILayoutEntry* root, float width, float height)
        {
            root->CalcWidth();
            root->SetHorizontal(0, width);
            root->CalcHeight();
            root->SetVertical(0, height);
        }

        template<class T>
        static GUILayoutOption* Option(int kind, T value)
        {
            return Vu2Rid::New<GUILayoutOption>((int32_t)kind, Vu2Rid::Box(value));
        }

        static GUILayoutOptions Options(std::initializer_list<GUILayoutOption*> options)
        {
            GUILayoutOptions array = GUILayoutOptions::New(options.size());
            uintptr_t i = 0;
            for (GUILayoutOption* option : options)
                array[i++] = option;
            return array;
        }

        static System::Type* TypeOfClass(Vu2RidClass* klass) { return Vu2Rid::TypeOfClass(klass); }
    };
}

TEST_F(GUILayoutTest, AnEmptyGroup_MeasuresItsStylesPadding_EvenWithSizeOptions)
{
    GUIStyle* padded = Margins(0, 0, 0, 0, 0);
    RectOffset* padding = padded->get_padding();
    padding->set_left(3);
    padding->set_right(5);
    padding->set_top(7);
    padding->set_bottom(11);
    GUILayoutGroup* group = Group(true, padded);
    group->ApplyOptions(Options({ GUILayout::Width(100), GUILayout::Height(50) }));
    group->CalcWidth();
    group->CalcHeight();
    EXPECT_EQ(8.0F, group->minWidth);
    EXPECT_EQ(8.0F, group->maxWidth);
    EXPECT_EQ(18.0F, group->minHeight);
    EXPECT_EQ(18.0F, group->maxHeight);
}

TEST_F(GUILayoutTest, AVerticalGroupWithoutStyle_PassesTheSmallestMarginsUp_WithAStyleTheyBecomePadding)
{
    GUILayoutGroup* plain = Group(true);
    plain->Add(Entry(50, 50, 10, 10, Margins(4, 6, 0, 0)));
    plain->Add(Entry(30, 30, 10, 10, Margins(2, 8, 0, 0)));
    Lay(plain, 100, 20);
    EXPECT_EQ(2, plain->ownMargin->get_left());
    EXPECT_EQ(6, plain->ownMargin->get_right());
    EXPECT_EQ(52.0F, plain->minWidth) << "the widest child with its margins (60), less those passed up";
    EXPECT_EQ(2.0F, plain->entries->get_Item(0)->rect.x) << "from the group's x less its own margin";
    EXPECT_EQ(0.0F, plain->entries->get_Item(1)->rect.x);

    GUILayoutGroup* styled = Group(true, Margins(0, 0, 0, 0, 3));
    styled->Add(Entry(50, 50, 10, 10, Margins(4, 6, 0, 0)));
    styled->Add(Entry(30, 30, 10, 10, Margins(2, 8, 0, 0)));
    Lay(styled, 100, 20);
    EXPECT_EQ(0, styled->ownMargin->get_left()) << "its style's margin";
    EXPECT_EQ(3.0F + 52.0F + 6.0F, styled->minWidth) << "max(padding 3, margin 2) + 52 + max(padding 3, margin 6)";
    EXPECT_EQ(4.0F, styled->entries->get_Item(0)->rect.x);
    EXPECT_EQ(3.0F, styled->entries->get_Item(1)->rect.x) << "the padding where it exceeds the margin";
}

TEST_F(GUILayoutTest, HorizontalNeighbours_AreSpacingPlusTheLargerMarginApart_SpacesAddNeitherInTheWidthPass)
{
    struct Case
    {
        const char* what;
        bool space;
        float minWidth;
        float secondX;
    } cases[] = {
        { "two neighbours", false, 10 + 5 + 7 + 10, 22 },
        { "a space between", true, 10 + 5 + 6 + 7 + 10 + 5 - 5, 33 },
    };
    for (const Case& c : cases)
    {
        GUILayoutGroup* row = Group(false, nullptr, 5);
        row->Add(Entry(10, 10, 10, 10, Margins(0, 4, 0, 0)));
        if (c.space)
            row->Add(Entry(6, 6, 0, 0, GUILayoutUtility::get_spaceStyle()));
        row->Add(Entry(10, 10, 10, 10, Margins(7, 0, 0, 0)));
        Lay(row, c.minWidth, 10);
        EXPECT_EQ(c.minWidth, row->minWidth) << c.what;
        EXPECT_EQ(c.secondX, row->entries->get_Item(c.space ? 2 : 1)->rect.x) << c.what;
    }
}

TEST_F(GUILayoutTest, AVerticalGroup_SharesRoomByOneFractionOfEachRange_AndTheSurplusByStretchWeight)
{
    struct Case
    {
        float height, first, second;
    } cases[] = {
        { 30, 10, 20 },  // the minimum: every minimum
        { 80, 20, 60 },  // the maximum: every maximum
        { 55, 15, 40 },  // halfway: half of each range
        { 100, 25, 75 }, // 20 beyond: 5 and 15 by the weights 1 and 3
    };
    for (const Case& c : cases)
    {
        GUILayoutGroup* column = Group(true);
        GUILayoutEntry* first = Entry(10, 10, 10, 20);
        GUILayoutEntry* second = Entry(10, 10, 20, 60);
        first->stretchHeight = 1;
        second->stretchHeight = 3;
        column->Add(first);
        column->Add(second);
        Lay(column, 10, c.height);
        EXPECT_EQ(c.first, first->rect.height) << c.height;
        EXPECT_EQ(c.second, second->rect.height) << c.height;
        EXPECT_EQ(c.first, second->rect.y) << c.height;
    }

    GUILayoutGroup* column = Group(true);
    GUILayoutEntry* single = Entry(10, 10, 10, 20);
    single->stretchHeight = 1;
    GUILayoutGroup* pair = Group(true);
    for (int i = 0; i < 2; ++i)
    {
        GUILayoutEntry* inner = Entry(10, 10, 10, 10);
        inner->stretchHeight = 1;
        pair->Add(inner);
    }
    column->Add(single);
    column->Add(pair);
    Lay(column, 10, 70);
    EXPECT_EQ(2, pair->stretchHeight) << "a group's weight is its children's";
    EXPECT_EQ(30.0F, single->rect.height) << "20 + 30 / 3";
    EXPECT_EQ(40.0F, pair->rect.height) << "20 + 2 x 10";
}

TEST_F(GUILayoutTest, Spacing_CountsTwiceInTheFraction_OnceInThePositions_AndPositionsRoundHalvesToEven)
{
    GUILayoutGroup* spaced = Group(true, nullptr, 10);
    spaced->Add(Entry(10, 10, 10, 20));
    spaced->Add(Entry(10, 10, 10, 20));
    Lay(spaced, 10, 50);
    EXPECT_EQ(30.0F, spaced->childrenMinHeight);
    EXPECT_EQ(50.0F, spaced->childrenMaxHeight);
    EXPECT_EQ(15.0F, spaced->entries->get_Item(0)->rect.height) << "(40 - 30) / (50 - 30) of each range";
    EXPECT_EQ(25.0F, spaced->entries->get_Item(1)->rect.y);

    GUILayoutGroup* halves = Group(true);
    for (int i = 0; i < 3; ++i)
        halves->Add(Entry(10, 10, 2.5F, 2.5F));
    Lay(halves, 10, 7.5F);
    const float expectedY[] = { 0, 2, 5 };  // 0, 2.5 and 5 rounded
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expectedY[i], halves->entries->get_Item(i)->rect.y) << i;
        EXPECT_EQ(2.0F, halves->entries->get_Item(i)->rect.height) << i;
    }
}

TEST_F(GUILayoutTest, AScrollGroup_WithContentWiderThanItsRoom_NeedsAHorizontalScrollbar_AndGivesTheContentItsWidth)
{
    GUIScrollGroup* view = Vu2Rid::New<GUIScrollGroup>();
    view->horizontalScrollbar = Style(0, 15);
    view->verticalScrollbar = Style(15, 0);
    GUILayoutEntry* content = Entry(300, 300, 10, 10);
    view->Add(content);
    view->CalcWidth();
    EXPECT_EQ(32.0F, view->minWidth) << "a scroll view's minimum is at most 32";
    view->SetHorizontal(0, 200);
    EXPECT_TRUE(view->needsHorizontalScrollbar);
    EXPECT_EQ(300.0F, view->clientWidth);
    EXPECT_EQ(200.0F, view->rect.width);
    EXPECT_EQ(300.0F, content->rect.width);
    view->CalcHeight();
    EXPECT_EQ(25.0F, view->minHeight) << "the content's 10 and the scrollbar's 15";
}

TEST_F(GUILayoutTest, AWordWrappedEntry_IsMeasuredAtTheWidthItWasGiven)
{
    GUIStyle* wrapping = Style();
    wrapping->set_wordWrap(true);
    GUIContent* text = Vu2Rid::New<GUIContent>(Vu2Rid::NewString("some words that wrap when the room is narrow"));
    for (float width : { 40.0F, 400.0F })
    {
        GUIWordWrapSizer* sizer = Vu2Rid::New<GUIWordWrapSizer>(wrapping, text, GUILayoutOptions());
        sizer->CalcWidth();
        sizer->SetHorizontal(0, width);
        sizer->CalcHeight();
        EXPECT_EQ(wrapping->CalcHeight(text, width), sizer->minHeight) << width;
        EXPECT_EQ(sizer->minHeight, sizer->maxHeight) << width;
    }
}

TEST_F(GUILayoutTest, Options_FixAClampAndStretchEntries_InArrayOrder_AndAWrongBoxRaises)
{
    GUILayoutEntry* fixed = Entry(40, 60, 10, 10);
    fixed->stretchWidth = 1;
    fixed->ApplyOptions(Options({ GUILayout::Width(120) }));
    EXPECT_EQ(120.0F, fixed->minWidth);
    EXPECT_EQ(120.0F, fixed->maxWidth);
    EXPECT_EQ(0, fixed->stretchWidth);

    struct Case
    {
        const char* what;
        int firstKind;
        float first;
        int secondKind;
        float second;
        float minWidth, maxWidth;
    } cases[] = {
        { "min 200 then max 100", GUILayoutOption::minWidth, 200, GUILayoutOption::maxWidth, 100, 100, 100 },
        { "max 100 then min 200", GUILayoutOption::maxWidth, 100, GUILayoutOption::minWidth, 200, 200, 200 },
        { "max 0 lowers the minimum", GUILayoutOption::minWidth, 50, GUILayoutOption::maxWidth, 0, 0, 0 },
    };
    for (const Case& c : cases)
    {
        GUILayoutEntry* entry = Entry(0, 0, 0, 0);
        entry->stretchWidth = 1;
        entry->ApplyOptions(Options({ Option(c.firstKind, c.first), Option(c.secondKind, c.second) }));
        EXPECT_EQ(c.minWidth, entry->minWidth) << c.what;
        EXPECT_EQ(c.maxWidth, entry->maxWidth) << c.what;
        EXPECT_EQ(0, entry->stretchWidth) << c.what;
    }

    GUILayoutGroup* row = Group(false);
    GUILayoutEntry* one = Entry(10, 10, 10, 10);
    GUILayoutEntry* two = Entry(10, 10, 10, 10);
    one->stretchWidth = 1;
    two->ApplyOptions(Options({ Option(GUILayoutOption::stretchWidth, (int32_t)2) }));
    row->Add(one);
    row->Add(two);
    Lay(row, 100, 10);
    EXPECT_EQ(37.0F, one->rect.width) << "10 + 80 / 3";
    EXPECT_EQ(63.0F, two->rect.width) << "two shares";

    EXPECT_EQ(0u, MessageRaisedBy([this] { Entry(0, 0, 0, 0)->ApplyOptions(Options({ Option(GUILayoutOption::stretchWidth, 2.0F) })); })
                      .find("InvalidCastException"));
    GUILayoutGroup* group = Group(true);
    group->ApplyOptions(Options({ Option(GUILayoutOption::spacing, (int32_t)6), GUILayout::Height(5) }));
    EXPECT_EQ(6.0F, group->spacing);
    EXPECT_TRUE(group->heightOptionGiven);
    EXPECT_FALSE(group->widthOptionGiven);
}

namespace
{
    // One owner's pass of an area with a vertical group of two buttons' rectangles.
    class GUILayoutRecordingTest : public GUILayoutTest
    {
    protected:
        struct Pass
        {
            Rect area, first, second;
            size_t boxIDs;
        };

        Pass Run(int type, bool styledGroup, bool skipSecond = false)
        {
            SetEvent(type, 0, 0);
            NextPass();
            GUILayoutUtility::Begin(77);
            Pass pass;
            GUILayout::BeginArea(Rect(50, 60, 200, 100));
            const size_t before = IDCount();
            GUILayout::BeginVertical(GUIContent::none, styledGroup ? m_Box : GUIStyle::get_none(), GUILayoutOptions());
            pass.boxIDs = IDCount() - before;
            pass.first = GUILayoutUtility::GetRect(GUIContent::none, m_Button, GUILayoutOptions());
            if (!skipSecond)
                pass.second = GUILayoutUtility::GetRect(GUIContent::none, m_Button, GUILayoutOptions());
            GUILayout::EndVertical();
            pass.area = static_cast<GUILayoutGroup*>(GUILayoutUtility::current->windows->entries->get_Item(0))->rect;
            GUILayout::EndArea();
            if (type == IMGUI::kLayout)
                GUILayoutUtility::Layout();
            return pass;
        }

        void SetUp() override
        {
            GUILayoutTest::SetUp();
            m_Button = Margins(4, 4, 2, 2);
            m_Button->set_fixedWidth(30);
            m_Button->set_fixedHeight(20);
            m_Box = Margins(0, 0, 0, 0, 5);
        }

        GUIStyle* m_Button = nullptr;
        GUIStyle* m_Box = nullptr;
    };
}

TEST_F(GUILayoutRecordingTest, TheSameCalls_GiveTheSameRectanglesInLayoutAndRepaint_FromTheAreasOrigin)
{
    const Pass layout = Run(IMGUI::kLayout, false);
    EXPECT_EQ(Rect(0, 0, 1, 1), layout.first) << "the layout event only records";
    const Pass repaint = Run(IMGUI::kRepaint, false);
    EXPECT_EQ(Rect(50, 60, 200, 100), repaint.area) << "the area takes the screen rect's size";
    EXPECT_EQ(Rect(0, 0, 30, 20), repaint.first) << "from (0, 0) inside the area's clip: the unstyled groups pass the margins up";
    EXPECT_EQ(Rect(0, 22, 30, 20), repaint.second) << "the larger margin between";
    Run(IMGUI::kLayout, false);  // as the GUI manager runs one before every event
    const Pass again = Run(IMGUI::kMouseDown, false);
    EXPECT_EQ(repaint.first, again.first);
    EXPECT_EQ(repaint.second, again.second);
    EXPECT_EQ(0u, repaint.boxIDs) << "an unstyled group draws no box";

    EXPECT_EQ(1u, Run(IMGUI::kLayout, true).boxIDs) << "a styled group draws its box (a box's control ID, new to the list)";
    const Pass styled = Run(IMGUI::kRepaint, true);
    EXPECT_EQ(Rect(5, 5, 30, 20), styled.first) << "the box's padding where it exceeds the margins";
}

TEST_F(GUILayoutRecordingTest, ACallMissingFromTheLayout_RaisesWithCursorCountAndType_AUsedEventAnswersTheDummy)
{
    Run(IMGUI::kLayout, false, true);
    const std::string message = MessageRaisedBy([this] { Run(IMGUI::kRepaint, false); });
    EXPECT_EQ(0u, message.find("ArgumentException")) << message;
    EXPECT_NE(std::string::npos, message.find("control 1")) << message;
    EXPECT_NE(std::string::npos, message.find("only 1 controls")) << message;
    EXPECT_NE(std::string::npos, message.find("doing 7")) << message;
    GetGUIState().m_GUIClipState.EndThroughException();

    Run(IMGUI::kLayout, false);
    GUILayoutGroup* recorded = GUILayoutUtility::current->windows;
    const int32_t areas = recorded->entries->get_Count();
    const Pass used = Run(IMGUI::kUsed, false);
    EXPECT_EQ(Rect(0, 0, 1, 1), used.first);
    EXPECT_EQ(Rect(0, 0, 1, 1), used.second);
    ASSERT_EQ(areas + 1, recorded->entries->get_Count()) << "the used event's area is a new group beyond the recorded ones";
    GUILayoutGroup* fresh = static_cast<GUILayoutGroup*>(recorded->entries->get_Item(areas));
    ASSERT_EQ(1, fresh->entries->get_Count()) << "holding only its new vertical group";
    EXPECT_EQ(0, static_cast<GUILayoutGroup*>(fresh->entries->get_Item(0))->entries->get_Count()) << "which is empty";

    EXPECT_EQ(0u, MessageRaisedBy([this] {
                      GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(TypeOfClass(Vu2Rid::ClassOf<GUILayoutEntry>()));
                  }).find("ArgumentException"));
}

TEST_F(GUILayoutRecordingTest, OwnerAndWindowTrees_WithEqualNumbersStayApart_AndALaidOutWindowKeepsItsPositionAndClampsItsSize)
{
    LayoutCache* owner = GUILayoutUtility::SelectIDList(9, false);
    LayoutCache* window = GUILayoutUtility::SelectIDList(9, true);
    EXPECT_NE(owner, window);
    EXPECT_EQ(window->topLevel, GUILayoutUtility::current->topLevel) << "the selected cache is current";
    EXPECT_EQ(owner, GUILayoutUtility::SelectIDList(9, false));

    GUI::DoWindow(9, Rect(30, 40, 500, 5), nullptr, GUIContent::none, nullptr, nullptr, false);
    GUILayoutGroup* root = Group(true);
    root->isWindow = true;
    root->windowId = 9;
    root->Add(Entry(100, 200, 50, 50));
    GUILayoutUtility::LayoutSingleGroup(root);
    EXPECT_EQ(Rect(30, 40, 200, 50), root->rect);
    EXPECT_EQ(Rect(30, 40, 200, 50), GUILayoutUtility::Internal_GetWindowRect(9)) << "handed back to the window";
}
