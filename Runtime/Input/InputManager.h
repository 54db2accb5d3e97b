#pragma once
// The engine's input state for one frame and the project's named virtual
// axes. Platform input writes raw state (keys, mouse, controller axes) before
// the frame; the player loop turns it into smoothed axis values
// (ProcessInput); scripts query axes and buttons by name; InputEndFrame clears
// the per-frame parts. Global manager 13 in manager-context slot 1; its axes
// are stored with the global managers, keys by name.
//
// Threads: main thread only.

#include <bitset>
#include <string>
#include <vector>

#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Math/Vector2.h"

// Key codes: 0 is no key (never held), 323 + n is mouse button n (0-6), 330 + b
// is button b of any controller, 350 + 20 * (N - 1) + b button b of controller N.
enum
{
    kKeyCount = 570,
    kKeyMouse0 = 323,
    kKeyJoystickButton0 = 330,
    kKeyJoystick1Button0 = 350,
    kJoystickCount = 12,      // 0: all controllers combined, 1-11: one controller
    kJoystickAxisCount = 28,
};

class InputManager;

// One virtual axis: keys, the mouse or a controller axis mapped to -1..1 with
// gravity, dead zone, sensitivity, snap and invert.
class InputAxis
{
public:
    enum Type
    {
        kKeyOrButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2,
    };

    InputAxis();
    explicit InputAxis(const std::string& name);
    virtual ~InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;

    void SetName(const std::string& name);
    const std::string& GetName() const { return m_Name; }
    uint32_t GetNameHash() const { return m_NameHash; }
    // The hash the name lookups compare before the names. It lives only in
    // memory (never stored), so it is free to favour speed: a few word loads
    // over the name's bytes and length.
    static uint32_t HashName(const std::string& name);

    // The per-frame step over the manager's raw state; deltaTime is the time
    // manager's scaled frame delta.
    virtual void Update(const InputManager& input, float deltaTime);
    // Moves the value towards 0 at gravity units per second, never past it.
    void DoGravity(float deltaTime);
    float GetValue() const { return m_Value; }
    // The raw value for key axes, the processed value for the other types.
    float GetValueRaw() const { return type == kKeyOrButton ? m_RawValue : m_Value; }
    void SetValue(float value) { m_Value = value; }

    void MakeAnalogKey(int positive, int negative, int altPositive, int altNegative);
    void MakeButton(int positive, int altPositive);
    void MakeMouse(int axis);
    void MakeJoystick(int axis);

    DECLARE_SERIALIZE(InputAxis)

    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int positiveKey = 0;
    int negativeKey = 0;
    int altPositiveKey = 0;
    int altNegativeKey = 0;
    int joyNum = 0;
    int type = kKeyOrButton;
    int axis = 0;
    float gravity = 0.0F;
    float dead = 0.001F;
    float sensitivity = 0.1F;
    bool snap = false;
    bool invert = false;

private:
    void UpdateJoystick(const InputManager& input);
    void UpdateMouse(const InputManager& input);
    void UpdateKeys(const InputManager& input, float deltaTime);

    std::string m_Name;
    uint32_t m_NameHash;
    float m_Value = 0.0F;
    float m_RawValue = 0.0F;
};

typedef std::vector<InputAxis> InputAxes;

// 0 for an empty name or a name the key table does not have.
int StringToKey(const std::string& name);
// The key's name (possibly empty); empty for codes outside 0-569.
const std::string& KeyToString(int key);
// Builds the name-to-key map from the key table; later calls do nothing.
void SetupKeyNameMapping();
// Appends "Submit" (return, joystick button 0), "Submit" (enter, space) and "Cancel" (escape, joystick button 1).
void AddGUIAxes(InputAxes& axes);

class InputManager : public GlobalGameManager
{
public:
    InputManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~InputManager() override;

    // Combines the controllers into controller 0 and updates every axis in list order.
    void ProcessInput();
    // Clears the per-frame key sets, the mouse and scroll deltas and the typed text.
    void InputEndFrame();
    // Key codes outside 0-569 are ignored.
    void SetKeyState(int key, bool down);
    // Held, or pressed this frame (a press released in the same frame still counts).
    bool GetKey(int key) const;
    bool GetKeyDown(int key) const;
    bool GetKeyUp(int key) const;

    // A name no axis has gives false or 0.
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;

    // 0, and writes ignored, outside controllers 0-11 and axes 0-27.
    float GetJoystickPosition(int joystick, int axis) const;
    void SetJoystickPosition(int joystick, int axis, float value);

    // Every axis value, key set, controller axis and mouse delta to 0 (no released events).
    void ResetInputAxes();
    // The 15 built-in axes, then the GUI axes.
    void MakeDefault();

    const Vector2f& GetMousePosition() const { return m_MousePos; }
    void SetMousePosition(const Vector2f& position) { m_MousePos = position; }
    const Vector2f& GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(const Vector2f& delta) { m_MouseDelta = delta; }
    const Vector2f& GetMouseScrollDelta() const { return m_ScrollDelta; }
    void SetMouseScrollDelta(const Vector2f& delta) { m_ScrollDelta = delta; }

    // Whether the touch-to-mouse simulation drives the mouse buttons (true at start).
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches; }
    void SetSimulateMouseWithTouches(bool enabled) { m_SimulateMouseWithTouches = enabled; }

    const std::string& GetInputString() const { return m_InputString; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const std::string& text) { m_CompositionString = text; }
    const Vector2f& GetTextFieldCursorPos() const { return m_TextFieldCursorPos; }
    void SetTextFieldCursorPos(const Vector2f& position) { m_TextFieldCursorPos = position; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool input) { m_TextFieldInput = input; }
    int GetIMEMode() const { return m_IMEMode; }
    void SetIMEMode(int mode) { m_IMEMode = mode; }
    bool ShouldQuit() const { return m_ShouldQuit; }
    void QuitApplication() { m_ShouldQuit = true; }

    const InputAxes& GetAxes() const { return m_Axes; }
    InputAxes& GetAxes() { return m_Axes; }

    // Removes all axes, empties the composition text, then MakeDefault.
    void Reset() override;
    void CheckConsistency() override { ResetInputAxes(); }

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 13; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()

private:
    typedef std::bitset<kKeyCount> KeySet;

    bool IsAnyKeyHeld(const InputAxis& axis) const;

    InputAxes m_Axes;
    KeySet m_CurrentKeyState;
    KeySet m_ThisFrameKeyDown;
    KeySet m_ThisFrameKeyUp;
    Vector2f m_MouseDelta;
    Vector2f m_ScrollDelta;
    Vector2f m_MousePos;
    float m_JoystickPos[kJoystickCount][kJoystickAxisCount];
    std::string m_InputString;
    std::string m_CompositionString;
    Vector2f m_TextFieldCursorPos;
    bool m_TextFieldInput = false;
    int m_IMEMode = 0;
    bool m_ShouldQuit = false;
    bool m_SimulateMouseWithTouches = true;
};

template<class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    m_NameHash = HashName(m_Name);
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");

    // Keys are stored by name; a name missing from the stored data keeps the current key.
    int* const keys[4] = { &negativeKey, &positiveKey, &altNegativeKey, &altPositiveKey };
    const char* const names[4] = { "negativeButton", "positiveButton", "altNegativeButton", "altPositiveButton" };
    for (int i = 0; i < 4; ++i)
    {
        std::string keyName = KeyToString(*keys[i]);
        transfer.Transfer(keyName, names[i], kSimpleEditorMask);
        if (transfer.IsReading())
            *keys[i] = StringToKey(keyName);
    }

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

template<class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Axes, "m_Axes", kSimpleEditorMask);
    // Data written before the GUI axes existed gets them after its own.
    if (transfer.IsVersionSmallerOrEqual(1))
        AddGUIAxes(m_Axes);
}

InputManager& GetInputManager();
// Null while no input manager is loaded.
InputManager* GetInputManagerPtr();

void RegisterClass_InputManager();
