#pragma once
// The platform's text inputs and its on-screen keyboard, headless: a
// single-line text field and a multi-line text view (views with text, input
// traits, an accessory view and a delegate), a toolbar of Done and Cancel
// items, and the one system keyboard, which comes up for the first
// responder.
//
// The keyboard posts through the default notification centre
// (Platform/Application), with a KeyboardInfo as user info:
// - kKeyboardDidShowNotification on the run-loop pass after a view became
//   first responder, its end frame the keyboard frame (by default the bottom
//   216 points of the main screen);
// - kKeyboardDidChangeFrameNotification when the keyboard moves (MoveKeyboard);
// - kKeyboardWillHideNotification when the first responder resigns while the
//   keyboard is up, or the system hides it (HideKeyboard); the end frame lies
//   below the screen.
// A text field that stops being first responder posts
// kTextFieldDidEndEditingNotification (the field as object). What the person
// types (TypeText, DeleteBackward, the clear button) posts the input's
// did-change notification; SetText does not.
//
// The functions under "The person at the keyboard" are what a test or the
// windowed back-end (TextInputSDL.h) calls in place of a real keyboard.
//
// Coordinates: frames are the window's points (the screen's; the windows
// here sit at the screen origin).
// Ownership: views belong to whoever made them; a view being destroyed while
// first responder resigns first.
// Threads: main thread.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Display/PlatformDisplay.h"

namespace textinput
{
    inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
    inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
    inline constexpr const char* kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
    inline constexpr const char* kTextFieldDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
    inline constexpr const char* kTextFieldDidChangeNotification = "UITextFieldTextDidChangeNotification";
    inline constexpr const char* kTextViewDidChangeNotification = "UITextViewTextDidChangeNotification";

    // The user info of the keyboard notifications.
    struct KeyboardInfo
    {
        display::Rect endFrame;  // window points
    };

    // The keyboard's height when it comes up at the bottom of the screen.
    inline constexpr double kKeyboardHeight = 216.0;

    enum KeyboardType
    {
        kKeyboardDefault = 0,
        kKeyboardASCIICapable = 1,
        kKeyboardNumbersAndPunctuation = 2,
        kKeyboardURL = 3,
        kKeyboardNumberPad = 4,
        kKeyboardPhonePad = 5,
        kKeyboardNamePhonePad = 6,
        kKeyboardEmailAddress = 7,
    };
    enum AutocorrectionType
    {
        kAutocorrectionDefault = 0,
        kAutocorrectionNo = 1,
        kAutocorrectionYes = 2,
    };
    enum AutocapitalizationType
    {
        kAutocapitalizationNone = 0,
        kAutocapitalizationWords = 1,
        kAutocapitalizationSentences = 2,
        kAutocapitalizationAllCharacters = 3,
    };
    enum KeyboardAppearance
    {
        kKeyboardAppearanceDefault = 0,
        kKeyboardAppearanceAlert = 1,
    };
    enum ReturnKeyType
    {
        kReturnKeyDefault = 0,
        kReturnKeyDone = 9,
    };

    struct TextInputTraits
    {
        long long keyboardType = kKeyboardDefault;
        int autocorrectionType = kAutocorrectionDefault;
        int autocapitalizationType = kAutocapitalizationSentences;
        bool secureTextEntry = false;
        int keyboardAppearance = kKeyboardAppearanceDefault;
        int returnKeyType = kReturnKeyDefault;
    };

    class TextInputView;
    class TextField;

    // The questions an input asks its delegate (not owned).
    class TextInputDelegate
    {
    public:
        virtual ~TextInputDelegate() {}
        // Asked before the input becomes first responder; no keeps it from editing.
        virtual bool ShouldBeginEditing(TextInputView& input) { return true; }
        // A text field's return key.
        virtual bool ShouldReturn(TextField& field) { return true; }
    };

    // What a text field and a text view share.
    class TextInputView : public display::View
    {
    public:
        ~TextInputView() override;

        bool IsMultiline() const { return m_Multiline; }
        // UTF-8. Setting it puts the caret at the end and posts nothing.
        const std::string& Text() const { return m_Text; }
        void SetText(const std::string& text);
        // The selection, in bytes of the text (length 0: the caret).
        size_t SelectionStart() const { return m_SelectionStart; }
        size_t SelectionLength() const { return m_SelectionLength; }
        void SelectAll();
        // Replaces the selection with the text, as typing does, and posts the
        // did-change notification.
        void InsertText(const std::string& text);
        // Removes the selection, or the character before the caret.
        void DeleteBackward();

        TextInputTraits& Traits() { return m_Traits; }
        const TextInputTraits& Traits() const { return m_Traits; }
        double FontSize() const { return m_FontSize; }
        void SetFontSize(double points) { m_FontSize = points; }
        // Shown above the keyboard while this input is first responder (not owned).
        display::View* InputAccessoryView() const { return m_AccessoryView; }
        void SetInputAccessoryView(display::View* view) { m_AccessoryView = view; }
        TextInputDelegate* Delegate() const { return m_Delegate; }
        void SetDelegate(TextInputDelegate* delegate) { m_Delegate = delegate; }

        // The delegate may refuse (false). Another first responder resigns;
        // the keyboard comes up on the next run-loop pass.
        bool BecomeFirstResponder();
        // False when it was not first responder.
        bool ResignFirstResponder();
        bool IsFirstResponder() const;

    protected:
        TextInputView(const display::Rect& frame, bool multiline);
        // The did-change notification of the kind.
        virtual const char* DidChangeNotification() const = 0;

    private:
        std::string m_Text;
        size_t m_SelectionStart = 0;
        size_t m_SelectionLength = 0;
        TextInputTraits m_Traits;
        double m_FontSize = 17.0;
        display::View* m_AccessoryView = nullptr;
        TextInputDelegate* m_Delegate = nullptr;
        bool m_Multiline;
    };

    // A single-line input: placeholder, border and clear button.
    class TextField : public TextInputView
    {
    public:
        enum BorderStyle
        {
            kBorderNone = 0,
            kBorderRoundedRect = 3,
        };
        enum ViewMode
        {
            kViewModeNever = 0,
            kViewModeWhileEditing = 1,
            kViewModeAlways = 3,
        };
        explicit TextField(const display::Rect& frame) : TextInputView(frame, false) {}

        const std::string& Placeholder() const { return m_Placeholder; }
        void SetPlaceholder(const std::string& placeholder) { m_Placeholder = placeholder; }
        int BorderStyle() const { return m_BorderStyle; }
        void SetBorderStyle(int style) { m_BorderStyle = style; }
        int ClearButtonMode() const { return m_ClearButtonMode; }
        void SetClearButtonMode(int mode) { m_ClearButtonMode = mode; }
        // Whether the clear button shows now: by its mode, and only over some text.
        bool IsClearButtonShown() const;
        // A tap on it: clears the text when shown (false otherwise).
        bool PressClearButton();

    private:
        const char* DidChangeNotification() const override { return kTextFieldDidChangeNotification; }
        std::string m_Placeholder;
        int m_BorderStyle = kBorderNone;
        int m_ClearButtonMode = kViewModeNever;
    };

    // A multi-line input: return inserts a line break.
    class TextView : public TextInputView
    {
    public:
        explicit TextView(const display::Rect& frame) : TextInputView(frame, true) {}

    private:
        const char* DidChangeNotification() const override { return kTextViewDidChangeNotification; }
    };

    // A bar of items: a custom view, the system Done and Cancel items.
    class Toolbar : public display::View
    {
    public:
        enum ItemKind
        {
            kItemCustomView,
            kItemDone,
            kItemCancel,
        };
        struct Item
        {
            ItemKind kind = kItemCustomView;
            display::View* customView = nullptr;  // not owned
            std::function<void()> action;
        };
        explicit Toolbar(const display::Rect& frame) : display::View(frame) {}

        // A custom view becomes a subview; one no longer listed leaves.
        void SetItems(std::vector<Item> items);
        const std::vector<Item>& Items() const { return m_Items; }
        // Calls the action of the first item of the kind; false without one.
        bool Press(ItemKind kind) const;

    private:
        std::vector<Item> m_Items;
    };

    // The first responder, or null.
    TextInputView* FirstResponder();
    // Whether the keyboard is up (did show was posted and no will hide since).
    bool IsKeyboardShown();
    // Where the keyboard comes up; by default the bottom kKeyboardHeight
    // points of the main screen (of 320 x 480 without one). A zero rectangle
    // goes back to the default.
    void SetKeyboardFrame(const display::Rect& frame);
    display::Rect KeyboardFrame();
    // Follows the first responder: true (the keyboard comes up) or false (it
    // went). The windowed back-end switches the host's text input with it.
    // Null removes it.
    void SetFirstResponderObserver(std::function<void(bool)> observer);

    // The person at the keyboard. Each does nothing (false) without a
    // first responder.
    bool TypeText(const std::string& text);
    bool DeleteBackward();
    // A text field asks its delegate (ShouldReturn); a text view inserts "\n".
    void PressReturn();
    // The Done or Cancel item of the toolbar shown with the first responder:
    // its accessory view, else the toolbar it lies in. False without one.
    bool PressDone();
    bool PressCancel();
    // The keyboard moves: did change frame with the new end frame, at once.
    void MoveKeyboard(const display::Rect& endFrame);
    // The system hides the keyboard (the first responder stays): will hide.
    void HideKeyboard();
    // Forgets the first responder, the frame and the observer (tests).
    void ResetKeyboard();
}
