#include "UIFramework/Utility/SetPropertyUtility.h"

#include <cmath>
#include <limits>

#include "UIFramework/UIHelperTestSupport.h"

namespace UIHelperTests
{
    using ZuvevEngine::Color;
    using ZuvevEngine::UI::SetPropertyUtility;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

    class SetPropertyUtilityTest : public UIHelperTest
    {
    };

    TEST_F(SetPropertyUtilityTest, SetColor_ComparesEachComponentWithFloatEquality)
    {
        struct Case
        {
            Color stored;
            Color assigned;
            bool changed;
        };
        const Case cases[] = {
            {Color(1, 0, 0, 1), Color(1, 0, 0, 1), false},
            {Color(1, 0, 0, 1), Color(1, 0, 0, 0.5F), true},
            {Color(0, 0, 0, 1), Color(-0.0F, 0, 0, 1), false},
            {Color(kNaN, 0, 0, 1), Color(kNaN, 0, 0, 1), true},
        };
        for (const Case& c : cases)
        {
            Color field = c.stored;
            EXPECT_EQ(c.changed, SetPropertyUtility::SetColor(field, c.assigned)) << c.stored.r << " <- " << c.assigned.r;
            EXPECT_EQ(c.changed ? c.assigned.a : c.stored.a, field.a);
        }
        // A NaN colour written twice reports a change both times.
        Color field(1, 1, 1, 1);
        EXPECT_TRUE(SetPropertyUtility::SetColor(field, Color(kNaN, 0, 0, 1)));
        EXPECT_TRUE(SetPropertyUtility::SetColor(field, Color(kNaN, 0, 0, 1)));
    }

    TEST_F(SetPropertyUtilityTest, SetStruct_UsesTheValueTypesEquality)
    {
        float number = kNaN;
        EXPECT_FALSE(SetPropertyUtility::SetStruct(number, kNaN)) << "NaN over NaN";
        EXPECT_TRUE(SetPropertyUtility::SetStruct(number, 1.0F));
        EXPECT_EQ(1.0F, number);
        EXPECT_FALSE(SetPropertyUtility::SetStruct(number, 1.0F));
        bool flag = false;
        EXPECT_TRUE(SetPropertyUtility::SetStruct(flag, true));
        EXPECT_FALSE(SetPropertyUtility::SetStruct(flag, true));
        int32_t steps = 3;
        EXPECT_FALSE(SetPropertyUtility::SetStruct(steps, 3));
        EXPECT_TRUE(SetPropertyUtility::SetStruct(steps, 4));

        System::Object* a = Vu2Rid::New<System::Object>();
        System::Object* b = Vu2Rid::New<System::Object>();
        struct Case
        {
            FloatAndReference assigned;
            bool changed;
        };
        const Case cases[] = {
            {{1.0F, a}, false},
            {{2.0F, a}, true},
            {{1.0F, b}, true},
            {{1.0F, nullptr}, true},
        };
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            FloatAndReference field{1.0F, a};
            EXPECT_EQ(cases[i].changed, SetPropertyUtility::SetStruct(field, cases[i].assigned)) << i;
            EXPECT_EQ(cases[i].assigned.m_Reference, field.m_Reference) << i;
        }
    }

    TEST_F(SetPropertyUtilityTest, SetClass_NullsAndDestroyedEngineObjects)
    {
        System::Object* plain = nullptr;
        System::Object* other = Vu2Rid::New<System::Object>();
        EXPECT_FALSE(SetPropertyUtility::SetClass(plain, static_cast<System::Object*>(nullptr)));
        EXPECT_TRUE(SetPropertyUtility::SetClass(plain, other));
        EXPECT_FALSE(SetPropertyUtility::SetClass(plain, other));
        EXPECT_TRUE(SetPropertyUtility::SetClass(plain, static_cast<System::Object*>(nullptr)));
        EXPECT_EQ(nullptr, plain);

        ZuvevEngine::GameObject* gone = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Gone"));
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> field;
        EXPECT_TRUE(SetPropertyUtility::SetClass(field, gone));
        EXPECT_FALSE(SetPropertyUtility::SetClass(field, gone));
        ZuvevEngine::Object::DestroyImmediate(gone);
        EXPECT_FALSE(SetPropertyUtility::SetClass(field, static_cast<ZuvevEngine::GameObject*>(nullptr)));
        EXPECT_EQ(gone, field.Get()) << "the destroyed reference stays";
        ZuvevEngine::GameObject* fresh = Make("Fresh");
        EXPECT_TRUE(SetPropertyUtility::SetClass(field, fresh));
        EXPECT_EQ(fresh, field.Get());
    }
}
