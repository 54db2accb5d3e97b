#pragma once
// The legacy animation's curve binder: the key of a clip curve (CurveID:
// transform path, class, attribute, script) with its hash, the lookup that
// numbers the distinct curves of all states' clips, and the resolution of
// each numbered curve against the scene below the component (a transform
// value, a field, a material property, a blend shape, an active state or a
// generically bound value) into a BoundCurveDeprecated, through which the
// blender writes. The binder keeps one generated type tree per native class.
//
// Threads: main thread.

#include <map>
#include <vector>

#include <sparsehash/dense_hash_map>

#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/zevuvaz/AnimationBinding.h"

class AnimationClip;
class AnimationState;
class MonoScript;
class Object;
class Transform;
class TypeTree;

// The key of one animated value. The strings are borrowed from the clip's curve records.
struct CurveID
{
    const char* path = "";
    int classID = -1;
    const char* attribute = "";
    MonoScript* script = nullptr;
    int hash = 0;

    CurveID() = default;
    CurveID(const char* inPath, int inClassID, const char* inAttribute, MonoScript* inScript, int inHash)
        : path(inPath), classID(inClassID), attribute(inAttribute), script(inScript), hash(inHash) {}

    // ELF(path) ^ 4 ^ ELF(attribute); never below 2 (0 and 1 mark the lookup's empty and deleted slots).
    void CalculateHash();
    bool operator==(const CurveID& other) const;
};

struct hash_curve
{
    size_t operator()(const CurveID& curve) const { return (size_t)(unsigned)curve.hash; }
};

// Indices follow first insertion.
typedef google::dense_hash_map<CurveID, unsigned, hash_curve> CurveIDLookup;

// Bound-curve kinds (the low four bits of BoundCurveDeprecated::targetType).
enum
{
    kUnbound = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindTransformEuler = 4,
    kBindFloat = 5,
    kBindFloatToBool = 6,
    kBindBlendShape = 7,
    kBindGameObjectActive = 8,
    kBindGeneric = 9,
    kBindMaterialPPtr = 10,
    kBindSpritePPtr = 11,
    kBindMaterialFloat = 12,
    kBindMaterialColor = 13,
    kBindMaterialScaleAndOffset = 14,
    kBindTypeMask = 0xF,
};

// One distinct animated value of a component, as bound.
struct BoundCurveDeprecated
{
    int targetInstanceID = 0;
    // The value's address; the material index for material kinds; the target object for kinds 7 and 8.
    void* targetPtr = nullptr;
    // Bits 0-3: the kind; 4-27: blend-shape channel or shader property index; 28-31: component.
    uint32_t targetType = 0;
    uint32_t stateMask = 0;
    Object* targetObject = nullptr;
    ZuvevEngine::Animation::GenericBinding genericBinding;

    int Kind() const { return (int)(targetType & kBindTypeMask); }
    int PropertyOrChannel() const { return (int)((targetType >> 4) & 0xFFFFFF); }
    int Component() const { return (int)(targetType >> 28); }
};

// Inserts the keys of all of a clip's curves, in the binder's order: rotation,
// Euler, position, scale, then float curves.
void InsertAnimationClipCurveIDs(CurveIDLookup& lookup, AnimationClip* clip);
// The clip curve for slot index of the lookup, visited in the same order: visit(key, curve, kind hint).
void AssignBoundCurve(CurveIDLookup& lookup, const CurveID& key, void* curve, std::vector<BoundCurveDeprecated>& bound, AnimationState& state);

class AnimationBinder
{
public:
    AnimationBinder() = default;
    ~AnimationBinder();
    AnimationBinder(const AnimationBinder&) = delete;
    AnimationBinder& operator=(const AnimationBinder&) = delete;

    static void InitCurveIDLookup(CurveIDLookup& lookup);
    static unsigned InsertCurveIDIntoLookup(CurveIDLookup& lookup, const CurveID& key);

    // Resolves every key of the lookup below root; unresolved entries stay with kind 0.
    // transformChangedMask: 1 position, 2 rotation, 8 scale, of the animated transforms.
    void BindCurves(const CurveIDLookup& lookup, Transform& root, std::vector<BoundCurveDeprecated>& bound,
                    std::vector<Transform*>& animatedRoots, int& transformChangedMask);
    // The value's address (or what stands for it) and kind; false when the attribute cannot be animated.
    bool CalculateTargetPtr(int classID, Object* target, const char* attribute, void*& targetPtr, uint32_t& type);

    // Writes a non-transform value; false when nothing could be written.
    static bool SetFloatValue(const BoundCurveDeprecated& bound, float value);

private:
    std::map<int, TypeTree*> m_TypeTrees;
};

AnimationBinder& GetAnimationBinder();
// Run by the runtime's initialise and clean-up pass; callable by tests that run without it.
void InitializeAnimationBinder(void* = nullptr);
void CleanupAnimationBinder(void* = nullptr);
