#include "EngineScriptingAPI/IMGUI/RectOffset.h"

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"

using EngineScriptingAPITest::OverTheEngine;

TEST_F(OverTheEngine, ANewRectOffset_IsZero_KeepsItsFourValues_AndSumsThem_UntilItsFinalizerFreesTheRecord)
{
    auto* offset = Vu2Rid::New<ZuvevEngine::RectOffset>();
    ASSERT_NE(nullptr, offset->m_NativePtr);
    EXPECT_EQ(nullptr, offset->m_OwnerStyle);
    EXPECT_EQ(0, offset->get_left());
    EXPECT_EQ(0, offset->get_bottom());
    EXPECT_EQ(0, offset->get_horizontal());

    offset->set_left(3);
    offset->set_right(4);
    offset->set_top(-2);
    offset->set_bottom(10);
    const ::RectOffset& record = *static_cast<const ::RectOffset*>(offset->m_NativePtr);
    EXPECT_EQ(3, record.left);
    EXPECT_EQ(4, record.right);
    EXPECT_EQ(-2, record.top);
    EXPECT_EQ(10, record.bottom);
    EXPECT_EQ(7, offset->get_horizontal());
    EXPECT_EQ(8, offset->get_vertical());

    offset->Finalize();
    EXPECT_EQ(nullptr, offset->m_NativePtr);
    offset->Finalize();  // nothing left to free
}

TEST_F(OverTheEngine, RectOffsetOfFourValues_SetsThemInOrder_AndAStylesOffsetIsNotFreedWithItsWrapper)
{
    auto* offset = Vu2Rid::New<ZuvevEngine::RectOffset>(1, 2, 3, 4);
    const ::RectOffset& record = *static_cast<const ::RectOffset*>(offset->m_NativePtr);
    EXPECT_EQ((::RectOffset{ 1, 2, 3, 4 }), record);
    EXPECT_NE(nullptr, offset->ToString());

    auto* style = Vu2Rid::New<ZuvevEngine::GUIStyle>();
    ZuvevEngine::RectOffset* padding = style->get_padding();
    EXPECT_EQ(style, padding->m_OwnerStyle);
    padding->set_left(5);
    padding->Finalize();
    EXPECT_NE(nullptr, padding->m_NativePtr) << "the record is the style's";
    EXPECT_EQ(5, static_cast<::GUIStyle*>(style->m_NativePtr)->m_Padding.left);
    style->Finalize();
    offset->Finalize();
}
