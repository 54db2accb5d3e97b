#pragma once
// The Metal device's vertex declarations: a copy of the eight channel
// descriptions of a layout, one declaration per distinct layout.
//
// Threads: the device's thread.

#include "Platform/Metal/Metal.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

class VertexDeclarationMetal : public VertexDeclaration
{
public:
    explicit VertexDeclarationMetal(const VertexChannelsInfo& info) : channels(info) {}
    VertexChannelsInfo channels;
};

class VertexDeclarationCacheMetal : public VertexDeclarationCache
{
public:
    ~VertexDeclarationCacheMetal() override { Clear(); }
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& channels) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};

namespace metal
{
    // The vertex format of a channel of that format and dimension; invalid
    // (0) where Metal has none.
    mtl::VertexFormat VertexFormatOf(int format, int dimension);
}
