#pragma once
// Script classes for the tests of the tweens, property setters, layout and
// mesh effects (image "UIHelperTests.dll"): a behaviour to host coroutines,
// listeners that record what the tweens report, and a compound value type.

#include <vector>

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace UIHelperTests
{
    inline constexpr const char kAssemblyName[] = "UIHelperTests.dll";
    inline constexpr const char kNamespace[] = "UIHelperTests";

    // Registers "UIHelperTests.dll" (after the UI framework's image).
    void RegisterUIHelperTestImage();

    // Runs coroutines; nothing else.
    class TweenHost : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TweenHost, ZuvevEngine::MonoBehaviour)
    };

    // Static listeners: each call appends its argument.
    class Recorder : public System::Object
    {
        VU2RID_CLASS(Recorder, System::Object)
    public:
        static void OnColor(ZuvevEngine::Color value) { Colors().push_back(value); }
        static void OnFloat(float value) { Floats().push_back(value); }
        static std::vector<ZuvevEngine::Color>& Colors()
        {
            static std::vector<ZuvevEngine::Color> s_Colors;
            return s_Colors;
        }
        static std::vector<float>& Floats()
        {
            static std::vector<float> s_Floats;
            return s_Floats;
        }
    };

    // A value type without an equality of its own: compared field by field.
    struct FloatAndReference
    {
        VU2RID_STRUCT(FloatAndReference);
        float m_Value;
        System::Object* m_Reference;
    };
}
