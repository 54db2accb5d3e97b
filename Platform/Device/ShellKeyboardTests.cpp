#include "Platform/Device/ShellKeyboard.h"

#include <gtest/gtest.h>

#include "Platform/Device/Testing/TestShellKeyboard.h"

namespace
{
class ShellKeyboardTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        InstallTestShellKeyboard();
        ResetShellKeyboard();
    }
};

TEST_F(ShellKeyboardTest, WithoutAShell_NothingHappensAndTheTextIsEmptyNeverNull)
{
    ZuvevShellSetKeyboardFunctions(nullptr);
    ZuvevKeyboard_Create(0, 1, 0, 0, 0, "abc", "");
    ZuvevKeyboard_Show();
    ZuvevKeyboard_SetText("def");
    ZuvevKeyboard_SetInputHidden(1);
    ZuvevKeyboard_Hide();
    EXPECT_EQ(0, ZuvevKeyboard_IsActive());
    EXPECT_EQ(0, ZuvevKeyboard_IsDone());
    EXPECT_EQ(0, ZuvevKeyboard_WasCanceled());
    EXPECT_STREQ("", ZuvevKeyboard_GetText());
    EXPECT_EQ(0, GetShellKeyboardState().createCount) << "the recording keyboard was not reached";

    ZuvevShellKeyboardFunctions nullText;
    nullText.getText = [] { return static_cast<const char*>(nullptr); };
    ZuvevShellSetKeyboardFunctions(&nullText);
    EXPECT_STREQ("", ZuvevKeyboard_GetText());
}

TEST_F(ShellKeyboardTest, RecordingShell_IsInstalledBeforeMain)
{
    ZuvevKeyboard_Create(5, 1, 1, 0, 1, "abc", "hint");
    ZuvevKeyboard_Show();
    EXPECT_EQ(1, ZuvevKeyboard_IsActive());
    EXPECT_STREQ("abc", ZuvevKeyboard_GetText());
    const ShellKeyboardState& state = GetShellKeyboardState();
    EXPECT_EQ(5u, state.keyboardType);
    EXPECT_TRUE(state.multiline && state.alert && state.autocorrection && !state.secure);
    EXPECT_EQ("hint", state.placeholder);
}
}
