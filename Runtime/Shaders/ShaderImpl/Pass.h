#pragma once
// One pass of a sub-shader: a normal pass (render state and stage programs),
// a use-pass placeholder, or a grab pass that copies the screen for the passes
// after it. Passes are shared between sub-shaders (use-passes, fallback
// copies) and counted.
//
// Threads: the thread that loads shaders builds them, the main thread
// applies them; the count is a plain integer changed only there.

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Shaders/PropertyNamesSet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderState.h"

namespace DadedoRoz
{
    struct ParserPass;
    struct ParserGrabPass;
    class ShaderErrors;

    // The light-mode names, in ShaderPassType order, and each mode's render
    // path (0 vertex-lit, 1 vertex-lit with lightmaps, 2 forward, 3 pre-pass,
    // 4 deferred shading, 5 none).
    extern const char* const kPassLightModeTypeNames[kPassTypeCount];
    extern const int kPassLightModeToRenderPath[kPassTypeCount];
    enum { kRenderPathCount = 5, kRenderPathNone = 5 };

    typedef std::map<int, int> ShaderTagMap;  // shadertag key id -> value id

    class Pass
    {
    public:
        enum PassType { kPassNormal = 0, kPassUse = 1, kPassGrab = 2 };

        explicit Pass(PassType type);
        void Retain() { ++m_RefCount; }
        // Destroys the pass at the last release.
        void Release();

        // A normal pass from the parse; null for a "Deferred" pass when the
        // device has no deferred loop.
        static Pass* CreateFromParsedPass(const ParserPass& parsed, ShaderErrors& errors, Shader* shader);
        static Pass* CreateFromParsedPass(const ParserGrabPass& parsed);

        // The light mode from the LightMode tag ("Invalid lightMode: " for an
        // unknown one) and the soft-vegetation requirement.
        void SetupPassOptions();
        bool IsPassSupported() const;
        // A normal pass applies its state; a grab pass grabs; both use-passes
        // and grab passes return null.
        const ChannelAssigns* ApplyPass(uint32_t key, const ShaderPropertySheet* local, ShaderPassContext& context, Shader* shader, int passIndex);
        // A hash of the pass, the keywords and the chosen variants' parameter values.
        uint32_t ComputePassValuesHash(const ShaderKeywordSet& keywords, const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                                       const IntShader* shader) const;

        // The whole temporary texture pool was destroyed: forget the grab
        // textures without handing them back.
        static void DidClearAllTempRenderTextures();

        PassType GetType() const { return m_Type; }
        ShaderState& GetState() { return m_State; }
        const ShaderState& GetState() const { return m_State; }
        const std::string& GetName() const { return m_Name; }
        const ShaderTagMap& GetTags() const { return m_Tags; }
        // The tag's value id, or -1.
        int GetTag(int key) const;
        int GetRefCount() const { return m_RefCount; }
        int GetGrabTextureName() const { return m_GrabTextureName; }
        PropertyNamesSet& GetPropertyNames() { return m_PropertyNames; }

        ShaderState m_State;
        std::string m_Name;
        PassType m_Type;
        int m_RefCount;
        int m_RequireSoftVegetation;
        ShaderTagMap m_Tags;
        int m_GrabTextureName;  // FastPropertyName word, -1 none
        PropertyNamesSet m_PropertyNames;

    private:
        friend void ::delete_internal<Pass>(Pass*, MemLabelIdentifier);
        ~Pass() = default;
    };
}
