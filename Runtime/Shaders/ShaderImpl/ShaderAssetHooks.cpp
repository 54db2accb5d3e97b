#include "Runtime/Shaders/ShaderImpl/ShaderAssetHooks.h"

namespace DadedoRoz
{
    namespace
    {
        ShaderAssetHooks s_Hooks;
    }

    void SetShaderAssetHooks(const ShaderAssetHooks& hooks) { s_Hooks = hooks; }
    const ShaderAssetHooks& GetShaderAssetHooks() { return s_Hooks; }

    namespace shaderasset
    {
        Shader* GetDefault() { return s_Hooks.getDefaultShader != nullptr ? s_Hooks.getDefaultShader() : nullptr; }

        IntShader* GetRuntimeShader(const Shader* shader)
        {
            return shader != nullptr && s_Hooks.getRuntimeShader != nullptr ? s_Hooks.getRuntimeShader(shader) : nullptr;
        }

        IntShader* GetDefaultRuntimeShader() { return GetRuntimeShader(GetDefault()); }

        bool GetBlobData(const Shader* shader, int index, const uint8_t*& data, size_t& size)
        {
            data = nullptr;
            size = 0;
            return shader != nullptr && s_Hooks.getBlobData != nullptr && s_Hooks.getBlobData(shader, index, data, size);
        }

        bool IsPersistent(const Shader* shader)
        {
            return shader == nullptr || s_Hooks.isPersistent == nullptr || s_Hooks.isPersistent(shader);
        }

        std::string GetName(const Shader* shader)
        {
            if (shader == nullptr || s_Hooks.getName == nullptr)
                return "<unknown shader>";
            return s_Hooks.getName(shader);
        }

        int GetInstanceID(const Shader* shader)
        {
            return shader != nullptr && s_Hooks.getInstanceID != nullptr ? s_Hooks.getInstanceID(shader) : 0;
        }

        Shader* Find(const std::string& name, ShaderDependencies& dependencies, bool keepDependencies)
        {
            return s_Hooks.findShader != nullptr ? s_Hooks.findShader(name, dependencies, keepDependencies) : nullptr;
        }

        void MarkHasErrors(Shader* shader)
        {
            if (s_Hooks.markShaderHasErrors != nullptr)
                s_Hooks.markShaderHasErrors(shader);
        }

        void MarkStateNotSupported(Shader* shader)
        {
            if (s_Hooks.markShaderStateNotSupported != nullptr)
                s_Hooks.markShaderStateNotSupported(shader);
        }
    }
}
