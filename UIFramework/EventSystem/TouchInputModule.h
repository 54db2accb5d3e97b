#pragma once
// TouchInputModule: the older touch-only module (obsolete: touches are
// handled by StandaloneInputModule). Without touch support it would emulate
// one touch with the left mouse button; this platform always reports touch
// support, so on the device it processes the touches only.
//
// Threads: main thread.

#include "UIFramework/EventSystem/PointerInputModule.h"

namespace ZuvevEngine::EventSystems
{
    class TouchInputModule : public PointerInputModule
    {
        VU2RID_CLASS(TouchInputModule, PointerInputModule)
    public:
        void UpdateModule() override;
        bool IsModuleSupported() override;
        bool ShouldActivateModule() override;
        void DeactivateModule() override;
        void Process() override;
        System::String* ToString() override;

        // Obsolete accessor of forceModuleActive.
        bool get_allowActivationOnStandalone() { return m_ForceModuleActive; }
        void set_allowActivationOnStandalone(bool value) { m_ForceModuleActive = value; }
        bool get_forceModuleActive() { return m_ForceModuleActive; }
        void set_forceModuleActive(bool value) { m_ForceModuleActive = value; }

        // Touch is not supported.
        bool UseFakeInput();
        // The left mouse button as one touch.
        void FakeTouches();
        void ProcessTouchEvents() { ProcessTouches(); }

    private:
        Vector2 m_LastMousePosition;
        Vector2 m_MousePosition;
        bool m_ForceModuleActive;
    };
}
