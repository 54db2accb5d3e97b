#include "EngineScriptingAPI/Text/Font.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Rendering/Material.h"
#include "EngineScriptingAPI/Text/TextGenerator.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace TextRenderingPrivate
{
    class Font;
    class TextMesh;
}

VU2RID_DESCRIBE(ZuvevEngine::Font::FontTextureRebuildCallback) { c.NestedIn<ZuvevEngine::Font>(); }
VU2RID_DESCRIBE(ZuvevEngine::Font)
{
    VU2RID_PRIVATE_FIELD(m_FontTextureRebuildCallback);
    VU2RID_METHOD(get_material);
    VU2RID_METHOD(HasCharacter);
    VU2RID_METHOD(get_dynamic);
    VU2RID_METHOD(get_fontSize);
    VU2RID_STATIC_FIELD(textureRebuilt);
    VU2RID_METHOD(add_textureRebuilt);
    VU2RID_METHOD(remove_textureRebuilt);
    VU2RID_PRIVATE_METHOD(InvokeTextureRebuilt_Internal);
}
VU2RID_DESCRIBE(ZuvevEngine::TextMesh)
{
    VU2RID_METHOD(get_text);
    VU2RID_METHOD(set_text);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<TextRenderingPrivate::Font> FontArgument;
    typedef ReadOnlyScriptingObjectOfType<TextRenderingPrivate::TextMesh> TextMeshArgument;

    Font::RebuiltListener* Font::textureRebuilt;

    Material* Font::get_material()
    {
        return Detail::Wrapper<Material>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(FontArgument), "ZuvevEngine.Font::get_material()")(Handle(this)));
    }
    bool Font::HasCharacter(char16_t c)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(FontArgument, char16_t), "ZuvevEngine.Font::HasCharacter(System.Char)")(Handle(this), c);
    }
    bool Font::get_dynamic() { return ZUVEV_INTERNAL_CALL(bool (*)(FontArgument), "ZuvevEngine.Font::get_dynamic()")(Handle(this)); }
    int32_t Font::get_fontSize() { return ZUVEV_INTERNAL_CALL(int (*)(FontArgument), "ZuvevEngine.Font::get_fontSize()")(Handle(this)); }

    void Font::add_textureRebuilt(RebuiltListener* value) { textureRebuilt = Vu2Rid::Combine(textureRebuilt, value); }
    void Font::remove_textureRebuilt(RebuiltListener* value) { textureRebuilt = Vu2Rid::Remove(textureRebuilt, value); }

    void Font::InvokeTextureRebuilt_Internal(Font* font)
    {
        if (textureRebuilt != nullptr)
            textureRebuilt->Invoke(font);
        if (font == nullptr)
            Vu2Rid::RaiseNullReference();
        if (font->m_FontTextureRebuildCallback != nullptr)
            font->m_FontTextureRebuildCallback->Invoke();
    }

    System::String* TextMesh::get_text()
    {
        return Detail::String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(TextMeshArgument), "ZuvevEngine.TextMesh::get_text()")(Handle(this)));
    }
    void TextMesh::set_text(System::String* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(TextMeshArgument, ICallString), "ZuvevEngine.TextMesh::set_text(System.String)")(Handle(this),
                                                                                                                   Detail::Text(value));
    }

    void RegisterTextClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<FontStyle>(image, nameSpace, "FontStyle",
                                        {{"Normal", FontStyle::Normal},
                                         {"Bold", FontStyle::Bold},
                                         {"Italic", FontStyle::Italic},
                                         {"BoldAndItalic", FontStyle::BoldAndItalic}});
        Vu2Rid::RegisterEnum<TextAnchor>(image, nameSpace, "TextAnchor",
                                         {{"UpperLeft", TextAnchor::UpperLeft},
                                          {"UpperCenter", TextAnchor::UpperCenter},
                                          {"UpperRight", TextAnchor::UpperRight},
                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                          {"MiddleRight", TextAnchor::MiddleRight},
                                          {"LowerLeft", TextAnchor::LowerLeft},
                                          {"LowerCenter", TextAnchor::LowerCenter},
                                          {"LowerRight", TextAnchor::LowerRight}});
        Vu2Rid::RegisterEnum<VerticalWrapMode>(image, nameSpace, "VerticalWrapMode",
                                               {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
        Vu2Rid::RegisterEnum<HorizontalWrapMode>(image, nameSpace, "HorizontalWrapMode",
                                                 {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
        Vu2Rid::RegisterClass<Font>(image, nameSpace, "Font");
        Vu2Rid::RegisterClass<Font::FontTextureRebuildCallback>(image, nameSpace, "FontTextureRebuildCallback");
        Vu2Rid::RegisterGenericInstance<Font::RebuiltListener>(vu2rid_class_from_name(vu2rid_get_corlib(), "System", "Action`1"),
                                                               {Vu2Rid::ClassOf<Font>()});
        Vu2Rid::RegisterClass<TextMesh>(image, nameSpace, "TextMesh");
        Vu2Rid::RegisterValueType<TextGenerationSettings>(image, nameSpace, "TextGenerationSettings");
        Vu2Rid::RegisterListOnce<UIVertex>();
        Vu2Rid::RegisterListOnce<UICharInfo>();
        Vu2Rid::RegisterListOnce<UILineInfo>();
        Vu2Rid::RegisterClass<TextGenerator>(image, nameSpace, "TextGenerator");
    }
}
