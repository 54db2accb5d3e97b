#include "Classes/UI/Keyboard.h"

#include <algorithm>
#include <cmath>

#include "Classes/ShellGlobals.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Device/ShellKeyboard.h"
#include "Platform/Device/ShellView.h"
#include "Platform/TextInput/WindowKeyboard.h"
#include "Platform/Window/Window.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"

namespace
{
    KeyboardDelegate* s_Instance = nullptr;
    bool s_HideInputRequest = false;
    bool s_HideInputPending = false;

    constexpr double kToolbarHeight = 64.0;
    // The status bar's height while it shows.
    constexpr double kStatusBarHeight = 20.0;

    double StatusBarHeight() { return display::SharedStatusBar().hidden ? 0.0 : kStatusBarHeight; }

    // A rectangle of the window in the view's points (frame origins up the chain).
    display::Rect RectInView(const display::Rect& rect, const display::View* view)
    {
        display::Rect converted = rect;
        for (; view != nullptr; view = view->Superview())
        {
            converted.x -= view->Frame().x;
            converted.y -= view->Frame().y;
        }
        return converted;
    }

    display::Rect Union(const display::Rect& a, const display::Rect& b)
    {
        const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
        const double right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
        return { left, top, right - left, bottom - top };
    }
}

void KeyboardDelegate::Initialize()
{
    if (s_Instance != nullptr)
    {
        PLATFORM_ASSERTION_FAILURE("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    Instance();
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (s_Instance == nullptr)
        new KeyboardDelegate();  // becomes the instance
    return *s_Instance;
}

KeyboardDelegate* KeyboardDelegate::Existing() { return s_Instance; }

void KeyboardDelegate::DestroyInstance()
{
    delete s_Instance;
    s_HideInputRequest = false;
    s_HideInputPending = false;
}

KeyboardDelegate::KeyboardDelegate()
{
    if (s_Instance != nullptr)
        PLATFORM_ASSERTION_FAILURE("You can have only one instance of KeyboardDelegate");
    else
    {
        s_Instance = this;
        m_IsInstance = true;
    }

    m_TextView = std::make_unique<textinput::TextView>(display::Rect{ 0, 480, 480, 30 });
    m_TextView->SetDelegate(this);
    m_TextView->SetFontSize(18);
    m_TextView->SetHidden(true);

    m_TextField = std::make_unique<textinput::TextField>(display::Rect{ 0, 0, 120, 30 });
    m_TextField->SetDelegate(this);
    m_TextField->SetBorderStyle(textinput::TextField::kBorderRoundedRect);
    m_TextField->SetFontSize(20);
    m_TextField->SetClearButtonMode(textinput::TextField::kViewModeWhileEditing);

    m_ViewToolbar = createToolbarWithView(nullptr);
    m_FieldToolbar = createToolbarWithView(m_TextField.get());

    if (!m_IsInstance)
        return;  // a refused second one observes nothing
    attachWindow();
    app::NotificationCenter& center = app::NotificationCenter::Default();
    auto info = [](const app::Notification& n) { return static_cast<const textinput::KeyboardInfo*>(n.userInfo); };
    center.AddObserver(this, textinput::kKeyboardDidShowNotification, [this, info](const app::Notification& n) { keyboardDidShow(info(n)); });
    center.AddObserver(this, textinput::kKeyboardWillHideNotification, [this](const app::Notification&) { systemHideKeyboard(); });
    center.AddObserver(this, textinput::kTextFieldDidEndEditingNotification, [this](const app::Notification&) {
        if (!m_HidingInput)
            textInputDone();
    });
    center.AddObserver(this, textinput::kKeyboardDidChangeFrameNotification,
                       [this, info](const app::Notification& n) { keyboardDidChangeFrame(info(n)); });
}

KeyboardDelegate::~KeyboardDelegate()
{
    ZuvevDropViewTouchProcessing(m_ViewToolbar.get());
    ZuvevDropViewTouchProcessing(m_FieldToolbar.get());
    if (!m_IsInstance)
        return;
    app::NotificationCenter::Default().RemoveObserver(this);
    // The inputs go quietly: their end of editing is no longer this keyboard's.
    m_HidingInput = true;
    m_TextView.reset();
    m_TextField.reset();
    s_Instance = nullptr;
}

std::unique_ptr<textinput::Toolbar> KeyboardDelegate::createToolbarWithView(display::View* view)
{
    auto toolbar = std::make_unique<textinput::Toolbar>(display::Rect{ 0, 160, 320, kToolbarHeight });
    ZuvevSetViewTouchProcessing(toolbar.get(), 0);
    toolbar->SetHidden(false);
    std::vector<textinput::Toolbar::Item> items;
    if (view != nullptr)
        items.push_back({ textinput::Toolbar::kItemCustomView, view, nullptr });
    items.push_back({ textinput::Toolbar::kItemDone, nullptr, [this] { textInputDone(); } });
    items.push_back({ textinput::Toolbar::kItemCancel, nullptr, [this] { textInputCancel(); } });
    toolbar->SetItems(std::move(items));
    return toolbar;
}

bool KeyboardDelegate::typeAllowsHiding() const
{
    return m_KeyboardType != textinput::kKeyboardNumberPad && m_KeyboardType != textinput::kKeyboardPhonePad &&
           m_KeyboardType != textinput::kKeyboardNamePhonePad;
}

void KeyboardDelegate::setKeyboardParams(const Params& params)
{
    if (m_Active)
        hide();

    m_InitialText = params.text;
    m_KeyboardType = params.keyboardType;
    m_Multiline = params.multiline;

    textinput::TextInputTraits traits;
    traits.keyboardType = params.keyboardType;
    traits.autocorrectionType = params.autocorrectionType;
    traits.secureTextEntry = params.secure;
    traits.keyboardAppearance = params.keyboardAppearance;
    traits.autocapitalizationType = params.keyboardType == textinput::kKeyboardURL || params.keyboardType == textinput::kKeyboardEmailAddress
                                        ? textinput::kAutocapitalizationNone
                                        : textinput::kAutocapitalizationSentences;
    if (m_Multiline)
    {
        m_TextView->SetText(params.text);
        traits.returnKeyType = m_TextView->Traits().returnKeyType;
        m_TextView->Traits() = traits;
        m_InputView = m_TextView.get();
        m_EditView = m_TextView.get();
    }
    else
    {
        m_TextField->SetText(params.text);
        traits.returnKeyType = m_TextField->Traits().returnKeyType;
        m_TextField->Traits() = traits;
        m_TextField->SetPlaceholder(params.placeholder);
        m_InputView = m_TextField.get();
        m_EditView = m_FieldToolbar.get();
    }

    m_InputHidden = s_HideInputRequest && typeAllowsHiding();
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
}

void KeyboardDelegate::show()
{
    if (m_EditView == nullptr)
        return;
    attachWindow();
    m_EditView->SetHidden(true);
    if (display::View* view = ZuvevGetGLView())
        view->AddSubview(m_EditView);
    const bool up = m_InputView->IsFirstResponder() && textinput::IsKeyboardShown();
    m_InputView->BecomeFirstResponder();
    // The keyboard is up already and will not show again: the edit view
    // comes back now, as the keyboard's showing would bring it.
    if (up)
        updateInputHidden();
}

void KeyboardDelegate::attachWindow()
{
    const window::Window* main = window::Window::Main();
    if (main == nullptr || main == m_Window)
        return;
    m_WindowKeyboard.reset();
    m_WindowKeyboard = std::make_unique<textinput::WindowKeyboard>(*main);
    m_Window = main;
}

void KeyboardDelegate::hideInputViews(textinput::TextInputView* input, display::View* edit)
{
    m_HidingInput = true;
    if (input != nullptr)
        input->ResignFirstResponder();
    m_HidingInput = false;
    if (edit != nullptr)
    {
        edit->RemoveFromSuperview();
        edit->SetHidden(true);
    }
}

void KeyboardDelegate::hide()
{
    // The views of the keyboard being hidden: a keyboard created before the
    // pass runs keeps its own.
    textinput::TextInputView* input = m_InputView;
    display::View* edit = m_EditView;
    std::weak_ptr<int> alive = m_Lifetime;
    app::RunLoop::Main().PerformAfterDelay(
        [this, alive, input, edit] {
            if (!alive.expired())
                hideInputViews(input, edit);
        },
        0, app::kCommonRunLoopModes);
    m_Done = true;
}

void KeyboardDelegate::textInputCancel()
{
    m_Canceled = true;
    hide();
}

bool KeyboardDelegate::ShouldBeginEditing(textinput::TextInputView& input)
{
    if (&input == m_TextView.get())
        m_TextView->SetInputAccessoryView(m_ViewToolbar.get());
    return true;
}

bool KeyboardDelegate::ShouldReturn(textinput::TextField&)
{
    textInputDone();
    return true;
}

void KeyboardDelegate::keyboardDidShow(const textinput::KeyboardInfo* info)
{
    if (info == nullptr || m_InputView == nullptr)
        return;
    const display::Rect keyboard = RectInView(info->endFrame, ZuvevGetGLView());
    positionInput(keyboard, keyboard.x, keyboard.y);
    m_Active = true;
}

void KeyboardDelegate::keyboardDidChangeFrame(const textinput::KeyboardInfo* info)
{
    m_Active = true;
    if (info == nullptr)
        return;
    const display::View* view = ZuvevGetGLView();
    const display::Rect keyboard = RectInView(info->endFrame, view);
    const double viewHeight = view != nullptr ? view->Bounds().height : 0.0;
    if (keyboard.y >= viewHeight)
        systemHideKeyboard();
    else
        positionInput(keyboard, keyboard.x, keyboard.y);
}

void KeyboardDelegate::positionInput(const display::Rect& keyboard, double x, double y)
{
    if (m_EditView == nullptr)
        return;
    if (m_Multiline)
    {
        const double height = ZuvevDeviceDPI() > 300.0F ? 75.0 : 100.0;
        m_EditView->SetFrame({ 0, y - kToolbarHeight, keyboard.width, height });
    }
    else
    {
        const double statusBar = std::trunc(StatusBarHeight());
        m_EditView->SetFrame({ 0, y - kToolbarHeight - statusBar, keyboard.width, kToolbarHeight });
        display::Rect field = m_TextField->Frame();
        field.width = keyboard.width - 54 - 100;
        m_TextField->SetFrame(field);
    }
    m_Area = { x, y, keyboard.width, keyboard.height };
    updateInputHidden();
}

void KeyboardDelegate::updateInputHidden()
{
    if (s_HideInputPending)
    {
        m_InputHidden = s_HideInputRequest;
        s_HideInputPending = false;
    }
    // The number pads have no return key to close them: their input stays.
    m_InputHidden = m_InputHidden && typeAllowsHiding();
    m_TextField->Traits().returnKeyType = m_InputHidden ? textinput::kReturnKeyDone : textinput::kReturnKeyDefault;
    if (m_EditView != nullptr)
        m_EditView->SetHidden(m_InputHidden);
    if (m_InputView != nullptr)
        m_InputView->SetHidden(m_InputHidden);
}

void KeyboardDelegate::systemHideKeyboard()
{
    m_Active = m_EditView != nullptr && textinput::FirstResponder() == m_EditView;
    if (m_EditView != nullptr)
        m_EditView->SetHidden(true);
    m_Area = display::Rect();
}

void KeyboardDelegate::SetInputHidden(bool hidden)
{
    s_HideInputRequest = hidden;
    s_HideInputPending = true;
    if (s_Instance != nullptr && s_Instance->m_Active)
        s_Instance->updateInputHidden();
}

std::string KeyboardDelegate::getText() const
{
    if (m_Canceled)
        return m_InitialText;
    return m_InputView != nullptr ? m_InputView->Text() : std::string();
}

void KeyboardDelegate::setText(const std::string& text)
{
    if (m_InputView == nullptr)
        return;
    if (_ios70orNewer && !_ios80orNewer)
    {
        m_InputView->SelectAll();
        m_InputView->InsertText(text);
    }
    m_InputView->SetText(text);
}

display::Rect KeyboardDelegate::queryArea() const
{
    if (m_EditView == nullptr || m_EditView->IsHidden())
        return m_Area;
    return Union(m_Area, m_EditView->Frame());
}

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = s_Instance;
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    display::BeginAnimationTransaction();
    keyboard->hideInputViews(keyboard->m_InputView, keyboard->m_EditView);
    display::CommitAnimationTransaction();
    keyboard->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = s_Instance;
    if (keyboard == nullptr || !keyboard->m_Rotating)
        return;
    display::BeginAnimationTransaction();
    keyboard->show();
    display::CommitAnimationTransaction();
    keyboard->m_Rotating = false;
}

void KeyboardStartReorientation() { KeyboardDelegate::StartReorientation(); }
void KeyboardFinishReorientation() { KeyboardDelegate::FinishReorientation(); }
void InitializeKeyboardDelegate() { KeyboardDelegate::Initialize(); }

namespace
{
    // The engine's values to the platform's.
    long long KeyboardTypeFor(unsigned engineType)
    {
        // Types 0 to 7 carry the same numbers; a script's value beyond them is the default keyboard.
        return engineType <= textinput::kKeyboardEmailAddress ? static_cast<long long>(engineType)
                                                             : static_cast<long long>(textinput::kKeyboardDefault);
    }

    void Create(unsigned keyboardType, int autocorrection, int multiline, int secure, int alert, const char* text,
                const char* placeholder)
    {
        KeyboardDelegate::Params params;
        params.keyboardType = KeyboardTypeFor(keyboardType);
        params.autocorrectionType = autocorrection != 0 ? textinput::kAutocorrectionDefault : textinput::kAutocorrectionNo;
        params.keyboardAppearance = alert != 0 ? textinput::kKeyboardAppearanceAlert : textinput::kKeyboardAppearanceDefault;
        params.multiline = multiline != 0;
        params.secure = secure != 0;
        params.text = text != nullptr ? text : "";
        params.placeholder = placeholder != nullptr ? placeholder : "";
        KeyboardDelegate::Instance().setKeyboardParams(params);
    }

    void Show()
    {
        if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
            keyboard->show();
    }

    void Hide()
    {
        if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
            keyboard->hide();
    }

    int IsActive() { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->active() ? 1 : 0; }
    int IsDone() { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->done() ? 1 : 0; }
    int WasCanceled() { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->canceled() ? 1 : 0; }
    void SetInputHidden(int hidden) { KeyboardDelegate::SetInputHidden(hidden != 0); }

    const char* GetText()
    {
        static std::string s_Text;
        s_Text = KeyboardDelegate::Instance().getText();
        return s_Text.c_str();
    }

    void SetText(const char* text) { KeyboardDelegate::Instance().setText(text != nullptr ? text : ""); }
}

void InstallShellKeyboard()
{
    ZuvevShellKeyboardFunctions functions;
    functions.create = Create;
    functions.show = Show;
    functions.hide = Hide;
    functions.isActive = IsActive;
    functions.isDone = IsDone;
    functions.wasCanceled = WasCanceled;
    functions.setInputHidden = SetInputHidden;
    functions.getText = GetText;
    functions.setText = SetText;
    ZuvevShellSetKeyboardFunctions(&functions);
}
