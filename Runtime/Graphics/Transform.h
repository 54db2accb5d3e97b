#pragma once
// The component that places a game object in space and in the scene tree: a
// pose relative to the parent, the parent and the ordered children. World
// questions walk up the parent chain; the local-to-world matrix is cached per
// transform. Changes are announced to the game object's components and to every
// descendant's (kTransformChanged with a change mask).
//
// Threads: main thread only. Messages run synchronously inside the setters, so
// handlers may re-enter the hierarchy.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

class ZuvevScene;

// What changed, as told to kTransformChanged handlers. 0x04 and 0x10 are unused.
enum TransformChangeMask
{
    kPositionChanged = 0x01,
    kRotationChanged = 0x02,
    kScaleChanged = 0x08,
    kParentChanged = 0x20,
    kSystemChange = 0x40,           // made by the engine itself, not through a pose setter
    kSiblingOrderChanged = 0x80,
    kChangedByParent = 0x100,       // the change comes from an ancestor
};

class Transform : public Zuvev::Component
{
public:
    typedef dynamic_array<ImmediatePtr<Transform> > TransformComList;

    enum SetParentOption
    {
        kKeepWorldPose = 1 << 0,        // recompute the local values so the world pose stays
        kKeepLocalValues = 1 << 1,      // what callers pass when they do not want kKeepWorldPose
        kSkipNotifications = 1 << 3,    // no messages and no pose restore
    };

    Transform(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Transform() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 4; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    int CalculateSupportedMessages() override;
    void SupportedMessagesDidChange(int mask) override;

    DECLARE_OBJECT_SERIALIZE()

    // Local pose.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalRotationSafe(const Quaternionf& rotation);
    // Degrees.
    void SetLocalEulerAngles(const Vector3f& degrees, math::RotationOrder order = math::kOrderZXY);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    void CopyTRSNoNotification(const Transform& other);

    // World pose (walks the chain; no caching).
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScale() const;
    Vector3f GetWorldScaleLossy() const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationSafe(const Quaternionf& rotation);
    void SetPositionAndRotationSafe(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationSafeWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetWorldRotationAndScaleWithoutNotification(const Matrix3x3f& worldRotationAndScale);

    // Batched writes: store and add a pending bit; SendTransformChangedToModifiedTransforms announces them.
    void SetLocalPositionOnCompareWithoutNotification(const Vector3f& position);
    void SetLocalRotationOnCompareWithoutNotification(const Quaternionf& rotation);
    void SetLocalScaleOnCompareWithoutNotification(const Vector3f& scale);
    // The same without the comparison: the value is stored and its bit added.
    void SetLocalPositionWithoutNotification(const Vector3f& position);
    void SetLocalRotationWithoutNotification(const Quaternionf& rotation);
    void SetLocalScaleWithoutNotification(const Vector3f& scale);

    // Matrices.
    Matrix4x4f GetLocalToWorldMatrix() const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    TransformType CalculateTransformMatrix(Matrix4x4f& out) const;
    // No depth limit; caches only this transform.
    TransformType CalculateTransformMatrixIterative(Matrix4x4f& out) const;
    TransformType CalculateLocalTransformMatrix(Matrix4x4f& out) const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    TransformType GetLocalTransformType() const { return (TransformType)m_LocalTransformType; }
    bool IsWorldCacheValid() const { return m_WorldCacheValid; }

    // Hierarchy.
    Transform* GetParent() const { return m_Father; }
    int GetChildrenCount() const { return (int)m_Children.size(); }
    Transform& GetChild(int index) const { return *m_Children[index]; }
    TransformComList& GetChildrenInternal() { return m_Children; }
    const TransformComList& GetChildrenInternal() const { return m_Children; }
    ImmediatePtr<Transform>& GetParentPtrInternal() { return m_Father; }
    // False (nothing changed) for a cycle, a destroyed game object on either side
    // and during an activation walk of the old or new parent (logged).
    bool SetParent(Transform* newParent, SetParentOption options = kKeepWorldPose);
    void SetSiblingIndexInternal(int index, bool notify);
    int GetSiblingIndex() const;
    // For destruction: leaves m_Father set.
    void RemoveFromParent(bool notify);
    void ClearChild(Transform* child);
    // Index of the child, or the child count.
    int Find(const Transform* child) const;
    Transform& GetRoot();
    static bool IsChildOrSameTransform(const Transform& t, const Transform& ancestor);
    static int GetTransformDepth(const Transform& t);

    // Notifications.
    void BroadcastMessageAny(const MessageIdentifier& message, MessageData& data);
    void SendTransformChanged(int mask);
    void SendTransformChangedToModifiedTransforms();
    void SendBeforeParentingChanged();
    void SetCacheDirty();
    bool GetSupportsTransformChanged() const { return m_SupportsTransformChanged; }
    void SetSupportsTransformChanged(bool supports) { m_SupportsTransformChanged = supports; }
    unsigned GetPendingChangeMask() const { return m_PendingChangeMask; }
    void AddPendingChanges(unsigned mask) { m_PendingChangeMask |= (uint8_t)mask; }
    void RecalculateTransformType();

    // Scene membership. The scene is set while the transform is one of its
    // roots and null otherwise (a child, a kept object, or its scene gone).
    ListNode<Transform>& GetSceneRootNode() { return m_SceneRootNode; }
    ZuvevScene* GetScene() const { return m_Scene; }
    void SetScene(ZuvevScene* scene) { m_Scene = scene; }

protected:
    friend class Zuvev::GameObject;
    // Binds animated values to the local pose's fields; the animation announces the change.
    friend class AnimationBinder;
    // Moves source's parent link, children and (when copyValues) pose into destination.
    static void MergeTransformComponents(Transform& source, Transform& destination, bool copyValues);

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    bool m_SupportsTransformChanged;
    mutable Matrix4x4f m_CachedWorldMatrix;
    mutable uint8_t m_CachedWorldType;
    mutable bool m_WorldCacheValid;
    uint8_t m_PendingChangeMask;
    uint8_t m_LocalTransformType;
    TransformComList m_Children;
    ImmediatePtr<Transform> m_Father;
    ListNode<Transform> m_SceneRootNode;
    ZuvevScene* m_Scene;
};

template<class TransferFunction>
inline void Transform::Transfer(TransferFunction& transfer)
{
    Zuvev::Component::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", 0x800);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", 0x800);
    transfer.Transfer(m_LocalScale, "m_LocalScale", 0x800);
    // Cloning rebuilds the hierarchy references itself.
    if ((transfer.GetFlags() & kIsCloningObject) == 0)
    {
        transfer.Transfer(m_Children, "m_Children", 0x10041);
        transfer.Transfer(m_Father, "m_Father", 0x10001);
    }
    if (transfer.IsReading())
        RecalculateTransformType();
}

// The path lookups. Names are separated by '/'; ".." is the parent.
Transform* FindRelativeTransformWithPath(Transform& start, const char* path, bool activeOnly = false);
Transform* FindActiveTransformWithPath(const char* path);
Transform* FindActiveTransformWithPathImpl(const char* path, Zuvev::GameObject& gameObject, bool absolute);
std::string CalculateTransformPath(const Transform& transform, const Transform* root);

// The world type of a chain from the OR of its local types, with the mirror flag
// recomputed as the parity of the chain's own flags.
TransformType UpdateTransformType(TransformType type, const Transform* transform);

void RegisterClass_Transform();
