#include "UIFramework/Layout/CanvasScaler.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Screen.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Layout/NestedEnums.h"

namespace ZuvevEngine::UI
{
    namespace
    {
        constexpr float kLogBase = 2.0F;
        constexpr float kNearZero = 0.00001F;

        float AwayFromZero(float value) { return value > -kNearZero && value < kNearZero ? kNearZero * Mathf::Sign(value) : value; }
    }

    void CanvasScaler::Ctor()
    {
        m_ReferencePixelsPerUnit = 100.0F;
        m_ScaleFactor = 1.0F;
        m_ReferenceResolution = Vector2(800.0F, 600.0F);
        m_PhysicalUnit = Unit::Points;
        m_FallbackScreenDPI = 96.0F;
        m_DefaultSpriteDPI = 96.0F;
        m_DynamicPixelsPerUnit = 1.0F;
        m_PrevScaleFactor = 1.0F;
        m_PrevReferencePixelsPerUnit = 100.0F;
        Super::Ctor();
    }

    void CanvasScaler::set_referenceResolution(Vector2 value)
    {
        m_ReferenceResolution = Vector2(AwayFromZero(value.x), AwayFromZero(value.y));
    }

    void CanvasScaler::OnEnable()
    {
        Super::OnEnable();
        m_Canvas = GetComponent<Canvas>();
        Handle();
    }

    void CanvasScaler::OnDisable()
    {
        SetScaleFactor(1.0F);
        SetReferencePixelsPerUnit(100.0F);
        Super::OnDisable();
    }

    void CanvasScaler::Handle()
    {
        if (!m_Canvas || !m_Canvas->get_isRootCanvas())
            return;
        // A hidden window has no size to scale to (mode 1 would take the
        // logarithm of 0): the canvas keeps what it has until it has one.
        if (Screen::get_width() == 0 || Screen::get_height() == 0)
            return;
        if (m_Canvas->get_renderMode() == RenderMode::WorldSpace)
        {
            HandleWorldCanvas();
            return;
        }
        switch (m_UiScaleMode)
        {
        case ScaleMode::ConstantPixelSize: HandleConstantPixelSize(); break;
        case ScaleMode::ScaleWithScreenSize: HandleScaleWithScreenSize(); break;
        case ScaleMode::ConstantPhysicalSize: HandleConstantPhysicalSize(); break;
        default: break;
        }
    }

    void CanvasScaler::HandleWorldCanvas()
    {
        SetScaleFactor(m_DynamicPixelsPerUnit);
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
    }

    void CanvasScaler::HandleConstantPixelSize()
    {
        SetScaleFactor(m_ScaleFactor);
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
    }

    void CanvasScaler::HandleScaleWithScreenSize()
    {
        const Vector2 screenSize(static_cast<float>(Screen::get_width()), static_cast<float>(Screen::get_height()));
        float scaleFactor = 0.0F;
        switch (m_ScreenMatchMode)
        {
        case ScreenMatchMode::MatchWidthOrHeight:
        {
            // In logarithmic space: a weight of 0.5 gives the geometric mean of the two ratios.
            const float logWidth = Mathf::Log(screenSize.x / m_ReferenceResolution.x, kLogBase);
            const float logHeight = Mathf::Log(screenSize.y / m_ReferenceResolution.y, kLogBase);
            const float logWeightedAverage = Mathf::Lerp(logWidth, logHeight, m_MatchWidthOrHeight);
            scaleFactor = Mathf::Pow(kLogBase, logWeightedAverage);
            break;
        }
        case ScreenMatchMode::Expand:
            scaleFactor = Mathf::Min(screenSize.x / m_ReferenceResolution.x, screenSize.y / m_ReferenceResolution.y);
            break;
        case ScreenMatchMode::Shrink:
            scaleFactor = Mathf::Max(screenSize.x / m_ReferenceResolution.x, screenSize.y / m_ReferenceResolution.y);
            break;
        default: break;
        }
        SetScaleFactor(scaleFactor);
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
    }

    void CanvasScaler::HandleConstantPhysicalSize()
    {
        const float currentDpi = Screen::get_dpi();
        const float dpi = currentDpi == 0.0F ? m_FallbackScreenDPI : currentDpi;
        float targetDPI = 1.0F;
        switch (m_PhysicalUnit)
        {
        case Unit::Centimeters: targetDPI = 2.54F; break;
        case Unit::Millimeters: targetDPI = 25.4F; break;
        case Unit::Inches: targetDPI = 1.0F; break;
        case Unit::Points: targetDPI = 72.0F; break;
        case Unit::Picas: targetDPI = 6.0F; break;
        default: break;
        }
        SetScaleFactor(dpi / targetDPI);
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * targetDPI / m_DefaultSpriteDPI);
    }

    void CanvasScaler::SetScaleFactor(float scaleFactor)
    {
        if (scaleFactor == m_PrevScaleFactor || !m_Canvas)
            return;
        m_Canvas->set_scaleFactor(scaleFactor);
        m_PrevScaleFactor = scaleFactor;
    }

    void CanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit)
    {
        if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit || !m_Canvas)
            return;
        m_Canvas->set_referencePixelsPerUnit(referencePixelsPerUnit);
        m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
    }

    void RegisterCanvasScaler(Vu2RidImage* image, const char* nameSpace)
    {
        typedef CanvasScaler S;
        Vu2RidClass* scaleMode = Vu2Rid::RegisterEnum<S::ScaleMode>(image, nameSpace, "ScaleMode",
                                                                   {{"ConstantPixelSize", S::ScaleMode::ConstantPixelSize},
                                                                    {"ScaleWithScreenSize", S::ScaleMode::ScaleWithScreenSize},
                                                                    {"ConstantPhysicalSize", S::ScaleMode::ConstantPhysicalSize}});
        Vu2RidClass* matchMode = Vu2Rid::RegisterEnum<S::ScreenMatchMode>(image, nameSpace, "ScreenMatchMode",
                                                                         {{"MatchWidthOrHeight", S::ScreenMatchMode::MatchWidthOrHeight},
                                                                          {"Expand", S::ScreenMatchMode::Expand},
                                                                          {"Shrink", S::ScreenMatchMode::Shrink}});
        Vu2RidClass* unit = Vu2Rid::RegisterEnum<S::Unit>(image, nameSpace, "Unit",
                                                          {{"Centimeters", S::Unit::Centimeters},
                                                           {"Millimeters", S::Unit::Millimeters},
                                                           {"Inches", S::Unit::Inches},
                                                           {"Points", S::Unit::Points},
                                                           {"Picas", S::Unit::Picas}});
        Vu2Rid::RegisterClass<CanvasScaler>(image, nameSpace, "CanvasScaler");
        NestIn<CanvasScaler>({scaleMode, matchMode, unit});
    }
}

using ZuvevEngine::UI::Detail::Stored;

namespace
{
    // A stored field with its tooltip.
    template<class Member>
    void StoredWithTooltip(Member member, const char* tooltip)
    {
        Stored(member);
        member.template Attribute<ZuvevEngine::TooltipAttribute>(tooltip);
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::CanvasScaler)
{
    StoredWithTooltip(VU2RID_PRIVATE_FIELD(m_UiScaleMode), "Determines how UI elements in the Canvas are scaled.");
    StoredWithTooltip(VU2RID_PRIVATE_FIELD(m_ReferencePixelsPerUnit),
                      "If a sprite has this 'Pixels Per Unit' setting, then one pixel in the sprite will cover one unit in the UI.");
    StoredWithTooltip(VU2RID_PRIVATE_FIELD(m_ScaleFactor), "Scales all UI elements in the Canvas by this factor.");
    StoredWithTooltip(VU2RID_PRIVATE_FIELD(m_ReferenceResolution),
                      "The resolution the UI layout is designed for. If the screen resolution is larger, the UI will be scaled up, and if "
                      "it's smaller, the UI will be scaled down. This is done in accordance with the Screen Match Mode.");
    StoredWithTooltip(VU2RID_PRIVATE_FIELD(m_ScreenMatchMode),
                      "A mode used to scale the canvas area if the aspect ratio of the current resolution doesn't fit the reference "
                      "resolution.");
    auto match = VU2RID_PRIVATE_FIELD(m_MatchWidthOrHeight);
    StoredWithTooltip(match, "Determines if the scaling is using the width or height as reference, or a mix in between.");
    match.Attribute<ZuvevEngine::RangeAttribute>(0.0F, 1.0F);
    StoredWithTooltip(VU2RID_PRIVATE_FIELD(m_PhysicalUnit), "The physical unit to specify positions and sizes in.");
    StoredWithTooltip(VU2RID_PRIVATE_FIELD(m_FallbackScreenDPI), "The DPI to assume if the screen DPI is not known.");
    StoredWithTooltip(VU2RID_PRIVATE_FIELD(m_DefaultSpriteDPI),
                      "The pixels per inch to use for sprites that have a 'Pixels Per Unit' setting that matches the 'Reference Pixels "
                      "Per Unit' setting.");
    StoredWithTooltip(VU2RID_PRIVATE_FIELD(m_DynamicPixelsPerUnit),
                      "The amount of pixels per unit to use for dynamically created bitmaps in the UI, such as Text.");
    VU2RID_PRIVATE_FIELD(m_Canvas);
    VU2RID_PRIVATE_FIELD(m_PrevScaleFactor);
    VU2RID_PRIVATE_FIELD(m_PrevReferencePixelsPerUnit);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_uiScaleMode);
    VU2RID_METHOD(set_uiScaleMode);
    VU2RID_METHOD(get_referencePixelsPerUnit);
    VU2RID_METHOD(set_referencePixelsPerUnit);
    VU2RID_METHOD(get_scaleFactor);
    VU2RID_METHOD(set_scaleFactor);
    VU2RID_METHOD(get_referenceResolution);
    VU2RID_METHOD(set_referenceResolution);
    VU2RID_METHOD(get_screenMatchMode);
    VU2RID_METHOD(set_screenMatchMode);
    VU2RID_METHOD(get_matchWidthOrHeight);
    VU2RID_METHOD(set_matchWidthOrHeight);
    VU2RID_METHOD(get_physicalUnit);
    VU2RID_METHOD(set_physicalUnit);
    VU2RID_METHOD(get_fallbackScreenDPI);
    VU2RID_METHOD(set_fallbackScreenDPI);
    VU2RID_METHOD(get_defaultSpriteDPI);
    VU2RID_METHOD(set_defaultSpriteDPI);
    VU2RID_METHOD(get_dynamicPixelsPerUnit);
    VU2RID_METHOD(set_dynamicPixelsPerUnit);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(Update);
    VU2RID_VIRTUAL(Handle);
    VU2RID_VIRTUAL(HandleWorldCanvas);
    VU2RID_VIRTUAL(HandleConstantPixelSize);
    VU2RID_VIRTUAL(HandleScaleWithScreenSize);
    VU2RID_VIRTUAL(HandleConstantPhysicalSize);
    VU2RID_PRIVATE_METHOD(SetScaleFactor);
    VU2RID_PRIVATE_METHOD(SetReferencePixelsPerUnit);
    VU2RID_VIRTUAL(OnBeforeSerialize);
    VU2RID_VIRTUAL(OnAfterDeserialize);
    c.Implements<ZuvevEngine::ISerializationCallbackReceiver>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::Canvas>);
    c.Attribute<ZuvevEngine::AddComponentMenu>("Layout/Canvas Scaler", 101);
    c.Attribute<ZuvevEngine::ExecuteInEditMode>();
}
