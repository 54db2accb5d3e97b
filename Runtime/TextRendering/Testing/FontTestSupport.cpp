#include "Runtime/TextRendering/Testing/FontTestSupport.h"

#include <fstream>
#include <iterator>

#include "Platform/Fonts/PlatformFonts.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/DynamicFontData.h"

namespace FontTest
{
    const std::string& FacePath(const std::string& family, bool bold, bool italic)
    {
        static std::map<std::tuple<std::string, bool, bool>, std::string> found;
        const auto key = std::make_tuple(family, bold, italic);
        auto known = found.find(key);
        if (known != found.end())
            return known->second;
        PlatformFontDescriptor match;
        std::string path;
        if (PlatformMatchFontDescriptor(family, bold, italic, match))
            path = match.path;
        return found.emplace(key, path).first->second;
    }

    std::vector<char> ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    namespace
    {
        // Programs whose set-up registers classes without initialising them
        // still get FreeType.
        void EnsureFontClassInitialized()
        {
            if (!TextRenderingPrivate::g_ftLibInit)
                TextRenderingPrivate::Font::InitializeClass();
        }

        void AttachTextureAndMaterial(TextRenderingPrivate::Font& font)
        {
            Texture2D* texture = CreateObjectFromCode<Texture2D>();
            texture->SetIsReadable(false);
            Zuvev::Material* material = CreateObjectFromCode<Zuvev::Material>();
            // A saved texture property, as a stored material holds it.
            material->GetWritableSavedProperties().m_TexEnvs[DadedoRoz::FastPropertyName("_MainTex")].m_Texture = PPtr<Texture>(texture);
            font.m_Texture = texture;
            font.m_DefaultMaterial = material;
        }
    }

    TextRenderingPrivate::Font& MakeDynamicFont(int fontSize, bool embed, const std::vector<std::string>& names)
    {
        using TextRenderingPrivate::Font;
        EnsureFontClassInitialized();
        Font* font = CreateObjectFromCode<Font>(kDefaultAwakeFromLoad);
        font->SetName("Test Font");
        font->m_ConvertCase = TextRenderingPrivate::kDynamicFont;
        font->m_FontSize = fontSize;
        if (embed)
            font->m_FontData = ReadFile(FacePath("DejaVu Sans"));
        font->m_FontNames = names;
        if (font->m_FontNames.empty())
            font->m_FontNames.push_back("DejaVu Sans");
        AttachTextureAndMaterial(*font);
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *font;
    }

    TextRenderingPrivate::Font& MakeBakedFont(const std::u16string& glyphs, int fontSize)
    {
        using TextRenderingPrivate::Font;
        Font* font = CreateObjectFromCode<Font>(kDefaultAwakeFromLoad);
        font->SetName("Baked Font");
        font->m_FontSize = fontSize;
        for (size_t i = 0; i < glyphs.size(); ++i)
        {
            Font::CharacterInfo info;
            info.index = glyphs[i];
            info.uv = Rectf((float)i / 64.0F, 1.0F, 1.0F / 64.0F, -1.0F / 64.0F);
            info.vert = Rectf(0.0F, 0.0F, (float)fontSize, -(float)fontSize);
            info.advance = (float)fontSize;
            font->m_CharacterRects.push_back(info);
        }
        AttachTextureAndMaterial(*font);
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *font;
    }

    void DestroyFont(TextRenderingPrivate::Font& font)
    {
        Object* material = font.m_DefaultMaterial;
        Object* texture = font.m_Texture;
        DestroySingleObject(&font);
        if (material != nullptr)
            DestroySingleObject(material);
        if (texture != nullptr)
            DestroySingleObject(texture);
    }

    TableFontResolver::TableFontResolver()
    {
        TextRenderingPrivate::DynamicFontMap::StaticDestroy();
        SetSystemFontResolver(this);
    }

    TableFontResolver::~TableFontResolver()
    {
        SetSystemFontResolver(nullptr);
        TextRenderingPrivate::DynamicFontMap::StaticDestroy();
    }

    void TableFontResolver::Add(const std::string& family, bool bold, bool italic, const std::string& path, const std::string& answerFamily,
                                bool answerBold, bool answerItalic)
    {
        SystemFontDescription& answer = m_Answers[std::make_tuple(family, bold, italic)];
        answer.path = path;
        answer.familyName = answerFamily.empty() ? family : answerFamily;
        answer.fontName = answer.familyName;
        answer.bold = answerFamily.empty() ? bold : answerBold;
        answer.italic = answerFamily.empty() ? italic : answerItalic;
    }

    SystemFontDescription TableFontResolver::Resolve(const std::string& family, bool bold, bool italic)
    {
        ++m_Total;
        ++m_Questions[family];
        auto found = m_Answers.find(std::make_tuple(family, bold, italic));
        return found != m_Answers.end() ? found->second : SystemFontDescription();
    }

    int TableFontResolver::Questions(const std::string& family) const
    {
        auto found = m_Questions.find(family);
        return found != m_Questions.end() ? found->second : 0;
    }
}
