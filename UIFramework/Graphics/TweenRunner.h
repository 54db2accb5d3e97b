#pragma once
// ZuvevEngine.UI tweens: ColorTween and FloatTween, small value records that
// interpolate a colour or a float and report each step to their callback
// event, and TweenRunner<T>, which runs one tween at a time as a coroutine
// on a host behaviour (one step a frame, scaled or unscaled time), stopping
// any tween it still runs. Each record is copied into the coroutine that
// steps it, so changing a record after the start changes nothing. Main
// thread.

#include <cstdint>

#include "EngineScriptingAPI/Events/ZuvevEvent.h"
#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Time.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidIterator.h"

namespace ZuvevEngine::UI
{
    // What the runner asks of a tween.
    class ITweenValue : public System::Object
    {
        VU2RID_CLASS(ITweenValue, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void(float)> TweenValue{"TweenValue", 0};
        static constexpr Vu2Rid::InterfaceMethod<bool()> get_ignoreTimeScale{"get_ignoreTimeScale", 1};
        static constexpr Vu2Rid::InterfaceMethod<float()> get_duration{"get_duration", 2};
        static constexpr Vu2Rid::InterfaceMethod<bool()> ValidTarget{"ValidTarget", 3};
    };

    class ColorTweenCallback : public Events::ZuvevEvent<Color>
    {
        VU2RID_CLASS(ColorTweenCallback, Events::ZuvevEvent<Color>)
    };

    class FloatTweenCallback : public Events::ZuvevEvent<float>
    {
        VU2RID_CLASS(FloatTweenCallback, Events::ZuvevEvent<float>)
    };

    struct ColorTween
    {
        VU2RID_STRUCT(ColorTween);
        enum class ColorTweenMode : int32_t
        {
            All = 0,
            RGB = 1,     // the alpha stays at the start alpha
            Alpha = 2,   // red, green and blue stay at the start colour
        };

        ColorTweenCallback* m_OnValue;
        Color m_StartColor;
        Color m_TargetColor;
        ColorTweenMode m_Mode;
        float m_Duration;
        bool m_IgnoreTimeScale;

        Color get_startColor() { return m_StartColor; }
        void set_startColor(Color value) { m_StartColor = value; }
        Color get_targetColor() { return m_TargetColor; }
        void set_targetColor(Color value) { m_TargetColor = value; }
        ColorTweenMode get_tweenMode() { return m_Mode; }
        void set_tweenMode(ColorTweenMode value) { m_Mode = value; }
        float get_duration() { return m_Duration; }
        void set_duration(float value) { m_Duration = value; }
        bool get_ignoreTimeScale() { return m_IgnoreTimeScale; }
        void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }
        float GetDuration() { return m_Duration; }
        bool GetIgnoreTimescale() { return m_IgnoreTimeScale; }

        bool ValidTarget() { return m_OnValue != nullptr; }
        // Makes the callback event on first use; a copy of the record made
        // before that keeps none.
        void AddOnChangedCallback(Events::ZuvevAction<Color>* callback);
        // The colour at the fraction, clamped to [0, 1], to the callback.
        void TweenValue(float floatPercentage);
    };

    struct FloatTween
    {
        VU2RID_STRUCT(FloatTween);
        FloatTweenCallback* m_OnValue;
        float m_StartValue;
        float m_TargetValue;
        float m_Duration;
        bool m_IgnoreTimeScale;

        float get_startValue() { return m_StartValue; }
        void set_startValue(float value) { m_StartValue = value; }
        float get_targetValue() { return m_TargetValue; }
        void set_targetValue(float value) { m_TargetValue = value; }
        float get_duration() { return m_Duration; }
        void set_duration(float value) { m_Duration = value; }
        bool get_ignoreTimeScale() { return m_IgnoreTimeScale; }
        void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }
        float GetDuration() { return m_Duration; }
        bool GetIgnoreTimescale() { return m_IgnoreTimeScale; }

        bool ValidTarget() { return m_OnValue != nullptr; }
        void AddOnChangedCallback(Events::ZuvevAction<float>* callback);
        void TweenValue(float floatPercentage);
    };

    namespace Detail
    {
        Vu2RidClass* TweenRunnerDefinition();
        void LogRunnerWithoutHost();
    }

    template<class T>
    class TweenRunner : public System::Object
    {
        VU2RID_CLASS(TweenRunner, System::Object)
    public:
        ObjectRef<MonoBehaviour> m_CoroutineContainer;
        System::Collections::IEnumerator* m_Tween;

        void Init(MonoBehaviour* coroutineContainer) { m_CoroutineContainer = coroutineContainer; }

        // Stops the running tween (it gets no final value) and starts this
        // one; on an inactive host the tween jumps to its end at once.
        void StartTween(T info)
        {
            if (m_CoroutineContainer == nullptr)
            {
                Detail::LogRunnerWithoutHost();
                return;
            }
            if (m_Tween != nullptr)
            {
                m_CoroutineContainer->StopCoroutine(static_cast<System::Object*>(m_Tween));
                m_Tween = nullptr;
            }
            if (!m_CoroutineContainer->get_gameObject()->get_activeInHierarchy())
            {
                info.TweenValue(1.0F);
                return;
            }
            m_Tween = Start(info);
            m_CoroutineContainer->StartCoroutine(static_cast<System::Object*>(m_Tween));
        }

    private:
        // One interpolated step a frame while the elapsed time is below the
        // duration, then the final value once more.
        static System::Collections::IEnumerator* Start(T tweenInfo)
        {
            if (!tweenInfo.ValidTarget())
                co_return;
            float elapsedTime = 0.0F;
            while (elapsedTime < tweenInfo.get_duration())
            {
                elapsedTime += tweenInfo.get_ignoreTimeScale() ? Time::get_unscaledDeltaTime() : Time::get_deltaTime();
                tweenInfo.TweenValue(Mathf::Clamp01(elapsedTime / tweenInfo.get_duration()));
                co_yield nullptr;
            }
            tweenInfo.TweenValue(1.0F);
        }
    };

    template<class T>
    void TweenRunner<T>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<TweenRunner<T>>& c)
    {
        VU2RID_PRIVATE_FIELD(m_CoroutineContainer);
        VU2RID_PRIVATE_FIELD(m_Tween);
        VU2RID_METHOD(Init);
        VU2RID_METHOD(StartTween);
        VU2RID_PRIVATE_METHOD(Start);
    }

    void RegisterTweenClasses(Vu2RidImage* image, const char* nameSpace);
}
