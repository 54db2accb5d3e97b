#pragma once
// The plain tree a parse of shader text fills: the shader with its properties
// and sub-shaders, each pass with a full copy of the render state in force
// where it was written, and the compiled variants of each pass's programs as
// ParserSubProgram records. The GPU program blob reader fills the same
// records, so a ParserSubProgram is what text and blobs have in common. The
// runtime shader is built from the tree, which is then deleted.
//
// Values a shader may write either literally or as a property reference are
// FloatVal pairs. Comparison, blend, cull and stencil values are the codes
// the scanner gives their keywords.
//
// Ownership: a shader owns its sub-shaders, a sub-shader its passes, a pass
// its programs, a program its sub-programs. Threads: plain data, one owner.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace DadedoRoz
{
    class ShaderErrors;

    // A literal value (name -1) or the property that supplies it (val 0).
    struct FloatVal
    {
        float val = 0.0f;
        int name = -1;  // FastPropertyName word

        FloatVal() = default;
        FloatVal(float v, int n) : val(v), name(n) {}
        bool operator==(const FloatVal& o) const { return val == o.val && name == o.name; }
    };

    // Four values, or a property that supplies the whole vector (name).
    struct VectorVal
    {
        FloatVal x, y, z, w;
        int name = -1;

        bool operator==(const VectorVal& o) const { return x == o.x && y == o.y && z == o.z && w == o.w && name == o.name; }
    };

    struct ParsedStencilOp
    {
        FloatVal pass, fail, zFail, comp;
    };

    enum { kParserVertexComponentCount = 28 };

    // Which shader channel feeds each vertex component: 0 vertex, 1 colour,
    // 2 normal, 3 the generic texture coordinate, 4 to 11 texture coordinates
    // 0 to 7, 12 to 27 generic attributes 0 to 15.
    struct ParserBindChannels
    {
        int channel[kParserVertexComponentCount];  // ShaderChannel per component, -1 unbound
        uint32_t componentMask = 0;  // bit per bound component
        uint32_t channelMask = 0;    // bit per channel used (bit 31 for a name that matched none)

        ParserBindChannels();
        // Binds the channel to the component (-1 binds nothing but still
        // marks the channel). With check set an invalid pair is refused with
        // an error in errors (which may then not be null) and changes nothing.
        void Bind(int channelValue, int component, bool check, ShaderErrors* errors);
        // Copies every binding of other; other's unbound components stay.
        void MergeWith(const ParserBindChannels& other);
    };

    // Whether the channel may feed the component; adds "Invalid channel
    // binding (channel to component)" at line 0 when not.
    bool CheckChannelBinding(int channelValue, int component, ShaderErrors* errors);

    typedef std::map<int, int> ParserTagMap;  // shadertag key id -> value id

    // The render state and metadata in force at a point of the text.
    struct ParserShaderState
    {
        std::string m_Name;  // upper-cased
        FloatVal m_ZTest;
        FloatVal m_ZWrite;
        int m_AlphaTestFunc = 0;
        FloatVal m_AlphaTestRef;
        FloatVal m_Shininess;
        FloatVal m_Cull;
        FloatVal m_OffsetFactor;
        FloatVal m_OffsetUnits;
        bool m_Lighting = false;
        FloatVal m_AlphaToMask;
        FloatVal m_SrcBlend, m_DestBlend, m_SrcBlendAlpha, m_DestBlendAlpha;
        FloatVal m_BlendOp, m_BlendOpAlpha;
        FloatVal m_ColorMask;
        VectorVal m_Color;
        VectorVal m_Diffuse, m_Ambient, m_Specular, m_Emission;
        bool m_SeparateSpecular = false;
        ParsedStencilOp m_StencilOp, m_StencilOpFront, m_StencilOpBack;
        FloatVal m_StencilReadMask, m_StencilWriteMask, m_StencilRef;
        FloatVal m_FogStart, m_FogEnd, m_FogDensity;
        VectorVal m_FogColor;
        int m_FogMode = 0;
        int m_GpuProgramID = 0;
        int m_ColorMaterial = 0;
        ParserBindChannels m_Channels;
        ParserTagMap m_Tags;
        int m_LOD = 0;

        // The raw state: every value (0, -1), names empty; only the base state
        // of a parse starts so (CreateDefaultShaderState gives it the defaults).
        ParserShaderState() = default;
        // Adds the tags whose keys are new; present keys keep their values.
        void AddTags(const ParserTagMap& tags);
    };

    struct ParserSubProgram;

    // The compiled variants of one program stage, in text order (owned).
    struct ParserProgram
    {
        std::vector<ParserSubProgram*> m_SubPrograms;

        ParserProgram() = default;
        ParserProgram(const ParserProgram&) = delete;
        ParserProgram& operator=(const ParserProgram&) = delete;
        ~ParserProgram();
    };

    // One fixed-function texture stage.
    struct ParserSetTexture
    {
        int m_Texture = -1;  // FastPropertyName word of the texture property
        // Combiner words: bits 0-7 the second source, 8-15 the operation,
        // 16-23 the first source, 24-31 the scale. Colour = texture, alpha =
        // texture alpha by default.
        uint32_t m_ColorCombiner = 0x01010000;
        uint32_t m_AlphaCombiner = 0x01050004;
        VectorVal m_ConstantColor;
        bool m_HasConstantColor = false;
        bool m_LightmapMatrix = false;  // the stage's matrix is "zuvev_LightmapMatrix"
    };

    enum ParserPassType { kParserPassNormal = 0, kParserPassUse = 1, kParserPassGrab = 2 };
    enum { kParserProgramSlotCount = 6 };  // indexed by ShaderType: 1 vertex ... 5 domain; 0 unused

    struct ParserBasePass
    {
        int m_Type;

        explicit ParserBasePass(int type) : m_Type(type) {}
        virtual ~ParserBasePass() {}
        ParserBasePass(const ParserBasePass&) = delete;
        ParserBasePass& operator=(const ParserBasePass&) = delete;
    };

    struct ParserPass : ParserBasePass
    {
        ParserShaderState m_State;
        std::vector<ParserSetTexture> m_Textures;
        ParserProgram* m_Programs[kParserProgramSlotCount] = {};  // owned

        // A copy of the state; no textures, no programs.
        explicit ParserPass(const ParserShaderState& state) : ParserBasePass(kParserPassNormal), m_State(state) {}
        ~ParserPass() override;
    };

    struct ParserUsePass : ParserBasePass
    {
        std::string m_Name;  // shader name, a slash, pass name: as written

        explicit ParserUsePass(const std::string& name) : ParserBasePass(kParserPassUse), m_Name(name) {}
    };

    struct ParserGrabPass : ParserBasePass
    {
        std::string m_Name;         // upper-cased; empty by default
        std::string m_TextureName;  // the texture property the grab fills; empty for the default
        ParserTagMap m_Tags;

        ParserGrabPass() : ParserBasePass(kParserPassGrab) {}
        // Adds the tags whose keys are new; present keys keep their values.
        void AddTags(const ParserTagMap& tags);
    };

    struct ParserSubShader
    {
        std::vector<ParserBasePass*> m_Passes;  // owned, text order
        ParserTagMap m_Tags;
        int m_LOD = 0;

        ParserSubShader() = default;
        ParserSubShader(const ParserSubShader&) = delete;
        ParserSubShader& operator=(const ParserSubShader&) = delete;
        ~ParserSubShader();
    };

    struct ParserTextureProperty
    {
        std::string m_DefaultName;  // "white", "black", "bump", ...
        int m_Dimension = 5;        // TextureDimension; 5 any
    };

    struct ParserProperty
    {
        enum Type { kColor = 0, kVector = 1, kFloat = 2, kRange = 3, kTexture = 4 };
        enum Flags
        {
            kHideInInspector = 1 << 0,
            kPerRendererData = 1 << 1,
            kNoScaleOffset = 1 << 2,
            kNormal = 1 << 3,
            kHDR = 1 << 4,
            kGamma = 1 << 5,  // also written "sRGB"
        };

        std::string m_Name;
        std::string m_Description;
        std::vector<std::string> m_Attributes;  // those that are not flags, text order
        Type m_Type = kFloat;
        uint32_t m_Flags = 0;
        float m_DefValue[4] = { 0, 0, 0, 0 };  // colour/vector xyzw; float first; range default, min, max
        ParserTextureProperty m_DefTexture;

        // Attributes naming a flag (any case) set it; the rest are kept.
        ParserProperty(const std::string& name, const std::string& description, Type type, const std::vector<std::string>& attributes);
    };

    struct ParserProperties
    {
        std::vector<ParserProperty> m_Props;

        void AddColorProperty(const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const float value[4]);
        void AddVectorProperty(const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const float value[4]);
        void AddFloatProperty(const std::string& name, const std::string& description, const std::vector<std::string>& attributes, float value);
        void AddRangeProperty(const std::string& name, const std::string& description, const std::vector<std::string>& attributes, float def, float min, float max);
        void AddTextureProperty(const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const ParserTextureProperty& texture);
    };

    struct ParserShader
    {
        ParserProperties m_Properties;
        std::vector<ParserSubShader*> m_SubShaders;  // owned
        std::string m_Name;
        std::string m_CustomEditor;
        std::string m_Fallback;  // empty when none
        std::vector<std::pair<std::string, std::string>> m_Dependencies;
        bool m_FallbackOff = false;

        ParserShader() = default;
        ParserShader(const ParserShader&) = delete;
        ParserShader& operator=(const ParserShader&) = delete;
        ~ParserShader();
    };

    // One compiled program variant: its format, code, keywords, channel
    // bindings and parameter tables.
    struct ParserSubProgram
    {
        // Parameter types: 0 float, 1 int, 2 bool, 3 half, 4 short.
        struct VectorParameter
        {
            std::string m_Name;
            int m_Type;
            int m_Index;
            int m_Dim;
        };
        struct MatrixParameter
        {
            std::string m_Name;
            int m_Type;
            int m_Index;
            int m_RowCount;
        };
        struct TextureParameter
        {
            std::string m_Name;
            int m_Index;         // texture unit
            int m_SamplerIndex;
            int m_Dim;           // TextureDimension
        };
        struct BufferBinding
        {
            std::string m_Name;
            int m_Index;
        };
        struct ConstantBuffer
        {
            std::string m_Name;
            std::vector<MatrixParameter> m_MatrixParams;
            std::vector<VectorParameter> m_VectorParams;
            int m_Size;  // bytes
        };

        ShaderGpuProgramType m_Type = kShaderGpuProgramUnknown;
        dynamic_array<uint8_t> m_Code{ kMemShader };
        int m_GpuProgramIndex = -1;  // index of the program's data in the shader asset's blob
        ParserBindChannels m_Channels;
        ShaderKeywordSet m_Keywords;
        std::vector<VectorParameter> m_VectorParams;
        std::vector<MatrixParameter> m_MatrixParams;
        std::vector<TextureParameter> m_TextureParams;
        std::vector<BufferBinding> m_BufferParams;
        std::vector<ConstantBuffer> m_ConstantBuffers;
        std::vector<BufferBinding> m_ConstantBufferBindings;

        ParserSubProgram();

        // Vector and matrix parameters go to the last constant buffer when
        // there is one, else to the record's own lists.
        void AddVectorParam(int type, int index, int dimension, const std::string& name);
        void AddMatrixParam(int type, int index, const std::string& name, int rowCount);
        void AddTextureParam(int index, const std::string& name, int dimension, int samplerIndex);
        void AddBufferParam(int index, const std::string& name);
        void BindCB(const std::string& name, int index);
        // Starts an empty constant buffer of the size in bytes.
        void SetConstBuffer(const std::string& name, int size);
        // The set of exactly these keywords (registering new ones).
        void SetKeywords(const std::vector<std::string>& names);
    };
}
