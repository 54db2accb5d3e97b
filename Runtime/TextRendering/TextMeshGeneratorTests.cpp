#include <gtest/gtest.h>

#include <string>

#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/Testing/FontFixture.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"

using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextMeshGenerator;

namespace
{
    // A baked font of advance 10 and lines of 12, and a time manager whose
    // frames the test steps.
    class TextMeshGeneratorTest : public FontOnRecordingDeviceTest
    {
    protected:
        void SetUp() override
        {
            FontOnRecordingDeviceTest::SetUp();
            Object* made = Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
            m_Time = dynamic_cast<TimeManager*>(made);
            ASSERT_NE(nullptr, m_Time);
            SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
            StartTimeManagerAtZero(*m_Time);
            m_Font = &Track(FontTest::MakeBakedFont(u"abcdefghijklmnopqrstuvwxyz ", 10));
            m_Font->m_LineSpacing = 12.0F;
            m_Font->m_Ascent = 8.0F;
        }
        void TearDown() override
        {
            TextMeshGenerator::Flush();
            SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
            DestroySingleObject(m_Time);
            FontOnRecordingDeviceTest::TearDown();
        }

        TextMeshGenerator* Get(const char16_t* units, int anchor = 0, int alignment = 0, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255),
                               int fontSize = 0)
        {
            const std::u16string text(units);
            UTF16String borrowed;
            borrowed.BorrowString(reinterpret_cast<const uint16_t*>(text.data()), (int)text.size());
            return TextMeshGenerator::Get(borrowed, m_Font, anchor, alignment, 0.0F, 4.0F, 1.0F, true, false, color, 1.0F, fontSize, 0);
        }
        void NextFrames(int frames)
        {
            for (int i = 0; i < frames; ++i)
                m_Time->Update();
        }

        TimeManager* m_Time = nullptr;
        Font* m_Font = nullptr;
    };
}

TEST_F(TextMeshGeneratorTest, EqualRequests_ShareAGenerator_AndAnyDifferenceMakesAnother)
{
    TextMeshGenerator* first = Get(u"ab");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, Get(u"ab"));
    TextMeshGenerator* faded = Get(u"ab", 0, 0, ColorRGBA32(255, 255, 255, 254));
    EXPECT_NE(first, faded);
    EXPECT_EQ(first, Get(u"ab", 9, 2)) << "anchor 9 matches any anchor and alignment";
    EXPECT_NE(first, Get(u"ab", 4, 1));
    EXPECT_NE(first, Get(u"abc"));
    EXPECT_EQ(4u, TextMeshGenerator::CachedCount());
    EXPECT_EQ(Get(u"x", 4, 1), Get(u"x", 4, 3)) << "alignment 3 follows the anchor";

    // A bitmap font ignores the size: warned once, when made, and served as size 0.
    LogCapture log;
    TextMeshGenerator* sized = Get(u"ab", 0, 0, ColorRGBA32(255, 255, 255, 255), 12);
    EXPECT_EQ(first, sized);
    EXPECT_EQ(0u, log.Count("Font size and style overrides are only supported for dynamic fonts.")) << "the size-0 generator existed";
    Get(u"cd", 0, 0, ColorRGBA32(255, 255, 255, 255), 12);
    Get(u"cd", 0, 0, ColorRGBA32(255, 255, 255, 255), 12);
    EXPECT_EQ(1u, log.Count("Font size and style overrides are only supported for dynamic fonts."));
}

TEST_F(TextMeshGeneratorTest, Collection_KeepsFiveUnusedFrames_AndFlushEmptiesTheCache)
{
    Get(u"ab");
    NextFrames(5);
    TextMeshGenerator::GarbageCollect();
    EXPECT_EQ(1u, TextMeshGenerator::CachedCount());
    Get(u"cd");
    NextFrames(1);
    TextMeshGenerator::GarbageCollect();
    ASSERT_EQ(1u, TextMeshGenerator::CachedCount()) << "six frames unused";
    Mesh* mesh = Get(u"cd")->GetMesh();
    const int meshID = mesh->GetInstanceID();
    TextMeshGenerator::Flush();
    EXPECT_EQ(0u, TextMeshGenerator::CachedCount());
    EXPECT_EQ(nullptr, Object::IDToPointer(meshID)) << "the mesh goes with its generator";
}

TEST_F(TextMeshGeneratorTest, TheMesh_HoldsEveryQuad_AndIndexesTheGlyphs)
{
    TextMeshGenerator* generator = Get(u"a b");
    Mesh& mesh = *generator->GetMesh();
    EXPECT_EQ(16u, mesh.GetVertexCount());
    EXPECT_EQ(61, mesh.GetHideFlags());
    EXPECT_EQ(30.0F, generator->GetBounds().width);
    EXPECT_EQ(12.0F, generator->GetBounds().height);
    EXPECT_EQ(15.0F, mesh.GetBounds().GetCenter().x);
    EXPECT_EQ(6.0F, mesh.GetBounds().GetCenter().y);

    // Past the stack's index buffer: 400 glyphs.
    const std::u16string many(400, u'a');
    TextMeshGenerator* large = Get(many.c_str());
    EXPECT_EQ(1604u, large->GetMesh()->GetVertexCount());
}

TEST_F(TextMeshGeneratorTest, CursorIndexAtAPoint_IsTheNearestOnTheLineThere)
{
    // "ab\ncd": cursors (0,0) (10,0) (20,0), then (0,12) (10,12) (20,12).
    TextMeshGenerator* generator = Get(u"ab\ncd");
    const Rectf rect(0.0F, 0.0F, 100.0F, 100.0F);
    struct Case
    {
        float x, y;
        int index;
    };
    const Case cases[] = {{1, 5, 0},  {6, 5, 1},  {14, 5, 1}, {16, 5, 2}, {50, 5, 2},  {-5, 5, 0},
                          {4, 15, 3}, {6, 15, 4}, {30, 15, 5}, {6, 50, 5}, {6, -20, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.index, generator->GetCursorIndexAtPosition(rect, Vector2f(c.x, c.y))) << c.x << ", " << c.y;
    EXPECT_EQ(Vector2f(10.0F, 12.0F), generator->GetCursorPosition(rect, 4));
    EXPECT_EQ(Vector2f(0.0F, 0.0F), generator->GetCursorPosition(rect, -3));
    EXPECT_EQ(Vector2f(20.0F, 12.0F), generator->GetCursorPosition(rect, 99));

    // Middle centre in the rectangle: the block of 24 sits in the middle.
    TextMeshGenerator* centred = Get(u"ab\ncd", 4, 1);
    EXPECT_EQ(Vector2f(50.0F, 38.0F), centred->GetTextOffset(rect));
}
