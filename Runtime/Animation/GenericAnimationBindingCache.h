#pragma once
// The process-wide cache that turns a curve's key (GenericBinding: hashed
// path and attribute, target class, script) into a bound target (BoundCurve)
// on a concrete game object, and the reads and writes through a bound curve.
// Bindable fields of a class come from its type tree once (float, bool, and
// UInt8 fields flagged as booleans, never those flagged never-animated),
// kept sorted by attribute hash; handlers that other modules register take
// the values the built-in rules do not reach.
//
// Threads: binding, table generation and registration on the main thread;
// the value functions wherever the caller writes animated values, which is
// the main thread for everything that touches objects and handlers.

#include <cstdint>

#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/zevuvaz/AnimationBinding.h"

class Transform;
class TypeTree;
class MonoScript;
namespace Zuvev { class Component; }

namespace ZuvevEngine
{
namespace Animation
{
// One bindable field: its attribute hash, its byte offset in the object and
// its binding type (5, 6 or 9), with the referenced class for type 9.
struct CachedBinding
{
    uint32_t attribute;
    uint32_t offset;
    int32_t bindType;
    int32_t classID;
};

// The bindable fields of one class, sorted by attribute hash; header and
// entries are one block.
struct CachedComponentBindings
{
    void* scriptingClass;  // null for native classes
    int32_t classID;
    uint32_t count;
    CachedBinding* bindings;
};

// The bindable fields a native object's type tree describes (fields whose
// byte offset lies inside the object), sorted; freed by DestroyComponentBindings.
CachedComponentBindings* GenerateComponentBindings(const TypeTree& tree, int classID);
void DestroyComponentBindings(CachedComponentBindings* bindings);

class GenericAnimationBindingCache
{
public:
    enum { kNativeClassCount = 327 };

    GenericAnimationBindingCache();
    ~GenericAnimationBindingCache();
    GenericAnimationBindingCache(const GenericAnimationBindingCache&) = delete;
    GenericAnimationBindingCache& operator=(const GenericAnimationBindingCache&) = delete;

    void CreateGenericBinding(const ZuvevStr& path, int classID, PPtr<MonoScript> script, const ZuvevStr& attribute, bool isPPtrCurve,
                              GenericBinding& output) const;
    // The bound value's class: kBoolValueClass, kFloatValueClass, a
    // reference's class ID, or kBindFailed (the curve is then unbound or unchanged).
    int BindGeneric(const GenericBinding& binding, ::Transform& transform, BoundCurve& bound);
    int BindPPtrGeneric(const GenericBinding& binding, ::Transform& transform, BoundCurve& bound);

    // Types at or above kBindTypeCount are refused.
    void RegisterIAnimationBinding(int classID, int customType, IAnimationBinding* binding);

    // Discards the script classes' tables (their classes died with the domain).
    static void DidReloadDomain();

    // The bindable fields of a native object's class, generated on first use;
    // null for a class ID outside the table.
    const CachedComponentBindings* GetNativeBindings(Object& object);

private:
    struct CustomBinding
    {
        int classID;
        int customType;
    };

    int BindCustom(const GenericBinding& binding, ::Transform& transform, BoundCurve& bound);
    int BindScript(const GenericBinding& binding, ::Transform& transform, BoundCurve& bound);
    void ClearScriptBindings();

    dynamic_array<CustomBinding> m_CustomBindingCandidates;
    dynamic_array<IAnimationBinding*> m_CustomBindings;
    dynamic_array<CachedComponentBindings*> m_Classes;
    dynamic_array<CachedComponentBindings*> m_Scripts;
    uint32_t m_IsActiveHash;
};

// The cache, or null before its initialiser and after its clean-up.
GenericAnimationBindingCache* GetGenericAnimationBindingCache();
// Run by the runtime's initialise and clean-up pass (order 0); callable by
// tests that run without it.
void InitializeGenericAnimationBindingCache(void* = nullptr);
void CleanupGenericAnimationBindingCache(void* = nullptr);

// Reads and writes through a bound curve. Setters answer whether the stored
// value changed (always false for active states and handlers).
float GetBoundCurveFloatValue(const BoundCurve& bound);
bool SetBoundCurveFloatValue(const BoundCurve& bound, float value);
int32_t GetBoundCurveIntValue(const BoundCurve& bound);
bool SetBoundCurveIntValue(const BoundCurve& bound, int32_t instanceID);
// The object's AwakeFromLoad after animated values were written into it.
void BoundCurveValueAwakeGeneric(Object& object);
}
}
