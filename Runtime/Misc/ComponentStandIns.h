#pragma once
// Stand-ins for the component classes that the object life cycle works with
// before their own areas exist: 3D colliders (the
// header also brings the image filter record a camera keeps). Each gives its row of the class table a factory through the
// class-table hook (SetClassTableStandIn), so the real class replaces it by
// switching its row.
// They keep only what the life cycle and the script components rely on:
// class identity, the enabled switch, and for the physics classes what their
// script calls reach (below).
//
// Threads: main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/Behaviour.h"

class RenderTexture;
struct RenderSurfaceBase;

// The post-processing step a behaviour adds to a camera: a plain record of
// the image filters, whose chains build with the cameras.
#include "Runtime/Camera/ImageFilters.h"

// The 3D collider (one concrete class stands for every shape).
class Collider : public Zuvev::Component
{
public:
    Collider(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 56; }

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetIsTrigger() const { return m_IsTrigger; }

    bool m_Enabled = true;
    bool m_IsTrigger = false;
};

// Gives the stand-ins' rows their factories. Call once before the classes
// are initialized; a program that has the real classes does not call it.
void RegisterComponentStandIns();
