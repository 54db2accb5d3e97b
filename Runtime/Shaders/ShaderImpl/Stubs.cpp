// Temporary bodies while the runtime shader is written.
#include "Runtime/Shaders/ShaderImpl/GrabPass.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderBuilder.h"

namespace DadedoRoz
{
    const char* const kPassLightModeTypeNames[kPassTypeCount] = { "ALWAYS", "VERTEX", "VERTEXLM", "VERTEXLMRGBM", "FORWARDBASE", "FORWARDADD",
                                                                  "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR", "DEFERRED", "META" };
    const int kPassLightModeToRenderPath[kPassTypeCount] = { 5, 0, 1, 1, 2, 2, 3, 3, 5, 5, 4, 5 };
    GrabPassState s_GrabState;

    bool ShaderStencilStateDesc::OpDesc::IsDefault() const { return false; }
    uint32_t ComputeStateBlockValuesHash(const dynamic_array<int>&, const ShaderPropertySheet*, const ShaderPropertySheet*) { return 0; }
    ShaderState::ShaderState() : m_Programs(), m_Unsupported(false), m_HasUndeclaredStateProps(false), m_LightMode(kPassAlways), m_GpuProgramID(-1) {}
    ShaderState::~ShaderState() {}
    void ShaderState::SetProgram(ShaderType, Program*, const Shader*) {}
    void ShaderState::RemoveUnsupportedPrograms(const Shader*) {}
    bool ShaderState::IsShaderStateSupported() const { return true; }
    void ShaderState::FindPropsAffectingStateBlocks(const ShaderPropertySheet*, dynamic_array<int>&) {}
    void ShaderState::BuildDeviceStates(uint32_t, const ShaderPropertySheet*, const ShaderPropertySheet*) {}
    void ShaderState::FindSubProgramsToUse(Shader*, const Pass*, SubProgram* out[kShaderTypeCount], const ShaderPassContext&) {}
    const ChannelAssigns* ShaderState::ApplyShaderState(uint32_t, const ShaderPropertySheet*, const ShaderPassContext&, Shader*, const Pass*) { return nullptr; }
    bool ShaderState::GetSupportsFullForwardShadows() const { return false; }
    void ShaderState::ResolveDescriptions(const ShaderPropertySheet*, const ShaderPropertySheet*, GfxBlendState&, GfxDepthState&, GfxRasterState&, GfxStencilState&) const {}

    Pass::Pass(PassType type) : m_Type(type), m_RefCount(1), m_RequireSoftVegetation(0), m_GrabTextureName(-1) {}
    void Pass::Release() { if (--m_RefCount == 0) delete this; }
    Pass* Pass::CreateFromParsedPass(const ParserPass&, ShaderErrors&, Shader*) { return nullptr; }
    Pass* Pass::CreateFromParsedPass(const ParserGrabPass&) { return nullptr; }
    void Pass::SetupPassOptions() {}
    bool Pass::IsPassSupported() const { return false; }
    const ChannelAssigns* Pass::ApplyPass(uint32_t, const ShaderPropertySheet*, ShaderPassContext&, Shader*, int) { return nullptr; }
    uint32_t Pass::ComputePassValuesHash(const ShaderKeywordSet&, const ShaderPropertySheet*, const ShaderPropertySheet*, const IntShader*) const { return 0; }
    void Pass::DidClearAllTempRenderTextures() {}
    int Pass::GetTag(int) const { return -1; }

    SubShader::~SubShader() {}
    SubShader* SubShader::CreateFromSubShader(const SubShader&) { return nullptr; }
    SubShader* SubShader::CreateFromParsedSubShader(const ParserSubShader&, ShaderDependencies&, bool, ShaderErrors&, Shader*) { return nullptr; }
    void SubShader::FindNamedPasses(const std::string&, std::vector<Pass*>&) const {}
    bool SubShader::IsSubShaderSupported() { return false; }
    void SubShader::PostLoad() {}
    void SubShader::AddPass(Pass*) {}
    int SubShader::GetTag(int) const { return -1; }
    int FindLightModePass(const SubShader&, ShaderPassType) { return -1; }

    bool ParseQueueAndOffset(const std::string&, int&) { return false; }
    IntShader::IntShader() : m_SubShaderIndexForRenderPath{ -1, -1, -1, -1, -1 }, m_ActiveSubShaderIndex(0), m_RenderQueue(2000), m_MaximumShaderLOD(-1),
                             m_IgnoreProjector(false), m_DisableBatching(0), m_HasLitPasses(false), m_DefaultProperties(nullptr) {}
    IntShader::~IntShader() {}
    IntShader* IntShader::CreateFromParsedShader(const ParserShader&, ShaderDependencies&, bool, ShaderErrors&, Shader*) { return nullptr; }
    int IntShader::GetTag(int, bool) const { return -1; }
    int IntShader::GetRenderQueue(int) const { return m_RenderQueue; }
    void IntShader::ResolveFallback(const ParserShader&, Shader*, ShaderDependencies&, bool) {}
    void IntShader::RemoveUnsupportedSubShaders() {}
    void IntShader::LinkShader(ShaderDependencies&, bool, ShaderErrors&) {}
    void IntShader::CreateStateBlocksForKey(uint32_t, const ShaderPropertySheet*, const ShaderPropertySheet*) {}
    void IntShader::PostLoad() {}
    void IntShader::SetDefaultProperties(ShaderPropertySheet*) {}

    IntShader* ParseShader(const char*, size_t, ShaderDependencies&, bool, ParserShader*& parsed, ShaderErrors&, int, Shader*) { parsed = nullptr; return nullptr; }
    bool IsGpuProgramUsable(ShaderGpuProgramType, const Shader*) { return false; }
    void FromParsedShaderState(ShaderState&, const ParserShaderState&, PropertyNamesSet&) {}
    Program* CreateFromParsedProgram(const ParserProgram&, ShaderType, int, PropertyNamesSet&, Shader*) { return nullptr; }
    SubProgram* CreateFromParsedSubProgram(const ParserSubProgram&, PropertyNamesSet&, Shader*) { return nullptr; }

    int GetGrabTexturePropertyName() { return -1; }
    void ApplyGrabPass(const Pass&, ShaderPassContext&) {}
    void ClearGrabPassFrameState() {}
}
