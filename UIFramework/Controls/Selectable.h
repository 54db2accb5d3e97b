#pragma once
// ZuvevEngine.UI.Selectable: the base of the interactive controls. It keeps
// the visual state (normal, highlighted, pressed; disabled is shown when the
// control or a canvas group above forbids interaction), shows it on the
// target graphic by colour tint, sprite swap or animator triggers, and finds neighbours
// for keyboard and gamepad navigation among the enabled selectables.
// Navigation holds the navigation mode and explicit neighbours, SpriteState
// the sprites of a sprite swap. Main thread.

#include "EngineScriptingAPI/Animation/Animator.h"
#include "EngineScriptingAPI/Rendering/Sprite.h"
#include "EngineScriptingAPI/UI/Canvas.h"
#include "UIFramework/Controls/ColorBlock.h"
#include "UIFramework/EventSystem/AxisEventData.h"
#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/Graphics/Graphic.h"

namespace ZuvevEngine::UI
{
    class Image;
    class Selectable;

    struct Navigation
    {
        VU2RID_STRUCT(Navigation);
        enum class Mode : int32_t
        {
            None = 0,
            Horizontal = 1,   // bit 0: automatic left and right
            Vertical = 2,     // bit 1: automatic up and down
            Automatic = 3,
            Explicit = 4,     // the stored neighbours
        };

        Mode m_Mode;
        ObjectRef<Selectable> m_SelectOnUp;
        ObjectRef<Selectable> m_SelectOnDown;
        ObjectRef<Selectable> m_SelectOnLeft;
        ObjectRef<Selectable> m_SelectOnRight;

        Mode get_mode() { return m_Mode; }
        void set_mode(Mode value) { m_Mode = value; }
        Selectable* get_selectOnUp() { return m_SelectOnUp.Get(); }
        void set_selectOnUp(Selectable* value);
        Selectable* get_selectOnDown() { return m_SelectOnDown.Get(); }
        void set_selectOnDown(Selectable* value);
        Selectable* get_selectOnLeft() { return m_SelectOnLeft.Get(); }
        void set_selectOnLeft(Selectable* value);
        Selectable* get_selectOnRight() { return m_SelectOnRight.Get(); }
        void set_selectOnRight(Selectable* value);

        // Automatic, no neighbours.
        static Navigation get_defaultNavigation();
    };

    struct SpriteState
    {
        VU2RID_STRUCT(SpriteState);
        ObjectRef<Sprite> m_HighlightedSprite;
        ObjectRef<Sprite> m_PressedSprite;
        ObjectRef<Sprite> m_DisabledSprite;

        Sprite* get_highlightedSprite() { return m_HighlightedSprite.Get(); }
        void set_highlightedSprite(Sprite* value) { m_HighlightedSprite = value; }
        Sprite* get_pressedSprite() { return m_PressedSprite.Get(); }
        void set_pressedSprite(Sprite* value) { m_PressedSprite = value; }
        Sprite* get_disabledSprite() { return m_DisabledSprite.Get(); }
        void set_disabledSprite(Sprite* value) { m_DisabledSprite = value; }
    };

    class Selectable : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(Selectable, EventSystems::UIBehaviour)
    public:
        enum class Transition : int32_t
        {
            None = 0,
            ColorTint = 1,
            SpriteSwap = 2,
            Animation = 3,
        };
        enum class SelectionState : int32_t
        {
            Normal = 0,
            Highlighted = 1,
            Pressed = 2,
            Disabled = 3,
        };
        typedef System::Collections::Generic::List<Selectable*> SelectableList;
        typedef System::Collections::Generic::List<CanvasGroup*> CanvasGroupList;

        static SelectableList* s_EnabledSelectables;
        Navigation m_Navigation;
        Transition m_Transition;
        ColorBlock m_Colors;
        SpriteState m_SpriteState;
        AnimationTriggers* m_AnimationTriggers;
        bool m_Interactable;
        ObjectRef<Graphic> m_TargetGraphic;
        bool m_GroupsPermitInteraction;
        SelectionState m_SelectionState;
        CanvasGroupList* m_CanvasGroupScratch;
        bool _isPointerInside_k__BackingField;
        bool _isPointerDown_k__BackingField;
        bool _hasSelection_k__BackingField;

        void Ctor();

        // The registry itself, in enable order.
        static SelectableList* get_allSelectables();

        Navigation get_navigation() { return m_Navigation; }
        void set_navigation(Navigation value);
        Transition get_transition() { return m_Transition; }
        void set_transition(Transition value);
        ColorBlock get_colors() { return m_Colors; }
        void set_colors(ColorBlock value);
        SpriteState get_spriteState() { return m_SpriteState; }
        void set_spriteState(SpriteState value);
        AnimationTriggers* get_animationTriggers() { return m_AnimationTriggers; }
        void set_animationTriggers(AnimationTriggers* value);
        Graphic* get_targetGraphic() { return m_TargetGraphic.Get(); }
        void set_targetGraphic(Graphic* value);
        bool get_interactable() { return m_Interactable; }
        void set_interactable(bool value);
        SelectionState get_currentSelectionState() { return m_SelectionState; }
        // The target graphic as an image, else null.
        Image* get_image();
        // Stores the target graphic as it is: no change test, no new look.
        void set_image(Image* value);
        // The own object's animator, looked up on each use.
        Animator* get_animator();

        bool get_isPointerInside() { return _isPointerInside_k__BackingField; }
        void set_isPointerInside(bool value) { _isPointerInside_k__BackingField = value; }
        bool get_isPointerDown() { return _isPointerDown_k__BackingField; }
        void set_isPointerDown(bool value) { _isPointerDown_k__BackingField = value; }
        bool get_hasSelection() { return _hasSelection_k__BackingField; }
        void set_hasSelection(bool value) { _hasSelection_k__BackingField = value; }

        virtual bool IsInteractable();
        virtual void InstantClearState();
        virtual void DoStateTransition(SelectionState state, bool instant);
        virtual Selectable* FindSelectableOnLeft();
        virtual Selectable* FindSelectableOnRight();
        virtual Selectable* FindSelectableOnUp();
        virtual Selectable* FindSelectableOnDown();
        virtual void OnMove(EventSystems::AxisEventData* eventData);
        virtual void OnPointerDown(EventSystems::PointerEventData* eventData);
        virtual void OnPointerUp(EventSystems::PointerEventData* eventData);
        virtual void OnPointerEnter(EventSystems::PointerEventData* eventData);
        virtual void OnPointerExit(EventSystems::PointerEventData* eventData);
        virtual void OnSelect(EventSystems::BaseEventData* eventData);
        virtual void OnDeselect(EventSystems::BaseEventData* eventData);
        virtual void Select();

        void Awake() override;
        void OnEnable() override;
        void OnDisable() override;
        void OnCanvasGroupChanged() override;
        void OnTransformParentChanged() override;
        void OnDidApplyAnimationProperties() override;

        bool IsPressed();
        bool IsPressed(EventSystems::BaseEventData* eventData) { return IsPressed(); }
        bool IsHighlighted(EventSystems::BaseEventData* eventData);
        // The nearest well-aligned enabled selectable in the direction, or null.
        Selectable* FindSelectable(Vector3 dir);
        void OnSetProperty();

        void UpdateSelectionState(EventSystems::BaseEventData* eventData);
        void EvaluateAndTransitionToSelectionState(EventSystems::BaseEventData* eventData);
        void StartColorTween(Color targetColor, bool instant);
        void TriggerAnimation(System::String* triggerName);
        void DoSpriteSwap(Sprite* newSprite);
        void Navigate(EventSystems::AxisEventData* eventData, Selectable* target);
        // Where the ray from the rect's centre in dir leaves it (z 0).
        static Vector3 GetPointOnRectEdge(RectTransform* rect, Vector2 dir);

    private:
        void InternalEvaluateAndTransitionToSelectionState(bool instant);
        // The stored neighbour in explicit mode; else the search in the
        // rotated direction when the mode has the bit; else null.
        Selectable* FindSelectableOn(Selectable* explicitNeighbour, int32_t modeBit, Vector3 localDirection);
        // The canvas groups from the own object up allow interaction.
        bool GroupsAllowInteraction();
    };

    void RegisterSelectableClasses(Vu2RidImage* image, const char* nameSpace);
}
