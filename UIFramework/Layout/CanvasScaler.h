#pragma once
// ZuvevEngine.UI.CanvasScaler: sets the scale factor and reference pixels per
// unit of the root canvas on its game object every frame: a fixed factor
// (mode 0), the screen measured against a reference resolution (1), or the
// screen's dots per inch against a physical unit (2); a world-space canvas
// takes its dynamic pixels per unit. The canvas is written only when a value
// changes, and gets 1 and 100 back when the scaler is disabled. While the
// screen is 0 wide or high (a hidden window) the last values stay. Main
// thread.

#include "EngineScriptingAPI/ISerializationCallbackReceiver.h"
#include "EngineScriptingAPI/UI/Canvas.h"
#include "UIFramework/EventSystem/UIBehaviour.h"

namespace ZuvevEngine::UI
{
    class CanvasScaler : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(CanvasScaler, EventSystems::UIBehaviour)
    public:
        enum class ScaleMode : int32_t
        {
            ConstantPixelSize = 0,
            ScaleWithScreenSize = 1,
            ConstantPhysicalSize = 2,
        };
        enum class ScreenMatchMode : int32_t
        {
            MatchWidthOrHeight = 0,
            Expand = 1,
            Shrink = 2,
        };
        enum class Unit : int32_t
        {
            Centimeters = 0,
            Millimeters = 1,
            Inches = 2,
            Points = 3,
            Picas = 4,
        };

        ScaleMode m_UiScaleMode;
        float m_ReferencePixelsPerUnit;
        float m_ScaleFactor;
        Vector2 m_ReferenceResolution;
        ScreenMatchMode m_ScreenMatchMode;
        float m_MatchWidthOrHeight;
        Unit m_PhysicalUnit;
        float m_FallbackScreenDPI;
        float m_DefaultSpriteDPI;
        float m_DynamicPixelsPerUnit;
        ObjectRef<Canvas> m_Canvas;
        float m_PrevScaleFactor;
        float m_PrevReferencePixelsPerUnit;

        void Ctor();

        ScaleMode get_uiScaleMode() { return m_UiScaleMode; }
        void set_uiScaleMode(ScaleMode value) { m_UiScaleMode = value; }
        float get_referencePixelsPerUnit() { return m_ReferencePixelsPerUnit; }
        void set_referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
        float get_scaleFactor() { return m_ScaleFactor; }
        void set_scaleFactor(float value) { m_ScaleFactor = value; }
        Vector2 get_referenceResolution() { return m_ReferenceResolution; }
        // Each component within 0.00001 of 0 becomes 0.00001 with its sign (+ for 0).
        void set_referenceResolution(Vector2 value);
        ScreenMatchMode get_screenMatchMode() { return m_ScreenMatchMode; }
        void set_screenMatchMode(ScreenMatchMode value) { m_ScreenMatchMode = value; }
        float get_matchWidthOrHeight() { return m_MatchWidthOrHeight; }
        void set_matchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }
        Unit get_physicalUnit() { return m_PhysicalUnit; }
        void set_physicalUnit(Unit value) { m_PhysicalUnit = value; }
        float get_fallbackScreenDPI() { return m_FallbackScreenDPI; }
        void set_fallbackScreenDPI(float value) { m_FallbackScreenDPI = value; }
        float get_defaultSpriteDPI() { return m_DefaultSpriteDPI; }
        void set_defaultSpriteDPI(float value) { m_DefaultSpriteDPI = value; }
        float get_dynamicPixelsPerUnit() { return m_DynamicPixelsPerUnit; }
        void set_dynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

        void OnEnable() override;
        void OnDisable() override;
        virtual void Update() { Handle(); }

        virtual void OnBeforeSerialize() {}
        // A stored reference resolution is kept away from 0 as the setter keeps it.
        virtual void OnAfterDeserialize() { set_referenceResolution(m_ReferenceResolution); }

    protected:
        virtual void Handle();
        virtual void HandleWorldCanvas();
        virtual void HandleConstantPixelSize();
        virtual void HandleScaleWithScreenSize();
        virtual void HandleConstantPhysicalSize();
        // Write the canvas only when the value differs from the last one written.
        void SetScaleFactor(float scaleFactor);
        void SetReferencePixelsPerUnit(float referencePixelsPerUnit);
    };

    void RegisterCanvasScaler(Vu2RidImage* image, const char* nameSpace);
}
