#include "Platform/TextInput/TextInput.h"

#include <cstdint>

#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"

namespace textinput
{
    namespace
    {
        TextInputView* s_FirstResponder = nullptr;
        bool s_Shown = false;
        // Counts first-responder changes: a scheduled show of an older one is void.
        uint64_t s_Generation = 0;
        display::Rect s_Frame;
        std::function<void(bool)> s_Observer;

        void Post(const char* name, const display::Rect& endFrame)
        {
            const KeyboardInfo info{ endFrame };
            app::NotificationCenter::Default().Post(name, nullptr, &info);
        }

        // The keyboard's frame once it went: moved below the screen.
        display::Rect HiddenFrame()
        {
            display::Rect frame = KeyboardFrame();
            frame.y += frame.height;
            return frame;
        }

        // The keyboard goes with the first responder.
        void KeyboardGoes()
        {
            ++s_Generation;
            if (s_Observer)
                s_Observer(false);
            if (s_Shown)
            {
                s_Shown = false;
                Post(kKeyboardWillHideNotification, HiddenFrame());
            }
        }
    }

    TextInputView::TextInputView(const display::Rect& frame, bool multiline) : display::View(frame), m_Multiline(multiline) {}

    TextInputView::~TextInputView()
    {
        if (s_FirstResponder == this)
        {
            s_FirstResponder = nullptr;
            KeyboardGoes();
        }
    }

    void TextInputView::SetText(const std::string& text)
    {
        m_Text = text;
        m_SelectionStart = m_Text.size();
        m_SelectionLength = 0;
    }

    void TextInputView::SelectAll()
    {
        m_SelectionStart = 0;
        m_SelectionLength = m_Text.size();
    }

    void TextInputView::InsertText(const std::string& text)
    {
        m_Text.replace(m_SelectionStart, m_SelectionLength, text);
        m_SelectionStart += text.size();
        m_SelectionLength = 0;
        app::NotificationCenter::Default().Post(DidChangeNotification(), this);
    }

    void TextInputView::DeleteBackward()
    {
        if (m_SelectionLength == 0)
        {
            if (m_SelectionStart == 0)
                return;
            // One character back: over UTF-8 continuation bytes to its lead byte.
            size_t start = m_SelectionStart - 1;
            while (start > 0 && (static_cast<unsigned char>(m_Text[start]) & 0xC0) == 0x80)
                --start;
            m_SelectionLength = m_SelectionStart - start;
            m_SelectionStart = start;
        }
        InsertText(std::string());
    }

    bool TextInputView::BecomeFirstResponder()
    {
        if (s_FirstResponder == this)
            return true;
        if (m_Delegate != nullptr && !m_Delegate->ShouldBeginEditing(*this))
            return false;
        if (s_FirstResponder != nullptr)
        {
            // The keyboard stays up for the next input: only the old one's editing ends.
            TextInputView* old = s_FirstResponder;
            s_FirstResponder = nullptr;
            if (!old->IsMultiline())
                app::NotificationCenter::Default().Post(kTextFieldDidEndEditingNotification, old);
        }
        s_FirstResponder = this;
        const uint64_t generation = ++s_Generation;
        if (s_Observer)
            s_Observer(true);
        app::RunLoop::Main().PerformAfterDelay(
            [generation] {
                if (generation != s_Generation || s_FirstResponder == nullptr)
                    return;
                s_Shown = true;
                Post(kKeyboardDidShowNotification, KeyboardFrame());
            },
            0, app::kCommonRunLoopModes);
        return true;
    }

    bool TextInputView::ResignFirstResponder()
    {
        if (s_FirstResponder != this)
            return false;
        s_FirstResponder = nullptr;
        KeyboardGoes();
        if (!m_Multiline)
            app::NotificationCenter::Default().Post(kTextFieldDidEndEditingNotification, this);
        return true;
    }

    bool TextInputView::IsFirstResponder() const { return s_FirstResponder == this; }

    bool TextField::IsClearButtonShown() const
    {
        if (Text().empty())
            return false;
        return m_ClearButtonMode == kViewModeAlways || (m_ClearButtonMode == kViewModeWhileEditing && IsFirstResponder());
    }

    bool TextField::PressClearButton()
    {
        if (!IsClearButtonShown())
            return false;
        SelectAll();
        InsertText(std::string());
        return true;
    }

    void Toolbar::SetItems(std::vector<Item> items)
    {
        for (const Item& item : m_Items)
            if (item.customView != nullptr && item.customView->Superview() == this)
                item.customView->RemoveFromSuperview();
        m_Items = std::move(items);
        for (const Item& item : m_Items)
            if (item.customView != nullptr)
                AddSubview(item.customView);
    }

    bool Toolbar::Press(ItemKind kind) const
    {
        for (const Item& item : m_Items)
            if (item.kind == kind)
            {
                // The action may replace the items: call a copy.
                const std::function<void()> action = item.action;
                if (action)
                    action();
                return true;
            }
        return false;
    }

    TextInputView* FirstResponder() { return s_FirstResponder; }
    bool IsKeyboardShown() { return s_Shown; }

    void SetKeyboardFrame(const display::Rect& frame) { s_Frame = frame; }

    display::Rect KeyboardFrame()
    {
        if (s_Frame != display::Rect())
            return s_Frame;
        const display::Screen* screen = display::MainScreen();
        const display::Rect bounds = screen != nullptr ? screen->Bounds() : display::Rect{ 0, 0, 320, 480 };
        return { 0, bounds.height - kKeyboardHeight, bounds.width, kKeyboardHeight };
    }

    void SetFirstResponderObserver(std::function<void(bool)> observer) { s_Observer = std::move(observer); }

    bool TypeText(const std::string& text)
    {
        if (s_FirstResponder == nullptr)
            return false;
        s_FirstResponder->InsertText(text);
        return true;
    }

    bool DeleteBackward()
    {
        if (s_FirstResponder == nullptr)
            return false;
        s_FirstResponder->DeleteBackward();
        return true;
    }

    void PressReturn()
    {
        TextInputView* input = s_FirstResponder;
        if (input == nullptr)
            return;
        if (input->IsMultiline())
            input->InsertText("\n");
        else if (input->Delegate() != nullptr)
            input->Delegate()->ShouldReturn(static_cast<TextField&>(*input));
    }

    namespace
    {
        const Toolbar* ToolbarOf(const TextInputView& input)
        {
            if (const Toolbar* accessory = dynamic_cast<const Toolbar*>(input.InputAccessoryView()))
                return accessory;
            for (const display::View* view = input.Superview(); view != nullptr; view = view->Superview())
                if (const Toolbar* toolbar = dynamic_cast<const Toolbar*>(view))
                    return toolbar;
            return nullptr;
        }

        bool PressItem(Toolbar::ItemKind kind)
        {
            const Toolbar* toolbar = s_FirstResponder != nullptr ? ToolbarOf(*s_FirstResponder) : nullptr;
            return toolbar != nullptr && toolbar->Press(kind);
        }
    }

    bool PressDone() { return PressItem(Toolbar::kItemDone); }
    bool PressCancel() { return PressItem(Toolbar::kItemCancel); }

    void MoveKeyboard(const display::Rect& endFrame) { Post(kKeyboardDidChangeFrameNotification, endFrame); }

    void HideKeyboard()
    {
        if (!s_Shown)
            return;
        s_Shown = false;
        Post(kKeyboardWillHideNotification, HiddenFrame());
    }

    void ResetKeyboard()
    {
        s_FirstResponder = nullptr;
        s_Shown = false;
        ++s_Generation;
        s_Frame = display::Rect();
        s_Observer = nullptr;
    }
}
