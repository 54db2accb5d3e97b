#pragma once
// The transform of user-interface objects. Besides its pose it places a
// rectangle inside its parent's: two anchors as fractions of the parent
// rectangle, a pivot as a fraction of its own, a size delta added to the
// anchored span and an anchored position that moves the pivot from the anchor
// point. The local position follows from these; a local position set through
// the Transform setters is turned back into an anchored position. A changed
// rectangle travels down to child rect transforms, each of which announces it
// with "OnRectTransformDimensionsChange".
//
// Threads: main thread only.

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class Sprite;

namespace UI
{
    // What a rect transform's reset reads of a sprite renderer on its game
    // object, installed by the renderer library: false without one; with one,
    // its sprite (null when none is assigned).
    typedef bool (*SpriteRendererLookup)(Zuvev::GameObject& gameObject, const Sprite*& sprite);
    void SetRectTransformSpriteRendererLookup(SpriteRendererLookup lookup);

    class RectTransform : public Transform
    {
    public:
        enum UpdateResult
        {
            kPositionUpdated = 1 << 0,
            kRectUpdated = 1 << 1,
        };

        RectTransform(MemLabelIdentifier label, ObjectCreationMode mode);
        ~RectTransform() override;

        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 224; }
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
        static void RegisterClass();
        static void InitializeClass();
        static void CleanupClass() {}

        void AwakeFromLoad(AwakeFromLoadMode mode) override;
        void Reset() override;
        // With a sprite renderer on the game object: the sprite's size and pivot.
        void SmartReset() override;
        void SupportedMessagesDidChange(int mask) override;
        void Deactivate(Zuvev::DeactivateOperation operation) override;

        DECLARE_OBJECT_SERIALIZE()

        // The rectangle in this transform's own space (relative to its pivot).
        const Rectf& GetRect();
        const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
        const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
        const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
        const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
        const Vector2f& GetPivot() const { return m_Pivot; }
        // A value equal within CompareIgnoreLeastSignificantBits changes nothing.
        void SetAnchorMin(const Vector2f& value);
        void SetAnchorMax(const Vector2f& value);
        void SetAnchoredPosition(const Vector2f& value);
        void SetSizeDelta(const Vector2f& value);
        void SetPivot(const Vector2f& value);

        static bool CompareIgnoreLeastSignificantBits(const Vector2f& a, const Vector2f& b);

        Rectf CalculateRectInParentSpace() const;
        Vector3f CalculateLocalPosition() const;
        // UpdateResult bits.
        int UpdateCachedRect();
        void DirtyRect();
        static void DirtyRectRecurse(Transform& transform);
        // The kTransformChanged handler.
        void OnTransformChanged(int mask);

        void GetWorldSpace(Vector3f& position, Rectf& rect);
        void SetWorldSpace(const Vector3f& position, const Rectf& rect);

        // Tells scripts to re-apply the values they drive; only while the
        // scripting manager is in its slot.
        void SendReapplyDrivenProperties();
        typedef void ReapplyDrivenPropertiesFunction(RectTransform& rectTransform);
        // Set by the scripting layer: raises the script-side event for this rect
        // transform's script object (an exception is logged by the invocation).
        static void SetReapplyDrivenPropertiesFunction(ReapplyDrivenPropertiesFunction* function);

        // The player keeps no driven-properties state.
        void SetDrivenByObject(Object*) {}
        void SetDrivenProperties(int) {}
        Object* GetDrivenByObject() const { return nullptr; }

    private:
        Rectf GetParentRect() const;
        Vector3f LocalPositionForRect(const Rectf& rectInParentSpace) const;

        Rectf m_CachedRect;
        Vector2f m_AnchorMin;
        Vector2f m_AnchorMax;
        Vector2f m_AnchoredPosition;
        Vector2f m_SizeDelta;
        Vector2f m_Pivot;
    };

    template<class TransferFunction>
    inline void RectTransform::Transfer(TransferFunction& transfer)
    {
        Transform::Transfer(transfer);
        transfer.Transfer(m_AnchorMin, "m_AnchorMin", 0x200000);
        transfer.Transfer(m_AnchorMax, "m_AnchorMax", 0x200000);
        transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition", 0x200000);
        transfer.Transfer(m_SizeDelta, "m_SizeDelta", 0x200000);
        transfer.Transfer(m_Pivot, "m_Pivot", 0x200000);
    }
} // namespace UI

void RegisterClass_RectTransform();
