#pragma once
// Scales world objects to a share of the screen, measured through their
// renderer's screen rectangle (PreviewScreenUtil): ScreenScaler to a
// percentage of the screen's height, in steps; XScaleModifayer to a
// percentage of its width, in one ratio. An object that measures empty
// (no renderer) is left alone. Main thread.

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

namespace Game
{
    class ScreenScaler : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ScreenScaler, ZuvevEngine::MonoBehaviour)
    public:
        bool onlyAtStart;
        float percentOfScreenHeight;
        // The y scale of the next growing step; the local y scale at wake.
        float scale;
        // Local x scale / local y scale at wake.
        float aspect;

        void Ctor();
        void Awake();
        void Update();
        // Grows the y scale by 0.1 a step while the height is below the target
        // (stopping one step past it, the z scale set to 0), or shrinks by a
        // tenth a step while it is above. A step that does not move the
        // height towards the target ends it.
        void placementCalculation();
    };

    class XScaleModifayer : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(XScaleModifayer, ZuvevEngine::MonoBehaviour)
    public:
        float percentOfScreenWidth;
        // Only ever shrinks: a narrower object is left as it is.
        bool shrinkOnly;
        bool onlyAtStart;

        void Ctor();
        void Awake();
        void FixedUpdate();
        // The local scale times target width / measured width; an object of
        // no measured width is left alone.
        void Calculate();
    };

    void RegisterScreenScalerClasses(Vu2RidImage* image, const char* nameSpace);
}
