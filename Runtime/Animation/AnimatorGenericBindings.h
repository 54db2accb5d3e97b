#pragma once
// The link between an animation set's value layout and the objects under an
// animator's avatar root: which transform each transform binding drives,
// which field or handler each float and object-reference binding writes,
// which avatar skeleton node each transform is, where each node's
// translation, rotation and scale live in the values, and every value's
// default. The write functions push evaluated values into the scene.
//
// Bindings of a transform hierarchy only: an avatar whose hierarchy was
// flattened binds no transform here.
//
// Every bound object carries a destroy listener, so a destroyed target
// leaves its curves unbound and later writes skip it.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/zevuvaz/animation/Avatar.h"
#include "Runtime/zevuvaz/animation/Controller.h"

class Animator;
class Transform;

namespace ZuvevEngine
{
namespace Animation
{
// One transform of the hierarchy while binding.
struct BoundTransform
{
    uint32_t path;  // path hash below the avatar root; 0 for the root
    Transform* transform;
    int32_t skeletonNode;  // -1: none
};

struct AnimatorGenericBindingConstant
{
    uint64_t transformBindingCount = 0;
    BoundCurve* transformBindings = nullptr;  // bindType 1 to 4, target the Transform or null
    uint64_t genericBindingCount = 0;
    BoundCurve* genericBindings = nullptr;
    uint64_t genericPPtrBindingCount = 0;
    BoundCurve* genericPPtrBindings = nullptr;
    uint32_t transformChangeMask = 0;  // 1 position, 2 rotation, 8 scale
    uint8_t hasRectTransform = 0;
    zevuvaz::animation::ControllerBindingConstant* controllerBindingConstant = nullptr;
    uint8_t constantTransformsAtDefault = 0;
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
};

struct AvatarBindingConstant
{
    uint32_t skeletonNodeCount = 0;
    Transform** skeletonTransforms = nullptr;  // per avatar skeleton node, null where none drives it
    uint32_t transformChangeMask = 0;
    int32_t rootGameObjectID = 0;
    zevuvaz::skeleton::SkeletonPose* defaultPose = nullptr;  // read from the transforms when bound
};

// Null when memory runs out.
AnimatorGenericBindingConstant* CreateAnimatorGenericBindings(const AnimationSetBindings& bindings, Transform& root,
                                                              const zevuvaz::animation::AvatarConstant* avatar,
                                                              const zevuvaz::animation::ControllerConstant* controller,
                                                              bool allowConstantOptimization, zevuvaz::memory::Allocator& alloc,
                                                              Animator* animator);
void DestroyAnimatorGenericBindings(AnimatorGenericBindingConstant* constant, zevuvaz::memory::Allocator& alloc);

AvatarBindingConstant* CreateAvatarBindingConstant(Transform& root, const zevuvaz::animation::AvatarConstant& avatar,
                                                   zevuvaz::memory::Allocator& alloc);
void DestroyAvatarBindingConstant(AvatarBindingConstant* constant, zevuvaz::memory::Allocator& alloc);

// valueCount: the first values of the set's layout that the binding keeps.
zevuvaz::animation::ControllerBindingConstant* CreateControllerBindingConstant(const zevuvaz::animation::ControllerConstant* controller,
                                                                              const zevuvaz::animation::AnimationSet* set,
                                                                              const zevuvaz::ValueArrayConstant* layout, uint32_t valueCount,
                                                                              const zevuvaz::animation::AvatarConstant* avatar,
                                                                              zevuvaz::memory::Allocator& alloc);
void DestroyControllerBindingConstant(zevuvaz::animation::ControllerBindingConstant* constant, zevuvaz::memory::Allocator& alloc);

// The transform bindings that stay after trailing constant ones equal to
// their targets' current values are dropped. targets: the mapped transform
// of each transform binding (null: unknown).
uint64_t CalculateTransformBindingSizeBasedOnConstantOptimization(const AnimationSetBindings& bindings, Transform* const* targets);

// Per-frame writes. Float fields changed in a run of bindings of one object
// wake it once; a changed RectTransform field marks its position changed.
void SetGenericFloatPropertyValues(const AnimatorGenericBindingConstant& constant, const zevuvaz::ValueArray& values);
void SetGenericPPtrPropertyValues(const AnimatorGenericBindingConstant& constant, const zevuvaz::ValueArray& values);
// Every bound transform but skip; change bits set, notifications deferred.
void SetGenericTransformPropertyValues(const AnimatorGenericBindingConstant& constant, const zevuvaz::ValueArray& values, Transform* skip);
bool HasGenericRootTransformPropertyValues(const AnimatorGenericBindingConstant& constant, bool skipPositionAndRotation);
// The root's own values (only its scale when position and rotation are
// skipped), then the root's pending notifications.
void SetGenericRootTransformPropertyValues(const AnimatorGenericBindingConstant& constant, const zevuvaz::ValueArray& values,
                                           Transform& root, bool skipPositionAndRotation);
void SetHumanTransformPropertyValues(const AvatarBindingConstant& constant, const zevuvaz::skeleton::SkeletonPose& pose, bool skipTopNode);
void GetHumanTransformPropertyValues(const AvatarBindingConstant& constant, zevuvaz::skeleton::SkeletonPose& pose);
// Sends the pending transform notifications from the root.
void SetTransformPropertyApplyMainThread(Transform& root);
}
}
