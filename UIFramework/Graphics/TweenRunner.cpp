#include "UIFramework/Graphics/TweenRunner.h"

#include "EngineScriptingAPI/Events/EventRegistration.h"
#include "EngineScriptingAPI/Logging/Debug.h"

namespace ZuvevEngine::UI
{
    namespace
    {
        Vu2RidClass* s_TweenRunnerDefinition = nullptr;
    }

    namespace
    {
        // Makes the callback event on first use, then adds the listener.
        template<class E, class A>
        void AddListener(E*& onValue, A* callback)
        {
            if (onValue == nullptr)
                onValue = Vu2Rid::New<E>();
            onValue->AddListener(callback);
        }
    }

    void ColorTween::AddOnChangedCallback(Events::ZuvevAction<Color>* callback) { AddListener(m_OnValue, callback); }

    void ColorTween::TweenValue(float floatPercentage)
    {
        if (!ValidTarget())
            return;
        Color newColor = Color::Lerp(m_StartColor, m_TargetColor, floatPercentage);
        if (m_Mode == ColorTweenMode::Alpha)
        {
            newColor.r = m_StartColor.r;
            newColor.g = m_StartColor.g;
            newColor.b = m_StartColor.b;
        }
        else if (m_Mode == ColorTweenMode::RGB)
            newColor.a = m_StartColor.a;
        m_OnValue->Invoke(newColor);
    }

    void FloatTween::AddOnChangedCallback(Events::ZuvevAction<float>* callback) { AddListener(m_OnValue, callback); }

    void FloatTween::TweenValue(float floatPercentage)
    {
        if (!ValidTarget())
            return;
        m_OnValue->Invoke(Mathf::Lerp(m_StartValue, m_TargetValue, floatPercentage));
    }

    namespace Detail
    {
        Vu2RidClass* TweenRunnerDefinition() { return s_TweenRunnerDefinition; }
        void LogRunnerWithoutHost()
        {
            Debug::LogWarning(Vu2Rid::NewString("TweenRunner.StartTween: the runner has no host behaviour (Init was not called, or the host is "
                                                "destroyed); the tween is not run."));
        }
    }

    void RegisterTweenClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<ITweenValue>(image, nameSpace, "ITweenValue");
        Vu2Rid::RegisterEnum<ColorTween::ColorTweenMode>(image, nameSpace, "ColorTweenMode",
                                             {{"All", ColorTween::ColorTweenMode::All},
                                                          {"RGB", ColorTween::ColorTweenMode::RGB},
                                                          {"Alpha", ColorTween::ColorTweenMode::Alpha}});
        Vu2Rid::RegisterClass<ColorTweenCallback>(image, nameSpace, "ColorTweenCallback");
        Vu2Rid::RegisterClass<FloatTweenCallback>(image, nameSpace, "FloatTweenCallback");
        Vu2Rid::RegisterValueType<ColorTween>(image, nameSpace, "ColorTween");
        Vu2Rid::RegisterValueType<FloatTween>(image, nameSpace, "FloatTween");
        s_TweenRunnerDefinition = Vu2Rid::RegisterGenericDefinition(image, nameSpace, "TweenRunner`1", Vu2Rid::ClassOf<System::Object>());
        Vu2Rid::RegisterGenericInstance<TweenRunner<ColorTween>>(s_TweenRunnerDefinition, {Vu2Rid::ClassOf<ColorTween>()});
        Vu2Rid::RegisterGenericInstance<TweenRunner<FloatTween>>(s_TweenRunnerDefinition, {Vu2Rid::ClassOf<FloatTween>()});
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::ITweenValue)
{
    c.Abstract(TweenValue);
    c.Abstract(get_ignoreTimeScale);
    c.Abstract(get_duration);
    c.Abstract(ValidTarget);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::ColorTweenCallback) {}
VU2RID_DESCRIBE(ZuvevEngine::UI::FloatTweenCallback) {}

VU2RID_DESCRIBE(ZuvevEngine::UI::ColorTween)
{
    VU2RID_PRIVATE_FIELD(m_OnValue);
    VU2RID_PRIVATE_FIELD(m_StartColor);
    VU2RID_PRIVATE_FIELD(m_TargetColor);
    VU2RID_PRIVATE_FIELD(m_Mode);
    VU2RID_PRIVATE_FIELD(m_Duration);
    VU2RID_PRIVATE_FIELD(m_IgnoreTimeScale);
    VU2RID_METHOD(get_startColor);
    VU2RID_METHOD(set_startColor);
    VU2RID_METHOD(get_targetColor);
    VU2RID_METHOD(set_targetColor);
    VU2RID_METHOD(get_tweenMode);
    VU2RID_METHOD(set_tweenMode);
    VU2RID_METHOD(get_duration);
    VU2RID_METHOD(set_duration);
    VU2RID_METHOD(get_ignoreTimeScale);
    VU2RID_METHOD(set_ignoreTimeScale);
    VU2RID_METHOD(GetDuration);
    VU2RID_METHOD(GetIgnoreTimescale);
    VU2RID_METHOD(ValidTarget);
    VU2RID_METHOD(AddOnChangedCallback);
    VU2RID_METHOD(TweenValue);
    c.Implements<ZuvevEngine::UI::ITweenValue>();
}

VU2RID_DESCRIBE(ZuvevEngine::UI::FloatTween)
{
    VU2RID_PRIVATE_FIELD(m_OnValue);
    VU2RID_PRIVATE_FIELD(m_StartValue);
    VU2RID_PRIVATE_FIELD(m_TargetValue);
    VU2RID_PRIVATE_FIELD(m_Duration);
    VU2RID_PRIVATE_FIELD(m_IgnoreTimeScale);
    VU2RID_METHOD(get_startValue);
    VU2RID_METHOD(set_startValue);
    VU2RID_METHOD(get_targetValue);
    VU2RID_METHOD(set_targetValue);
    VU2RID_METHOD(get_duration);
    VU2RID_METHOD(set_duration);
    VU2RID_METHOD(get_ignoreTimeScale);
    VU2RID_METHOD(set_ignoreTimeScale);
    VU2RID_METHOD(GetDuration);
    VU2RID_METHOD(GetIgnoreTimescale);
    VU2RID_METHOD(ValidTarget);
    VU2RID_METHOD(AddOnChangedCallback);
    VU2RID_METHOD(TweenValue);
    c.Implements<ZuvevEngine::UI::ITweenValue>();
}
