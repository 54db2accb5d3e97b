#include "Runtime/Graphics/Mesh/Mesh.h"

#include <algorithm>

#include "Runtime/Logging/LogAssert.h"

namespace
{
    bool SubMeshesFit(const dynamic_array<SubMesh>& subMeshes, const dynamic_array<uint8_t>& indexBuffer, uint32_t vertexCount)
    {
        if (indexBuffer.size() % sizeof(uint16_t) != 0)
            return false;
        uint64_t previousEnd = 0;
        for (const SubMesh& sub : subMeshes)
        {
            const uint64_t end = (uint64_t)sub.firstByte + (uint64_t)sub.indexCount * sizeof(uint16_t);
            if (sub.firstByte % sizeof(uint16_t) != 0 || sub.firstByte < previousEnd || end > indexBuffer.size())
                return false;
            previousEnd = end;
            // The largest index, a loop the compiler vectorises.
            const uint16_t* indices = reinterpret_cast<const uint16_t*>(indexBuffer.data() + sub.firstByte);
            uint16_t largest = 0;
            for (uint32_t i = 0; i < sub.indexCount; ++i)
                largest = std::max(largest, indices[i]);
            if (sub.indexCount != 0 && largest >= vertexCount)
                return false;
        }
        return true;
    }

    bool BlendShapesFit(const BlendShapeData& shapes, uint32_t vertexCount)
    {
        for (const BlendShapeVertex& vertex : shapes.vertices)
            if (vertex.index >= vertexCount)
                return false;
        for (const BlendShape& shape : shapes.shapes)
            if ((uint64_t)shape.firstVertex + shape.vertexCount > shapes.vertices.size())
                return false;
        if (shapes.fullWeights.size() < shapes.shapes.size())
            return false;
        for (const BlendShapeChannel& channel : shapes.channels)
            if (channel.frameIndex < 0 || channel.frameCount < 0 || (uint64_t)channel.frameIndex + (uint64_t)channel.frameCount > shapes.shapes.size())
                return false;
        return true;
    }
}

bool Mesh::ValidateLoadedData()
{
    const uint32_t vertexCount = GetVertexCount();
    const bool valid = SubMeshesFit(m_SharedMeshData->m_SubMeshes, GetIndexBuffer(), vertexCount) && BlendShapesFit(m_Shapes, vertexCount) &&
                       (GetSkin().empty() || GetSkin().size() == vertexCount);
    if (valid)
        return true;
    DebugStringToFile("Corrupt mesh data", 0, __FILE__, __LINE__, kError, GetInstanceID());
    Clear(false);
    return false;
}
