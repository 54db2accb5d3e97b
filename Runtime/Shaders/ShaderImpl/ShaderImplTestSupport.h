#pragma once
// What the runtime-shader tests share: the recording device that also keeps
// the state descriptions it was asked for, the programs it was given and the
// constant buffers it was told of; shader-asset hooks over a small table of
// runtime shaders by name (the asset handle is the runtime shader's address);
// and a fixture that builds runtime shaders from text on OpenGL ES 3.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/ShaderBuilder.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"

namespace shaderimpltest
{
    class StateDevice : public RecordingGfxDevice
    {
    public:
        std::deque<GfxBlendState> blends;
        std::deque<GfxDepthState> depths;
        std::deque<GfxRasterState> rasters;
        std::deque<GfxStencilState> stencils;
        std::vector<std::vector<GpuProgram*>> threadablePrograms;
        std::vector<std::vector<DadedoRoz::SubProgram*>> mainThreadPrograms;
        std::vector<std::pair<int, int>> constantBuffers;
        std::vector<int> skippedStencilRefs;

        void SetThreadable(bool threadable) { m_IsThreadable = threadable; }

        DeviceBlendState* CreateBlendState(const GfxBlendState& state) override
        {
            RecordingGfxDevice::CreateBlendState(state);
            blends.push_back(state);
            return reinterpret_cast<DeviceBlendState*>(&blends.back());
        }
        DeviceDepthState* CreateDepthState(const GfxDepthState& state) override
        {
            RecordingGfxDevice::CreateDepthState(state);
            depths.push_back(state);
            return reinterpret_cast<DeviceDepthState*>(&depths.back());
        }
        DeviceRasterState* CreateRasterState(const GfxRasterState& state) override
        {
            RecordingGfxDevice::CreateRasterState(state);
            rasters.push_back(state);
            return reinterpret_cast<DeviceRasterState*>(&rasters.back());
        }
        DeviceStencilState* CreateStencilState(const GfxStencilState& state) override
        {
            RecordingGfxDevice::CreateStencilState(state);
            stencils.push_back(state);
            return reinterpret_cast<DeviceStencilState*>(&stencils.back());
        }
        void SetShadersThreadable(GpuProgram** programs, const GpuProgramParameters** params, const unsigned char* const* buffer) override
        {
            RecordingGfxDevice::SetShadersThreadable(programs, params, buffer);
            threadablePrograms.emplace_back(programs, programs + kShaderTypeCount);
        }
        void SetShadersMainThread(DadedoRoz::SubProgram** programs, const ShaderPropertySheet*, const ShaderPropertySheet*) override
        {
            mainThreadPrograms.emplace_back(programs, programs + kShaderTypeCount);
        }
        void SetConstantBufferInfo(int id, int size) override { constantBuffers.emplace_back(id, size); }
        void SetStencilRefWhenStencilWasSkipped(int ref) override { skippedStencilRefs.push_back(ref); }

        const GfxBlendState& Blend(const DeviceBlendState* state) const { return *reinterpret_cast<const GfxBlendState*>(state); }
        const GfxStencilState& Stencil(const DeviceStencilState* state) const { return *reinterpret_cast<const GfxStencilState*>(state); }
    };

    // The shader-asset hooks over the fixture's table.
    struct FakeShaders
    {
        std::map<std::string, DadedoRoz::IntShader*> byName;
        DadedoRoz::IntShader* errorShader = nullptr;
        bool persistent = true;
        std::vector<Shader*> hasErrors, stateNotSupported;
        std::map<int, std::vector<uint8_t>> blobs;

        static FakeShaders*& Current()
        {
            static FakeShaders* current = nullptr;
            return current;
        }
        static Shader* Handle(DadedoRoz::IntShader* shader) { return reinterpret_cast<Shader*>(shader); }
        static DadedoRoz::IntShader* Runtime(const Shader* shader) { return reinterpret_cast<DadedoRoz::IntShader*>(const_cast<Shader*>(shader)); }

        void Install()
        {
            Current() = this;
            DadedoRoz::ShaderAssetHooks hooks;
            hooks.getDefaultShader = []() { return Current()->errorShader != nullptr ? Handle(Current()->errorShader) : nullptr; };
            hooks.getRuntimeShader = [](const Shader* shader) { return Runtime(shader); };
            hooks.getBlobData = [](const Shader*, int index, const uint8_t*& data, size_t& size) {
                const auto it = Current()->blobs.find(index);
                if (it == Current()->blobs.end())
                    return false;
                data = it->second.data();
                size = it->second.size();
                return true;
            };
            hooks.isPersistent = [](const Shader*) { return Current()->persistent; };
            hooks.getName = [](const Shader*) { return std::string("Test/Shader"); };
            hooks.findShader = [](const std::string& name, DadedoRoz::ShaderDependencies&, bool) {
                const auto it = Current()->byName.find(name);
                return it != Current()->byName.end() ? Handle(it->second) : nullptr;
            };
            hooks.markShaderHasErrors = [](Shader* shader) { Current()->hasErrors.push_back(shader); };
            hooks.markShaderStateNotSupported = [](Shader* shader) { Current()->stateNotSupported.push_back(shader); };
            DadedoRoz::SetShaderAssetHooks(hooks);
        }
        static void Uninstall()
        {
            DadedoRoz::SetShaderAssetHooks(DadedoRoz::ShaderAssetHooks());
            Current() = nullptr;
        }
    };

    class ShaderImplFixture : public ::testing::Test
    {
    public:
        // A pass: the body, then a vertex and a fragment program of one variant each.
        static std::string PassWith(const std::string& body)
        {
            return "Pass { " + body + " Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } }";
        }

    protected:
        void SetUp() override
        {
            savedCaps = GetGraphicsCaps();
            GetGraphicsCaps().hasSeparateAlphaBlend = true;
            GetGraphicsCaps().hasRenderToTexture = true;
            GetGraphicsCaps().npotRenderTextures = 2;
            DadedoRoz::InitDadedoRoz();
            device.SetRenderer(kGfxRendererOpenGLES3x);
            device.SetTestPrograms(true);
            SetGfxDevice(&device);
            shaders.Install();
        }
        void TearDown() override
        {
            for (DadedoRoz::IntShader* shader : built)
                ZUVEV_DELETE(shader, kMemShader);
            FakeShaders::Uninstall();
            SetGfxDevice(nullptr);
            GetGraphicsCaps() = savedCaps;
        }

        // Builds the text (null when it yields no runtime shader), post-loaded.
        DadedoRoz::IntShader* Build(const std::string& text, Shader* asset = nullptr)
        {
            DadedoRoz::ShaderDependencies dependencies(kMemShader);
            DadedoRoz::ParserShader* parsed = nullptr;
            DadedoRoz::IntShader* shader =
                DadedoRoz::ParseShader(text.data(), text.size(), dependencies, false, parsed, errors, kGfxRendererOpenGLES3x, asset);
            delete parsed;
            if (shader == nullptr)
                return nullptr;
            shader->PostLoad();
            built.push_back(shader);
            return shader;
        }
        // Builds and keeps the shader under its name for fallbacks and use-passes.
        DadedoRoz::IntShader* Register(const std::string& name, const std::string& text)
        {
            DadedoRoz::IntShader* shader = Build(text);
            if (shader != nullptr)
                shaders.byName[name] = shader;
            return shader;
        }
        // A shader of one sub-shader with the passes.
        static std::string ShaderWith(const std::string& passes, const std::string& rest = "")
        {
            return "Shader \"T\" { SubShader { " + passes + " } " + rest + " }";
        }
        static DadedoRoz::Pass& OnlyPass(DadedoRoz::IntShader& shader)
        {
            EXPECT_EQ(1, shader.GetSubShaderCount());
            EXPECT_EQ(1, shader.GetSubShader(0).GetPassCount());
            return *shader.GetSubShader(0).GetPass(0);
        }

        StateDevice device;
        FakeShaders shaders;
        DadedoRoz::ShaderErrors errors;
        GraphicsCaps savedCaps;
        std::vector<DadedoRoz::IntShader*> built;
    };
}
