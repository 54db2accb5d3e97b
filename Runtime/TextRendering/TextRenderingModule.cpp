#include "Runtime/TextRendering/TextRenderingModule.h"

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/Utilities/UTF8.h"

namespace TextRenderingPrivate
{
    namespace
    {
        // Plain forwarders to the text mesh cache and the font.
        class TextRenderingModule : public TextRendering::ITextRendering
        {
        public:
            TextMeshGenerator* TMGenGet(const UTF16String& text, TextRendering::Font* font, int anchor, int alignment, float wrapWidth,
                                        float tabSize, float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color,
                                        float pixelsPerPoint, int fontSize, int fontStyle) const override
            {
                return TextMeshGenerator::Get(text, static_cast<Font*>(font), anchor, alignment, wrapWidth, tabSize, lineSpacing, richText,
                                              pixelCorrect, color, pixelsPerPoint, fontSize, fontStyle);
            }
            Vector2f TMGenGetTextOffset(TextMeshGenerator* generator, const Rectf& rect) const override { return generator->GetTextOffset(rect); }
            Vector2f TMGenGetCursorPosition(TextMeshGenerator* generator, const Rectf& rect, int index) const override
            {
                return generator->GetCursorPosition(rect, index);
            }
            int TMGenGetCursorIndexAtPosition(TextMeshGenerator* generator, const Rectf& rect, const Vector2f& position) const override
            {
                return generator->GetCursorIndexAtPosition(rect, position);
            }
            void TMGenFlush() const override { TextMeshGenerator::Flush(); }
            int FontGetNumCharactersThatFitWithinWidth(TextRendering::Font* font, const UTF16String& text, float width, int size,
                                                       unsigned style) const override
            {
                return static_cast<Font*>(font)->GetNumCharactersThatFitWithinWidth(text, width, size, style);
            }
        };

        TextRenderingModule* s_Module = nullptr;

        void GarbageCollectForward() { TextMeshGenerator::GarbageCollect(); }
        void FlushForward() { TextMeshGenerator::Flush(); }

        void RegisterModuleICalls_TextRendering() {}
        void InitializeModule_TextRendering() { InitializeTextRenderingModule(); }
        void CleanupModule_TextRendering() { CleanupTextRenderingModule(); }

        template<class Array, class Function>
        void RegisterOnce(Array& callbacks, Function function)
        {
            if (!callbacks.IsRegistered(function))
                callbacks.Register(function);
        }
    }

    void InitializeTextRenderingModule()
    {
        if (s_Module == nullptr)
        {
            s_Module = ZUVEV_NEW_ALIGNED(TextRenderingModule, kMemFont, 16)();
            TextRendering::SetITextRendering(s_Module);
        }
        gPlayerLoopCallbacks.TextRenderingGarbageCollect = &GarbageCollectForward;
        RegisterOnce(GlobalCallbacks::Get().cleanupAfterLoad, &FlushForward);
        RegisterOnce(GfxDevice::InitializeGfxDeviceResourcesCallbacks, &LoadAllFonts);
        RegisterOnce(GfxDevice::CleanupGfxDeviceResourcesCallbacks, &FlushForward);
    }

    void CleanupTextRenderingModule()
    {
        ZUVEV_DELETE(s_Module, kMemFont);
        s_Module = nullptr;
        TextRendering::SetITextRendering(nullptr);
        TextMeshGenerator::Flush();
        // Nothing may reach the module after its cleanup: a later device reset
        // would otherwise regenerate text meshes on faces the font class shut.
        if (gPlayerLoopCallbacks.TextRenderingGarbageCollect == &GarbageCollectForward)
            gPlayerLoopCallbacks.TextRenderingGarbageCollect = nullptr;
        GlobalCallbacks::Get().cleanupAfterLoad.Unregister(&FlushForward);
        GfxDevice::InitializeGfxDeviceResourcesCallbacks.Unregister(&LoadAllFonts);
        GfxDevice::CleanupGfxDeviceResourcesCallbacks.Unregister(&FlushForward);
    }

    void LoadAllFonts()
    {
        dynamic_array<Object*> fonts(kMemTempAlloc);
        Object::FindObjectsOfType(Font::GetClassIDStatic(), fonts);
        for (Object* object : fonts)
            static_cast<Font*>(object)->ResetCachedTexture();
        ApplyToMeshes();
    }
}

void RegisterModule_TextRendering()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.GetInternalCallRegistrationCallbacks().Register(&TextRenderingPrivate::RegisterModuleICalls_TextRendering);
    modules.GetSetupCallbacks().Register(&TextRenderingPrivate::InitializeModule_TextRendering);
    modules.GetCleanupCallbacks().Register(&TextRenderingPrivate::CleanupModule_TextRendering);
}
