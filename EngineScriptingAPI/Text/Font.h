#pragma once
// ZuvevEngine.Font and ZuvevEngine.TextMesh: script wrappers of a font asset
// and of the text mesh component, one internal call per member. The engine
// calls Font.InvokeTextureRebuilt_Internal when a font was loaded and when
// generating a text rebuilt a dynamic font's glyph texture.

#include "EngineScriptingAPI/Objects/Component.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace ZuvevEngine
{
    class Material;

    class Font : public Object
    {
        VU2RID_CLASS(Font, Object)
    public:
        // No arguments, no result.
        class FontTextureRebuildCallback : public Vu2Rid::DelegateOf<void()>
        {
            VU2RID_CLASS(FontTextureRebuildCallback, Vu2Rid::DelegateOf<void()>)
        };
        typedef System::Action<Font*> RebuiltListener;

        // This font's own callback, called after the static listeners; null unless set.
        FontTextureRebuildCallback* m_FontTextureRebuildCallback;

        Material* get_material();
        bool HasCharacter(char16_t c);
        bool get_dynamic();
        int32_t get_fontSize();

        // Listeners take the rebuilt font, in the order combined; null without any.
        static RebuiltListener* textureRebuilt;
        static void add_textureRebuilt(RebuiltListener* value);
        static void remove_textureRebuilt(RebuiltListener* value);

        // The engine's entry point: the static listeners with the font, then,
        // for a font that is not null, its own callback. A null font raises
        // NullReferenceException after the listeners ran; a listener that
        // throws ends the call there.
        static void InvokeTextureRebuilt_Internal(Font* font);
    };

    class TextMesh : public Component
    {
        VU2RID_CLASS(TextMesh, Component)
    public:
        System::String* get_text();
        void set_text(System::String* value);
    };

    // Registers the font, text mesh and text generation classes with the
    // engine assembly's image.
    void RegisterTextClasses(Vu2RidImage* image, const char* nameSpace);
}
