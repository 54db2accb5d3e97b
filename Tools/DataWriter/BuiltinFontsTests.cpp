#include "Tools/DataWriter/BuiltinFonts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "Platform/Fonts/PlatformFonts.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    class BuiltinFontsTest : public SceneTest::SceneFixture
    {
    };
}

TEST_F(BuiltinFontsTest, ArialTtf_IsADynamicFontEmbeddingDejaVuSans_WithItsAlpha8TextureAndMaterial)
{
    SerializedFileWriter writer;
    std::vector<Object*> made;
    ASSERT_TRUE(BuiltinFonts::AddTo(writer, made));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
    for (Object* object : made)
        DestroySingleObject(object);
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    EXPECT_EQ(TextRenderingPrivate::Font::GetClassIDStatic(), file->GetClassID(10102));
    EXPECT_EQ(Texture2D::GetClassIDStatic(), file->GetClassID(10103));
    EXPECT_EQ(Zuvev::Material::GetClassIDStatic(), file->GetClassID(10100));

    bool changed = false;
    auto* font = CreateObjectFromCode<TextRenderingPrivate::Font>();
    file->ReadObject(10102, kCreateObjectDefault, false, nullptr, &changed, *font);
    EXPECT_STREQ("Arial.ttf", font->GetName());
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(16, font->m_FontSize);
    EXPECT_EQ(std::vector<std::string>{"DejaVu Sans"}, font->m_FontNames);
    PlatformFontDescriptor face;
    ASSERT_TRUE(PlatformMatchFontDescriptor("DejaVu Sans", false, false, face));
    std::ifstream dejaVu(face.path, std::ios::binary);
    EXPECT_EQ(std::vector<char>((std::istreambuf_iterator<char>(dejaVu)), std::istreambuf_iterator<char>()), font->m_FontData);

    auto* texture = CreateObjectFromCode<Texture2D>();
    file->ReadObject(10103, kCreateObjectDefault, false, nullptr, &changed, *texture);
    EXPECT_STREQ("Arial.ttf", texture->GetName());
    EXPECT_EQ(kTexFormatAlpha8, texture->GetDataFormat());
    EXPECT_FALSE(texture->IsReadable());

    auto* material = CreateObjectFromCode<Zuvev::Material>();
    file->ReadObject(10100, kCreateObjectDefault, false, nullptr, &changed, *material);
    EXPECT_STREQ("Arial.ttf", material->GetName());
    EXPECT_EQ(1u, material->GetSavedProperties().m_TexEnvs.count(DadedoRoz::FastPropertyName("_MainTex")));
    for (Object* object : {static_cast<Object*>(font), static_cast<Object*>(texture), static_cast<Object*>(material)})
        DestroySingleObject(object);
}
