#include <gtest/gtest.h>

#include <string>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Runtime/TextRendering/Testing/FontFixture.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"

using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextMesh;
using TextRenderingPrivate::TextMeshGenerator;

namespace
{
    struct Registrations
    {
        uint32_t load, created, released;
    };
    Registrations Count()
    {
        return {GlobalCallbacks::Get().cleanupAfterLoad.GetNumRegistered(), GfxDevice::InitializeGfxDeviceResourcesCallbacks.GetNumRegistered(),
                GfxDevice::CleanupGfxDeviceResourcesCallbacks.GetNumRegistered()};
    }

    int s_Applied = 0;

    class TextRenderingModuleTest : public FontOnRecordingDeviceTest
    {
    protected:
        void TearDown() override
        {
            TextRenderingPrivate::CleanupTextRenderingModule();
            FontOnRecordingDeviceTest::TearDown();
        }
        Font& Baked()
        {
            Font& font = Track(FontTest::MakeBakedFont(u"abcdefghijklmnopqrstuvwxyz ", 10));
            font.m_LineSpacing = 12.0F;
            return font;
        }
    };
}

TEST_F(TextRenderingModuleTest, TheInterface_ForwardsEachSlot)
{
    TextRenderingPrivate::InitializeTextRenderingModule();
    const TextRendering::ITextRendering* text = TextRendering::GetITextRendering();
    ASSERT_NE(nullptr, text);
    Font& font = Baked();
    UTF16String ab("ab\ncd");
    TextMeshGenerator* generator =
        text->TMGenGet(ab, &font, 0, 0, 0.0F, 4.0F, 1.0F, true, false, ColorRGBA32(255, 255, 255, 255), 1.0F, 0, 0);
    ASSERT_NE(nullptr, generator);
    EXPECT_EQ(generator, TextMeshGenerator::Get(ab, &font, 0, 0, 0.0F, 4.0F, 1.0F, true, false, ColorRGBA32(255, 255, 255, 255), 1.0F, 0, 0));
    const Rectf rect(0.0F, 0.0F, 100.0F, 100.0F);
    EXPECT_EQ(Vector2f(10.0F, 12.0F), text->TMGenGetCursorPosition(generator, rect, 4));
    EXPECT_EQ(4, text->TMGenGetCursorIndexAtPosition(generator, rect, Vector2f(8.0F, 15.0F)));
    UTF16String abcd("abcd");
    EXPECT_EQ(font.GetNumCharactersThatFitWithinWidth(abcd, 25.0F, 0, 0), text->FontGetNumCharactersThatFitWithinWidth(&font, abcd, 25.0F, 0, 0));
    EXPECT_EQ(2, text->FontGetNumCharactersThatFitWithinWidth(&font, abcd, 25.0F, 0, 0));
    text->TMGenFlush();
    EXPECT_EQ(0u, TextMeshGenerator::CachedCount());
}

TEST_F(TextRenderingModuleTest, Cleanup_LeavesNoSlotOrCallback_AndASecondInitialisationRegistersOnce)
{
    TextRenderingPrivate::CleanupTextRenderingModule();
    const Registrations before = Count();
    TextRenderingPrivate::InitializeTextRenderingModule();
    TextRenderingPrivate::InitializeTextRenderingModule();
    const Registrations during = Count();
    EXPECT_EQ(before.load + 1, during.load);
    EXPECT_EQ(before.created + 1, during.created);
    EXPECT_EQ(before.released + 1, during.released);
    ASSERT_NE(nullptr, gPlayerLoopCallbacks.TextRenderingGarbageCollect);

    // The slot collects.
    Font& font = Baked();
    TextMeshGenerator::Get(UTF16String("ab"), &font, 0, 0, 0.0F, 4.0F, 1.0F, true, false, ColorRGBA32(255, 255, 255, 255), 1.0F, 0, 0);
    gPlayerLoopCallbacks.TextRenderingGarbageCollect();
    EXPECT_EQ(1u, TextMeshGenerator::CachedCount()) << "used this frame";

    TextRenderingPrivate::CleanupTextRenderingModule();
    EXPECT_EQ(nullptr, TextRendering::GetITextRendering());
    EXPECT_EQ(nullptr, gPlayerLoopCallbacks.TextRenderingGarbageCollect);
    const Registrations after = Count();
    EXPECT_EQ(before.load, after.load);
    EXPECT_EQ(before.created, after.created);
    EXPECT_EQ(before.released, after.released);
    EXPECT_EQ(0u, TextMeshGenerator::CachedCount()) << "cleanup flushes";
}

TEST_F(TextRenderingModuleTest, ADeviceReset_EmptiesEachGlyphCacheAtItsSize_AndRebuildsEachTextMeshOnce_AndLoadsFlush)
{
    if (FontTest::FacePath("DejaVu Sans").empty())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    TextRenderingPrivate::InitializeTextRenderingModule();
    GetGraphicsCaps().maxTextureSize = 4096;
    Font& dynamic = Track(FontTest::MakeDynamicFont(16));
    const std::u16string letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    ASSERT_TRUE(dynamic.CacheFontForText(reinterpret_cast<const uint16_t*>(letters.data()), (int)letters.size(), 90, 1.0F, 0,
                                         std::vector<TextRenderingPrivate::TextFormatChange>()));
    ASSERT_FALSE(dynamic.GetCharacterCache().empty());
    const uint32_t width = dynamic.m_TextureWidth, height = dynamic.m_TextureHeight;
    ASSERT_GT(width * height, 256u * 256u) << "the cache grew";

    Font& baked = Baked();
    Zuvev::GameObject& sign = NewGameObject("Sign");
    TextMesh& mesh = Add<TextMesh>(sign, TextMesh::GetClassIDStatic());
    mesh.m_Font = &baked;
    mesh.SetText("ab");
    ASSERT_EQ(1u, TextMeshGenerator::CachedCount());
    s_Applied = 0;
    TextRenderingPrivate::SetApplyToMeshFunction([](Object& object) {
        ++s_Applied;
        static_cast<TextMesh&>(object).ApplyToMesh();
    });

    GfxDevice::CleanupGfxDeviceResourcesCallbacks.Invoke();
    EXPECT_EQ(0u, TextMeshGenerator::CachedCount());
    GfxDevice::InitializeGfxDeviceResourcesCallbacks.Invoke();
    EXPECT_TRUE(dynamic.GetCharacterCache().empty());
    EXPECT_EQ(width, dynamic.m_TextureWidth);
    EXPECT_EQ(height, dynamic.m_TextureHeight);
    EXPECT_EQ(1, s_Applied);
    EXPECT_EQ(12u, mesh.GetMesh()->GetVertexCount());
    EXPECT_EQ(1u, TextMeshGenerator::CachedCount()) << "regenerated into the emptied cache";

    GlobalCallbacks::Get().cleanupAfterLoad.Invoke();
    EXPECT_EQ(0u, TextMeshGenerator::CachedCount());
    // The text meshes' own hook does the same without the count.
    TextRenderingPrivate::SetApplyToMeshFunction([](Object& object) { static_cast<TextMesh&>(object).ApplyToMesh(); });
}
