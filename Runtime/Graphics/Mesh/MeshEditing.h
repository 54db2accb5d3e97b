#pragma once
// What the mesh's readers share with code that copies a channel out of a
// mesh's vertices (the mesh's own operations are declared in Mesh.h).

#include "Runtime/Graphics/Mesh/VertexData.h"

// Every vertex's value of the channel into the caller's packed array of
// formatDimension, sized for the vertex count, converted from the stored
// format; nothing is written when the data lacks the channel.
void ExtractVertexChannel(const VertexData& data, ShaderChannel channel, void* out, ChannelFormatDimension formatDimension);
