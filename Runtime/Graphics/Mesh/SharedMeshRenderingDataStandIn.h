#pragma once
// Stand-in for a mesh's device buffers until the mesh's upload code exists:
// a reference-counted holder (released under "VertexData") whose Unload
// deletes the buffers it holds, which is none yet.

#include "Runtime/Utilities/ThreadSharedObject.h"

class SharedMeshRenderingData : public ThreadSharedObject
{
public:
    void Unload() {}
};
