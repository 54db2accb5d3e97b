#include "Tools/DataWriter/BuiltinFonts.h"

#include <fstream>
#include <iterator>

#include "Platform/Fonts/PlatformFonts.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Tools/DataWriter/BuiltinMeshes.h"
#include "Tools/DataWriter/MadeObjects.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    // The local IDs of the built-in resource table (BuiltinResourceManager).
    const int64_t kFontMaterialID = 10100;
    const int64_t kFontShaderID = 10101;
    const int64_t kFontID = 10102;
    const int64_t kFontTextureID = 10103;
    const char* const kName = "Arial.ttf";
}

bool BuiltinFonts::AddTo(SerializedFileWriter& writer, std::vector<Object*>& made)
{
    PlatformFontDescriptor face;
    if (!PlatformMatchFontDescriptor("DejaVu Sans", false, false, face))
        return false;
    std::ifstream file(face.path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto* font = ProduceMadeObject<TextRenderingPrivate::Font>(made);
    auto* texture = ProduceMadeObject<Texture2D>(made);
    auto* material = ProduceMadeObject<Zuvev::Material>(made);
    // The shader itself is written by the shader set under its local ID: a
    // stand-in object of the class carries the reference there.
    auto* shader = ProduceMadeObject<Shader>(made);
    if (bytes.empty() || font == nullptr || texture == nullptr || material == nullptr || shader == nullptr ||
        !texture->InitTexture(256, 256, kTexFormatAlpha8, 0, 1, 1, 0))
        return false;
    texture->SetName(kName);
    texture->SetIsReadable(false);
    material->SetName(kName);
    material->SetShader(shader);
    material->GetWritableSavedProperties().m_TexEnvs[DadedoRoz::FastPropertyName("_MainTex")].m_Texture = PPtr<Texture>(texture);
    font->SetName(kName);
    font->m_ConvertCase = TextRenderingPrivate::kDynamicFont;
    font->m_FontSize = 16;
    font->m_FontData = std::move(bytes);
    font->m_FontNames = {"DejaVu Sans"};
    font->m_Texture = texture;
    font->m_DefaultMaterial = material;
    writer.MapInstanceID(shader->GetInstanceID(), 0, kFontShaderID);
    writer.AddObject(*material, kFontMaterialID);
    writer.AddObject(*font, kFontID);
    writer.AddObject(*texture, kFontTextureID);
    return true;
}

bool BuiltinFonts::AddMeshesAndFontsTo(SerializedFileWriter& writer, std::vector<Object*>& made)
{
    return BuiltinMeshes::AddTo(writer, made) && AddTo(writer, made);
}
