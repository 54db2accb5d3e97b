// The device's render states, transforms, viewport and scissor. Each state
// object is interned in the device state record (its address is its
// identity); applying one makes only the GL calls whose values changed.

#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const DeviceBlendStateGLES* AsGLES(const DeviceBlendState* state) { return reinterpret_cast<const DeviceBlendStateGLES*>(state); }
    const DeviceDepthStateGLES* AsGLES(const DeviceDepthState* state) { return reinterpret_cast<const DeviceDepthStateGLES*>(state); }
    const DeviceStencilStateGLES* AsGLES(const DeviceStencilState* state) { return reinterpret_cast<const DeviceStencilStateGLES*>(state); }
}

DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendState& state)
{
    return reinterpret_cast<DeviceBlendState*>(const_cast<DeviceBlendStateGLES*>(gles::CreateBlendState(m_State, state)));
}

DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthState& state)
{
    return reinterpret_cast<DeviceDepthState*>(const_cast<DeviceDepthStateGLES*>(gles::CreateDepthState(m_State, state)));
}

DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilState& state)
{
    return reinterpret_cast<DeviceStencilState*>(const_cast<DeviceStencilStateGLES*>(gles::CreateStencilState(m_State, state)));
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterState& state)
{
    return const_cast<DeviceRasterState*>(gles::CreateRasterState(m_State, state));
}

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state)
{
    const DeviceBlendStateGLES* blend = AsGLES(state);
    if (blend == nullptr)
        return;
    const GfxRenderTargetSetup& active = GetFramebuffer().GetSetup(GfxFramebufferGLES::kPending);
    if (active.colorCount > 0 && gles::IsDummySurface(active.color[0]))
        blend = gles::UpdateColorMask(m_State, blend, 0);  // the same blending, nothing written
    else if (blend->sourceState.renderTargetWriteMask == 0)
        blend = m_NoColorWriteBlendState;
    gles::ApplyBlendState(m_State, blend);
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    const DeviceDepthStateGLES* depth = AsGLES(state);
    const GfxRenderTargetSetup& active = GetFramebuffer().GetSetup(GfxFramebufferGLES::kPending);
    if (active.depth != nullptr && gles::IsDummySurface(active.depth))
        depth = m_State.defaultDepthState;
    gles::ApplyDepthState(m_State, depth);
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    gles::ApplyStencilState(m_State, AsGLES(state), stencilRef);
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    const DeviceRasterState* raster = state;
    if (m_GlobalDepthBias != 0.0F || m_GlobalSlopeDepthBias != 0.0F)
        raster = gles::AddDepthBias(m_State, raster, m_GlobalDepthBias, m_GlobalSlopeDepthBias);
    if (m_ForceCullMode != -1)
    {
        const DeviceRasterState* source = raster != nullptr ? raster : m_State.rasterState;
        GfxRasterState desc;
        std::memset(&desc, 0, sizeof(desc));
        if (source != nullptr)
            desc = source->sourceState;
        desc.cullMode = m_ForceCullMode;
        raster = gles::CreateRasterState(m_State, desc);
    }
    gles::ApplyRasterState(m_State, raster);
}

void GfxDeviceGLES::SetForceCullMode(CullMode mode)
{
    if ((int)mode == m_ForceCullMode)
        return;
    m_ForceCullMode = (int)mode;
    SetRasterState(m_State.rasterState);
}

void GfxDeviceGLES::SetSRGBWrite(bool enable)
{
    m_State.requestedSRGBWrite = enable ? 1 : 0;
    UpdateSRGBWrite();
}

bool GfxDeviceGLES::GetSRGBWrite()
{
    return GetGraphicsCaps().hasSRGBReadWrite && GetGraphicsCaps().gles.hasSRGBWriteControl && m_State.requestedSRGBWrite != 0;
}

void GfxDeviceGLES::UpdateSRGBWrite()
{
    if (!GetGraphicsCaps().hasSRGBReadWrite)
        return;
    const int requested = m_State.requestedSRGBWrite != 0 ? 1 : 0;
    if (requested == m_State.appliedFramebufferSRGB)
        return;
    if (GetGraphicsCaps().gles.hasSRGBWriteControl)
    {
        if (requested != 0)
            m_Api.Enable(gl::kFramebufferSRGB);
        else
            m_Api.Disable(gl::kFramebufferSRGB);
    }
    m_State.appliedFramebufferSRGB = requested;
}

void GfxDeviceGLES::SetUserBackfaceMode(bool enable)
{
    if (m_UserBackfaceMode == enable)
        return;
    m_UserBackfaceMode = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetBackfaceMode(bool backface)
{
    if (m_BackfaceMode == backface)
        return;
    m_BackfaceMode = backface;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetAntiAliasFlag(bool enable)
{
    if (!GetGraphicsCaps().gles.hasPolygonMode)
        return;
    if (enable)
        m_Api.Enable(gl::kMultisample);
    else
        m_Api.Disable(gl::kMultisample);
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    m_MatrixDirty |= 1;
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_MatrixDirty |= 3;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, m_BuiltinParamValues.GetMatrixParam(kShaderMatProj) * matrix);
    m_WorldMatrix.SetIdentity();
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // The view-projection product follows at the next SetViewMatrix: callers
    // set the projection first.
    m_ProjectionMatrix = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, matrix);
    m_MatrixDirty |= 4;
}

const Matrix4x4f& GfxDeviceGLES::GetViewMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kShaderMatView);
}

const Matrix4x4f& GfxDeviceGLES::GetWorldViewMatrix() const
{
    if ((m_MatrixDirty & 3) != 0)
    {
        m_WorldViewMatrix = GetViewMatrix() * m_WorldMatrix;
        m_MatrixDirty &= ~3u;
    }
    return m_WorldViewMatrix;
}

void GfxDeviceGLES::SetViewport(const RectT<int>& rect)
{
    m_Viewport = rect;
    GetFramebuffer().SetViewport(rect);
}

void GfxDeviceGLES::SetScissorRect(const RectT<int>& rect)
{
    if (!m_ScissorEnabled)
    {
        m_Api.Enable(gl::kScissorTest);
        m_ScissorEnabled = true;
    }
    m_ScissorRect = rect;
    GetFramebuffer().SetScissor(rect);
}

void GfxDeviceGLES::DisableScissor()
{
    if (!m_ScissorEnabled)
        return;
    m_Api.Disable(gl::kScissorTest);
    m_ScissorEnabled = false;
}
