#include "Runtime/IMGUI/GUIClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

namespace
{
    Rectf s_GUIClipRect;

    // The projective mapping of a 2D point (z = 0); (0, 0) where w vanishes.
    Vector2f MultiplyPoint2(const Matrix4x4f& m, const Vector2f& p)
    {
        const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 3);
        if (std::fabs(w) <= 1e-7f)
            return Vector2f(0.0f, 0.0f);
        return Vector2f((m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3)) / w, (m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3)) / w);
    }

    // The size the GUI draws into: the active render texture's, else the screen's.
    Vector2f TargetSize()
    {
        if (RenderTexture* target = RenderTexture::GetActive())
            return Vector2f((float)target->GetWidth(), (float)target->GetHeight());
        if (ScreenManager* screen = GetScreenManagerPtr())
            return Vector2f((float)screen->GetWidth(), (float)screen->GetHeight());
        return Vector2f(0.0f, 0.0f);
    }

    float Guarded(float value) { return value != 0.0f ? value : 1.0f; }
}

GUIClipState::GUIClipState() : m_AbsoluteMousePosition(0.0f, 0.0f), m_AbsoluteLastMousePosition(0.0f, 0.0f) {}

void GUIClipState::BeginOnGUI(InputEvent& event)
{
    m_AbsoluteMousePosition = event.mousePosition;
    m_AbsoluteLastMousePosition = event.mousePosition - event.delta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_GUIClips.clear();
    GUIClip root;
    root.m_PhysicalRect = Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f);
    root.m_Rect = root.m_PhysicalRect;
    root.m_ScrollOffset = Vector2f(10000.0f, 10000.0f);
    root.m_GlobalScrollOffset = Vector2f(0.0f, 0.0f);
    root.m_RenderOffset = Vector2f(0.0f, 0.0f);
    m_GUIClips.push_back(root);
    Apply(event, m_GUIClips.back());
}

void GUIClipState::EndOnGUI(InputEvent& event)
{
    if (event.type != InputEvent::kIgnore && event.type != InputEvent::kUsed && m_GUIClips.size() != 1)
    {
        if (m_GUIClips.size() > 1)
            ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
        else
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
    }
    if (!m_GUIClips.empty())
        m_GUIClips.pop_back();
    event.mousePosition = m_AbsoluteMousePosition;
    event.delta = m_AbsoluteMousePosition - m_AbsoluteLastMousePosition;
}

void GUIClipState::Push(InputEvent& event, const Rectf& r, Vector2f s, const Vector2f& o, bool resetOffset)
{
    if (m_GUIClips.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClip parent = m_GUIClips.back();
    const Rectf& pp = parent.m_PhysicalRect;
    float left = r.x + pp.x + parent.m_ScrollOffset.x;
    float top = r.y + pp.y + parent.m_ScrollOffset.y;
    if (left < pp.x)
    {
        s.x += left - pp.x;
        left = pp.x;
    }
    if (top < pp.y)
    {
        s.y += top - pp.y;
        top = pp.y;
    }
    const float right = std::min(parent.m_ScrollOffset.x + pp.x + r.x + r.width, pp.x + pp.width);
    const float bottom = std::min(parent.m_ScrollOffset.y + pp.y + r.y + r.height, pp.y + pp.height);
    const float width = std::max(left, right) - left;
    const float height = std::max(top, bottom) - top;

    GUIClip clip;
    clip.m_Rect = r;
    if (!resetOffset)
    {
        clip.m_PhysicalRect = Rectf(left, top, width, height);
        clip.m_ScrollOffset = s;
        clip.m_GlobalScrollOffset = parent.m_GlobalScrollOffset + s;
        clip.m_RenderOffset = parent.m_RenderOffset + o;
    }
    else
    {
        // Cancels the GUI matrix's scale and translation.
        const float sx = 1.0f / (m_Matrix.Get(0, 0) + 1e-6f);
        const float sy = 1.0f / (m_Matrix.Get(1, 1) + 1e-6f);
        const float resetLeft = left + width * (1.0f - sx) * 0.5f;
        const float resetTop = top + height * (1.0f - sy) * 0.5f;
        const Vector2f scroll(sx * m_Matrix.Get(0, 3), sy * m_Matrix.Get(1, 3));
        clip.m_PhysicalRect = Rectf(resetLeft, resetTop, width * sx, height * sy);
        clip.m_ScrollOffset = scroll;
        clip.m_GlobalScrollOffset = scroll + parent.m_GlobalScrollOffset;
        clip.m_RenderOffset = Vector2f(resetLeft + scroll.x + o.x, resetTop + scroll.y + o.y);
    }
    m_GUIClips.push_back(clip);
    Apply(event, m_GUIClips.back());
}

void GUIClipState::Pop(InputEvent& event)
{
    if (m_GUIClips.size() <= 1)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_GUIClips.pop_back();
    Apply(event, m_GUIClips.back());
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse = matrix;
    if (!inverse.Invert_Full())
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_GUIClips.empty())
        Apply(event, m_GUIClips.back());
}

Vector2f GUIClipState::Clip(const Vector2f& absolutePosition) const
{
    if (m_GUIClips.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClip& top = m_GUIClips.back();
    const Vector2f p = MultiplyPoint2(m_InverseMatrix, absolutePosition);
    return p - top.m_ScrollOffset - Vector2f(top.m_PhysicalRect.x, top.m_PhysicalRect.y);
}

void GUIClipState::CalculateMouseValues(InputEvent& event)
{
    if (m_GUIClips.empty())
        return;
    const GUIClip& top = m_GUIClips.back();
    event.mousePosition = Clip(m_AbsoluteMousePosition);
    const Vector2f p = MultiplyPoint2(m_InverseMatrix, m_AbsoluteMousePosition);
    const Rectf& physical = top.m_PhysicalRect;
    m_MouseInsideClip = physical.x <= p.x && p.x < physical.x + physical.width && physical.y <= p.y && p.y < physical.y + physical.height;
    if (event.type != IMGUI::kScrollWheel)
        event.delta = event.mousePosition - Clip(m_AbsoluteLastMousePosition);
}

void GUIClipState::Apply(InputEvent& event, const GUIClip& clip)
{
    CalculateMouseValues(event);
    m_VisibleRect = Rectf(-clip.m_ScrollOffset.x, -clip.m_ScrollOffset.y, clip.m_PhysicalRect.width, clip.m_PhysicalRect.height);
    if (event.type != IMGUI::kRepaint || !IsGfxDevice())
        return;
    const float w = std::max(clip.m_PhysicalRect.width, 0.0f);
    const float h = std::max(clip.m_PhysicalRect.height, 0.0f);
    const Vector2f target = TargetSize();
    // A target of no size draws nothing; the guard only keeps the matrices finite.
    const Vector3f scale(w / Guarded(target.x), h / Guarded(target.y), 1.0f);
    const Vector2f p = MultiplyPoint2(m_Matrix, Vector2f(clip.m_PhysicalRect.x - clip.m_RenderOffset.x, clip.m_PhysicalRect.y - clip.m_RenderOffset.y));
    Matrix4x4f m;
    m.SetTRS(Vector3f(scale.x * p.x, scale.y * p.y, 0.0f), Quaternionf::identity(), scale);
    GetGfxDevice().SetViewport(RectT<int>(0, 0, (int)target.x, (int)target.y));
    const Vector2f q = MultiplyPoint2(m_Matrix, Vector2f(-clip.m_ScrollOffset.x, -clip.m_ScrollOffset.y));
    const float a = scale.x * q.x;
    const float b = scale.y * q.y;
    const Matrix4x4f r = m * m_Matrix;
    const float pixelsPerPoint = Guarded(GetGUIState().m_PixelsPerPoint);
    LoadPixelMatrix(a, a + clip.m_PhysicalRect.width / pixelsPerPoint, b + clip.m_PhysicalRect.height / pixelsPerPoint, b, r);
    SetGUIClipRect(m_VisibleRect);
}

void GUIClipState::LoadPixelMatrix(float left, float right, float bottom, float top, const Matrix4x4f& matrix)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f projection;
    CalcPixelMatrix(Rectf(left, bottom, right - left, top - bottom), projection);
    projection *= matrix;
    const bool backBuffer = device.GetActiveRenderColorSurface(0).object == device.GetBackBufferColorSurface().object;
    ApplyTexelOffsetsToPixelMatrix(false, projection, backBuffer);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f());
}

Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& rect)
{
    // A clip of no width or height (a child outside its parent) has no
    // inside: every point goes to the transparent border (texture
    // coordinate -1), instead of the infinities and NaNs a division by a
    // zero size would give.
    Matrix4x4f t;
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f))
    {
        t.Get(0, 0) = 0.0f;
        t.Get(1, 1) = 0.0f;
        t.Get(0, 3) = -1.0f;
        t.Get(1, 3) = -1.0f;
    }
    else
    {
        t.Get(0, 0) = 0.875f / rect.width;
        t.Get(1, 1) = 0.875f / rect.height;
        t.Get(0, 3) = 0.0625f - rect.x * t.Get(0, 0);
        t.Get(1, 3) = 0.0625f - rect.y * t.Get(1, 1);
    }
    t.Get(2, 2) = 0.0f;
    t.Get(2, 3) = 1.0f;
    t.Get(3, 3) = 1.0f;
    return t;
}

void SetGUIClipRect(const Rectf& rect)
{
    s_GUIClipRect = rect;
    if (IsGfxDevice())
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(kShaderMatGUIClipTexture, CalculateGUIClipTextureMatrix(rect));
}

const Rectf& GetGUIClipRect() { return s_GUIClipRect; }

void InitializeGUIClipTexture()
{
    Texture2D* texture = builtintex::GetGUIClipTexture();
    if (texture == nullptr)
        return;
    static const DadedoRoz::FastPropertyName kClipTexture("_GUIClipTexture");
    GetSharedPassContext().m_GlobalProperties.SetTexture(kClipTexture, texture);
}
