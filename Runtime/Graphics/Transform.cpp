#include "Runtime/Graphics/Transform.h"

#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/SceneManager/SceneManager.h"

using Zuvev::GameObject;

namespace
{
    const float kTransformTypeTolerance = 0.0001F;
    // One unit in the last place above the single nearest to pi / 180.
    const float kDegreesToRadians = 0.017453294F;
    enum { kMatrixStackSize = 32, kMaxStackEntries = 31 };

    void ErrorWithContext(const char* message, const Object* context)
    {
        DebugStringToFile(message, 0, __FILE__, __LINE__, kError, context != nullptr ? context->GetInstanceID() : 0);
    }

    float InverseScaleComponent(float s)
    {
        return std::fabs(s) > Vector3f::epsilon ? 1.0F / s : 0.0F;
    }

    Vector3f InverseScale(const Vector3f& s)
    {
        return Vector3f(InverseScaleComponent(s.x), InverseScaleComponent(s.y), InverseScaleComponent(s.z));
    }

    // Length below 1e-5 gives the identity.
    Quaternionf NormalizeSafe(const Quaternionf& q)
    {
        const float length = Magnitude(q);
        return length < Vector3f::epsilon ? Quaternionf::identity() : q / length;
    }

    bool IsFiniteBits(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return (bits & 0x7F800000u) != 0x7F800000u;
    }

    Matrix3x3f ScaleColumns(const Matrix3x3f& m, const Vector3f& s)
    {
        Matrix3x3f result = m;
        result.SetColumn(0, m.GetColumn(0) * s.x);
        result.SetColumn(1, m.GetColumn(1) * s.y);
        result.SetColumn(2, m.GetColumn(2) * s.z);
        return result;
    }

    bool IsRectTransform(const Transform& transform)
    {
        return transform.GetClassID() == UI::RectTransform::GetClassIDStatic();
    }
}

TransformType UpdateTransformType(TransformType type, const Transform* transform)
{
    int result = type;
    if ((result & kOddNegativeScaleTransform) != 0)
    {
        result &= ~kOddNegativeScaleTransform;
        for (const Transform* t = transform; t != nullptr; t = t->GetParent())
            result ^= (t->GetLocalTransformType() & kOddNegativeScaleTransform);
    }
    if ((result & kNonUniformScaleTransform) != 0)
        result &= ~kUniformScaleTransform;
    return (TransformType)result;
}

Transform::Transform(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode)
    , m_SupportsTransformChanged(false)
    , m_CachedWorldType(0)
    , m_WorldCacheValid(false)
    , m_PendingChangeMask(kPositionChanged | kRotationChanged | kScaleChanged)
    , m_LocalTransformType(0)
    , m_Children(label)
    , m_SceneRootNode(this)
    , m_Scene(nullptr)
{
}

Transform::~Transform()
{
    m_SceneRootNode.RemoveFromList();
}

Object* Transform::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<Transform>(label, mode);
}

void Transform::RegisterClass()
{
    if (Object::ClassIDToRTTI(Zuvev::Component::GetClassIDStatic()) == nullptr)
        Zuvev::Component::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "Transform", (int)sizeof(Transform),
                          &Transform::PRODUCE, false, false);
}

void Transform::MainThreadCleanup()
{
    if (m_Father == nullptr)
        ZuvevScene::RemoveRootFromScene(*this);
    Zuvev::Component::MainThreadCleanup();
}

// ------------------------------------------------------------------ local pose

void Transform::RecalculateTransformType()
{
    const Vector3f& s = m_LocalScale;
    int type;
    if (std::fabs(s.x - s.y) > kTransformTypeTolerance || std::fabs(s.y - s.z) > kTransformTypeTolerance)
        type = s.x * s.y * s.z < 0.0F ? (kNonUniformScaleTransform | kOddNegativeScaleTransform) : kNonUniformScaleTransform;
    else if (std::fabs(s.x - 1.0F) <= kTransformTypeTolerance)
        type = kNoScaleTransform;
    else
        type = s.x < 0.0F ? (kNonUniformScaleTransform | kOddNegativeScaleTransform) : kUniformScaleTransform;
    m_LocalTransformType = (uint8_t)type;
}

void Transform::Reset()
{
    Zuvev::Component::Reset();
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f::zero;
    m_LocalScale = Vector3f::one;
    RecalculateTransformType();
    m_WorldCacheValid = false;
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    if (position.x == m_LocalPosition.x && position.y == m_LocalPosition.y && position.z == m_LocalPosition.z)
        return;
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    if (rotation == m_LocalRotation)
        return;
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    if (scale.x == m_LocalScale.x && scale.y == m_LocalScale.y && scale.z == m_LocalScale.z)
        return;
    m_LocalScale = scale;
    RecalculateTransformType();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalRotationSafe(const Quaternionf& rotation)
{
    SetLocalRotation(NormalizeSafe(rotation));
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees, math::RotationOrder order)
{
    SetLocalRotationSafe(EulerToQuaternion(degrees * kDegreesToRadians, order));
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    const Quaternionf normalized = NormalizeSafe(rotation);
    const bool samePosition = position.x == m_LocalPosition.x && position.y == m_LocalPosition.y && position.z == m_LocalPosition.z;
    const bool sameScale = scale.x == m_LocalScale.x && scale.y == m_LocalScale.y && scale.z == m_LocalScale.z;
    if (normalized == m_LocalRotation && samePosition && sameScale)
        return;
    m_LocalRotation = normalized;
    m_LocalPosition = position;
    if (sameScale)
    {
        RecalculateTransformType();
        SendTransformChanged(kPositionChanged | kRotationChanged);
        return;
    }
    m_LocalScale = scale;
    RecalculateTransformType();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::CopyTRSNoNotification(const Transform& other)
{
    m_LocalRotation = other.m_LocalRotation;
    m_LocalPosition = other.m_LocalPosition;
    m_LocalScale = other.m_LocalScale;
    m_LocalTransformType = other.m_LocalTransformType;
}

void Transform::SetLocalPositionOnCompareWithoutNotification(const Vector3f& position)
{
    if (SqrMagnitude(position - m_LocalPosition) > Vector3f::epsilon * Vector3f::epsilon)
    {
        m_LocalPosition = position;
        m_PendingChangeMask |= kPositionChanged;
    }
}

void Transform::SetLocalRotationOnCompareWithoutNotification(const Quaternionf& rotation)
{
    const float epsilon2 = Vector3f::epsilon * Vector3f::epsilon;
    if (SqrMagnitude(rotation - m_LocalRotation) > epsilon2 && SqrMagnitude(rotation + m_LocalRotation) > epsilon2)
    {
        m_LocalRotation = rotation;
        m_PendingChangeMask |= kRotationChanged;
    }
}

void Transform::SetLocalScaleOnCompareWithoutNotification(const Vector3f& scale)
{
    if (SqrMagnitude(scale - m_LocalScale) > Vector3f::epsilon * Vector3f::epsilon)
    {
        m_LocalScale = scale;
        m_PendingChangeMask |= kScaleChanged;
        RecalculateTransformType();
    }
}

void Transform::SetLocalPositionWithoutNotification(const Vector3f& position)
{
    m_LocalPosition = position;
    m_PendingChangeMask |= kPositionChanged;
}

void Transform::SetLocalRotationWithoutNotification(const Quaternionf& rotation)
{
    m_LocalRotation = rotation;
    m_PendingChangeMask |= kRotationChanged;
}

void Transform::SetLocalScaleWithoutNotification(const Vector3f& scale)
{
    m_LocalScale = scale;
    m_PendingChangeMask |= kScaleChanged;
    RecalculateTransformType();
}

// ------------------------------------------------------------------ world pose

Vector3f Transform::GetPosition() const
{
    Vector3f position = m_LocalPosition;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
        position = a->m_LocalPosition + RotateVectorByQuat(a->m_LocalRotation, Scale(a->m_LocalScale, position));
    return position;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
        rotation = a->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
    {
        position = a->m_LocalPosition + RotateVectorByQuat(a->m_LocalRotation, Scale(a->m_LocalScale, position));
        rotation = a->m_LocalRotation * rotation;
    }
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f rotation;
    QuaternionToMatrix(m_LocalRotation, rotation);
    Matrix3x3f result = ScaleColumns(rotation, m_LocalScale);
    if (m_Father != nullptr)
        result = m_Father->GetWorldRotationAndScale() * result;
    return result;
}

Matrix3x3f Transform::GetWorldScale() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(GetRotation()), inverseRotation);
    return inverseRotation * GetWorldRotationAndScale();
}

Vector3f Transform::GetWorldScaleLossy() const
{
    const Matrix3x3f scale = GetWorldScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

void Transform::SetPosition(const Vector3f& position)
{
    SetLocalPosition(m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetLocalRotation(m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation);
}

void Transform::SetRotationSafe(const Quaternionf& rotation)
{
    SetLocalRotation(NormalizeSafe(m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation));
}

void Transform::SetPositionAndRotationSafeWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    m_LocalPosition = m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position;
    m_LocalRotation = NormalizeSafe(m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotationSafe(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationSafeWithoutNotification(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    m_LocalPosition = m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position;
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    m_LocalRotation = m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation;
}

void Transform::SetWorldRotationAndScaleWithoutNotification(const Matrix3x3f& worldRotationAndScale)
{
    m_LocalScale = Vector3f::one;
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    const Matrix3x3f local = inverse * worldRotationAndScale;
    m_LocalScale = Vector3f(local.Get(0, 0), local.Get(1, 1), local.Get(2, 2));
    RecalculateTransformType();
}

// -------------------------------------------------------------------- matrices

TransformType Transform::CalculateLocalTransformMatrix(Matrix4x4f& out) const
{
    if (m_LocalTransformType == kNoScaleTransform)
        out.SetTR(m_LocalPosition, m_LocalRotation);
    else
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return (TransformType)m_LocalTransformType;
}

TransformType Transform::CalculateTransformMatrixIterative(Matrix4x4f& out) const
{
    if (m_WorldCacheValid)
    {
        out = m_CachedWorldMatrix;
        return (TransformType)m_CachedWorldType;
    }
    Matrix4x4f product;
    int type = CalculateLocalTransformMatrix(product);
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
    {
        Matrix4x4f next;
        if (a->m_WorldCacheValid)
        {
            MultiplyMatrices3x4(a->m_CachedWorldMatrix, product, next);
            product = next;
            type |= a->m_CachedWorldType;
            break;
        }
        Matrix4x4f local;
        type |= a->CalculateLocalTransformMatrix(local);
        MultiplyMatrices3x4(local, product, next);
        product = next;
    }
    m_CachedWorldMatrix = product;
    m_CachedWorldType = (uint8_t)UpdateTransformType((TransformType)type, this);
    m_WorldCacheValid = true;
    out = product;
    return (TransformType)type;
}

TransformType Transform::CalculateTransformMatrix(Matrix4x4f& out) const
{
    if (m_WorldCacheValid)
    {
        out = m_CachedWorldMatrix;
        return (TransformType)m_CachedWorldType;
    }

    // This transform and its ancestors up to the first valid cache, at most 31
    // of them; a longer chain continues through the iterative form, which caches
    // the next ancestor so it can serve as the top.
    const Transform* stack[kMatrixStackSize];
    int count = 0;
    const Transform* top = this;
    while (top != nullptr && !top->m_WorldCacheValid && count < kMaxStackEntries)
    {
        stack[count++] = top;
        top = top->m_Father;
    }
    int runningType = 0;
    if (top != nullptr && !top->m_WorldCacheValid)
    {
        Matrix4x4f unused;
        runningType = top->CalculateTransformMatrixIterative(unused);
    }

    for (int i = count - 1; i >= 0; --i)
    {
        const Transform& t = *stack[i];
        Matrix4x4f local;
        const int localType = t.CalculateLocalTransformMatrix(local);
        const Transform* parent = t.m_Father;
        if (parent != nullptr)
        {
            MultiplyMatrices3x4(parent->m_CachedWorldMatrix, local, t.m_CachedWorldMatrix);
            runningType |= localType | parent->m_CachedWorldType;
        }
        else
        {
            t.m_CachedWorldMatrix = local;
            runningType |= localType;
        }
        t.m_CachedWorldType = (uint8_t)UpdateTransformType((TransformType)runningType, &t);
        t.m_WorldCacheValid = true;
    }
    out = m_CachedWorldMatrix;
    return (TransformType)m_CachedWorldType;
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f matrix;
    CalculateTransformMatrix(matrix);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f matrix;
    matrix.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_LocalTransformType != kNoScaleTransform)
    {
        Matrix4x4f scale;
        scale.SetScale(InverseScale(m_LocalScale));
        matrix = scale * matrix;
    }
    if (m_Father != nullptr)
        matrix = matrix * m_Father->GetWorldToLocalMatrix();
    return matrix;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTRInverse(position, rotation);
    return matrix;
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f p = point;
    for (const Transform* t = this; t != nullptr; t = t->m_Father)
        p = t->m_LocalPosition + RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, p));
    return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    const Vector3f p = m_Father != nullptr ? m_Father->InverseTransformPoint(point) : point;
    Vector3f v = RotateVectorByQuat(Conjugate(m_LocalRotation), p - m_LocalPosition);
    if (m_LocalTransformType != kNoScaleTransform)
        v = Scale(v, InverseScale(m_LocalScale));
    return v;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

// --------------------------------------------------------------- notification

void Transform::SendTransformChanged(int mask)
{
    const int combined = mask | m_PendingChangeMask;
    const int ownMask = m_PendingChangeMask != 0 ? (combined & ~kChangedByParent) : combined;
    const int childMask = combined | kChangedByParent | kPositionChanged;
    m_PendingChangeMask = 0;
    m_WorldCacheValid = false;

    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && (m_SupportsTransformChanged || (ownMask & kParentChanged) != 0))
    {
        if (m_SupportsTransformChanged)
        {
            MessageData data = MessageData::Int(ownMask);
            gameObject->SendMessageAny(kTransformChanged, data);
        }
        if ((ownMask & (kParentChanged | kSiblingOrderChanged)) != 0)
        {
            gameObject->TransformParentHasChanged();
            MessageData empty;
            gameObject->SendMessageAny(kTransformParentChanged, empty);
        }
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->SendTransformChanged(childMask);
    }
}

void Transform::SendTransformChangedToModifiedTransforms()
{
    if (m_PendingChangeMask != 0)
    {
        SendTransformChanged(0);
        return;
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->SendTransformChangedToModifiedTransforms();
    }
}

void Transform::SendBeforeParentingChanged()
{
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        MessageData empty;
        gameObject->SendMessageAny(kBeforeTransformParentChanged, empty);
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->SendBeforeParentingChanged();
    }
}

void Transform::SetCacheDirty()
{
    m_WorldCacheValid = false;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->SetCacheDirty();
    }
}

void Transform::BroadcastMessageAny(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageAny(message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->BroadcastMessageAny(message, data);
    }
}

int Transform::CalculateSupportedMessages()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !GameObject::HasMessageHandler() || kTransformChanged.messageID < 0)
        return 0;
    const MessageHandler& handler = GameObject::GetMessageHandler();
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        // What the class registered, not what is delivered right now: the
        // 2D physics switches delivery off while it writes poses.
        if (handler.IsMessageRegistered(gameObject->GetComponentClassIDAtIndex(i), kTransformChanged.messageID))
            return Zuvev::kTransformChangedSupported;
    }
    return 0;
}

void Transform::SupportedMessagesDidChange(int mask)
{
    m_SupportsTransformChanged = (mask & Zuvev::kTransformChangedSupported) != 0;
}

// ------------------------------------------------------------------ hierarchy

int Transform::Find(const Transform* child) const
{
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (m_Children[i] == child)
            return (int)i;
    }
    return (int)m_Children.size();
}

void Transform::ClearChild(Transform* child)
{
    const int index = Find(child);
    if (index < (int)m_Children.size())
        m_Children.erase(m_Children.begin() + index);
}

Transform& Transform::GetRoot()
{
    Transform* t = this;
    while (t->m_Father != nullptr)
        t = t->m_Father;
    return *t;
}

bool Transform::IsChildOrSameTransform(const Transform& t, const Transform& ancestor)
{
    for (const Transform* walk = &t; walk != nullptr; walk = walk->m_Father)
    {
        if (walk == &ancestor)
            return true;
    }
    return false;
}

int Transform::GetTransformDepth(const Transform& t)
{
    int depth = 0;
    for (const Transform* walk = t.m_Father; walk != nullptr; walk = walk->m_Father)
        ++depth;
    return depth;
}

int Transform::GetSiblingIndex() const
{
    return m_Father != nullptr ? m_Father->Find(this) : 0;
}

bool Transform::SetParent(Transform* newParent, SetParentOption options)
{
    Transform* oldParent = m_Father;
    if (newParent == oldParent)
        return true;

    GameObject* gameObject = GetGameObjectPtr();
    GameObject* newParentObject = newParent != nullptr ? newParent->GetGameObjectPtr() : nullptr;
    GameObject* oldParentObject = oldParent != nullptr ? oldParent->GetGameObjectPtr() : nullptr;
    if ((gameObject != nullptr && gameObject->IsDestroying()) || (newParentObject != nullptr && newParentObject->IsDestroying()))
        return false;
    if ((oldParentObject != nullptr && oldParentObject->IsActivating()) || (newParentObject != nullptr && newParentObject->IsActivating()))
    {
        ErrorWithContext("Cannot change GameObject hierarchy while activating or deactivating the parent.", this);
        return false;
    }
    if (newParent != nullptr && IsChildOrSameTransform(*newParent, *this))
        return false;

    const bool notify = (options & kSkipNotifications) == 0;
    const bool keepWorldPose = (options & kKeepWorldPose) != 0;
    if (notify)
        SendBeforeParentingChanged();

    Vector3f worldPosition;
    Quaternionf worldRotation;
    Matrix3x3f worldRotationAndScale;
    if (keepWorldPose)
    {
        GetPositionAndRotation(worldPosition, worldRotation);
        worldRotationAndScale = GetWorldRotationAndScale();
    }
    Vector3f rectWorldPosition;
    Rectf rectWorldRect;
    const bool isRect = IsRectTransform(*this);
    if (isRect)
        static_cast<UI::RectTransform*>(this)->GetWorldSpace(rectWorldPosition, rectWorldRect);

    if (oldParent != nullptr)
        oldParent->ClearChild(this);
    if (newParent != nullptr)
        newParent->m_Children.push_back(ImmediatePtr<Transform>(this));
    m_Father = newParent;

    if (notify)
    {
        if (keepWorldPose)
        {
            SetPositionAndRotationSafeWithoutNotification(worldPosition, worldRotation);
            SetWorldRotationAndScaleWithoutNotification(worldRotationAndScale);
            if (isRect)
                static_cast<UI::RectTransform*>(this)->SetWorldSpace(rectWorldPosition, rectWorldRect);
            SendTransformChanged(kParentChanged);
        }
        else
            SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged | kParentChanged);
        MessageData empty;
        if (oldParentObject != nullptr)
            oldParentObject->SendMessageAny(kTransformChildrenChanged, empty);
        if (newParentObject != nullptr)
            newParentObject->SendMessageAny(kTransformChildrenChanged, empty);
    }

    if (oldParent == nullptr)
        ZuvevScene::RemoveRootFromScene(*this);
    else if (newParent == nullptr)
    {
        ZuvevScene* scene = GetSceneManager().GetActiveScene();
        // A message handler may have given it a parent again.
        if (m_Father == nullptr && scene != nullptr && !IsPersistent())
            ZuvevScene::AddRootToScene(*scene, *this);
    }
    SetCacheDirty();
    return true;
}

void Transform::SetSiblingIndexInternal(int index, bool notify)
{
    if (m_Father == nullptr)
        return;
    TransformComList& siblings = m_Father->m_Children;
    const size_t count = siblings.size();
    if ((size_t)(unsigned)index < count && siblings[(unsigned)index] == this)
        return;
    size_t target = (size_t)(unsigned)index;
    if (target > count - 1)
        target = count - 1;
    m_Father->ClearChild(this);
    if (target > siblings.size())
        target = siblings.size();
    siblings.insert(siblings.begin() + target, ImmediatePtr<Transform>(this));
    if (notify)
        SendTransformChanged(kSiblingOrderChanged);
}

void Transform::RemoveFromParent(bool notify)
{
    Transform* parent = m_Father;
    if (parent == nullptr)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if (notify && gameObject != nullptr)
        SendBeforeParentingChanged();
    parent->ClearChild(this);
    if (notify && gameObject != nullptr)
    {
        SendTransformChanged(kParentChanged);
        MessageData empty;
        if (GameObject* parentObject = parent->GetGameObjectPtr())
            parentObject->SendMessageAny(kTransformChildrenChanged, empty);
    }
}

void Transform::MergeTransformComponents(Transform& source, Transform& destination, bool copyValues)
{
    destination.m_SupportsTransformChanged = source.m_SupportsTransformChanged;

    if (Transform* parent = source.m_Father)
    {
        source.m_Father = nullptr;
        const int index = parent->Find(&source);
        if (index < (int)parent->m_Children.size())
        {
            if (destination.m_Father != nullptr)
                parent->ClearChild(&source);
            else
            {
                ZuvevScene::RemoveRootFromScene(destination);
                parent->m_Children[index] = ImmediatePtr<Transform>(&destination);
                destination.m_Father = parent;
            }
        }
    }

    for (size_t i = 0; i < source.m_Children.size(); ++i)
    {
        Transform* child = source.m_Children[i];
        if (child == nullptr || destination.Find(child) < (int)destination.m_Children.size())
            continue;
        destination.m_Children.push_back(ImmediatePtr<Transform>(child));
        child->m_Father = &destination;
    }
    source.m_Children.clear();
    source.m_Children.shrink_to_fit();

    if (copyValues)
    {
        destination.m_LocalPosition = source.m_LocalPosition;
        destination.m_PendingChangeMask |= kPositionChanged;
        if (IsRectTransform(destination))
            static_cast<UI::RectTransform&>(destination).SetAnchoredPosition(Vector2f(source.m_LocalPosition.x, source.m_LocalPosition.y));
        destination.m_LocalRotation = source.m_LocalRotation;
        destination.m_LocalScale = source.m_LocalScale;
        destination.m_PendingChangeMask |= kRotationChanged | kScaleChanged;
        destination.RecalculateTransformType();
    }
}

// ------------------------------------------------------------- load and repair

void Transform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Zuvev::Component::AwakeFromLoad(mode);
    if (mode == kDefaultAwakeFromLoad)
    {
        SetCacheDirty();
        RecalculateTransformType();
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged | kSystemChange);
    }
    if (!m_SceneRootNode.IsInList())
    {
        RuntimeSceneManager& manager = GetSceneManager();
        ZuvevScene* scene = manager.GetIntegratingScene();
        if (scene == nullptr)
            scene = manager.GetActiveScene();
        if (m_Father == nullptr && scene != nullptr && !IsPersistent())
            ZuvevScene::AddRootToScene(*scene, *this);
    }
}

void Transform::CheckConsistency()
{
    Zuvev::Component::CheckConsistency();

    float* values[10] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                         &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z,
                         &m_LocalScale.x, &m_LocalScale.y, &m_LocalScale.z};
    for (float* value : values)
    {
        if (!IsFiniteBits(*value))
            *value = 0.0F;
    }
    m_LocalRotation = NormalizeSafe(m_LocalRotation);

    // Loaded parent links may loop (a damaged file): every upward walk would then
    // never end. The loop is found with two walkers at different speeds and cut
    // at the transform where they meet, which becomes a root.
    if (m_Father != nullptr)
    {
        const Transform* slow = this;
        const Transform* fast = this;
        while (fast != nullptr && fast->m_Father != nullptr)
        {
            slow = slow->m_Father;
            fast = fast->m_Father->m_Father;
            if (slow == fast)
            {
                Transform& cut = const_cast<Transform&>(*slow);
                ErrorWithContext("CheckConsistency: Transform parent links form a loop; the parent link was removed", &cut);
                cut.m_Father->ClearChild(&cut);
                cut.m_Father = nullptr;
                break;
            }
        }
    }

    if (m_Father != nullptr && m_Father->Find(this) == (int)m_Father->m_Children.size())
        m_Father->m_Children.push_back(ImmediatePtr<Transform>(this));

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i];
        if (child == nullptr)
        {
            ErrorWithContext("CheckConsistency: Transform child can't be loaded", this);
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->m_Father != this)
        {
            ErrorWithContext("CheckConsistency: Transform child has another parent", child);
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        bool removedDuplicate = false;
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j] == child)
            {
                m_Children.erase(m_Children.begin() + j);
                removedDuplicate = true;
            }
            else
                ++j;
        }
        if (removedDuplicate)
            ErrorWithContext("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent", child);
        ++i;
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Transform)

// ---------------------------------------------------------------- path lookup

namespace
{
    int reclimit = 0;

    struct RecursionGuard
    {
        RecursionGuard() { ++reclimit; }
        ~RecursionGuard() { --reclimit; }
    };
}

Transform* FindRelativeTransformWithPath(Transform& start, const char* path, bool activeOnly)
{
    RecursionGuard guard;
    if (reclimit > 2000)
        return nullptr;
    if (path[0] == '\0')
        return &start;
    if (path[0] == '/')
        return FindActiveTransformWithPath(path);
    if (path[0] == '.' && path[1] == '.')
    {
        if (path[2] == '\0')
            return start.GetParent();
        if (path[2] == '/')
        {
            Transform* parent = start.GetParent();
            return parent != nullptr ? FindRelativeTransformWithPath(*parent, path + 3, false) : nullptr;
        }
    }

    const char* separator = std::strchr(path, '/');
    const size_t length = separator != nullptr ? (size_t)(separator - path) : std::strlen(path);
    for (int i = 0; i < start.GetChildrenCount(); ++i)
    {
        Transform* child = start.GetChildrenInternal()[i];
        if (child == nullptr)
            continue;
        Zuvev::GameObject* gameObject = child->GetGameObjectPtr();
        if (activeOnly && (gameObject == nullptr || !gameObject->IsActive()))
            continue;
        const char* name = child->GetName();
        if (std::strlen(name) != length || std::memcmp(name, path, length) != 0)
            continue;
        if (separator == nullptr)
            return child;
        if (Transform* found = FindRelativeTransformWithPath(*child, separator + 1, false))
            return found;
    }
    return nullptr;
}

Transform* FindActiveTransformWithPathImpl(const char* path, Zuvev::GameObject& gameObject, bool absolute)
{
    // The root name is matched as a prefix of the path.
    const char* name = gameObject.GetName();
    const size_t length = std::strlen(name);
    if (std::strncmp(name, path, length) != 0)
        return nullptr;
    Transform* transform = gameObject.QueryComponentTransform();
    if (transform == nullptr || (absolute && transform->GetParent() != nullptr))
        return nullptr;
    const char* rest = path + length;
    if (*rest == '/')
        ++rest;
    if (*rest == '\0')
        return transform;
    return FindRelativeTransformWithPath(*transform, rest, true);
}

Transform* FindActiveTransformWithPath(const char* path)
{
    bool absolute = false;
    if (path[0] == '/')
    {
        absolute = true;
        ++path;
    }
    if (path[0] == '\0')
        return nullptr;
    Zuvev::GameObjectManager& manager = Zuvev::GetGameObjectManager();
    List<ListNode<Zuvev::GameObject> >* lists[2] = {&manager.m_TaggedNodes, &manager.m_ActiveNodes};
    for (List<ListNode<Zuvev::GameObject> >* list : lists)
    {
        for (List<ListNode<Zuvev::GameObject> >::iterator it = list->begin(); it != list->end(); ++it)
        {
            if (Transform* found = FindActiveTransformWithPathImpl(path, *it->GetData(), absolute))
                return found;
        }
    }
    return nullptr;
}

std::string CalculateTransformPath(const Transform& transform, const Transform* root)
{
    if (&transform == root)
        return std::string();
    std::string path;
    for (const Transform* t = &transform; t != nullptr && t != root; t = t->GetParent())
    {
        if (path.empty())
            path = t->GetName();
        else
            path = std::string(t->GetName()) + "/" + path;
    }
    return path;
}

void RegisterClass_Transform()
{
    RegisterInitializeClassCallback(Transform::GetClassIDStatic(), &Transform::RegisterClass, nullptr, nullptr, nullptr);
}
