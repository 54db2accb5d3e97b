#include "EngineScriptingAPI/IMGUI/RectOffsetStandIn.h"

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "Runtime/IMGUI/RectOffset.h"

using EngineScriptingAPITest::OverTheEngine;

TEST_F(OverTheEngine, ANewRectOffset_IsZero_KeepsItsFourValues_AndSumsThem_UntilItsFinalizerFreesTheRecord)
{
    auto* offset = Vu2Rid::New<ZuvevEngine::RectOffset>();
    ASSERT_NE(nullptr, offset->m_Ptr);
    EXPECT_EQ(0, offset->get_left());
    EXPECT_EQ(0, offset->get_bottom());
    EXPECT_EQ(0, offset->get_horizontal());

    offset->set_left(3);
    offset->set_right(4);
    offset->set_top(-2);
    offset->set_bottom(10);
    const ::RectOffset& record = *static_cast<const ::RectOffset*>(offset->m_Ptr);
    EXPECT_EQ(3, record.left);
    EXPECT_EQ(4, record.right);
    EXPECT_EQ(-2, record.top);
    EXPECT_EQ(10, record.bottom);
    EXPECT_EQ(7, offset->get_horizontal());
    EXPECT_EQ(8, offset->get_vertical());

    offset->Finalize();
    EXPECT_EQ(nullptr, offset->m_Ptr);
    offset->Finalize();  // nothing left to free
}
