#pragma once
// The object behind the script-side touch-screen keyboard, over the shell's
// one on-screen keyboard: every instance addresses the same keyboard. A new
// keyboard is shown at the next delivery of UI events, not in the
// constructor; destroying one does not hide the keyboard.
//
// Threads: main thread.

#include <string>

class KeyboardOnScreen
{
public:
    KeyboardOnScreen(const std::string& text, unsigned keyboardType, bool autocorrection, bool multiline, bool secure,
                     bool alert, const std::string& placeholder);
    ~KeyboardOnScreen() = default;

    bool isActive() const;
    bool isDone() const;
    bool wasCanceled() const;
    // The shell's text, UTF-8.
    std::string getText() const;
    void setText(const std::string& text);
    void setActive(bool active);
    // The shell has one keyboard: no instance is needed.
    static void setInputHidden(bool hidden);
    // Hides the shell's keyboard (the scene load calls it without an instance).
    static void Hide();

    unsigned GetKeyboardType() const { return m_KeyboardType; }
    const std::string& GetPlaceholder() const { return m_Placeholder; }
    bool GetAutocorrection() const { return m_Autocorrection; }
    bool GetMultiline() const { return m_Multiline; }
    bool GetSecure() const { return m_Secure; }
    bool GetAlert() const { return m_Alert; }

private:
    unsigned m_KeyboardType;
    std::string m_Placeholder;
    bool m_Autocorrection;
    bool m_Multiline;
    bool m_Secure;
    bool m_Alert;
};
