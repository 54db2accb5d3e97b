#pragma once
// Test code only: writes command streams for RenderingCommandBuffer in the
// layout its header gives (little endian, each command at a multiple of 4,
// the plug-in payload at a multiple of 8), one append per command. Nothing in
// the engine records commands; tests and benchmarks use this.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

// A render-target operand: a texture, a built-in type or a temporary's name.
struct TestRT
{
    int texture = 0;
    int type = 0;
    int name = -1;
};

class CommandStreamTestWriter
{
public:
    // A zero-filled command of the fixed size with its id written.
    struct Command
    {
        std::vector<uint8_t> bytes;

        Command(int id, size_t size) : bytes(size, 0) { Set<int32_t>(0, id); }
        template<class T>
        Command& Set(size_t offset, T value)
        {
            std::memcpy(bytes.data() + offset, &value, sizeof(T));
            return *this;
        }
        Command& Set(size_t offset, const Matrix4x4f& matrix)
        {
            std::memcpy(bytes.data() + offset, matrix.GetPtr(), sizeof(float) * 16);
            return *this;
        }
        Command& SetRT(size_t offset, const TestRT& rt) { return Set<int32_t>(offset, rt.texture).Set<int32_t>(offset + 4, rt.type).Set<int32_t>(offset + 8, rt.name); }
        // A property block after the fixed part, its size in the field at sizeOffset.
        Command& Block(size_t sizeOffset, const std::vector<uint8_t>& block)
        {
            Set<int32_t>(sizeOffset, (int32_t)block.size());
            bytes.resize((bytes.size() + 3) & ~size_t(3), 0);
            bytes.insert(bytes.end(), block.begin(), block.end());
            return *this;
        }
    };

    std::vector<uint8_t> stream;

    CommandStreamTestWriter& Append(const Command& command)
    {
        Pad(4);
        stream.insert(stream.end(), command.bytes.begin(), command.bytes.end());
        return *this;
    }
    // Raw bytes, for streams a writer would never make.
    CommandStreamTestWriter& AppendBytes(const std::vector<uint8_t>& bytes)
    {
        stream.insert(stream.end(), bytes.begin(), bytes.end());
        return *this;
    }

    static std::vector<uint8_t> Block(const ShaderPropertySheet& sheet)
    {
        std::vector<uint8_t> bytes(sheet.GetSerializeSize());
        sheet.SerializeTo(bytes.data());
        return bytes;
    }

    static Command DrawRenderer(int renderer, int material, int subMesh, int pass)
    {
        return Command(kRenderCommandDrawRenderer, 16).Set<int32_t>(4, renderer).Set<int32_t>(8, material).Set<int16_t>(12, (int16_t)subMesh).Set<int16_t>(14, (int16_t)pass);
    }
    static Command DrawMesh(const Matrix4x4f& matrix, int mesh, int material, int subMesh, int pass, const std::vector<uint8_t>& block = {})
    {
        Command command(kRenderCommandDrawMesh, 84);
        command.Set(4, matrix).Set<int32_t>(68, mesh).Set<int32_t>(72, material).Set<int16_t>(76, (int16_t)subMesh).Set<int16_t>(78, (int16_t)pass);
        return command.Block(80, block);
    }
    static Command DrawProcedural(int material, int pass, int topology, int vertexCount, int instanceCount, const std::vector<uint8_t>& block = {})
    {
        Command command(kRenderCommandDrawProcedural, 92);
        command.Set(4, Matrix4x4f::identity).Set<int32_t>(68, material).Set<int32_t>(72, pass).Set<int32_t>(76, topology);
        command.Set<int32_t>(80, vertexCount).Set<int32_t>(84, instanceCount);
        return command.Block(88, block);
    }
    static Command DrawProceduralIndirect(int material, int pass, int topology, int argsBuffer, int argsOffset)
    {
        Command command(kRenderCommandDrawProceduralIndirect, 92);
        command.Set(4, Matrix4x4f::identity).Set<int32_t>(68, material).Set<int32_t>(72, pass).Set<int32_t>(76, topology);
        return command.Set<int32_t>(80, argsBuffer).Set<int32_t>(84, argsOffset);
    }
    static Command SetRenderTarget(const TestRT& rt, int mip = 0, int face = -1)
    {
        return Command(kRenderCommandSetRenderTarget, 24).SetRT(4, rt).Set<int32_t>(16, mip).Set<int32_t>(20, face);
    }
    static Command SetRenderTargets(const std::vector<TestRT>& colors, const TestRT& depth, int mip = 0, int face = -1)
    {
        Command command(kRenderCommandSetRenderTargets, 124);
        command.Set<int32_t>(4, (int32_t)colors.size());
        for (size_t i = 0; i < colors.size() && i < 8; ++i)
            command.Set<int32_t>(8 + 4 * i, colors[i].texture).Set<int32_t>(40 + 4 * i, colors[i].type).Set<int32_t>(72 + 4 * i, colors[i].name);
        return command.SetRT(104, depth).Set<int32_t>(116, mip).Set<int32_t>(120, face);
    }
    static Command Blit(const TestRT& source, const TestRT& destination, int material = 0, int pass = -1)
    {
        return Command(kRenderCommandBlit, 36).SetRT(4, source).SetRT(16, destination).Set<int32_t>(28, material).Set<int16_t>(32, (int16_t)pass);
    }
    static Command Clear(unsigned flags, const ColorRGBAf& color, float depth, unsigned stencil)
    {
        return Command(kRenderCommandClearRenderTarget, 32).Set<ColorRGBAf>(4, color).Set<uint32_t>(20, flags).Set<float>(24, depth).Set<uint32_t>(28, stencil);
    }
    static Command GetTemporaryRT(int name, int width, int height, int colorFormat = 0, int depthFormat = 0, int filterMode = 1, int readWrite = 0,
                                  int antiAliasing = 1)
    {
        Command command(kRenderCommandGetTemporaryRT, 36);
        command.Set<int32_t>(4, name).Set<int32_t>(8, width).Set<int32_t>(12, height).Set<int32_t>(16, colorFormat).Set<int32_t>(20, depthFormat);
        return command.Set<int32_t>(24, filterMode).Set<int32_t>(28, readWrite).Set<int32_t>(32, antiAliasing);
    }
    static Command ReleaseTemporaryRT(int name) { return Command(kRenderCommandReleaseTemporaryRT, 8).Set<int32_t>(4, name); }
    static Command SetGlobalFloat(int name, float value) { return Command(kRenderCommandSetGlobalFloat, 12).Set<int32_t>(4, name).Set<float>(8, value); }
    static Command SetGlobalVector(int name, const Vector4f& value)
    {
        return Command(kRenderCommandSetGlobalVector, 24).Set<int32_t>(4, name).Set<Vector4f>(8, value);
    }
    static Command SetGlobalMatrix(int name, const Matrix4x4f& value) { return Command(kRenderCommandSetGlobalMatrix, 72).Set<int32_t>(4, name).Set(8, value); }
    static Command SetGlobalTexture(int name, const TestRT& rt) { return Command(kRenderCommandSetGlobalTexture, 20).Set<int32_t>(4, name).SetRT(8, rt); }
    static Command SetShadowSamplingMode(const TestRT& rt, int mode)
    {
        return Command(kRenderCommandSetShadowSamplingMode, 20).SetRT(4, rt).Set<int32_t>(16, mode);
    }
    // The payload goes at the next multiple of 8 of the stream.
    CommandStreamTestWriter& IssuePluginEvent(uint64_t handle, int eventID)
    {
        Pad(4);
        const int32_t id = kRenderCommandIssuePluginEvent;
        Put(id);
        Pad(8);
        Put(handle);
        Put((int32_t)eventID);
        Put((int32_t)0);
        return *this;
    }

    // Into a buffer's stream.
    void WriteTo(RenderingCommandBuffer& buffer) const { buffer.GetCommandStream().Append(stream.data(), stream.size()); }

private:
    void Pad(size_t alignment) { stream.resize((stream.size() + alignment - 1) & ~(alignment - 1), 0); }
    template<class T>
    void Put(T value)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
        stream.insert(stream.end(), bytes, bytes + sizeof(T));
    }
};
