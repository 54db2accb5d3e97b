#pragma once
// Stand-in for the graphics matrix stacks (world, view, projection) until
// rendering exists: Reset leaves one entry, the identity matrix. The three
// stacks are defined with the internal calls that reset them at static
// initialization (Runtime/Scripting/Bindings/RendererBindings.cpp).
//
// Threads: main thread.

#include "Runtime/Math/Matrix4x4.h"

class MatrixStack
{
public:
    void Reset()
    {
        m_Depth = 1;
        m_Top.SetIdentity();
    }
    int GetDepth() const { return m_Depth; }
    const Matrix4x4f& GetMatrix() const { return m_Top; }

private:
    Matrix4x4f m_Top;
    int m_Depth = 0;
};

extern MatrixStack g_WorldMatrixStack;
extern MatrixStack g_ViewMatrixStack;
extern MatrixStack g_ProjectionMatrixStack;
