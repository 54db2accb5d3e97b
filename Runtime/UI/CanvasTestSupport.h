#pragma once
// For tests: what a canvas renderer holds of the mesh it was handed, read
// back from its counted mesh data (every channel the data has, as floats or
// colour bytes, and sub-mesh 0's indices; empty without mesh data).
#include <vector>

#include "Runtime/Graphics/Mesh/MeshEditing.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace UITest
{
    struct RendererMesh
    {
        std::vector<Vector3f> positions;
        std::vector<ColorRGBA32> colors;
        std::vector<Vector2f> uv0;
        std::vector<Vector2f> uv1;
        std::vector<Vector3f> normals;
        std::vector<Vector4f> tangents;
        std::vector<uint16_t> indices;
    };

    inline RendererMesh ReadRendererMesh(const SharedMeshData* mesh)
    {
        RendererMesh out;
        if (mesh == nullptr)
            return out;
        const VertexData& data = mesh->m_VertexData;
        const size_t count = data.GetDataPtr() != nullptr ? data.GetVertexCount() : 0;
        auto copy = [&](ShaderChannel channel, auto& values) {
            typedef typename std::remove_reference_t<decltype(values)>::value_type T;
            if (!data.HasChannel(channel) || count == 0)
                return;
            values.resize(count);
            const bool colour = channel == kShaderChannelColor;
            ExtractVertexChannel(data, channel, values.data(),
                                 {(uint8_t)(colour ? kChannelFormatColor : kChannelFormatFloat), (uint8_t)(colour ? 4 : sizeof(T) / sizeof(float))});
        };
        copy(kShaderChannelVertex, out.positions);
        copy(kShaderChannelColor, out.colors);
        copy(kShaderChannelTexCoord0, out.uv0);
        copy(kShaderChannelTexCoord1, out.uv1);
        copy(kShaderChannelNormal, out.normals);
        copy(kShaderChannelTangent, out.tangents);
        if (!mesh->m_SubMeshes.empty())
        {
            const SubMesh& sub = mesh->m_SubMeshes[0];
            const uint16_t* indices = reinterpret_cast<const uint16_t*>(mesh->m_IndexBuffer.data() + sub.firstByte);
            out.indices.assign(indices, indices + sub.indexCount);
        }
        return out;
    }

    inline RendererMesh ReadRendererMesh(const UI::CanvasRenderer& renderer) { return ReadRendererMesh(renderer.GetMeshData()); }

    // The device texture ID of the texture with the instance ID (0 for none).
    inline TextureID TextureIDOf(int instanceID)
    {
        const Texture* texture = dynamic_cast<const Texture*>(Object::IDToPointer(instanceID));
        return texture != nullptr ? texture->GetTextureID() : 0;
    }
}
