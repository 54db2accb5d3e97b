// The on-screen keyboard through the engine's keyboard object and the
// headless text input: showing at the next frame, Done and Cancel, the
// hide-input rule, positioning, the parameter tables, reorientation and the
// singleton's assertions.
#include "Classes/UI/Keyboard.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/ShellGlobals.h"
#include "Classes/UI/KeyboardTestSupport.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Device/ShellKeyboard.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"

namespace
{
class KeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::SetAssertionHandler([this](const char* message, const char*, int) { assertions.push_back(message); });
        KeyboardTestSupport::Install(glView);
        SetShellSystemVersionFlags("9.3");
        display::SharedStatusBar().hidden = false;
    }
    void TearDown() override
    {
        KeyboardTestSupport::Remove();
        SetDeviceModel(nullptr);
        app::SetAssertionHandler(nullptr);
    }

    static void Pass() { app::RunLoop::Main().RunOnce(); }
    // The start of the engine's next frame.
    static void Frame() { ZuvevDeliverUIEvents(); }
    static KeyboardDelegate& Keyboard() { return KeyboardDelegate::Instance(); }
    bool EditViewOverGLView() const
    {
        const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
        return keyboard != nullptr && keyboard->editView() != nullptr && keyboard->editView()->Superview() == &glView;
    }
    // Opens a keyboard and brings it up: the frame, then the system keyboard's pass.
    static KeyboardOnScreen* Open(const std::string& text, unsigned type = 0, bool multiline = false)
    {
        auto* keyboard = new KeyboardOnScreen(text, type, true, multiline, false, false, "");
        Frame();
        Pass();
        return keyboard;
    }

    display::View glView{ { 0, 0, 320, 568 }, display::View::kRendering };
    std::vector<std::string> assertions;
};

TEST_F(KeyboardTest, BeforeAnyCreation_FlagsAnswerZeroAndShowDoesNothing)
{
    ZuvevKeyboard_Show();
    ZuvevKeyboard_Hide();
    ZuvevKeyboard_SetInputHidden(1);
    EXPECT_EQ(0, ZuvevKeyboard_IsDone());
    EXPECT_EQ(0, ZuvevKeyboard_IsActive());
    EXPECT_EQ(0, ZuvevKeyboard_WasCanceled());
    EXPECT_EQ(nullptr, KeyboardDelegate::Existing());
    EXPECT_TRUE(glView.Subviews().empty());
    EXPECT_STREQ("", ZuvevKeyboard_GetText()) << "the text makes the instance";
    EXPECT_NE(nullptr, KeyboardDelegate::Existing());
}

TEST_F(KeyboardTest, Opened_ShowsAtNextFrame_DoneKeepsTypedText)
{
    KeyboardOnScreen keyboard("hi", 0, true, false, false, false, "name");
    EXPECT_TRUE(keyboard.isActive()) << "configured";
    EXPECT_FALSE(EditViewOverGLView()) << "not before the frame";

    Frame();
    EXPECT_TRUE(EditViewOverGLView());
    EXPECT_TRUE(Keyboard().textField().IsFirstResponder());
    EXPECT_TRUE(Keyboard().editView()->IsHidden()) << "until the keyboard is up";
    Pass();
    EXPECT_FALSE(Keyboard().editView()->IsHidden());
    EXPECT_EQ((display::Rect{ 0, 352, 320, 216 }), Keyboard().area());
    keyboard.setActive(true);
    EXPECT_FALSE(Keyboard().editView()->IsHidden()) << "shown again while up: it stays";

    textinput::TypeText("!");
    EXPECT_EQ("hi!", keyboard.getText());
    ASSERT_TRUE(textinput::PressDone());
    EXPECT_TRUE(keyboard.isDone());
    EXPECT_TRUE(keyboard.isActive()) << "until the system keyboard goes";
    Pass();
    EXPECT_FALSE(keyboard.isActive());
    EXPECT_FALSE(keyboard.wasCanceled());
    EXPECT_FALSE(EditViewOverGLView());
    EXPECT_EQ(display::Rect(), Keyboard().area());
    EXPECT_EQ("hi!", keyboard.getText());
}

TEST_F(KeyboardTest, ReturnKeyCloses_CancelGivesBackOpeningText)
{
    std::unique_ptr<KeyboardOnScreen> field(Open("name"));
    textinput::PressReturn();
    EXPECT_TRUE(field->isDone());
    EXPECT_FALSE(field->wasCanceled());
    Pass();

    std::unique_ptr<KeyboardOnScreen> multiline(Open("first", 0, true));
    EXPECT_EQ(&Keyboard().viewToolbar(), Keyboard().textView().InputAccessoryView());
    textinput::TypeText(" and more");
    textinput::PressReturn();
    EXPECT_FALSE(multiline->isDone()) << "return breaks the line";
    EXPECT_EQ("first and more\n", multiline->getText());
    ASSERT_TRUE(textinput::PressCancel());
    EXPECT_TRUE(multiline->isDone());
    EXPECT_TRUE(multiline->wasCanceled());
    EXPECT_EQ("first", multiline->getText());
}

TEST_F(KeyboardTest, CreateWhileActive_FirstHidden_NewOneShowsAtNextFrameNotDone)
{
    std::unique_ptr<KeyboardOnScreen> first(Open("a"));
    textinput::Toolbar& firstEdit = Keyboard().fieldToolbar();
    KeyboardOnScreen second("b", 0, true, true, false, false, "");
    EXPECT_TRUE(second.isActive());
    EXPECT_FALSE(second.isDone());

    Pass();
    EXPECT_EQ(nullptr, firstEdit.Superview()) << "the first keyboard's toolbar left";
    EXPECT_FALSE(Keyboard().textField().IsFirstResponder());
    EXPECT_FALSE(second.isDone()) << "the first field's end of editing is not the new one's Done";

    Frame();
    Pass();
    EXPECT_TRUE(EditViewOverGLView());
    EXPECT_TRUE(Keyboard().textView().IsFirstResponder());
    EXPECT_TRUE(second.isActive());
    EXPECT_FALSE(second.isDone());
    EXPECT_EQ("b", second.getText());
}

TEST_F(KeyboardTest, HideInput_NumberPadKeepsInput_DefaultHidesBothAndReturnIsDone)
{
    struct Case
    {
        unsigned type;
        bool hidden;
        int returnKey;
    };
    for (const Case& c : { Case{ 4, false, textinput::kReturnKeyDefault }, Case{ 0, true, textinput::kReturnKeyDone } })
    {
        SCOPED_TRACE(c.type);
        std::unique_ptr<KeyboardOnScreen> keyboard(Open("", c.type));
        KeyboardOnScreen::setInputHidden(true);
        EXPECT_EQ(c.hidden, Keyboard().editView()->IsHidden());
        EXPECT_EQ(c.hidden, Keyboard().inputView()->IsHidden());
        EXPECT_EQ(c.returnKey, Keyboard().textField().Traits().returnKeyType);
        KeyboardOnScreen::setInputHidden(false);
        keyboard->setActive(false);
        Pass();
    }
}

TEST_F(KeyboardTest, FrameChange_FullyBelowView_ClearsAreaAndInactiveUnlessStillFirstResponder)
{
    for (bool multiline : { false, true })
    {
        SCOPED_TRACE(multiline);
        std::unique_ptr<KeyboardOnScreen> keyboard(Open("", 0, multiline));
        textinput::MoveKeyboard({ 0, 400, 320, 168 });
        EXPECT_EQ((display::Rect{ 0, 400, 320, 168 }), Keyboard().area()) << "on screen: positioned";
        textinput::MoveKeyboard({ 0, 568, 320, 216 });
        EXPECT_EQ(display::Rect(), Keyboard().area());
        EXPECT_TRUE(Keyboard().editView()->IsHidden());
        EXPECT_EQ(multiline, keyboard->isActive()) << "the text view is still first responder; a toolbar never is";
        keyboard->setActive(false);
        Pass();
    }
}

TEST_F(KeyboardTest, Positioning_OnKeyboardAt300)
{
    struct Case
    {
        bool multiline;
        const char* model;
        bool statusBarHidden;
        display::Rect edit;
    };
    const Case cases[] = {
        { true, "iPhone5,1", false, { 0, 236, 320, 75 } },   // 326 dpi
        { true, "iPad3,1", false, { 0, 236, 320, 100 } },    // 264 dpi
        { false, "iPhone5,1", false, { 0, 216, 320, 64 } },  // below the status bar
        { false, "iPhone5,1", true, { 0, 236, 320, 64 } },
    };
    textinput::SetKeyboardFrame({ 0, 300, 320, 268 });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.model + std::string(c.multiline ? " multi-line" : " single-line"));
        SetDeviceModel(c.model);
        display::SharedStatusBar().hidden = c.statusBarHidden;
        std::unique_ptr<KeyboardOnScreen> keyboard(Open("", 0, c.multiline));
        EXPECT_EQ(c.edit, Keyboard().editView()->Frame());
        EXPECT_EQ((display::Rect{ 0, 300, 320, 268 }), Keyboard().area());
        EXPECT_EQ((display::Rect{ 0, c.edit.y, 320, 568 - c.edit.y }), Keyboard().queryArea()) << "with the edit view";
        if (!c.multiline)
        {
            EXPECT_EQ((display::Rect{ 0, 0, 320 - 154, 30 }), Keyboard().textField().Frame());
        }
        keyboard->setActive(false);
        Pass();
    }
}

TEST_F(KeyboardTest, Create_MapsParameters)
{
    struct Case
    {
        unsigned type;
        int autocorrection, alert;
        long long platformType;
        int autocorrectionType, appearance, capitalization;
    };
    const Case cases[] = {
        { 0, 0, 0, 0, textinput::kAutocorrectionNo, 0, textinput::kAutocapitalizationSentences },
        { 1, 1, 1, 1, textinput::kAutocorrectionDefault, 1, textinput::kAutocapitalizationSentences },
        { 3, 1, 0, 3, textinput::kAutocorrectionDefault, 0, textinput::kAutocapitalizationNone },
        { 7, 1, 0, 7, textinput::kAutocorrectionDefault, 0, textinput::kAutocapitalizationNone },
        { 4, 1, 0, 4, textinput::kAutocorrectionDefault, 0, textinput::kAutocapitalizationSentences },
        { 42, 1, 0, 0, textinput::kAutocorrectionDefault, 0, textinput::kAutocapitalizationSentences },  // beyond the table
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        ZuvevKeyboard_Create(c.type, c.autocorrection, 0, 1, c.alert, "text", "hint");
        const textinput::TextInputTraits& traits = Keyboard().textField().Traits();
        EXPECT_EQ(c.platformType, traits.keyboardType);
        EXPECT_EQ(c.autocorrectionType, traits.autocorrectionType);
        EXPECT_EQ(c.appearance, traits.keyboardAppearance);
        EXPECT_EQ(c.capitalization, traits.autocapitalizationType);
        EXPECT_TRUE(traits.secureTextEntry);
    }
    EXPECT_EQ("hint", Keyboard().textField().Placeholder());
    EXPECT_EQ("text", Keyboard().textField().Text());
    ZuvevKeyboard_Create(0, 0, 1, 0, 0, nullptr, nullptr);
    EXPECT_STREQ("", ZuvevKeyboard_GetText()) << "no text is the empty text";
    EXPECT_EQ(&Keyboard().textView(), Keyboard().inputView());
}

TEST_F(KeyboardTest, Reorientation_HidesAndShowsTheInput)
{
    KeyboardStartReorientation();  // nothing is active: nothing to do
    std::unique_ptr<KeyboardOnScreen> keyboard(Open("x"));
    KeyboardStartReorientation();
    EXPECT_FALSE(EditViewOverGLView());
    EXPECT_FALSE(Keyboard().textField().IsFirstResponder());
    EXPECT_EQ(0, display::AnimationTransactionDepth());
    KeyboardFinishReorientation();
    EXPECT_TRUE(EditViewOverGLView());
    EXPECT_TRUE(Keyboard().textField().IsFirstResponder());
    Pass();
    EXPECT_TRUE(keyboard->isActive());
    EXPECT_FALSE(keyboard->isDone()) << "turning is not Done";
    KeyboardFinishReorientation();
    EXPECT_TRUE(Keyboard().textField().IsFirstResponder()) << "once per turn";
}

TEST_F(KeyboardTest, SetText_ReplacesSelectionOnSeven_SetsTextFromEight)
{
    for (const char* version : { "7.1", "9.3" })
    {
        SCOPED_TRACE(version);
        SetShellSystemVersionFlags(version);
        std::unique_ptr<KeyboardOnScreen> keyboard(Open("old text"));
        int edits = 0;
        app::NotificationCenter::Default().AddObserver(&edits, textinput::kTextFieldDidChangeNotification,
                                                       [&edits](const app::Notification&) { ++edits; });
        keyboard->setText("new");
        app::NotificationCenter::Default().RemoveObserver(&edits);
        EXPECT_EQ("new", keyboard->getText());
        EXPECT_EQ(std::string(version) == "7.1" ? 1 : 0, edits) << "an edit replacing the selection";
        keyboard->setActive(false);
        Pass();
    }
}

TEST_F(KeyboardTest, Singleton_MisuseIsAnAssertion)
{
    KeyboardDelegate::Initialize();
    EXPECT_TRUE(assertions.empty());
    KeyboardDelegate* instance = KeyboardDelegate::Existing();
    KeyboardDelegate::Initialize();
    {
        KeyboardDelegate second;
    }
    EXPECT_EQ((std::vector<std::string>{ "[KeyboardDelegate Initialize] called after creating keyboard",
                                         "You can have only one instance of KeyboardDelegate" }),
              assertions);
    EXPECT_EQ(instance, KeyboardDelegate::Existing());
}
}
