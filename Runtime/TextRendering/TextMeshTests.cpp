#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/Testing/FontFixture.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"

using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextMesh;
using TextRenderingPrivate::TextMeshGenerator;

namespace
{
    class TextMeshTest : public FontOnRecordingDeviceTest
    {
    protected:
        void TearDown() override
        {
            TextMeshGenerator::Flush();
            FontOnRecordingDeviceTest::TearDown();
        }
        // Advance 10, lines of 12, one pixel a unit.
        Font& Baked()
        {
            Font& font = Track(FontTest::MakeBakedFont(u"abcdefghijklmnopqrstuvwxyz ", 10));
            font.m_LineSpacing = 12.0F;
            font.m_Ascent = 8.0F;
            font.m_PixelScale = 1.0F;
            return font;
        }
        TextMesh& MakeTextMesh(Font& font, const char* name = "Sign")
        {
            Zuvev::GameObject& gameObject = NewGameObject(name);
            TextMesh& mesh = Add<TextMesh>(gameObject, TextMesh::GetClassIDStatic());
            mesh.m_Font = &font;
            return mesh;
        }
        static void ExpectSameFields(const TextMesh& a, const TextMesh& b)
        {
            EXPECT_EQ(a.m_Text, b.m_Text);
            EXPECT_EQ(a.m_OffsetZ, b.m_OffsetZ);
            EXPECT_EQ(a.m_CharacterSize, b.m_CharacterSize);
            EXPECT_EQ(a.m_LineSpacing, b.m_LineSpacing);
            EXPECT_EQ(a.m_Anchor, b.m_Anchor);
            EXPECT_EQ(a.m_Alignment, b.m_Alignment);
            EXPECT_EQ(a.m_TabSize, b.m_TabSize);
            EXPECT_EQ(a.m_FontSize, b.m_FontSize);
            EXPECT_EQ(a.m_FontStyle, b.m_FontStyle);
            EXPECT_EQ(a.m_RichText, b.m_RichText);
            EXPECT_EQ(a.m_Font.GetInstanceID(), b.m_Font.GetInstanceID());
            EXPECT_EQ(a.m_Color.r, b.m_Color.r);
            EXPECT_EQ(a.m_Color.g, b.m_Color.g);
            EXPECT_EQ(a.m_Color.b, b.m_Color.b);
            EXPECT_EQ(a.m_Color.a, b.m_Color.a);
        }
    };
}

TEST_F(TextMeshTest, Version3_ReadsBackEqual_ThroughTheStreamedTheSwappedAndTheTypeTreeReaders)
{
    Font& font = Baked();
    TextMesh& source = *CreateObjectFromCode<TextMesh>();
    source.m_Text = "Gr\xc3\xbc\xc3\x9f" "e";
    source.m_OffsetZ = -2.5F;
    source.m_CharacterSize = 0.25F;
    source.m_LineSpacing = 1.5F;
    source.m_Anchor = 7;
    source.m_Alignment = 2;
    source.m_TabSize = 3.0F;
    source.m_FontSize = 24;
    source.m_FontStyle = 3;
    source.m_RichText = false;
    source.m_Font = &font;
    source.m_Color = ColorRGBA32(1, 2, 3, 4);
    ObjectFields<TextMesh> sourceFields{source};
    const std::vector<uint8_t> bytes = WriteToBytes(sourceFields);

    TextMesh& streamed = *CreateObjectFromCode<TextMesh>();
    ObjectFields<TextMesh> streamedFields{streamed};
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, streamedFields));
    ExpectSameFields(source, streamed);

    const std::vector<uint8_t> swappedBytes = WriteInByteOrder<true>(sourceFields);
    TextMesh& swapped = *CreateObjectFromCode<TextMesh>();
    ObjectFields<TextMesh> swappedFields{swapped};
    EXPECT_EQ(bytes.size(), ReadFromBytes<true>(swappedBytes, swappedFields));
    ExpectSameFields(source, swapped);

    TypeTree tree;
    GenerateTypeTreeOf(sourceFields, tree);
    TextMesh& safe = *CreateObjectFromCode<TextMesh>();
    ObjectFields<TextMesh> safeFields{safe};
    EXPECT_EQ(bytes.size(), SafeReadFromBytes(bytes, tree, safeFields));
    ExpectSameFields(source, safe);

    for (TextMesh* mesh : {&source, &streamed, &swapped, &safe})
        DestroySingleObject(mesh);
}

TEST_F(TextMeshTest, AnchorAndAlignment_PlaceTheMeshAgainstTheOrigin)
{
    Font& font = Baked();
    struct Case
    {
        int anchor, alignment;
        float centerX, centerY;
    };
    // "ab": a block of 20 by 12 pixels, one unit each.
    const Case cases[] = {
        {4, 1, 0.0F, 0.0F},     // centred on the object
        {0, 2, 10.0F, -6.0F},   // from the origin to +x, and down
        {0, 0, 10.0F, -6.0F},
        {8, 2, -10.0F, 6.0F},
    };
    for (const Case& c : cases)
    {
        TextMesh& mesh = MakeTextMesh(font);
        mesh.m_Anchor = (int16_t)c.anchor;
        mesh.m_Alignment = (int16_t)c.alignment;
        mesh.SetText("ab");
        const AABB& bounds = mesh.GetMesh()->GetBounds();
        EXPECT_FLOAT_EQ(c.centerX, bounds.GetCenter().x) << c.anchor << " " << c.alignment;
        EXPECT_FLOAT_EQ(c.centerY, bounds.GetCenter().y) << c.anchor << " " << c.alignment;
        EXPECT_EQ(12u, mesh.GetMesh()->GetVertexCount());
    }
}

TEST_F(TextMeshTest, SettingTheSameText_DoesNotRegenerate_AndARendererAddedLaterGetsTheMeshAndMaterial)
{
    Font& font = Baked();
    TextMesh& mesh = MakeTextMesh(font);
    mesh.SetText("abc");
    Mesh* own = mesh.GetMesh();
    EXPECT_EQ(16u, own->GetVertexCount());
    own->Clear(true);
    mesh.SetText("abc");
    EXPECT_EQ(0u, own->GetVertexCount()) << "the same text: no generation";
    mesh.SetText("ab");
    EXPECT_EQ(12u, own->GetVertexCount());

    MeshRenderer& renderer = Add<MeshRenderer>(mesh.GetGameObject(), MeshRenderer::GetClassIDStatic());
    EXPECT_EQ(own, static_cast<Mesh*>(renderer.GetSharedMesh()));
    ASSERT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(font.m_DefaultMaterial.GetInstanceID(), renderer.GetMaterial(0).GetInstanceID());
}

TEST_F(TextMeshTest, ADynamicFontAt600_IsGeneratedAt500)
{
    if (FontTest::FacePath("DejaVu Sans").empty())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    GetGraphicsCaps().maxTextureSize = 4096;
    Font& font = Track(FontTest::MakeDynamicFont(16));
    TextMesh& mesh = MakeTextMesh(font);
    mesh.m_FontSize = 600;
    mesh.SetText("a");
    std::set<int> sizes;
    for (const Font::CharacterInfo& info : font.GetCharacterCache())
        sizes.insert(info.size);
    EXPECT_EQ(std::set<int>({500}), sizes);
}
