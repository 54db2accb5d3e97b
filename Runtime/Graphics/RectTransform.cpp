#include "Runtime/Graphics/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Serialize/AllowNameConversions.h"

namespace UI
{
    namespace
    {
        RectTransform::ReapplyDrivenPropertiesFunction* s_ReapplyDrivenProperties = nullptr;
        SpriteRendererLookup gSpriteRendererLookup = nullptr;

        void OnTransformChangedHandler(void* receiver, int, MessageData& data)
        {
            static_cast<RectTransform*>(receiver)->OnTransformChanged(data.GetInt());
        }

        bool SameRect(const Rectf& a, const Rectf& b)
        {
            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        }
    }

    RectTransform::RectTransform(MemLabelIdentifier label, ObjectCreationMode mode)
        : Transform(label, mode)
        , m_CachedRect(0.0F, 0.0F, 0.0F, 0.0F)
        , m_AnchorMin(0.5F, 0.5F)
        , m_AnchorMax(0.5F, 0.5F)
        , m_AnchoredPosition(0.0F, 0.0F)
        , m_SizeDelta(100.0F, 100.0F)
        , m_Pivot(0.5F, 0.5F)
    {
        m_SupportsTransformChanged = true;
    }

    RectTransform::~RectTransform()
    {
    }

    Object* RectTransform::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
    {
        return ProduceObject<RectTransform>(label, mode);
    }

    void RectTransform::RegisterClass()
    {
        if (Object::ClassIDToRTTI(Transform::GetClassIDStatic()) == nullptr)
            Transform::RegisterClass();
        Object::RegisterClass(GetClassIDStatic(), Transform::GetClassIDStatic(), "RectTransform", (int)sizeof(RectTransform),
                              &RectTransform::PRODUCE, false, true);
    }

    void RectTransform::InitializeClass()
    {
        RegisterAllowNameConversion("RectTransform", "m_Position", "m_AnchoredPosition");
        Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTransformChangedHandler,
                                                  MessageIdentifier::kIntParameter);
    }

    void RectTransform::SetReapplyDrivenPropertiesFunction(ReapplyDrivenPropertiesFunction* function)
    {
        s_ReapplyDrivenProperties = function;
    }

    void RectTransform::SendReapplyDrivenProperties()
    {
        if (GetManagerFromContext(ManagerContext::kMonoManager) == nullptr || s_ReapplyDrivenProperties == nullptr)
            return;
        s_ReapplyDrivenProperties(*this);
    }

    void RectTransform::Reset()
    {
        Transform::Reset();
        m_AnchorMin = Vector2f(0.5F, 0.5F);
        m_AnchorMax = Vector2f(0.5F, 0.5F);
        m_AnchoredPosition = Vector2f(0.0F, 0.0F);
        m_SizeDelta = Vector2f(100.0F, 100.0F);
        m_Pivot = Vector2f(0.5F, 0.5F);
    }

    void SetRectTransformSpriteRendererLookup(SpriteRendererLookup lookup)
    {
        gSpriteRendererLookup = lookup;
    }

    void RectTransform::SmartReset()
    {
        Transform::SmartReset();
        Zuvev::GameObject* gameObject = GetGameObjectPtr();
        if (gameObject == nullptr)
            return;
        const Sprite* sprite = nullptr;
        if (gSpriteRendererLookup == nullptr || !gSpriteRendererLookup(*gameObject, sprite))
            return;
        if (sprite == nullptr)
        {
            SetSizeDelta(Vector2f(1.0F, 1.0F));
            return;
        }
        const float pixelsToUnits = sprite->GetPixelsToUnits();
        const Rectf& rect = sprite->GetRect();
        const Vector2f size(rect.width / pixelsToUnits, rect.height / pixelsToUnits);
        SetSizeDelta(size);
        if (size.x == 0.0F || size.y == 0.0F)
            return;
        const AABB bounds = sprite->GetBounds(Vector2f(0.0F, 0.0F), false, false);
        const Vector3f lower = bounds.GetMin();
        SetPivot(Vector2f(-lower.x / size.x, -lower.y / size.y));
    }

    void RectTransform::SupportedMessagesDidChange(int)
    {
        m_SupportsTransformChanged = true;
    }

    void RectTransform::AwakeFromLoad(AwakeFromLoadMode mode)
    {
        Transform::AwakeFromLoad(mode);
        DirtyRect();
        SendReapplyDrivenProperties();
    }

    void RectTransform::Deactivate(Zuvev::DeactivateOperation)
    {
        SendReapplyDrivenProperties();
    }

    bool RectTransform::CompareIgnoreLeastSignificantBits(const Vector2f& a, const Vector2f& b)
    {
        for (int i = 0; i < 2; ++i)
        {
            const float tolerance = std::max(std::max(std::fabs(a[i]), std::fabs(b[i])) * 1e-6F, 8e-5F);
            if (!(std::fabs(b[i] - a[i]) < tolerance))
                return false;
        }
        return true;
    }

    void RectTransform::SetAnchorMin(const Vector2f& value)
    {
        if (CompareIgnoreLeastSignificantBits(m_AnchorMin, value))
            return;
        m_AnchorMin = value;
        DirtyRect();
    }

    void RectTransform::SetAnchorMax(const Vector2f& value)
    {
        if (CompareIgnoreLeastSignificantBits(m_AnchorMax, value))
            return;
        m_AnchorMax = value;
        DirtyRect();
    }

    void RectTransform::SetAnchoredPosition(const Vector2f& value)
    {
        if (CompareIgnoreLeastSignificantBits(m_AnchoredPosition, value))
            return;
        m_AnchoredPosition = value;
        DirtyRect();
    }

    void RectTransform::SetSizeDelta(const Vector2f& value)
    {
        if (CompareIgnoreLeastSignificantBits(m_SizeDelta, value))
            return;
        m_SizeDelta = value;
        DirtyRect();
    }

    void RectTransform::SetPivot(const Vector2f& value)
    {
        if (CompareIgnoreLeastSignificantBits(m_Pivot, value))
            return;
        m_Pivot = value;
        DirtyRect();
    }

    const Rectf& RectTransform::GetRect()
    {
        if (m_CachedRect.x == 0.0F && m_CachedRect.y == 0.0F && m_CachedRect.width == 0.0F && m_CachedRect.height == 0.0F)
            UpdateCachedRect();
        return m_CachedRect;
    }

    Rectf RectTransform::GetParentRect() const
    {
        const Transform* parent = GetParent();
        if (parent != nullptr && Object::IsDerivedFromClassID(parent->GetClassID(), GetClassIDStatic()))
            return static_cast<const RectTransform*>(parent)->m_CachedRect;
        return Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    }

    Rectf RectTransform::CalculateRectInParentSpace() const
    {
        const Rectf parent = GetParentRect();
        const float minX = parent.x + parent.width * m_AnchorMin.x;
        const float minY = parent.y + parent.height * m_AnchorMin.y;
        const float maxX = parent.x + parent.width * m_AnchorMax.x;
        const float maxY = parent.y + parent.height * m_AnchorMax.y;
        Rectf rect;
        rect.width = (maxX - minX) + m_SizeDelta.x;
        rect.height = (maxY - minY) + m_SizeDelta.y;
        rect.x = minX + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x;
        rect.y = minY + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y;
        return rect;
    }

    Vector3f RectTransform::LocalPositionForRect(const Rectf& rect) const
    {
        return Vector3f(rect.x + rect.width * m_Pivot.x, rect.y + rect.height * m_Pivot.y, m_LocalPosition.z);
    }

    Vector3f RectTransform::CalculateLocalPosition() const
    {
        return LocalPositionForRect(CalculateRectInParentSpace());
    }

    int RectTransform::UpdateCachedRect()
    {
        const Rectf inParent = CalculateRectInParentSpace();
        const Vector3f position = LocalPositionForRect(inParent);
        int result = 0;
        if (position.x != m_LocalPosition.x || position.y != m_LocalPosition.y || position.z != m_LocalPosition.z)
        {
            m_LocalPosition = position;
            m_PendingChangeMask |= kPositionChanged;
            SendTransformChanged(kPositionChanged | kSystemChange);
            result |= kPositionUpdated;
        }
        const Rectf local(inParent.x - position.x, inParent.y - position.y, inParent.width, inParent.height);
        if (!SameRect(local, m_CachedRect))
        {
            m_CachedRect = local;
            result |= kRectUpdated;
        }
        return result;
    }

    void RectTransform::DirtyRect()
    {
        if ((UpdateCachedRect() & kRectUpdated) == 0)
            return;
        DirtyRectRecurse(*this);
        MessageData empty;
        SendMessageAny(kOnRectTransformDimensionsChange, empty);
    }

    void RectTransform::DirtyRectRecurse(Transform& transform)
    {
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
        {
            Transform* child = transform.GetChildrenInternal()[i];
            if (child == nullptr || !Object::IsDerivedFromClassID(child->GetClassID(), GetClassIDStatic()))
                continue;
            RectTransform& rect = static_cast<RectTransform&>(*child);
            if ((rect.UpdateCachedRect() & kRectUpdated) == 0)
                continue;
            DirtyRectRecurse(rect);
            MessageData empty;
            rect.SendMessageAny(kOnRectTransformDimensionsChange, empty);
        }
    }

    void RectTransform::OnTransformChanged(int mask)
    {
        if ((mask & kParentChanged) != 0)
        {
            DirtyRect();
            return;
        }
        if ((mask & (kPositionChanged | kSystemChange | kSiblingOrderChanged)) != kPositionChanged)
            return;
        const Vector3f derived = CalculateLocalPosition();
        SetAnchoredPosition(Vector2f(m_AnchoredPosition.x + (m_LocalPosition.x - derived.x),
                                     m_AnchoredPosition.y + (m_LocalPosition.y - derived.y)));
    }

    void RectTransform::GetWorldSpace(Vector3f& position, Rectf& rect)
    {
        rect = GetRect();
        position = GetPosition();
    }

    void RectTransform::SetWorldSpace(const Vector3f& position, const Rectf& rect)
    {
        UpdateCachedRect();
        m_SizeDelta.x += rect.width - m_CachedRect.width;
        m_SizeDelta.y += rect.height - m_CachedRect.height;
        UpdateCachedRect();
        const Vector3f d = position - GetPosition();
        const Matrix4x4f toLocal = GetParent() != nullptr ? GetParent()->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
        m_AnchoredPosition.x += toLocal.Get(0, 0) * d.x + toLocal.Get(0, 1) * d.y + toLocal.Get(0, 2) * d.z;
        m_AnchoredPosition.y += toLocal.Get(1, 0) * d.x + toLocal.Get(1, 1) * d.y + toLocal.Get(1, 2) * d.z;
        DirtyRect();
    }

    // Inside the namespace, so the type-tree name is "RectTransform".
    IMPLEMENT_OBJECT_SERIALIZE(RectTransform)
} // namespace UI

void RegisterClass_RectTransform()
{
    RegisterInitializeClassCallback(UI::RectTransform::GetClassIDStatic(), &UI::RectTransform::RegisterClass,
                                    &UI::RectTransform::InitializeClass, nullptr, &UI::RectTransform::CleanupClass);
}
