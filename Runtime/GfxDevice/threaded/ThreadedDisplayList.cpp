#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedCommandStream.h"
#include "Runtime/Jobs/ThreadedStreamBuffer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
    // The bytes one value of each kind takes, in kind order.
    const size_t kValueSizes[GfxPatchInfo::kKindCount] = { sizeof(float), sizeof(Vector4f), sizeof(Matrix4x4f), sizeof(GfxTextureParam),
                                                          sizeof(ComputeBufferID) };
    static_assert(sizeof(Vector4f) == 16 && sizeof(Matrix4x4f) == 64 && sizeof(GfxTextureParam) == 12 && sizeof(ComputeBufferID) == 4,
                  "the sizes of the patched values in the stream");

    // The built-in index a name carries in its top two bits, or -1.
    int BuiltinIndex(int name)
    {
        const DadedoRoz::FastPropertyName property(name);
        return property.IsBuiltin() ? property.BuiltinIndex() : -1;
    }

    // The stored offset when the sheet holds `size` bytes there.
    bool HoldsOffset(const ShaderPropertySheet& sheet, int offset, size_t size)
    {
        return offset >= 0 && (size_t)offset + size <= sheet.GetValueDataSize();
    }

    // The value of a non-built-in patch: at its stored offset, else found by
    // name; -1 when neither.
    int SourceOffset(const GfxPatch& patch, const ShaderPropertySheet& sheet, size_t size, int (ShaderPropertySheet::*find)(DadedoRoz::FastPropertyName) const)
    {
        if (patch.source >= 0)
            return HoldsOffset(sheet, patch.source, size) ? patch.source : -1;
        const int found = (sheet.*find)(DadedoRoz::FastPropertyName(patch.nameID));
        return HoldsOffset(sheet, found, size) ? found : -1;
    }

    // Each patch's value into the place `at` gives for it.
    template<typename At>
    void ResolveAll(const GfxPatchInfo& info, const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& sheet, At at)
    {
        for (int kind = 0; kind < GfxPatchInfo::kKindCount; ++kind)
        {
            const std::vector<GfxPatch>& patches = info.patches[kind];
            for (size_t k = 0; k < patches.size(); ++k)
            {
                void* destination = at(kind, k, patches[k]);
                switch (kind)
                {
                    case GfxPatchInfo::kFloat: PatchFloatProperty(patches[k], static_cast<float*>(destination), builtins, sheet); break;
                    case GfxPatchInfo::kVector: PatchVectorProperty(patches[k], static_cast<Vector4f*>(destination), builtins, sheet); break;
                    case GfxPatchInfo::kMatrix: PatchMatrixProperty(patches[k], static_cast<Matrix4x4f*>(destination), builtins, sheet); break;
                    case GfxPatchInfo::kTexture: PatchTextureProperty(patches[k], static_cast<GfxTextureParam*>(destination), builtins, sheet); break;
                    default: PatchBufferProperty(patches[k], static_cast<ComputeBufferID*>(destination), builtins, sheet); break;
                }
            }
        }
    }

    const BuiltinShaderParamValues& CurrentBuiltins()
    {
        static const BuiltinShaderParamValues kNone;
        const BuiltinShaderParamValues* values = GetCurrentBuiltinShaderParamValues();
        return values != nullptr ? *values : kNone;
    }
}

// ---------------------------------------------------------------- resolving one patch
// Values are copied bytewise: the destinations are offsets inside recorded
// bytes and carry no alignment of their own.

namespace
{
    // A non-built-in value from the sheet, or the default.
    template<typename T>
    T FromSheet(const GfxPatch& patch, const ShaderPropertySheet& sheet, const T& fallback,
                int (ShaderPropertySheet::*find)(DadedoRoz::FastPropertyName) const, T (ShaderPropertySheet::*get)(int) const)
    {
        const int offset = SourceOffset(patch, sheet, sizeof(T), find);
        return offset >= 0 ? (sheet.*get)(offset) : fallback;
    }
    // A built-in value of a table of `count`, or the default past its end.
    template<typename T>
    T FromBuiltins(int index, const T* table, int count, const T& fallback)
    {
        return index < count ? table[index] : fallback;
    }
}

void PatchFloatProperty(const GfxPatch& patch, float* destination, const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& properties)
{
    const int builtin = BuiltinIndex(patch.nameID);
    const Vector4f zero(0.0F, 0.0F, 0.0F, 0.0F);
    const float value = builtin >= 0 ? FromBuiltins(builtin, builtins.vectors, kShaderVecCount, zero).x
                                     : FromSheet(patch, properties, 0.0F, &ShaderPropertySheet::FindFloatOffset, &ShaderPropertySheet::GetFloatAt);
    std::memcpy(destination, &value, sizeof(value));
}

void PatchVectorProperty(const GfxPatch& patch, Vector4f* destination, const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& properties)
{
    const int builtin = BuiltinIndex(patch.nameID);
    const Vector4f zero(0.0F, 0.0F, 0.0F, 0.0F);
    const Vector4f value = builtin >= 0 ? FromBuiltins(builtin, builtins.vectors, kShaderVecCount, zero)
                                        : FromSheet(patch, properties, zero, &ShaderPropertySheet::FindVectorOffset, &ShaderPropertySheet::GetVectorAt);
    std::memcpy(static_cast<void*>(destination), &value, sizeof(value));
}

void PatchMatrixProperty(const GfxPatch& patch, Matrix4x4f* destination, const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& properties)
{
    const int builtin = BuiltinIndex(patch.nameID);
    Matrix4x4f identity;
    identity.SetIdentity();
    const Matrix4x4f value = builtin >= 0 ? FromBuiltins(builtin, builtins.matrices, kShaderMatCount, identity)
                                          : FromSheet(patch, properties, identity, &ShaderPropertySheet::FindMatrixOffset, &ShaderPropertySheet::GetMatrixAt);
    std::memcpy(static_cast<void*>(destination), value.GetPtr(), sizeof(value));
}

void PatchTextureProperty(const GfxPatch& patch, GfxTextureParam* destination, const BuiltinShaderParamValues& builtins,
                          const ShaderPropertySheet& properties)
{
    GfxTextureParam value;
    std::memset(static_cast<void*>(&value), 0, sizeof(value));
    const int builtin = BuiltinIndex(patch.nameID);
    if (builtin >= 0)
    {
        if (builtin < kShaderTexEnvCount)
        {
            const DadedoRoz::TexEnv env(builtins.texEnvs[builtin]);
            DadedoRoz::TexEnv::PrepareData(&env, patch.textureUnit, patch.samplerIndex, &value);
        }
    }
    else if (HoldsOffset(properties, patch.source, sizeof(ShaderPropertySheet::TextureProperty)))
    {
        const DadedoRoz::TexEnv env = properties.GetTexEnvAt(patch.source);
        DadedoRoz::TexEnv::PrepareData(&env, patch.textureUnit, patch.samplerIndex, &value);
    }
    std::memcpy(destination, &value, sizeof(value));
}

void PatchBufferProperty(const GfxPatch& patch, ComputeBufferID* destination, const BuiltinShaderParamValues&, const ShaderPropertySheet& properties)
{
    // Compute buffers have no built-in values.
    const ComputeBufferID value =
        FromSheet<ComputeBufferID>(patch, properties, 0, &ShaderPropertySheet::FindComputeBufferOffset, &ShaderPropertySheet::GetComputeBufferAt);
    std::memcpy(destination, &value, sizeof(value));
}

// ---------------------------------------------------------------- the recording level

DisplayListContext::DisplayListContext()
    : commandQueue(ZUVEV_NEW_ALIGNED(ThreadedStreamBuffer, kMemGfxThread, 64)(ThreadedStreamBuffer::kModeGrowable, 0))
{
}

DisplayListContext::~DisplayListContext()
{
    for (ThreadedDisplayList* list : calledLists)
        list->Release(kMemGfxDevice);
    ZUVEV_DELETE(commandQueue, kMemGfxThread);
}

void DisplayListContext::ClearState()
{
    oneShot = false;
    hasSetShaders = false;
    std::fill(shadersActive, shadersActive + kShaderTypeCount, false);
    stencilRef = 0;
}

void DisplayListContext::Reset()
{
    ClearState();
    commandQueue->ResetGrowable();
    for (std::vector<GfxPatch>& patches : patchInfo.patches)
        patches.clear();
    calledLists.resize_uninitialized(0);
}

// ---------------------------------------------------------------- the list

ThreadedDisplayList::ThreadedDisplayList(const void* data, size_t size, DisplayListContext& context)
    : m_HasSetShaders(context.hasSetShaders), m_StencilRef(context.stencilRef)
{
    m_Patchable.m_Data.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
    m_Patchable.m_PatchInfo = context.patchInfo;
    std::copy(context.shadersActive, context.shadersActive + kShaderTypeCount, m_ShadersActive);
    // The references the recorded calls added are this list's from now on.
    m_CalledLists.assign(context.calledLists.begin(), context.calledLists.end());
    context.calledLists.resize_uninitialized(0);
    for (const ThreadedDisplayList* called : m_CalledLists)
        m_NestingDepth = std::max(m_NestingDepth, called->m_NestingDepth + 1);
}

ThreadedDisplayList::~ThreadedDisplayList()
{
    for (ThreadedDisplayList* list : m_CalledLists)
        list->Release(kMemGfxDevice);
}

void ThreadedDisplayList::Call(const ShaderPropertySheet& properties)
{
    GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(GetUncheckedGfxDevice());
    if (client == nullptr)
    {
        ErrorString("A display list plays only on the device client that recorded it");
        return;
    }
    CallOn(*client, properties);
}

void ThreadedDisplayList::CallOn(GfxDeviceClient& clientDevice, const ShaderPropertySheet& properties)
{
    GfxDeviceClient* client = &clientDevice;
    if (client->IsSerializing())
    {
        ThreadedStreamBuffer& stream = *client->GetCommandQueue();
        // Sized before the id is written: a call never lands in half.
        if (stream.GetMode() != ThreadedStreamBuffer::kModeGrowable && m_Patchable.GetParametersSize() > stream.GetMaxNonStreamSize())
        {
            ErrorString("A display list's shader values do not fit the command stream; the call is skipped");
            return;
        }
        // The worker drops it at the list's end; a call recorded into another
        // list keeps it for as long as that list lives.
        AddRef();
        if (client->IsRecording())
            client->NoteCalledDisplayList(this);
        ThreadedCommandStream::WriteCommand(stream, kGfxCmd_CallDisplayList);
        stream.WriteValueType<ThreadedDisplayList*>(this, 8);
        m_Patchable.WriteParameters(stream, properties);
    }
    else
    {
        m_Patchable.PatchImmediate(properties);
        if (client->GetWorker() != nullptr)
            client->GetWorker()->CallImmediate(*this);
    }
    if (m_HasSetShaders)
        client->UpdateShadersActive(m_ShadersActive);
    client->SetStencilRefWhenStencilWasSkipped(m_StencilRef);
}

// ---------------------------------------------------------------- patching

size_t ThreadedDisplayList::PatchableData::GetParametersSize() const
{
    size_t size = 0;
    for (int kind = 0; kind < GfxPatchInfo::kKindCount; ++kind)
        size += m_PatchInfo.patches[kind].size() * kValueSizes[kind];
    return size;
}

void ThreadedDisplayList::PatchableData::WriteParameters(ThreadedStreamBuffer& stream, const ShaderPropertySheet& properties) const
{
    unsigned char* block[GfxPatchInfo::kKindCount] = {};
    for (int kind = 0; kind < GfxPatchInfo::kKindCount; ++kind)
    {
        const size_t count = m_PatchInfo.patches[kind].size();
        if (count != 0)
            block[kind] = static_cast<unsigned char*>(stream.GetWriteDataPointer((uint32_t)(count * kValueSizes[kind]), 4));
    }
    // A reservation the stream refused was logged there; its values are dropped.
    unsigned char discard[sizeof(Matrix4x4f)];
    ResolveAll(m_PatchInfo, CurrentBuiltins(), properties, [&](int kind, size_t k, const GfxPatch&) -> void* {
        return block[kind] != nullptr ? block[kind] + k * kValueSizes[kind] : discard;
    });
}

void ThreadedDisplayList::PatchableData::PatchImmediate(const ShaderPropertySheet& properties)
{
    unsigned char discard[sizeof(Matrix4x4f)];
    ResolveAll(m_PatchInfo, CurrentBuiltins(), properties, [&](int kind, size_t, const GfxPatch& patch) -> void* {
        return patch.bufferOffset + kValueSizes[kind] <= m_Data.size() ? m_Data.data() + patch.bufferOffset : discard;
    });
}

void ThreadedDisplayList::PatchableData::Patch(ThreadedStreamBuffer& stream)
{
    for (int kind = 0; kind < GfxPatchInfo::kKindCount; ++kind)
    {
        const std::vector<GfxPatch>& patches = m_PatchInfo.patches[kind];
        if (patches.empty())
            continue;
        const size_t size = kValueSizes[kind];
        const unsigned char* values = static_cast<const unsigned char*>(stream.GetReadDataPointer((uint32_t)(patches.size() * size), 4));
        if (values == nullptr)
            continue;
        for (size_t k = 0; k < patches.size(); ++k)
            if (patches[k].bufferOffset + size <= m_Data.size())
                std::memcpy(m_Data.data() + patches[k].bufferOffset, values + k * size, size);
    }
}
