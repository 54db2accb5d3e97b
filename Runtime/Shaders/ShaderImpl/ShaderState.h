#pragma once
// The render state of one normal pass: blend, depth, raster and stencil
// values (each a literal or the name of a float property), the pass's stage
// programs, and the device state objects made from the values, one set per
// key (a hash of the property values the state depends on). Applying the
// block chooses a variant per stage for the active keywords, hands programs
// and parameters to the device, then sets the four state objects.
//
// Threads: the thread that sets up draws (the main thread); nothing is
// locked. The device owns the state objects.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/PropertyNamesSet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"

class Shader;
class ShaderPropertySheet;
struct ShaderPassContext;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;

namespace DadedoRoz
{
    class Program;
    class SubProgram;
    class Pass;
    class IntShader;

    // The light mode of a pass (the order of kPassLightModeTypeNames).
    enum ShaderPassType
    {
        kPassAlways = 0,
        kPassVertex,
        kPassVertexLM,
        kPassVertexLMRGBM,
        kPassForwardBase,
        kPassForwardAdd,
        kPassPrePassBase,
        kPassPrePassFinal,
        kPassShadowCaster,
        kPassShadowCollector,
        kPassDeferred,
        kPassMeta,
        kPassTypeCount
    };

    struct ShaderBlendStateDesc
    {
        FloatVal m_SrcBlend, m_DestBlend, m_SrcBlendAlpha, m_DestBlendAlpha;
        FloatVal m_BlendOp, m_BlendOpAlpha;
        FloatVal m_ColorMask;
        FloatVal m_AlphaToMask;
    };

    struct ShaderDepthStateDesc
    {
        FloatVal m_ZWrite, m_ZTest;
    };

    struct ShaderRasterStateDesc
    {
        FloatVal m_Cull;
        FloatVal m_OffsetUnits;   // constant depth bias
        FloatVal m_OffsetFactor;  // slope-scaled depth bias
    };

    struct ShaderStencilStateDesc
    {
        struct OpDesc
        {
            FloatVal comp{ 8.0f, -1 };  // always
            FloatVal pass{ 0.0f, -1 };  // keep
            FloatVal fail{ 0.0f, -1 };
            FloatVal zFail{ 0.0f, -1 };
            // All four literal and {8, 0, 0, 0}.
            bool IsDefault() const;
        };
        FloatVal m_StencilReadMask{ 255.0f, -1 };
        FloatVal m_StencilWriteMask{ 255.0f, -1 };
        OpDesc m_StencilOp;       // both faces, by the cull mode
        OpDesc m_StencilOpFront;
        OpDesc m_StencilOpBack;
    };

    // The float values of the names in order, hashed (MurmurHash2A, seed
    // 0x9747B28C); 0 for an empty list.
    uint32_t ComputeStateBlockValuesHash(const dynamic_array<int>& names, const ShaderPropertySheet* local, const ShaderPropertySheet* global);

    class ShaderState
    {
    public:
        struct DeviceStates
        {
            uint32_t key;
            DeviceBlendState* blend;
            DeviceDepthState* depth;
            DeviceRasterState* raster;
            DeviceStencilState* stencil;
        };

        ShaderState();
        // Releases the stage programs; the device keeps its state objects.
        ~ShaderState();
        ShaderState(const ShaderState&) = delete;
        ShaderState& operator=(const ShaderState&) = delete;

        // Copies a parsed pass's state (property names the stencil reference
        // uses go to names) and builds the key-0 device states.
        void FromParsedShaderState(const ParserShaderState& parsed, PropertyNamesSet& names);

        // Stores a supported program (one reference) with its unsupported
        // variants; an unsupported one marks the block unsupported. Null: nothing.
        void SetProgram(ShaderType stage, Program* program, const Shader* shader);
        // Removes the variants some stage cannot run from every stage.
        void RemoveUnsupportedPrograms(const Shader* shader);
        // Whether the programs and the key-0 blend state fit the device.
        bool IsShaderStateSupported() const;
        // Collects the ordinary property names the values refer to, noting
        // those the default sheet has no float for, into this block's list
        // and (the names it lacks) the shader's list.
        void FindPropsAffectingStateBlocks(const ShaderPropertySheet* defaultProperties, dynamic_array<int>& shaderList);
        // Resolves the values with the two sheets into device state objects
        // for the key, unless the key has them already.
        void BuildDeviceStates(uint32_t key, const ShaderPropertySheet* local, const ShaderPropertySheet* global);
        // The variant of each stage for the context's keywords; the error
        // shader's when none fits (the shader is then reported).
        void FindSubProgramsToUse(Shader* shader, const Pass* pass, SubProgram* out[kShaderTypeCount], const ShaderPassContext& context);
        // Sets programs, parameters and the four states on the device; the
        // vertex variant's channel assignments, or null. Nothing is set, and
        // null returned, when no variant fits and the error shader is missing.
        const ChannelAssigns* ApplyShaderState(uint32_t key, const ShaderPropertySheet* local, const ShaderPassContext& context, Shader* shader, const Pass* pass);
        bool GetSupportsFullForwardShadows() const;

        // The resolved descriptions for the two sheets (what BuildDeviceStates asks the device for).
        void ResolveDescriptions(const ShaderPropertySheet* local, const ShaderPropertySheet* global, GfxBlendState& blend, GfxDepthState& depth,
                                 GfxRasterState& raster, GfxStencilState& stencil) const;

        Program* GetProgram(ShaderType stage) const { return m_Programs[stage]; }
        const dynamic_array<DeviceStates>& GetDeviceStates() const { return m_DeviceStates; }
        const dynamic_array<int>& GetPropsAffectingStateBlocks() const { return m_PropsAffectingStateBlocks; }
        bool HasUndeclaredStateProps() const { return m_HasUndeclaredStateProps; }
        bool IsUnsupported() const { return m_Unsupported; }
        const dynamic_array<ShaderKeywordSet>& GetUnsupportedVariants() const { return m_UnsupportedVariants; }

        dynamic_array<DeviceStates> m_DeviceStates;
        FloatVal m_StencilRef;
        Program* m_Programs[kShaderTypeCount];
        dynamic_array<ShaderKeywordSet> m_UnsupportedVariants;
        bool m_Unsupported;
        dynamic_array<int> m_PropsAffectingStateBlocks;
        bool m_HasUndeclaredStateProps;
        ShaderBlendStateDesc m_Blend;
        ShaderDepthStateDesc m_Depth;
        ShaderRasterStateDesc m_Raster;
        ShaderStencilStateDesc m_Stencil;
        ShaderPassType m_LightMode;
        int m_GpuProgramID;
        GfxBlendState m_FirstEntryBlend;  // the blend description of m_DeviceStates[0], for the support check
    };
}
