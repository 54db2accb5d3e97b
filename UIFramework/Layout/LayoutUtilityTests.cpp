#include "UIFramework/Layout/LayoutUtility.h"

#include "UIFramework/UIHelperTestSupport.h"

namespace UIHelperTests
{
    using ZuvevEngine::RectTransform;
    using ZuvevEngine::UI::LayoutUtility;

    class LayoutUtilityTest : public UIHelperTest
    {
    protected:
        TestLayoutElement* Element(RectTransform* rect, float preferredWidth, int32_t priority)
        {
            TestLayoutElement* element = Add<TestLayoutElement>(rect);
            element->m_PreferredWidth = preferredWidth;
            element->m_LayoutPriority = priority;
            return element;
        }
    };

    TEST_F(LayoutUtilityTest, Resolution_HighestAnsweringPriorityWins_ThenTheLargestAnswer)
    {
        struct Answer
        {
            float preferredWidth;
            int32_t priority;
            bool enabled;
        };
        struct Case
        {
            const char* name;
            std::vector<Answer> answers;
            float expected;
            int source;   // index of the answer used, -1 for none
        };
        const Case cases[] = {
            {"negative claims nothing", {{-1.0F, 5, true}, {100.0F, 1, true}}, 100.0F, 1},
            {"equal priorities, largest", {{50.0F, 1, true}, {80.0F, 1, true}, {60.0F, 1, true}}, 80.0F, 1},
            {"higher priority, smaller", {{80.0F, 1, true}, {30.0F, 2, true}}, 30.0F, 1},
            {"disabled skipped", {{80.0F, 3, false}, {30.0F, 2, true}}, 30.0F, 1},
            {"none answers", {{-1.0F, 1, true}}, 0.0F, -1},
            {"no element", {}, 0.0F, -1},
        };
        for (const Case& c : cases)
        {
            RectTransform* rect = MakeRect(c.name);
            std::vector<TestLayoutElement*> elements;
            for (const Answer& a : c.answers)
            {
                elements.push_back(Element(rect, a.preferredWidth, a.priority));
                elements.back()->set_enabled(a.enabled);
            }
            System::Object* source = reinterpret_cast<System::Object*>(1);
            LayoutUtility::GetPreferredWidth(rect);   // makes the selectors
            EXPECT_EQ(c.expected, LayoutUtility::GetLayoutProperty(rect, LayoutUtility::s_PreferredWidth, 0.0F, source)) << c.name;
            EXPECT_EQ(c.source < 0 ? nullptr : static_cast<System::Object*>(elements[c.source]), source) << c.name;
            EXPECT_EQ(c.expected, LayoutUtility::GetPreferredSize(rect, 0)) << c.name;
            float min = -1.0F, preferred = -1.0F, flexible = -1.0F;
            LayoutUtility::GetSizes(rect, 0, min, preferred, flexible);
            EXPECT_EQ(c.expected, preferred) << c.name << ": the groups' one walk answers as the query";
        }
    }

    TEST_F(LayoutUtilityTest, Queries_PreferredIsNeverBelowMinimum_AndAxesPickTheirMeasures)
    {
        RectTransform* rect = MakeRect("Rect");
        TestLayoutElement* element = Add<TestLayoutElement>(rect);
        element->m_MinWidth = 120.0F;
        element->m_PreferredWidth = 80.0F;
        element->m_FlexibleWidth = 2.0F;
        element->m_MinHeight = 10.0F;
        element->m_PreferredHeight = 40.0F;
        element->m_FlexibleHeight = 3.0F;
        EXPECT_EQ(120.0F, LayoutUtility::GetPreferredWidth(rect));
        EXPECT_EQ(120.0F, LayoutUtility::GetMinSize(rect, 0));
        EXPECT_EQ(2.0F, LayoutUtility::GetFlexibleSize(rect, 0));
        EXPECT_EQ(10.0F, LayoutUtility::GetMinSize(rect, 1));
        EXPECT_EQ(40.0F, LayoutUtility::GetPreferredSize(rect, 1));
        EXPECT_EQ(3.0F, LayoutUtility::GetFlexibleSize(rect, 7)) << "any axis but 0 is the vertical one";
        EXPECT_EQ(0.0F, LayoutUtility::GetMinWidth(nullptr));
        for (int32_t axis : {0, 1})
        {
            float min, preferred, flexible;
            LayoutUtility::GetSizes(rect, axis, min, preferred, flexible);
            EXPECT_EQ(LayoutUtility::GetMinSize(rect, axis), min) << axis;
            EXPECT_EQ(LayoutUtility::GetPreferredSize(rect, axis), preferred) << axis;
            EXPECT_EQ(LayoutUtility::GetFlexibleSize(rect, axis), flexible) << axis;
        }
    }
}
