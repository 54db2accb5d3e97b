#include "Platform/TextInput/TextInput.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/TextInput/WindowKeyboard.h"

namespace
{
using textinput::KeyboardInfo;

class TextInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        textinput::ResetKeyboard();
        display::ScreenDesc screen;
        screen.widthPoints = 320;
        screen.heightPoints = 568;
        display::SetMainScreen(screen);
        for (const char* name : { textinput::kKeyboardDidShowNotification, textinput::kKeyboardWillHideNotification,
                                  textinput::kKeyboardDidChangeFrameNotification, textinput::kTextFieldDidEndEditingNotification,
                                  textinput::kTextFieldDidChangeNotification, textinput::kTextViewDidChangeNotification })
            center.AddObserver(this, name, [this](const app::Notification& n) {
                Event e{ n.name, n.object, {} };
                if (n.userInfo != nullptr)
                    e.endFrame = static_cast<const KeyboardInfo*>(n.userInfo)->endFrame;
                events.push_back(e);
            });
    }
    void TearDown() override
    {
        center.RemoveObserver(this);
        textinput::ResetKeyboard();
    }

    static void Pass() { app::RunLoop::Main().RunOnce(); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Event& e : events)
            names.push_back(e.name);
        return names;
    }

    struct Event
    {
        std::string name;
        void* object;
        display::Rect endFrame;
    };
    app::NotificationCenter& center = app::NotificationCenter::Default();
    std::vector<Event> events;
};

struct RecordingDelegate : textinput::TextInputDelegate
{
    bool allowBegin = true;
    int begins = 0, returns = 0;
    bool ShouldBeginEditing(textinput::TextInputView&) override
    {
        ++begins;
        return allowBegin;
    }
    bool ShouldReturn(textinput::TextField&) override
    {
        ++returns;
        return true;
    }
};

TEST_F(TextInputTest, FirstResponder_KeyboardShowsOnNextPassAtScreenBottom_AndHidesBelowOnResign)
{
    textinput::TextField field({ 0, 0, 120, 30 });
    ASSERT_TRUE(field.BecomeFirstResponder());
    EXPECT_EQ(&field, textinput::FirstResponder());
    EXPECT_TRUE(events.empty()) << "not inside the call";
    EXPECT_FALSE(textinput::IsKeyboardShown());

    Pass();
    ASSERT_EQ(std::vector<std::string>{ textinput::kKeyboardDidShowNotification }, Names());
    EXPECT_EQ((display::Rect{ 0, 352, 320, 216 }), events[0].endFrame);
    EXPECT_TRUE(textinput::IsKeyboardShown());

    events.clear();
    ASSERT_TRUE(field.ResignFirstResponder());
    EXPECT_FALSE(field.ResignFirstResponder()) << "only once";
    ASSERT_EQ((std::vector<std::string>{ textinput::kKeyboardWillHideNotification, textinput::kTextFieldDidEndEditingNotification }),
              Names());
    EXPECT_EQ((display::Rect{ 0, 568, 320, 216 }), events[0].endFrame) << "below the screen";
    EXPECT_EQ(&field, events[1].object);
    EXPECT_EQ(nullptr, textinput::FirstResponder());
}

TEST_F(TextInputTest, FirstResponder_ResignedOrDestroyedBeforeThePass_KeyboardNeverShows)
{
    {
        textinput::TextView view({ 0, 0, 100, 30 });
        ASSERT_TRUE(view.BecomeFirstResponder());
        ASSERT_TRUE(view.ResignFirstResponder());
        Pass();
        EXPECT_TRUE(events.empty()) << "a text view posts no end of editing";
        ASSERT_TRUE(view.BecomeFirstResponder());
    }
    Pass();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(nullptr, textinput::FirstResponder());
    EXPECT_FALSE(textinput::IsKeyboardShown());
}

TEST_F(TextInputTest, FirstResponder_DelegateAndSwitching)
{
    RecordingDelegate delegate;
    delegate.allowBegin = false;
    textinput::TextView view({ 0, 0, 100, 30 });
    view.SetDelegate(&delegate);
    EXPECT_FALSE(view.BecomeFirstResponder());
    EXPECT_EQ(1, delegate.begins);
    EXPECT_EQ(nullptr, textinput::FirstResponder());

    textinput::TextField first({ 0, 0, 100, 30 }), second({ 0, 0, 100, 30 });
    first.BecomeFirstResponder();
    Pass();
    events.clear();
    second.BecomeFirstResponder();
    EXPECT_FALSE(first.IsFirstResponder());
    ASSERT_EQ(std::vector<std::string>{ textinput::kTextFieldDidEndEditingNotification }, Names()) << "the keyboard stays up";
    EXPECT_EQ(&first, events[0].object);
    EXPECT_TRUE(textinput::IsKeyboardShown());
}

TEST_F(TextInputTest, Typing_ReplacesSelectionAndPosts_SetTextPostsNothing)
{
    textinput::TextField field({ 0, 0, 100, 30 });
    EXPECT_FALSE(textinput::TypeText("lost")) << "no first responder";
    field.SetText("caf\xC3\xA9");
    EXPECT_TRUE(events.empty());
    field.BecomeFirstResponder();
    ASSERT_TRUE(textinput::DeleteBackward());
    EXPECT_EQ("caf", field.Text()) << "one character is two bytes";
    textinput::TypeText("e!");
    EXPECT_EQ("cafe!", field.Text());
    field.SelectAll();
    textinput::TypeText("x");
    EXPECT_EQ("x", field.Text());
    EXPECT_EQ(1u, field.SelectionStart());
    EXPECT_EQ((std::vector<std::string>(3, textinput::kTextFieldDidChangeNotification)), Names());
}

TEST_F(TextInputTest, Return_FieldAsksDelegate_ViewBreaksLine)
{
    RecordingDelegate delegate;
    textinput::TextField field({ 0, 0, 100, 30 });
    field.SetDelegate(&delegate);
    field.BecomeFirstResponder();
    textinput::PressReturn();
    EXPECT_EQ(1, delegate.returns);
    EXPECT_EQ("", field.Text());

    textinput::TextView view({ 0, 0, 100, 30 });
    view.SetText("a");
    view.BecomeFirstResponder();
    textinput::PressReturn();
    EXPECT_EQ("a\n", view.Text());
}

TEST_F(TextInputTest, DoneAndCancel_PressTheToolbarOfTheFirstResponder)
{
    std::vector<std::string> pressed;
    auto items = [&pressed](display::View* custom) {
        std::vector<textinput::Toolbar::Item> list;
        if (custom != nullptr)
            list.push_back({ textinput::Toolbar::kItemCustomView, custom, nullptr });
        list.push_back({ textinput::Toolbar::kItemDone, nullptr, [&pressed] { pressed.push_back("done"); } });
        list.push_back({ textinput::Toolbar::kItemCancel, nullptr, [&pressed] { pressed.push_back("cancel"); } });
        return list;
    };
    textinput::Toolbar accessory({ 0, 0, 320, 64 }), carrier({ 0, 0, 320, 64 });
    accessory.SetItems(items(nullptr));
    textinput::TextView view({ 0, 0, 100, 30 });
    view.SetInputAccessoryView(&accessory);
    textinput::TextField field({ 0, 0, 100, 30 });
    carrier.SetItems(items(&field));
    EXPECT_EQ(&carrier, field.Superview()) << "the custom view is the toolbar's";

    EXPECT_FALSE(textinput::PressDone()) << "no first responder";
    view.BecomeFirstResponder();
    EXPECT_TRUE(textinput::PressDone());
    field.BecomeFirstResponder();
    EXPECT_TRUE(textinput::PressCancel());
    EXPECT_EQ((std::vector<std::string>{ "done", "cancel" }), pressed);

    carrier.SetItems({});
    EXPECT_EQ(nullptr, field.Superview());
    EXPECT_FALSE(textinput::PressDone());
}

TEST_F(TextInputTest, SystemMovesAndHidesKeyboard_FirstResponderStays)
{
    textinput::TextField field({ 0, 0, 100, 30 });
    textinput::SetKeyboardFrame({ 0, 300, 320, 268 });
    field.BecomeFirstResponder();
    Pass();
    textinput::MoveKeyboard({ 0, 400, 320, 168 });
    textinput::HideKeyboard();
    textinput::HideKeyboard();
    ASSERT_EQ((std::vector<std::string>{ textinput::kKeyboardDidShowNotification, textinput::kKeyboardDidChangeFrameNotification,
                                         textinput::kKeyboardWillHideNotification }),
              Names());
    EXPECT_EQ((display::Rect{ 0, 300, 320, 268 }), events[0].endFrame) << "the configured frame";
    EXPECT_EQ((display::Rect{ 0, 400, 320, 168 }), events[1].endFrame);
    EXPECT_TRUE(field.IsFirstResponder());
    EXPECT_FALSE(textinput::IsKeyboardShown());
}

TEST_F(TextInputTest, ClearButton_WhileEditingOverText)
{
    textinput::TextField field({ 0, 0, 100, 30 });
    field.SetClearButtonMode(textinput::TextField::kViewModeWhileEditing);
    field.SetText("abc");
    EXPECT_FALSE(field.PressClearButton()) << "not editing";
    field.BecomeFirstResponder();
    EXPECT_TRUE(field.PressClearButton());
    EXPECT_EQ("", field.Text());
    EXPECT_FALSE(field.IsClearButtonShown()) << "nothing to clear";
}

SDL_Event TextEvent(const char* text)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    return event;
}

SDL_Event KeyDown(SDL_Keycode key)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

TEST_F(TextInputTest, WindowEvents_TypeIntoTheFirstResponder_ReturnAndEscapeAreItsKeys)
{
    using textinput::WindowKeyboard;
    EXPECT_FALSE(WindowKeyboard::HandleEvent(TextEvent("a"))) << "no first responder: the event goes on";

    RecordingDelegate delegate;
    textinput::TextField field({ 0, 0, 100, 30 });
    field.SetDelegate(&delegate);
    int cancels = 0;
    textinput::Toolbar toolbar({ 0, 0, 320, 64 });
    toolbar.SetItems({ { textinput::Toolbar::kItemCustomView, &field, nullptr },
                       { textinput::Toolbar::kItemCancel, nullptr, [&cancels] { ++cancels; } } });
    field.BecomeFirstResponder();
    for (const char* text : { "ab", "c\xC3\xA9" })
        EXPECT_TRUE(WindowKeyboard::HandleEvent(TextEvent(text)));
    EXPECT_TRUE(WindowKeyboard::HandleEvent(KeyDown(SDLK_BACKSPACE)));
    EXPECT_EQ("abc", field.Text());
    EXPECT_FALSE(WindowKeyboard::HandleEvent(KeyDown(SDLK_a))) << "keys with text come as text events";

    EXPECT_TRUE(WindowKeyboard::HandleEvent(KeyDown(SDLK_RETURN)));
    EXPECT_TRUE(WindowKeyboard::HandleEvent(KeyDown(SDLK_KP_ENTER)));
    EXPECT_EQ(2, delegate.returns);
    EXPECT_TRUE(WindowKeyboard::HandleEvent(KeyDown(SDLK_ESCAPE)));
    EXPECT_EQ(1, cancels);
}
}
