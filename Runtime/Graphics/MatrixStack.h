#pragma once
// A stack of up to 16 matrices for the script-side immediate-mode API. The
// world, view and projection stacks are defined and reset at start-up by the
// renderer bindings (Runtime/Scripting/Bindings/RendererBindings.cpp).
//
// Threads: main thread.

#include "Runtime/Math/Matrix4x4.h"

class MatrixStack
{
public:
    enum { kCapacity = 16 };

    // Depth 1 with the identity at the bottom.
    void Reset()
    {
        m_Depth = 1;
        m_Matrices[0].SetIdentity();
    }
    int GetDepth() const { return m_Depth; }
    // The top matrix.
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth > 0 ? m_Depth - 1 : 0]; }

private:
    Matrix4x4f m_Matrices[kCapacity];
    int m_Depth = 0;
};

extern MatrixStack g_WorldMatrixStack;
extern MatrixStack g_ViewMatrixStack;
extern MatrixStack g_ProjectionMatrixStack;
