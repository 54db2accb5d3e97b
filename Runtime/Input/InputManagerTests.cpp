#include "Runtime/Input/InputManager.h"

#include <functional>

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"

namespace
{
class InputManagerTest : public ManagerContextTest
{
public:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        // The class initializers build the key-name map, once per process as start-up does.
        static const bool classesInitialized = (Object::CallInitializeClass(), true);
        (void)classesInitialized;
        time = MakeManager<TimeManager>(ManagerContext::kTimeManager);
        input = MakeManager<InputManager>(ManagerContext::kInputManager);
        StartTimeManagerAtZero(*time);
        // Every frame then advances by 0.1 s (times the time scale).
        time->SetCaptureFramerate(10);
    }

    // One frame: the clock advances, the axes update; the per-frame key sets
    // stay until EndFrame.
    void Frame()
    {
        time->Update();
        input->ProcessInput();
    }
    void EndFrame() { input->InputEndFrame(); }
    void FullFrame()
    {
        Frame();
        EndFrame();
    }
    static int Key(const char* name) { return StringToKey(name); }

    ScopedManualTimeSource m_Clock;
    TimeManager* time = nullptr;
    InputManager* input = nullptr;
};

TEST_F(InputManagerTest, KeyAxes_FollowSensitivityGravityAndSnap)
{
    struct Case
    {
        const char* what;
        std::function<void(InputManagerTest&)> run;
        float axis;
        float raw;
    };
    const Case cases[] = {
        { "right held one 0.1 s frame from rest", [](InputManagerTest& t) {
              t.input->SetKeyState(Key("right"), true);
              t.Frame();
          }, 0.3F, 1.0F },
        { "released, back at 3 units per second without overshoot", [](InputManagerTest& t) {
              t.input->SetKeyState(Key("right"), true);
              t.FullFrame();  // 0.3
              t.input->SetKeyState(Key("right"), false);
              t.FullFrame();  // 0.0 after 0.1 s at 3 per second
              t.Frame();
              EXPECT_GE(t.input->GetAxis("Horizontal"), 0.0F);
          }, 0.0F, 0.0F },
        { "left at 0.5 snaps to 0 in that frame", [](InputManagerTest& t) {
              t.input->SetKeyState(Key("d"), true);
              t.time->SetCaptureFramerate(6);  // one frame of 1/6 s: 0.5
              t.FullFrame();
              t.input->SetKeyState(Key("d"), false);
              t.time->SetCaptureFramerate(10);
              t.input->SetKeyState(Key("left"), true);
              t.Frame();
          }, 0.0F, -1.0F },
        { "both held keep the value, raw 0", [](InputManagerTest& t) {
              t.input->SetKeyState(Key("right"), true);
              t.FullFrame();
              t.input->SetKeyState(Key("left"), true);
              t.FullFrame();
              t.Frame();
          }, 0.3F, 0.0F },
        { "delta time 0 keeps a held key axis still", [](InputManagerTest& t) {
              t.input->SetKeyState(Key("right"), true);
              t.FullFrame();
              t.time->SetTimeScale(0.0F);
              t.FullFrame();
              t.Frame();
          }, 0.3F, 1.0F },
        { "delta time 0 still snaps", [](InputManagerTest& t) {
              t.input->SetKeyState(Key("right"), true);
              t.FullFrame();
              t.input->SetKeyState(Key("right"), false);
              t.time->SetTimeScale(0.0F);
              t.input->SetKeyState(Key("left"), true);
              t.Frame();
          }, 0.0F, -1.0F },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        c.run(*this);
        EXPECT_NEAR(c.axis, input->GetAxis("Horizontal"), 1e-5F);
        EXPECT_EQ(c.raw, input->GetAxisRaw("Horizontal"));
    }
}

TEST_F(InputManagerTest, KeyAxis_ReleasedDecreasesByGravityEachFrame)
{
    input->SetKeyState(Key("right"), true);
    for (int i = 0; i < 4; ++i)
        FullFrame();
    EXPECT_NEAR(1.0F, input->GetAxis("Horizontal"), 1e-6F) << "capped at 1";
    input->SetKeyState(Key("right"), false);
    FullFrame();
    EXPECT_NEAR(0.7F, input->GetAxis("Horizontal"), 1e-5F);
}

TEST_F(InputManagerTest, ShortPress_IsButtonDownUpAndHeldInItsFrame)
{
    input->SetKeyState(Key("space"), true);
    input->SetKeyState(Key("space"), false);
    Frame();
    EXPECT_TRUE(input->GetButton("Jump"));
    EXPECT_TRUE(input->GetButtonDown("Jump"));
    EXPECT_TRUE(input->GetButtonUp("Jump"));
    EndFrame();
    Frame();
    EXPECT_FALSE(input->GetButton("Jump"));
    EXPECT_FALSE(input->GetButtonDown("Jump"));
    EXPECT_FALSE(input->GetButtonUp("Jump"));
    EXPECT_FALSE(input->GetButton("No such axis"));
    EXPECT_EQ(0.0F, input->GetAxis("No such axis"));
}

TEST_F(InputManagerTest, ControllerAxes_DeadZoneSensitivityAndInvert)
{
    const struct { int joystick; float value; const char* axisName; int axis; float expected; } cases[] = {
        { 1, 0.1F, "Horizontal", 0, 0.0F },    // inside the dead zone of 0.19
        { 1, 0.595F, "Horizontal", 0, 0.5F },
        { 3, 1.5F, "Horizontal", 0, 1.0F },    // any controller feeds the combined one
        { 2, -0.595F, "Horizontal", 0, -0.5F },
        { 1, 0.595F, "Vertical", 1, -0.5F },   // the default vertical controller axis is inverted
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.axisName << " " << c.value);
        input->ResetInputAxes();
        input->SetJoystickPosition(c.joystick, c.axis, c.value);
        Frame();
        EXPECT_NEAR(c.expected, input->GetAxis(c.axisName), 1e-6F);
    }
    input->SetJoystickPosition(12, 0, 1.0F);
    input->SetJoystickPosition(0, 28, 1.0F);
    EXPECT_EQ(0.0F, input->GetJoystickPosition(12, 0));
    EXPECT_EQ(0.0F, input->GetJoystickPosition(0, 28));
    EXPECT_EQ(0.0F, input->GetJoystickPosition(-1, 0));
}

TEST_F(InputManagerTest, ControllerAxis_DeadZoneOfOneAtFullDeflection_GivesItsSign)
{
    // (s - dead) / (1 - dead) would be 0/0 here.
    InputAxis& axis = input->GetAxes()[9];
    axis.dead = 1.0F;
    for (float value : { 1.0F, -1.0F })
    {
        input->SetJoystickPosition(1, 0, value);
        Frame();
        EXPECT_EQ(value, axis.GetValue());
    }
}

TEST_F(InputManagerTest, MouseAxes_ScaleTheFrameDeltas)
{
    input->SetMouseDelta(Vector2f(10.0F, -20.0F));
    input->SetMouseScrollDelta(Vector2f(0.0F, 3.0F));
    Frame();
    EXPECT_NEAR(1.0F, input->GetAxis("Mouse X"), 1e-6F);
    EXPECT_NEAR(-2.0F, input->GetAxis("Mouse Y"), 1e-6F);
    EXPECT_NEAR(0.3F, input->GetAxis("Mouse ScrollWheel"), 1e-6F);
    EXPECT_NEAR(-2.0F, input->GetAxisRaw("Mouse Y"), 1e-6F) << "raw of a non-key axis is its processed value";
    EndFrame();
    Frame();
    EXPECT_EQ(0.0F, input->GetAxis("Mouse X"));
}

TEST_F(InputManagerTest, KeyNames)
{
    EXPECT_EQ("", KeyToString(570));
    EXPECT_EQ("", KeyToString(-1));
    EXPECT_EQ("", KeyToString(37));
    EXPECT_EQ(0, StringToKey(""));
    EXPECT_EQ(0, StringToKey("no such key"));
    const struct { int key; const char* name; } names[] = {
        { 32, "space" }, { 34, "\"" }, { 48, "0" }, { 64, "@" }, { 92, "\\" }, { 97, "a" }, { 127, "delete" },
        { 160, "world 0" }, { 255, "world 95" }, { 256, "[0]" }, { 271, "enter" }, { 281, "page down" },
        { 296, "f15" }, { 300, "numlock" }, { 322, "undo" }, { 323, "mouse 0" }, { 349, "joystick button 19" },
        { 350, "joystick 1 button 0" }, { 569, "joystick 11 button 19" },
    };
    for (const auto& n : names)
    {
        EXPECT_EQ(n.name, KeyToString(n.key));
        EXPECT_EQ(n.key, StringToKey(n.name));
    }
}

TEST_F(InputManagerTest, DefaultAxes_AreTheEighteenInOrder)
{
    const InputAxes& axes = input->GetAxes();
    ASSERT_EQ(18u, axes.size());
    const char* const names[] = { "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y",
                                  "Mouse ScrollWheel", "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump",
                                  "Submit", "Submit", "Cancel" };
    for (size_t i = 0; i < axes.size(); ++i)
        EXPECT_EQ(names[i], axes[i].GetName()) << i;
    EXPECT_EQ(StringToKey("mouse 0"), axes[2].altPositiveKey);
    EXPECT_EQ(1000.0F, axes[2].gravity);
    EXPECT_EQ(2, axes[8].axis);
    EXPECT_EQ(0.19F, axes[10].dead);
    EXPECT_TRUE(axes[10].invert);
    EXPECT_EQ(StringToKey("joystick button 1"), axes[17].altPositiveKey);
}

// Names of every length the name hash reads differently (bytes, two halves, one word,
// words and an overlapping tail), several sharing long prefixes: a lookup finds only its own.
TEST_F(InputManagerTest, AxisLookup_FindsOnlyEqualNames)
{
    const char* const names[] = { "", "a", "ab", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefghi",
                                  "abcdefghijklmnop", "abcdefghijklmnopq", "abcdefghijklmnopqrstuvwxyz012345" };
    InputAxes& axes = input->GetAxes();
    axes.clear();
    for (const char* name : names)
    {
        axes.emplace_back(name);
        axes.back().MakeJoystick(0);
        axes.back().SetValue(0.01F * (float)(axes.size()));
    }
    for (size_t i = 0; i < axes.size(); ++i)
        EXPECT_EQ(0.01F * (float)(i + 1), input->GetAxis(names[i])) << '"' << names[i] << '"';
    for (const char* missing : { "b", "abcdefgi", "abcdefghijklmnoq", "abcdefghijklmnopqrstuvwxyz012346" })
        EXPECT_EQ(0.0F, input->GetAxis(missing)) << missing;
}

// ---------------------------------------------------------------- serialized form

// An axis as class version 1 data stored it (the same fields).
struct StoredAxis
{
    std::string m_Name, descriptiveName, descriptiveNegativeName;
    std::string negativeButton, positiveButton, altNegativeButton, altPositiveButton;
    float gravity = 0, dead = 0, sensitivity = 0;
    bool snap = false, invert = false;
    int type = 0, axis = 0, joyNum = 0;

    DECLARE_SERIALIZE(InputAxis)
};

template<class TransferFunction>
void StoredAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    transfer.Transfer(negativeButton, "negativeButton", kSimpleEditorMask);
    transfer.Transfer(positiveButton, "positiveButton", kSimpleEditorMask);
    transfer.Transfer(altNegativeButton, "altNegativeButton", kSimpleEditorMask);
    transfer.Transfer(altPositiveButton, "altPositiveButton", kSimpleEditorMask);
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kSimpleEditorMask);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", kSimpleEditorMask);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

struct InputManagerDataVersion1
{
    std::vector<StoredAxis> m_Axes;

    DECLARE_SERIALIZE(InputManager)
};

template<class TransferFunction>
void InputManagerDataVersion1::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    transfer.Transfer(m_Axes, "m_Axes", kSimpleEditorMask);
}

TEST_F(InputManagerTest, Axes_RoundTripThroughKeyNames)
{
    InputManager* written = MakeManager<InputManager>();
    InputAxes& axes = written->GetAxes();
    axes.resize(2);
    axes[0].SetName("Steer");
    axes[0].MakeAnalogKey(StringToKey("joystick 3 button 7"), StringToKey("[+]"), 0, StringToKey("f4"));
    axes[0].descriptiveName = "steering";
    axes[0].joyNum = 5;
    axes[1].SetName("Throttle");
    axes[1].MakeJoystick(27);
    axes[1].invert = true;
    axes[1].SetValue(0.5F);

    InputManager* streamed = MakeManager<InputManager>();
    InputManager* safe = MakeManager<InputManager>();
    ReadBackThroughBothReaders(*written, *streamed, *safe);
    for (InputManager* read : { streamed, safe })
    {
        ASSERT_EQ(2u, read->GetAxes().size());
        const InputAxis& steer = read->GetAxes()[0];
        EXPECT_EQ("Steer", steer.GetName());
        EXPECT_EQ(InputAxis::HashName("Steer"), steer.GetNameHash());
        EXPECT_EQ("steering", steer.descriptiveName);
        EXPECT_EQ(StringToKey("joystick 3 button 7"), steer.positiveKey);
        EXPECT_EQ(StringToKey("[+]"), steer.negativeKey);
        EXPECT_EQ(0, steer.altPositiveKey);
        EXPECT_EQ(StringToKey("f4"), steer.altNegativeKey);
        EXPECT_EQ(3.0F, steer.sensitivity);
        EXPECT_TRUE(steer.snap);
        EXPECT_EQ(5, steer.joyNum);
        const InputAxis& throttle = read->GetAxes()[1];
        EXPECT_EQ(2, throttle.type);
        EXPECT_EQ(27, throttle.axis);
        EXPECT_EQ(0.19F, throttle.dead);
        EXPECT_TRUE(throttle.invert);
        EXPECT_EQ(0.0F, throttle.GetValue()) << "CheckConsistency resets the axes";
    }
}

TEST_F(InputManagerTest, Version1Data_GetsTheGUIAxes_UnknownKeyNamesLoadAsNoKey)
{
    InputManagerDataVersion1 data;
    data.m_Axes.resize(1);
    data.m_Axes[0].m_Name = "Brake";
    data.m_Axes[0].positiveButton = "no such key";
    data.m_Axes[0].negativeButton = "";
    data.m_Axes[0].altPositiveButton = "b";
    data.m_Axes[0].sensitivity = 2.0F;
    ReadStoredLayout(data, *input);
    const InputAxes& axes = input->GetAxes();
    ASSERT_EQ(4u, axes.size());
    EXPECT_EQ("Brake", axes[0].GetName());
    EXPECT_EQ(0, axes[0].positiveKey);
    EXPECT_EQ(0, axes[0].negativeKey);
    EXPECT_EQ(StringToKey("b"), axes[0].altPositiveKey);
    EXPECT_EQ(2.0F, axes[0].sensitivity);
    EXPECT_EQ("Submit", axes[1].GetName());
    EXPECT_EQ(StringToKey("return"), axes[1].positiveKey);
    EXPECT_EQ("Submit", axes[2].GetName());
    EXPECT_EQ("Cancel", axes[3].GetName());

    input->SetKeyState(StringToKey("b"), true);
    Frame();
    EXPECT_TRUE(input->GetButton("Brake"));
    input->SetKeyState(0, true);
    EXPECT_FALSE(input->GetKey(0)) << "key code 0 is never held";
}

TEST_F(InputManagerTest, CheckConsistency_ResetsTheAxesAndKeys)
{
    input->SetKeyState(Key("right"), true);
    input->SetJoystickPosition(4, 2, 0.7F);
    input->SetMouseDelta(Vector2f(3.0F, 4.0F));
    Frame();
    ASSERT_NE(0.0F, input->GetAxis("Horizontal"));
    input->CheckConsistency();
    EXPECT_EQ(0.0F, input->GetAxis("Horizontal"));
    EXPECT_FALSE(input->GetButton("Horizontal"));
    EXPECT_FALSE(input->GetButtonUp("Horizontal")) << "no released events";
    EXPECT_EQ(0.0F, input->GetJoystickPosition(4, 2));
    EXPECT_EQ(Vector2f::zero, input->GetMouseDelta());
}
} // namespace
