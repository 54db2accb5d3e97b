#pragma once
// The shell's on-screen keyboard: one KeyboardDelegate for the process owns
// the text inputs (a multi-line text view, a single-line text field), their
// toolbars with Done and Cancel, and follows the system keyboard's
// notifications (Platform/TextInput). It answers the engine's
// ZuvevKeyboard_* calls (Platform/Device/ShellKeyboard.h) once
// InstallShellKeyboard put it behind them.
//
// Flags: active from creation until the system keyboard went while the input
// was not first responder; done once Done, the return key, the end of the
// field's editing or a hide closed it; canceled with Cancel (the text is then
// the one it was opened with).
//
// Threads: main thread.

#include <memory>
#include <string>

#include "Platform/Display/PlatformDisplay.h"
#include "Platform/TextInput/TextInput.h"

namespace textinput
{
    class WindowKeyboard;
}
namespace window
{
    class Window;
}

class KeyboardDelegate : public textinput::TextInputDelegate
{
public:
    // What ZuvevKeyboard_Create hands over, already in platform values.
    struct Params
    {
        long long keyboardType = textinput::kKeyboardDefault;
        int autocorrectionType = textinput::kAutocorrectionDefault;
        int keyboardAppearance = textinput::kKeyboardAppearanceDefault;
        bool multiline = false;
        bool secure = false;
        std::string text;
        std::string placeholder;
    };

    // At application start: makes the instance; one already made is a
    // programming error (assertion).
    static void Initialize();
    // The instance, made at the first ask.
    static KeyboardDelegate& Instance();
    // The instance, or null before it was made.
    static KeyboardDelegate* Existing();
    // Ends the instance (tests; the next Instance makes a new one).
    static void DestroyInstance();
    // Around an interface rotation: the input views leave while it turns.
    static void StartReorientation();
    static void FinishReorientation();
    // The request to hide the input, applied at once while a keyboard is
    // active, else at the next creation or positioning.
    static void SetInputHidden(bool hidden);

    // The instance is made through Instance; a second one is refused (assertion).
    KeyboardDelegate();
    ~KeyboardDelegate() override;
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    // A new keyboard: an active one is hidden first, the flags start over.
    void setKeyboardParams(const Params& params);
    // The edit view goes over the rendering view and the input becomes first
    // responder; with a window open (Platform/Window, checked here and when
    // the instance is made) the window's text and keys type into it.
    void show();
    // Done at once; the input leaves on the next run-loop pass.
    void hide();
    void textInputDone() { hide(); }
    void textInputCancel();

    bool active() const { return m_Active; }
    bool done() const { return m_Done; }
    bool canceled() const { return m_Canceled; }
    // The opening text after Cancel, else the input's.
    std::string getText() const;
    // On systems from 7.0 before 8.0 the input's whole text is first
    // selected and replaced, as typing would; then the text is set.
    void setText(const std::string& text);
    // The keyboard's area in the rendering view's points, with the edit view
    // when it shows; zero while hidden.
    display::Rect queryArea() const;

    textinput::TextView& textView() { return *m_TextView; }
    textinput::TextField& textField() { return *m_TextField; }
    textinput::Toolbar& viewToolbar() { return *m_ViewToolbar; }
    textinput::Toolbar& fieldToolbar() { return *m_FieldToolbar; }
    // The input of the keyboard last created (null before) and what goes over the rendering view.
    textinput::TextInputView* inputView() const { return m_InputView; }
    display::View* editView() const { return m_EditView; }
    display::Rect area() const { return m_Area; }
    bool inputHidden() const { return m_InputHidden; }

    bool ShouldBeginEditing(textinput::TextInputView& input) override;
    bool ShouldReturn(textinput::TextField& field) override;

private:
    std::unique_ptr<textinput::Toolbar> createToolbarWithView(display::View* view);
    void keyboardDidShow(const textinput::KeyboardInfo* info);
    void keyboardDidChangeFrame(const textinput::KeyboardInfo* info);
    void positionInput(const display::Rect& keyboard, double x, double y);
    void updateInputHidden();
    void systemHideKeyboard();
    // The input and edit view leave (inside an animation transaction when asked).
    void hideInputViews(textinput::TextInputView* input, display::View* edit);
    bool typeAllowsHiding() const;
    // In a window (Platform/Window) the window's text and keys type into the
    // input, and the host's text input is on only while it is first responder.
    void attachWindow();

    std::unique_ptr<textinput::TextView> m_TextView;
    std::unique_ptr<textinput::Toolbar> m_ViewToolbar;
    std::unique_ptr<textinput::TextField> m_TextField;
    std::unique_ptr<textinput::Toolbar> m_FieldToolbar;
    textinput::TextInputView* m_InputView = nullptr;
    display::View* m_EditView = nullptr;
    display::Rect m_Area;
    std::string m_InitialText;
    long long m_KeyboardType = textinput::kKeyboardDefault;
    bool m_Multiline = false, m_InputHidden = false, m_Active = false, m_Done = false, m_Canceled = false, m_Rotating = false;
    // While the delegate itself takes the input away, the field's end of
    // editing is not the person's Done.
    bool m_HidingInput = false;
    // The keyboard of the window shown in last (compared, never followed).
    std::unique_ptr<textinput::WindowKeyboard> m_WindowKeyboard;
    const window::Window* m_Window = nullptr;
    // Expires with the delegate, so a scheduled hide can tell.
    std::shared_ptr<int> m_Lifetime = std::make_shared<int>(0);
    bool m_IsInstance = false;
};

// The keyboard's calls around an interface rotation (the view handling and
// the controllers make them).
void KeyboardStartReorientation();
void KeyboardFinishReorientation();
// The class set-up at application start (KeyboardDelegate::Initialize).
void InitializeKeyboardDelegate();

// Puts the delegate behind the engine's ZuvevKeyboard_* forwarders.
void InstallShellKeyboard();
