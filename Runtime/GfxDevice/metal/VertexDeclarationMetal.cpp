#include "Runtime/GfxDevice/metal/VertexDeclarationMetal.h"

#include "Runtime/Allocator/MemoryMacros.h"

VertexDeclaration* VertexDeclarationCacheMetal::CreateVertexDeclaration(const VertexChannelsInfo& channels)
{
    return ZUVEV_NEW(VertexDeclarationMetal, kMemGfxDevice)(channels);
}

void VertexDeclarationCacheMetal::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    VertexDeclarationMetal* metalDeclaration = static_cast<VertexDeclarationMetal*>(declaration);
    ZUVEV_DELETE(metalDeclaration, kMemGfxDevice);
}

namespace metal
{
    mtl::VertexFormat VertexFormatOf(int format, int dimension)
    {
        if (dimension < 1 || dimension > 4)
            return mtl::VertexFormatInvalid;
        static const mtl::VertexFormat kFormats[4][4] = {
            { mtl::VertexFormatFloat, mtl::VertexFormatFloat2, mtl::VertexFormatFloat3, mtl::VertexFormatFloat4 },
            { mtl::VertexFormatInvalid, mtl::VertexFormatHalf2, mtl::VertexFormatHalf3, mtl::VertexFormatHalf4 },
            { mtl::VertexFormatUChar4Normalized, mtl::VertexFormatUChar4Normalized, mtl::VertexFormatUChar4Normalized, mtl::VertexFormatUChar4Normalized },
            { mtl::VertexFormatInvalid, mtl::VertexFormatUChar2, mtl::VertexFormatUChar3, mtl::VertexFormatUChar4 },
        };
        if (format < 0 || format >= 4)
            return mtl::VertexFormatInvalid;
        return kFormats[format][dimension - 1];
    }
}
