#pragma once
// The clip stack of one display's GUI state: the groups and scroll views an
// OnGUI call is inside, each a rectangle with its scroll and render offsets,
// and the GUI matrix. Pushing or popping maps the current event's mouse into
// the new top's local coordinates and tells whether it is inside the visible
// area; on a repaint it also sets the device up for drawing in those
// coordinates (viewport, pixel matrix, clip-texture matrix).
//
// Threads: main thread.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

struct InputEvent;

struct GUIClip
{
    Rectf m_PhysicalRect;          // in GUI coordinates (before the matrix), within the parent's
    Rectf m_Rect;                  // as pushed, in the parent's local coordinates
    Vector2f m_ScrollOffset;       // local = GUI position - physical position - scroll offset
    Vector2f m_GlobalScrollOffset; // this clip's and every parent's scroll offset
    Vector2f m_RenderOffset;       // drawing origin against the physical position
};

class GUIClipState
{
public:
    GUIClipState();

    // Records the event's absolute mouse values, resets the matrices and
    // roots the stack (local coordinates equal GUI coordinates).
    void BeginOnGUI(InputEvent& event);
    // Reports an unbalanced stack (not on ignored or used events), pops the
    // root and gives the event back its absolute mouse values.
    void EndOnGUI(InputEvent& event);
    // Empties the stack (OnGUI threw).
    void EndThroughException() { m_GUIClips.clear(); }

    // Refused with a logged error on an empty stack.
    void Push(InputEvent& event, const Rectf& rect, Vector2f scrollOffset, const Vector2f& renderOffset, bool resetOffset);
    // The root and an empty stack are refused with a logged error.
    void Pop(InputEvent& event);
    // A singular matrix is refused with a logged error; the old one stays.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }

    // An absolute GUI point in the top clip's local coordinates; (0, 0) with an empty stack.
    Vector2f Clip(const Vector2f& absolutePosition) const;
    void CalculateMouseValues(InputEvent& event);
    void Apply(InputEvent& event, const GUIClip& clip);

    bool IsMouseInsideClip() const { return m_MouseInsideClip != 0; }
    int GetCount() const { return (int)m_GUIClips.size(); }
    const GUIClip* GetTop() const { return m_GUIClips.empty() ? nullptr : &m_GUIClips.back(); }
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }

    // The projection of the rectangle (left, bottom, right - left, top - bottom)
    // times matrix, with the device's texel offsets, and the identity view.
    static void LoadPixelMatrix(float left, float right, float bottom, float top, const Matrix4x4f& matrix);

private:
    dynamic_array<GUIClip> m_GUIClips;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    int m_MouseInsideClip = 0;
};

// Makes rect the clip rectangle of what the GUI draws next: stores it and
// sets the device's built-in "_GUIClipTextureMatrix", which maps a point
// inside rect into the opaque texels of the clip texture ([0.0625, 0.9375])
// and a point outside to its transparent border. A rectangle of no width or
// no height maps every point to the border.
void SetGUIClipRect(const Rectf& rect);
const Rectf& GetGUIClipRect();
// The clip-texture matrix of a clip rectangle (what SetGUIClipRect stores).
Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& rect);

// Builds the clip texture on first call and binds it as the global shader
// texture "_GUIClipTexture"; the GUI's materials call it when made.
void InitializeGUIClipTexture();
