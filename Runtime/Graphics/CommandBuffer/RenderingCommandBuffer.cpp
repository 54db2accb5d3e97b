#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"

#include <cinttypes>
#include <cstring>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraDepthTextures.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderTargetSetup.h"
#include "Runtime/GfxDevice/PluginInterfaces.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    // Built-in render texture types an operand can name: 1 the target active
    // on the device, 2 the camera's current target, up to 14 the camera's
    // other textures.
    const int kBuiltinRTCurrentActive = 1;
    const int kBuiltinRTCameraTarget = 2;
    const int kBuiltinRTLast = 14;
    const int kShadowMapFormat = kRTFormatShadowMap;

    const int kMessageModeError = kScriptingError;      // 256
    const int kMessageModeWarning = kScriptingWarning;  // 512

    // Fixed sizes of the commands (the property blocks come on top).
    const size_t kCommandSizes[kRenderCommandCount] = {16, 84, 92, 92, 24, 124, 36, 32, 36, 8, 12, 24, 72, 20, 20, 0};
    const size_t kPluginPayloadSize = 16;

    inline size_t Align(size_t offset, size_t alignment) { return (offset + alignment - 1) & ~(alignment - 1); }

    // The stream as it is read: every field read lies inside the fixed part
    // that was checked against the bytes left before the command ran.
    struct Command
    {
        const uint8_t* bytes;

        template<class T>
        T Get(size_t offset) const
        {
            T value;
            std::memcpy(&value, bytes + offset, sizeof(T));
            return value;
        }
        int Int(size_t offset) const { return Get<int32_t>(offset); }
        int Short(size_t offset) const { return Get<int16_t>(offset); }
        float Float(size_t offset) const { return Get<float>(offset); }
        Matrix4x4f Matrix(size_t offset) const
        {
            Matrix4x4f matrix;
            std::memcpy(matrix.GetPtr(), bytes + offset, sizeof(float) * 16);
            return matrix;
        }
    };

    template<class T>
    T* Resolve(int instanceID)
    {
        PPtr<T> reference;
        reference.SetInstanceID(instanceID);
        return reference;
    }

    // The current camera's texture of a built-in type; null without a camera.
    RenderTexture* GetCurrentCameraBuiltinRenderTexture(int type)
    {
        Camera* camera = GetRenderManagerPtr() != nullptr ? GetRenderManager().GetCurrentCameraPtr() : nullptr;
        if (camera == nullptr)
            return nullptr;
        if (type == kBuiltinRTCurrentActive)
            return RenderTexture::GetActive(0);
        return CameraRendering::GetBuiltinRenderTexture(*camera, type);
    }

    void LogOnce(const std::string& message, int mode) { LogRepeatingStringWithFlags(message.c_str(), mode); }

    // The passes a draw selects; false (logged) for a pass the material lacks.
    bool SelectPasses(Zuvev::Material& material, int pass, const char* what, int& first, int& end)
    {
        const int count = material.GetPassCount();
        if (pass == -1)
        {
            first = 0;
            end = count;
            return true;
        }
        if (pass < 0 || pass >= count)
        {
            LogOnce(Format("RenderingCommandBuffer: invalid pass index %i in %s", pass, what), kMessageModeError);
            return false;
        }
        first = pass;
        end = pass + 1;
        return true;
    }

    int SubShaderOf(Zuvev::Material& material)
    {
        Shader* shader = material.GetShader();
        return shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    }
}

bool ReadPropertySheetFromBuffer(int size, const uint8_t* stream, size_t streamSize, size_t& offset, ShaderPropertySheet& sheet)
{
    if (size < 0)
        return false;
    if (size == 0)
        return true;
    const size_t start = Align(offset, 4);
    if (start > streamSize || (size_t)size > streamSize - start)
        return false;
    if (!sheet.SerializeFromExternal(stream + start, (size_t)size))
        return false;
    offset = Align(start + (size_t)size, 4);
    return true;
}

RenderingCommandBuffer::RenderingCommandBuffer(const std::string& name) : m_TempRTs(kMemRenderer), m_Name(name) {}

RenderingCommandBuffer::RenderingCommandBuffer(const RenderingCommandBuffer& other)
    : ThreadSharedObject(), m_Stream(other.m_Stream), m_TempRTs(other.m_TempRTs, kMemRenderer), m_Name(other.m_Name)
{
}

RenderingCommandBuffer::~RenderingCommandBuffer() = default;

bool RenderingCommandBuffer::GetAndCheckRT(int type, int name, const char* purpose, Texture*& texture)
{
    if (type >= kBuiltinRTCurrentActive && type <= kBuiltinRTLast)
    {
        texture = GetCurrentCameraBuiltinRenderTexture(type);
        if (texture != nullptr || type == kBuiltinRTCurrentActive || type == kBuiltinRTCameraTarget)
            return true;
        LogOnce(Format("CommandBuffer: built-in render texture type %i not found while executing %s (%s)", type, m_Name.c_str(), purpose),
                kMessageModeWarning);
        return false;
    }
    if (name == -1)
        return true;
    for (const TemporaryRT& temporary : m_TempRTs)
    {
        if (temporary.name == name && temporary.texture != nullptr)
        {
            texture = temporary.texture;
            return true;
        }
    }
    texture = nullptr;
    LogOnce(Format("CommandBuffer: temporary render texture %s not found while executing %s (%s)", DadedoRoz::FastPropertyName(name).GetName(),
                   m_Name.c_str(), purpose),
            kMessageModeWarning);
    return false;
}

void RenderingCommandBuffer::ReleaseTempRTs()
{
    if (RenderBufferManager* manager = GetRenderBufferManagerPtr())
        for (const TemporaryRT& temporary : m_TempRTs)
            manager->ReleaseTempBuffer(temporary.texture);
    m_TempRTs.clear();
    m_TempRTs.shrink_to_fit();
}

void RenderingCommandBuffer::ExecuteCommandBuffer(ShaderPassContext& passContext)
{
    const size_t streamSize = m_Stream.GetUsedSize();
    if (streamSize == 0)
        return;
    const uint8_t* const stream = static_cast<const uint8_t*>(m_Stream.GetData());

    GfxDevice& device = GetGfxDevice();
    DeviceMVPMatricesState savedMatrices(device);
    const int savedTargetCount = device.GetActiveRenderTargetCount();
    RenderSurfaceHandle savedColors[kMaxSupportedRenderTargets];
    for (int i = 0; i < savedTargetCount && i < (int)kMaxSupportedRenderTargets; ++i)
        savedColors[i] = device.GetActiveRenderColorSurface(i);
    const RenderSurfaceHandle savedDepth = device.GetActiveRenderDepthSurface();
    RenderTexture* const savedTexture = RenderTexture::GetActive(0);
    const int savedFace = device.GetActiveCubemapFace();
    const bool savedExecuting = passContext.m_ExecutingCommandBuffer;
    passContext.m_ExecutingCommandBuffer = true;

    ShaderPropertySheet block(kMemTempAlloc);
    bool targetsChanged = false;
    RenderTexture* shadowTexture = nullptr;
    int shadowFilterMode = 0;

    int previous = kRenderCommandCount;
    size_t offset = 0;
    while (true)
    {
        offset = Align(offset, 4);
        if (offset >= streamSize)
            break;
        if (streamSize - offset < 4)
        {
            LogOnce(Format("RenderingCommandBuffer: corrupt command %d in %s", -1, m_Name.c_str()), kMessageModeError);
            break;
        }
        const Command command{stream + offset};
        const int id = command.Int(0);
        if (id < 0 || id >= kRenderCommandCount)
        {
            LogOnce(Format("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", id, previous, m_Name.c_str()),
                    kMessageModeError);
            break;
        }
        // The command's own bytes: the fixed part, then its block or payload.
        size_t end = offset + kCommandSizes[id];
        bool fits = kCommandSizes[id] <= streamSize - offset;
        size_t blockSizeField = 0;
        if (id == kRenderCommandDrawMesh)
            blockSizeField = 80;
        else if (id == kRenderCommandDrawProcedural || id == kRenderCommandDrawProceduralIndirect)
            blockSizeField = 88;
        block.Clear(true);
        if (fits && blockSizeField != 0)
            fits = ReadPropertySheetFromBuffer(command.Int(blockSizeField), stream, streamSize, end, block);
        if (fits && id == kRenderCommandSetRenderTargets)
            fits = command.Int(4) >= 0 && command.Int(4) <= (int)kMaxSupportedRenderTargets;
        if (id == kRenderCommandIssuePluginEvent)
        {
            end = Align(offset + 4, 8) + kPluginPayloadSize;
            fits = end <= streamSize;
        }
        if (!fits)
        {
            LogOnce(Format("RenderingCommandBuffer: corrupt command %d in %s", id, m_Name.c_str()), kMessageModeError);
            break;
        }

        switch (id)
        {
            case kRenderCommandDrawRenderer:
            {
                Zuvev::Material* material = Resolve<Zuvev::Material>(command.Int(8));
                Renderer* renderer = Resolve<Renderer>(command.Int(4));
                int first, last;
                if (material == nullptr || renderer == nullptr || material->GetShader() == nullptr ||
                    !SelectPasses(*material, command.Short(14), "DrawRenderer", first, last))
                    break;
                const TransformInfo& info = renderer->GetTransformInfo();
                SetupObjectMatrix(info.worldMatrix, info.transformType);
                const int subShader = SubShaderOf(*material);
                for (int pass = first; pass < last; ++pass)
                    if (const ChannelAssigns* channels = material->SetPassSlow(pass, passContext, subShader))
                        renderer->Render(renderer->GetSubsetIndex(command.Short(12)), *channels);
                break;
            }
            case kRenderCommandDrawMesh:
            {
                Zuvev::Material* material = Resolve<Zuvev::Material>(command.Int(72));
                Mesh* mesh = Resolve<Mesh>(command.Int(68));
                int first, last;
                if (material == nullptr || mesh == nullptr || !SelectPasses(*material, command.Short(78), "DrawMesh", first, last))
                    break;
                SetupObjectMatrix(command.Matrix(4), kUniformScaleTransform);
                const int subShader = SubShaderOf(*material);
                for (int pass = first; pass < last; ++pass)
                {
                    if (const ChannelAssigns* channels = material->SetPassSlow(pass, passContext, subShader))
                    {
                        device.SetShaderPropertiesCopied(block);
                        DrawUtil::DrawMeshRaw(*channels, *mesh, command.Short(76), 0, nullptr);
                    }
                }
                break;
            }
            case kRenderCommandDrawProcedural:
            case kRenderCommandDrawProceduralIndirect:
            {
                const bool indirect = id == kRenderCommandDrawProceduralIndirect;
                Zuvev::Material* material = Resolve<Zuvev::Material>(command.Int(68));
                int first, last;
                if (material == nullptr ||
                    !SelectPasses(*material, command.Int(72), indirect ? "DrawProceduralIndirect" : "DrawProcedural", first, last))
                    break;
                SetupObjectMatrix(command.Matrix(4), kUniformScaleTransform);
                const int subShader = SubShaderOf(*material);
                const GfxPrimitiveType topology = (GfxPrimitiveType)command.Int(76);
                for (int pass = first; pass < last; ++pass)
                {
                    if (const ChannelAssigns* channels = material->SetPassSlow(pass, passContext, subShader))
                    {
                        (void)channels;
                        device.SetShaderPropertiesCopied(block);
                        if (indirect)
                            DrawUtil::DrawProceduralIndirect(topology, (ComputeBufferID)command.Int(80), (unsigned)command.Int(84));
                        else
                            DrawUtil::DrawProcedural(topology, command.Int(80), command.Int(84));
                    }
                }
                break;
            }
            case kRenderCommandSetRenderTarget:
            {
                Texture* texture = Resolve<Texture>(command.Int(4));
                if (!GetAndCheckRT(command.Int(8), command.Int(12), "SetRenderTarget", texture))
                    break;
                RenderTexture::SetActive(dynamic_cast<RenderTexture*>(texture), command.Int(16), command.Int(20));
                targetsChanged = true;
                break;
            }
            case kRenderCommandSetRenderTargets:
            {
                const int count = command.Int(4);
                RenderSurfaceHandle colors[kMaxSupportedRenderTargets];
                RenderTexture* firstTexture = nullptr;
                bool resolved = true;
                for (int i = 0; i < count && resolved; ++i)
                {
                    Texture* texture = Resolve<Texture>(command.Int(8 + 4 * i));
                    resolved = GetAndCheckRT(command.Int(40 + 4 * i), command.Int(72 + 4 * i), "SetRenderTarget color buffer", texture);
                    RenderTexture* target = EnsureRenderTextureIsCreated(dynamic_cast<RenderTexture*>(texture));
                    colors[i] = target != nullptr ? target->GetColorSurfaceHandle() : device.GetBackBufferColorSurface();
                    if (i == 0)
                        firstTexture = target;
                }
                Texture* depthTexture = Resolve<Texture>(command.Int(104));
                if (!resolved || !GetAndCheckRT(command.Int(108), command.Int(112), "SetRenderTarget depth buffer", depthTexture))
                    break;
                RenderTexture* depthTarget = EnsureRenderTextureIsCreated(dynamic_cast<RenderTexture*>(depthTexture));
                const RenderSurfaceHandle depth = depthTarget != nullptr ? depthTarget->GetDepthSurfaceHandle() : device.GetBackBufferDepthSurface();
                RenderTexture::SetActive(count, colors, depth, firstTexture, command.Int(116), command.Int(120), 0);
                targetsChanged = true;
                break;
            }
            case kRenderCommandBlit:
            {
                Texture* source = Resolve<Texture>(command.Int(4));
                Texture* destination = Resolve<Texture>(command.Int(16));
                if (!GetAndCheckRT(command.Int(8), command.Int(12), "Blit source", source) ||
                    !GetAndCheckRT(command.Int(20), command.Int(24), "Blit destination", destination))
                    break;
                RenderTexture* sourceRT = dynamic_cast<RenderTexture*>(source);
                RenderTexture* destinationRT = dynamic_cast<RenderTexture*>(destination);
                if (Zuvev::Material* material = Resolve<Zuvev::Material>(command.Int(28)))
                    ImageFilters::Blit(sourceRT, destinationRT, material, command.Short(32), true, -1, Vector2f(1.0F, 1.0F), Vector2f(0.0F, 0.0F));
                else
                    ImageFilters::Blit(sourceRT, destinationRT);
                targetsChanged = true;
                break;
            }
            case kRenderCommandClearRenderTarget:
            {
                const ColorRGBAf color(command.Float(4), command.Float(8), command.Float(12), command.Float(16));
                device.Clear((unsigned)command.Int(20), color, command.Float(24), (unsigned)command.Int(28));
                break;
            }
            case kRenderCommandGetTemporaryRT:
            {
                RenderBufferManager* manager = GetRenderBufferManagerPtr();
                RenderTexture* texture =
                    manager != nullptr ? manager->GetTempBuffer(command.Int(8), command.Int(12), (DepthBufferFormat)command.Int(20),
                                                                (RenderTextureFormat)command.Int(16), 0, (RenderTextureReadWrite)command.Int(28),
                                                                command.Int(32))
                                       : nullptr;
                if (texture == nullptr)
                    break;
                texture->SetFilterMode(command.Int(24));
                passContext.m_GlobalProperties.SetTexture(DadedoRoz::FastPropertyName(command.Int(4)), texture);
                m_TempRTs.push_back(TemporaryRT{command.Int(4), texture});
                break;
            }
            case kRenderCommandReleaseTemporaryRT:
            {
                const int name = command.Int(4);
                for (size_t i = 0; i < m_TempRTs.size(); ++i)
                {
                    if (m_TempRTs[i].name != name)
                        continue;
                    if (RenderBufferManager* manager = GetRenderBufferManagerPtr())
                        manager->ReleaseTempBuffer(m_TempRTs[i].texture);
                    m_TempRTs[i] = m_TempRTs.back();
                    m_TempRTs.pop_back();
                    break;
                }
                break;
            }
            case kRenderCommandSetGlobalFloat:
                passContext.m_GlobalProperties.SetFloat(DadedoRoz::FastPropertyName(command.Int(4)), command.Float(8));
                break;
            case kRenderCommandSetGlobalVector:
                passContext.m_GlobalProperties.SetVector(DadedoRoz::FastPropertyName(command.Int(4)),
                                                         Vector4f(command.Float(8), command.Float(12), command.Float(16), command.Float(20)));
                break;
            case kRenderCommandSetGlobalMatrix:
                passContext.m_GlobalProperties.SetMatrix(DadedoRoz::FastPropertyName(command.Int(4)), command.Matrix(8));
                break;
            case kRenderCommandSetGlobalTexture:
            {
                Texture* texture = Resolve<Texture>(command.Int(8));
                if (GetAndCheckRT(command.Int(12), command.Int(16), "SetGlobalTexture", texture))
                    passContext.m_GlobalProperties.SetTexture(DadedoRoz::FastPropertyName(command.Int(4)), texture);
                break;
            }
            case kRenderCommandSetShadowSamplingMode:
            {
                Texture* texture = Resolve<Texture>(command.Int(4));
                if (!GetAndCheckRT(command.Int(8), command.Int(12), "Shadowmap", texture))
                    break;
                RenderTexture* shadowMap = dynamic_cast<RenderTexture*>(texture);
                if (shadowMap == nullptr || shadowMap->GetColorFormat() != kShadowMapFormat)
                    break;
                const int mode = command.Int(16);
                shadowMap->SetShadowSamplingMode((ShadowSamplingMode)mode);
                if (shadowTexture == nullptr)
                    shadowFilterMode = shadowMap->GetFilterMode();
                shadowTexture = shadowMap;
                if (mode == kShadowSamplingRawDepth)
                    shadowMap->SetFilterMode(kTexFilterNearest);
                break;
            }
            case kRenderCommandIssuePluginEvent:
            {
                const size_t payload = Align(offset + 4, 8) - offset;
                const uint64_t handle = command.Get<uint64_t>(payload);
                if (ZuvevRenderingEventCallback callback = FindRenderingEventCallback(handle))
                    device.InsertCustomMarkerCallback(callback, command.Int(payload + 8));
                else
                    LogOnce(Format("RenderingCommandBuffer: unknown plug-in event callback %" PRIu64 " in %s", handle, m_Name.c_str()),
                            kMessageModeError);
                break;
            }
        }
        previous = id;
        offset = end;
    }

    if (shadowTexture != nullptr)
    {
        shadowTexture->SetShadowSamplingMode(kShadowSamplingCompareDepths);
        shadowTexture->SetFilterMode(shadowFilterMode);
    }
    if (targetsChanged)
        RenderTexture::SetActive(savedTargetCount, savedColors, savedDepth, savedTexture, 0, savedFace, 0);
    passContext.m_ExecutingCommandBuffer = savedExecuting;
}
