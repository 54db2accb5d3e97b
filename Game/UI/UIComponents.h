#pragma once
// The small interface components: Gradient (a colour gradient over a UI
// graphic's mesh), LocalizeMe (English or French label text) and
// ButtonScaleOnClick (press feedback on a button). Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Math/Color32.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/Graphics/BaseMeshEffect.h"
#include "UIFramework/Text/Text.h"

namespace Game
{
    // Colours every vertex from EndColor (low end of the chosen axis) to
    // StartColor (high end), shifted down the axis by Offset. Type 0 is
    // vertical (y), 1 horizontal (x); any other type leaves the mesh alone.
    // A mesh with no extent along the axis gets t = -Offset (clamped).
    class Gradient : public ZuvevEngine::UI::BaseMeshEffect
    {
        VU2RID_CLASS(Gradient, ZuvevEngine::UI::BaseMeshEffect)
    public:
        static constexpr int32_t kVertical = 0;
        static constexpr int32_t kHorizontal = 1;

        int32_t GradientType;
        float Offset;
        ZuvevEngine::Color32 StartColor;
        ZuvevEngine::Color32 EndColor;

        void Ctor();
        using ZuvevEngine::UI::BaseMeshEffect::ModifyMesh;
        void ModifyMesh(ZuvevEngine::UI::VertexHelper* vh) override;
    };

    class LocalizeMe : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(LocalizeMe, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> text;
        System::String* defaultText;
        System::String* frenchText;

        void Awake();
        void Start();
    };

    class ButtonScaleOnClick : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ButtonScaleOnClick, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::Vector3 normalScale;
        ZuvevEngine::Vector3 pressedScale;

        void Ctor();
        void Start();
        void OnPointerDown(ZuvevEngine::EventSystems::PointerEventData* eventData);
        void OnPointerUp(ZuvevEngine::EventSystems::PointerEventData* eventData);

    private:
        // Only an interactable button on this object takes the scale.
        void ScaleIfInteractable(ZuvevEngine::Vector3 scale);
    };
}
