#pragma once
// The shader asset (class 48): a shader's source text, its compiled
// sub-program blob and the shaders it depends on, and the runtime shader that
// parsing builds from them. A shader whose text fails or whose passes cannot
// run holds the error shader's runtime shader (the default DadedoRoz shader).
// Also the engine's default shaders and the per-frame demotion of shaders
// whose passes turned out unusable on the device.
//
// Threads: AwakeFromLoadThreaded may run on the loading thread and touches
// only this shader's members; parsing, the error lists and destruction run on
// the main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/ShaderImpl/ShaderAssetHooks.h"

namespace DadedoRoz
{
    class IntShader;
    class Pass;
}

class Shader : public TextAsset
{
public:
    typedef DadedoRoz::ShaderDependencies Dependencies;

    Shader(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Shader() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 48; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    // Registers the class and installs the runtime shader's hooks into it.
    static void RegisterClass();

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    // The name the text gives (empty before the first parse).
    const char* GetName() const override { return m_ShaderName.c_str(); }

    using TextAsset::SetScript;
    // Replaces the text (without marking the asset changed) and parses it;
    // whether the result is supported.
    bool SetScript(const std::string& text);
    // The parsed name, which the shader lookups compare.
    const std::string& GetScriptClassName() const override { return m_ShaderName; }

    // The error shader ("Internal-ErrorShader.shader" of the built-in
    // resources), loaded on the first call; null when the resource is missing.
    static Shader* GetDefault();
    // "Internal-Clear.shader", loaded once.
    static Shader* GetScreenClearShader();
    // Called at graphics start-up: loads the error shader.
    static void LoadDefaultShaders();
    // Once per frame and before a camera renders: shaders whose states were
    // unsupported lose those sub-shaders, shaders with errors (or with no
    // sub-shader left) take the default DadedoRoz shader.
    static void HandleShadersWithErrors();
    // Queue the shader (null allowed) for HandleShadersWithErrors.
    static void MarkShaderHasErrors(Shader* shader);
    static void MarkShaderStateNotSupported(Shader* shader);
    static int GetGlobalMaximumShaderLOD();

    // The runtime shader is not the default DadedoRoz shader.
    bool IsSupported() const;
    DadedoRoz::IntShader* GetShader() const { return m_RuntimeShader; }
    int GetActiveSubShaderIndex() const;
    // The pass that casts shadows for the sub-shader (out: its index), null
    // when the sub-shader casts none.
    DadedoRoz::Pass* GetShadowCasterPassToUse(int subShaderIndex, int& passIndex) const;
    DadedoRoz::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    int GetShadowCasterPassIndex() const { return m_ShadowCasterPassIndex; }
    // The first sub-shader whose tag of that id has that value; -1 when none.
    int GetSubShaderWithTagValue(int tagID, int valueID) const;

    // Entry index of the decompressed sub-program blob; false when the blob
    // is empty or the index is not below the entry count.
    bool GetBlobData(int index, const uint8_t*& data, size_t& length) const;
    const std::vector<uint8_t>& GetSubProgramBlob() const { return m_SubProgramBlob; }

    Dependencies& GetDependencies() { return m_Dependencies; }
    bool GetNeedsParsing() const { return m_NeedsParsing; }
    bool GetShaderIsBaked() const { return m_ShaderIsBaked; }

    // Parse then PostLoad, unless the shader is not marked and has a runtime shader.
    void ParseAndPostLoad();
    void Parse();
    void PostLoad();

    // Text first ("m_Script", "m_PathName"), then "decompressedSize", the
    // LZ4HC-compressed "m_SubProgramBlob", "m_Dependencies" and
    // "m_ShaderIsBaked". Writing stores an empty blob and baked = true.
    DECLARE_OBJECT_SERIALIZE()

private:
    // Clears the default and clear shaders when they are this one.
    void ForgetAsBuiltin();
    friend void CleanupShaders();
    void FindShadowCasterPass();
    void ClearShadowCasterPass();
    // Demotes to the default DadedoRoz shader, destroying an own runtime shader.
    void UseDefaultShader();
    // Unpacks the stored bytes into m_SubProgramBlob; an error and an empty
    // blob when they do not decompress to a well-formed table of size bytes.
    void DecompressSubProgramBlob(const std::vector<uint8_t>& compressed, uint32_t size);

    DadedoRoz::IntShader* m_RuntimeShader;
    DadedoRoz::Pass* m_ShadowCasterPass;
    int m_ShadowCasterPassIndex;
    std::string m_ShaderName;
    std::vector<uint8_t> m_SubProgramBlob;
    Dependencies m_Dependencies;
    bool m_ShaderIsBaked;
    bool m_NeedsParsing;
};

// Whether the shader's batching tag switches batching off at that LOD fade value.
bool ShaderDisablesBatching(const Shader& shader, float lodFade);

// At graphics shutdown: destroys the default DadedoRoz shader and the DadedoRoz globals.
void CleanupShaders();

void RegisterClass_Shader();
