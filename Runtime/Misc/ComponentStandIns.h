#pragma once
// Stand-ins for the component and asset classes that the object life cycle
// works with before their own areas exist: cameras, 2D and 3D physics bodies,
// 2D colliders and joints, and the 2D physics material. Each gives its row of
// the class table a factory through the class-table hook
// (SetClassTableStandIn), so the real class replaces it by switching its row.
// They keep only what the life cycle and the script components rely on:
// class identity, the enabled switch, and a camera's image filters.
//
// Threads: main thread.

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include <vector>

#include "Runtime/Misc/Behaviour.h"

// A behaviour that registers with nothing.
#define ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(ClassName, ClassID)                            \
    class ClassName : public Behaviour                                                  \
    {                                                                                   \
    public:                                                                             \
        ClassName(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {} \
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }   \
        static int GetClassIDStatic() { return ClassID; }                               \
        void AddToManager() override {}                                                 \
        void RemoveFromManager() override {}                                            \
    };

#define ZUVEV_DECLARE_STAND_IN_COMPONENT(ClassName, ClassID)                            \
    class ClassName : public Zuvev::Component                                           \
    {                                                                                   \
    public:                                                                             \
        ClassName(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {} \
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }   \
        static int GetClassIDStatic() { return ClassID; }                               \
    };

// The post-processing step a behaviour adds to a camera: the callback gets
// the behaviour, the source and the destination render texture.
typedef void ImageFilterCallback(Object* behaviour, Object* source, Object* destination);
struct ImageFilter
{
    Behaviour* behaviour = nullptr;
    ImageFilterCallback* callback = nullptr;
    bool transformsToLDR = false;
    bool afterOpaque = false;
};

class Camera : public Behaviour
{
public:
    Camera(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 20; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // In the order added.
    void AddImageFilter(const ImageFilter& filter) { m_ImageFilters.push_back(filter); }
    // Removes the filters of that behaviour and callback.
    void RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback* callback);
    const std::vector<ImageFilter>& GetImageFilters() const { return m_ImageFilters; }

private:
    std::vector<ImageFilter> m_ImageFilters;
};

ZUVEV_DECLARE_STAND_IN_COMPONENT(Rigidbody2D, 50)
ZUVEV_DECLARE_STAND_IN_COMPONENT(Rigidbody, 54)
ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(CircleCollider2D, 58)
ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(PolygonCollider2D, 60)
ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(BoxCollider2D, 61)
ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(EdgeCollider2D, 68)
ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(HingeJoint2D, 233)

// Gives the stand-ins' rows their factories. Call once before the classes
// are initialized; a program that has the real classes does not call it.
void RegisterComponentStandIns();

#undef ZUVEV_DECLARE_STAND_IN_BEHAVIOUR
#undef ZUVEV_DECLARE_STAND_IN_COMPONENT

// A shared asset that scene objects refer to.
class PhysicsMaterial2D : public NamedObject
{
public:
    PhysicsMaterial2D(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 62; }

    float m_Friction = 0.4f;

    DECLARE_OBJECT_SERIALIZE()
};

template<class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Friction, "friction");
}

class MonoScript;

// The script manager's lookup of a script asset by class name, which the
// scripting library installs when it registers the script asset class;
// null answers while none is installed.
typedef MonoScript* RuntimeScriptByNameFinder(const char* className);
void SetRuntimeScriptByNameFinder(RuntimeScriptByNameFinder* finder);
MonoScript* FindRuntimeScriptByName(const char* className);
