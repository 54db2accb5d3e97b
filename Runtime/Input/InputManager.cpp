#include "Runtime/Input/InputManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "Runtime/GameManagers/TimeManager.h"

// ---------------------------------------------------------------- key names

namespace
{
    typedef std::map<std::string, int> NameToKeyMap;
    NameToKeyMap* g_NameToKey = nullptr;

    struct KeyNameTable
    {
        std::string names[kKeyCount];

        KeyNameTable()
        {
            const struct { int key; const char* name; } fixed[] = {
                { 8, "backspace" }, { 9, "tab" }, { 12, "clear" }, { 13, "return" }, { 19, "pause" },
                { 27, "escape" }, { 32, "space" }, { 91, "[" }, { 92, "\\" }, { 93, "]" }, { 94, "^" },
                { 95, "_" }, { 96, "`" }, { 127, "delete" }, { 266, "[.]" }, { 267, "[/]" }, { 268, "[*]" },
                { 269, "[-]" }, { 270, "[+]" }, { 271, "enter" }, { 272, "equals" },
            };
            for (const auto& entry : fixed)
                names[entry.key] = entry.name;
            for (int key = 33; key <= 64; ++key)
            {
                if (key != 37)
                    names[key] = std::string(1, (char)key);
            }
            for (int key = 97; key <= 122; ++key)
                names[key] = std::string(1, (char)key);
            char buffer[32];
            for (int i = 0; i < 96; ++i)
            {
                std::snprintf(buffer, sizeof(buffer), "world %d", i);
                names[160 + i] = buffer;
            }
            for (int i = 0; i < 10; ++i)
            {
                std::snprintf(buffer, sizeof(buffer), "[%d]", i);
                names[256 + i] = buffer;
            }
            const char* const navigation[] = { "up", "down", "right", "left", "insert", "home", "end", "page up", "page down" };
            for (int i = 0; i < 9; ++i)
                names[273 + i] = navigation[i];
            for (int i = 0; i < 15; ++i)
            {
                std::snprintf(buffer, sizeof(buffer), "f%d", i + 1);
                names[282 + i] = buffer;
            }
            const char* const modifiers[] = {
                "numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl", "left ctrl",
                "right alt", "left alt", "right cmd", "left cmd", "left super", "right super", "alt gr",
                "compose", "help", "print screen", "sys req", "break", "menu", "power", "euro", "undo",
            };
            for (int i = 0; i < 23; ++i)
                names[300 + i] = modifiers[i];
            for (int i = 0; i < 7; ++i)
            {
                std::snprintf(buffer, sizeof(buffer), "mouse %d", i);
                names[kKeyMouse0 + i] = buffer;
            }
            for (int i = 0; i < 20; ++i)
            {
                std::snprintf(buffer, sizeof(buffer), "joystick button %d", i);
                names[kKeyJoystickButton0 + i] = buffer;
            }
            for (int joystick = 1; joystick <= 11; ++joystick)
            {
                for (int button = 0; button < 20; ++button)
                {
                    std::snprintf(buffer, sizeof(buffer), "joystick %d button %d", joystick, button);
                    names[kKeyJoystick1Button0 + 20 * (joystick - 1) + button] = buffer;
                }
            }
        }
    };

    const KeyNameTable& GetKeyNameTable()
    {
        static const KeyNameTable table;
        return table;
    }

    const std::string kNoName;

    float GetDeltaTimeForAxes()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDeltaTime() : 0.0F;
    }
}

int StringToKey(const std::string& name)
{
    if (name.empty() || g_NameToKey == nullptr)
        return 0;
    NameToKeyMap::const_iterator found = g_NameToKey->find(name);
    return found != g_NameToKey->end() ? found->second : 0;
}

const std::string& KeyToString(int key)
{
    if (key < 0 || key >= kKeyCount)
        return kNoName;
    return GetKeyNameTable().names[key];
}

void SetupKeyNameMapping()
{
    if (g_NameToKey == nullptr || !g_NameToKey->empty())
        return;
    const KeyNameTable& table = GetKeyNameTable();
    for (int key = 0; key < kKeyCount; ++key)
        (*g_NameToKey)[table.names[key]] = key;
}

// ---------------------------------------------------------------- axes

InputAxis::InputAxis() : m_NameHash(HashName(std::string()))
{
}

InputAxis::InputAxis(const std::string& name) : m_NameHash(0)
{
    SetName(name);
}

void InputAxis::SetName(const std::string& name)
{
    m_Name = name;
    m_NameHash = HashName(m_Name);
}

namespace
{
    uint64_t LoadWord(const char* bytes)
    {
        uint64_t word;
        std::memcpy(&word, bytes, sizeof(word));
        return word;
    }

    uint64_t LoadHalfWord(const char* bytes)
    {
        uint32_t half;
        std::memcpy(&half, bytes, sizeof(half));
        return half;
    }

    uint64_t MixWord(uint64_t h, uint64_t word)
    {
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 31);
    }

    // Whole words, then the last eight bytes (overlapping the words already
    // mixed); names shorter than a word are read in two halves or by bytes.
    // Inline in the name lookups, which hash on every call.
    inline uint32_t HashNameBytes(const char* bytes, size_t size)
    {
        uint64_t h = (uint64_t)size * 0x9E3779B97F4A7C15ull;
        if (size >= sizeof(uint64_t))
        {
            for (size_t at = 0; at + sizeof(uint64_t) < size; at += sizeof(uint64_t))
                h = MixWord(h, LoadWord(bytes + at));
            h = MixWord(h, LoadWord(bytes + size - sizeof(uint64_t)));
        }
        else if (size >= sizeof(uint32_t))
            h = MixWord(h, LoadHalfWord(bytes) | (LoadHalfWord(bytes + size - sizeof(uint32_t)) << 32));
        else if (size > 0)
            h = MixWord(h, (uint64_t)(unsigned char)bytes[0] | (uint64_t)(unsigned char)bytes[size / 2] << 8 |
                               (uint64_t)(unsigned char)bytes[size - 1] << 16);
        return (uint32_t)(h ^ (h >> 32));
    }
}

uint32_t InputAxis::HashName(const std::string& name)
{
    return HashNameBytes(name.data(), name.size());
}

void InputAxis::MakeAnalogKey(int positive, int negative, int altPositive, int altNegative)
{
    positiveKey = positive;
    negativeKey = negative;
    altPositiveKey = altPositive;
    altNegativeKey = altNegative;
    type = kKeyOrButton;
    sensitivity = 3.0F;
    gravity = 3.0F;
    snap = true;
}

void InputAxis::MakeButton(int positive, int altPositive)
{
    positiveKey = positive;
    altPositiveKey = altPositive;
    negativeKey = 0;
    altNegativeKey = 0;
    type = kKeyOrButton;
    sensitivity = 1000.0F;
    gravity = 1000.0F;
    snap = false;
}

void InputAxis::MakeMouse(int mouseAxis)
{
    type = kMouseMovement;
    axis = mouseAxis;
    dead = 0.0F;
    sensitivity = 0.1F;
}

void InputAxis::MakeJoystick(int joystickAxis)
{
    axis = joystickAxis;
    gravity = 0.0F;
    type = kJoystickAxis;
    sensitivity = 1.0F;
    dead = 0.19F;
    snap = false;
    invert = false;
}

void InputAxis::Update(const InputManager& input, float dt)
{
    // The stored value is negated while inverted; undo that before stepping.
    if (invert)
        m_Value = -m_Value;
    switch (type)
    {
        case kJoystickAxis: UpdateJoystick(input); break;
        case kMouseMovement: UpdateMouse(input); break;
        case kKeyOrButton: UpdateKeys(input, dt); break;
        default: break;
    }
    if (invert)
    {
        m_Value = -m_Value;
        m_RawValue = -m_RawValue;
    }
}

void InputAxis::UpdateJoystick(const InputManager& input)
{
    const float v = input.GetJoystickPosition(joyNum, axis);
    m_RawValue = v;
    const float s = sensitivity * v;
    if (s > 1.0F)
        m_Value = 1.0F;
    else if (s < -1.0F)
        m_Value = -1.0F;
    else if (-dead < s && s < dead)
        m_Value = 0.0F;
    else if (1.0F - dead == 0.0F)
        m_Value = s > 0.0F ? 1.0F : -1.0F;  // dead zone 1 at full deflection: 0/0 otherwise
    else if (s > 0.0F)
        m_Value = (s - dead) / (1.0F - dead);
    else
        m_Value = -((-s - dead) / (1.0F - dead));
}

void InputAxis::UpdateMouse(const InputManager& input)
{
    float d;
    switch (axis)
    {
        case 0: d = input.GetMouseDelta().x; break;
        case 1: d = input.GetMouseDelta().y; break;
        case 3: d = input.GetMouseScrollDelta().x; break;
        default: d = input.GetMouseScrollDelta().y; break;
    }
    m_RawValue = d;
    m_Value = sensitivity * d;
}

void InputAxis::UpdateKeys(const InputManager& input, float dt)
{
    const bool pos = input.GetKey(positiveKey) || input.GetKey(altPositiveKey);
    const bool neg = input.GetKey(negativeKey) || input.GetKey(altNegativeKey);
    m_RawValue = 0.0F;
    if (pos && neg)
        return;
    if (pos)
    {
        if (snap && m_Value < 0.0F)
            m_Value = 0.0F;
        else
        {
            m_Value += dt * sensitivity;
            if (m_Value < 0.0F)
                m_Value += dt * gravity;
        }
        m_Value = std::fmin(m_Value, 1.0F);
        m_RawValue = 1.0F;
    }
    else if (neg)
    {
        if (snap && m_Value > 0.0F)
            m_Value = 0.0F;
        else
        {
            m_Value -= dt * sensitivity;
            if (m_Value > 0.0F)
                m_Value -= dt * gravity;
        }
        m_Value = std::fmax(m_Value, -1.0F);
        m_RawValue = -1.0F;
    }
    else
        DoGravity(dt);
}

void InputAxis::DoGravity(float dt)
{
    if (gravity == 0.0F)
        return;
    if (m_Value > 0.0F)
    {
        m_Value -= gravity * dt;
        if (m_Value < 0.0F)
            m_Value = 0.0F;
    }
    else if (m_Value < 0.0F)
    {
        m_Value += gravity * dt;
        if (m_Value > 0.0F)
            m_Value = 0.0F;
    }
}

void AddGUIAxes(InputAxes& axes)
{
    InputAxis submit("Submit");
    submit.MakeButton(StringToKey("return"), StringToKey("joystick button 0"));
    axes.push_back(submit);

    InputAxis keypadSubmit("Submit");
    keypadSubmit.MakeButton(StringToKey("enter"), StringToKey("space"));
    axes.push_back(keypadSubmit);

    InputAxis cancel("Cancel");
    cancel.MakeButton(StringToKey("escape"), StringToKey("joystick button 1"));
    axes.push_back(cancel);
}

// ---------------------------------------------------------------- manager

InputManager::InputManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    std::memset(m_JoystickPos, 0, sizeof(m_JoystickPos));
    MakeDefault();
}

InputManager::~InputManager()
{
}

void InputManager::MakeDefault()
{
    InputAxis horizontal("Horizontal");
    horizontal.MakeAnalogKey(StringToKey("right"), StringToKey("left"), StringToKey("d"), StringToKey("a"));
    m_Axes.push_back(horizontal);

    InputAxis vertical("Vertical");
    vertical.MakeAnalogKey(StringToKey("up"), StringToKey("down"), StringToKey("w"), StringToKey("s"));
    m_Axes.push_back(vertical);

    const struct { const char* name; const char* key; const char* altKey; } buttons[] = {
        { "Fire1", "left ctrl", "mouse 0" },
        { "Fire2", "left alt", "mouse 1" },
        { "Fire3", "left shift", "mouse 2" },
        { "Jump", "space", "" },
    };
    for (const auto& button : buttons)
    {
        InputAxis axis(button.name);
        axis.MakeButton(StringToKey(button.key), StringToKey(button.altKey));
        m_Axes.push_back(axis);
    }

    const char* const mouseAxes[] = { "Mouse X", "Mouse Y", "Mouse ScrollWheel" };
    for (int i = 0; i < 3; ++i)
    {
        InputAxis axis(mouseAxes[i]);
        axis.MakeMouse(i);
        m_Axes.push_back(axis);
    }

    InputAxis joystickHorizontal("Horizontal");
    joystickHorizontal.MakeJoystick(0);
    m_Axes.push_back(joystickHorizontal);

    InputAxis joystickVertical("Vertical");
    joystickVertical.MakeJoystick(1);
    joystickVertical.invert = true;
    m_Axes.push_back(joystickVertical);

    const char* const joystickButtons[] = { "Fire1", "Fire2", "Fire3", "Jump" };
    for (int i = 0; i < 4; ++i)
    {
        InputAxis axis(joystickButtons[i]);
        axis.MakeButton(kKeyJoystickButton0 + i, 0);
        m_Axes.push_back(axis);
    }

    AddGUIAxes(m_Axes);
}

void InputManager::Reset()
{
    GlobalGameManager::Reset();
    m_Axes.clear();
    m_CompositionString.clear();
    MakeDefault();
}

void InputManager::ProcessInput()
{
    float* combined = m_JoystickPos[0];
    for (int a = 0; a < kJoystickAxisCount; ++a)
        combined[a] = 0.0F;
    for (int j = 1; j < kJoystickCount; ++j)
    {
        for (int a = 0; a < kJoystickAxisCount; ++a)
        {
            if (std::fabs(m_JoystickPos[j][a]) > std::fabs(combined[a]))
                combined[a] = m_JoystickPos[j][a];
        }
    }
    const float dt = GetDeltaTimeForAxes();
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, dt);
}

void InputManager::InputEndFrame()
{
    m_ThisFrameKeyDown.reset();
    m_ThisFrameKeyUp.reset();
    m_MouseDelta = Vector2f::zero;
    m_ScrollDelta = Vector2f::zero;
    m_InputString.clear();
}

void InputManager::SetKeyState(int key, bool down)
{
    if (key < 0 || key >= kKeyCount)
        return;
    if (down)
    {
        if (!m_CurrentKeyState[key])
            m_ThisFrameKeyDown[key] = true;
        m_CurrentKeyState[key] = true;
    }
    else
    {
        if (m_CurrentKeyState[key])
            m_ThisFrameKeyUp[key] = true;
        m_CurrentKeyState[key] = false;
    }
}

bool InputManager::GetKey(int key) const
{
    // Code 0 is no key: never set by SetKeyState's callers, and never held here.
    if (key <= 0 || key >= kKeyCount)
        return false;
    return m_CurrentKeyState[key] || m_ThisFrameKeyDown[key];
}

bool InputManager::GetKeyDown(int key) const
{
    return key > 0 && key < kKeyCount && m_ThisFrameKeyDown[key];
}

bool InputManager::GetKeyUp(int key) const
{
    return key > 0 && key < kKeyCount && m_ThisFrameKeyUp[key];
}

bool InputManager::IsAnyKeyHeld(const InputAxis& axis) const
{
    return GetKey(axis.positiveKey) || GetKey(axis.negativeKey) || GetKey(axis.altPositiveKey) || GetKey(axis.altNegativeKey);
}

namespace
{
    // Names compared a word at a time: axis names are short, and a hash match
    // is nearly always an equal name, so a library call per match would cost
    // more than the comparison.
    bool SameName(const std::string& a, const std::string& b)
    {
        const size_t size = a.size();
        if (size != b.size())
            return false;
        if (size < sizeof(uint64_t))
            return std::memcmp(a.data(), b.data(), size) == 0;
        for (size_t at = 0; at + sizeof(uint64_t) < size; at += sizeof(uint64_t))
        {
            if (LoadWord(a.data() + at) != LoadWord(b.data() + at))
                return false;
        }
        return LoadWord(a.data() + size - sizeof(uint64_t)) == LoadWord(b.data() + size - sizeof(uint64_t));
    }

    // Calls visit for every axis of that name, in list order.
    template<class Visit>
    void ForEachAxisNamed(const InputAxes& axes, const std::string& name, Visit visit)
    {
        const uint32_t hash = HashNameBytes(name.data(), name.size());
        for (const InputAxis& axis : axes)
        {
            if (axis.GetNameHash() == hash && SameName(axis.GetName(), name))
                visit(axis);
        }
    }
}

bool InputManager::GetButton(const std::string& name) const
{
    bool held = false;
    ForEachAxisNamed(m_Axes, name, [&](const InputAxis& axis) { held = held || IsAnyKeyHeld(axis); });
    return held;
}

bool InputManager::GetButtonDown(const std::string& name) const
{
    bool pressed = false;
    ForEachAxisNamed(m_Axes, name, [&](const InputAxis& axis) {
        if (axis.type == InputAxis::kKeyOrButton)
            pressed = pressed || GetKeyDown(axis.positiveKey) || GetKeyDown(axis.negativeKey) ||
                      GetKeyDown(axis.altPositiveKey) || GetKeyDown(axis.altNegativeKey);
    });
    return pressed;
}

bool InputManager::GetButtonUp(const std::string& name) const
{
    bool released = false;
    ForEachAxisNamed(m_Axes, name, [&](const InputAxis& axis) {
        if (axis.type == InputAxis::kKeyOrButton)
            released = released || GetKeyUp(axis.positiveKey) || GetKeyUp(axis.negativeKey) ||
                       GetKeyUp(axis.altPositiveKey) || GetKeyUp(axis.altNegativeKey);
    });
    return released;
}

float InputManager::GetAxis(const std::string& name) const
{
    float value = 0.0F;
    ForEachAxisNamed(m_Axes, name, [&](const InputAxis& axis) {
        if (std::fabs(axis.GetValue()) > std::fabs(value))
            value = axis.GetValue();
    });
    return value;
}

float InputManager::GetAxisRaw(const std::string& name) const
{
    float value = 0.0F;
    ForEachAxisNamed(m_Axes, name, [&](const InputAxis& axis) {
        if (std::fabs(axis.GetValueRaw()) > std::fabs(value))
            value = axis.GetValueRaw();
    });
    return value;
}

float InputManager::GetJoystickPosition(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= kJoystickCount || axis < 0 || axis >= kJoystickAxisCount)
        return 0.0F;
    return m_JoystickPos[joystick][axis];
}

void InputManager::SetJoystickPosition(int joystick, int axis, float value)
{
    if (joystick < 0 || joystick >= kJoystickCount || axis < 0 || axis >= kJoystickAxisCount)
        return;
    m_JoystickPos[joystick][axis] = value;
}

void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
        axis.SetValue(0.0F);
    m_CurrentKeyState.reset();
    m_ThisFrameKeyDown.reset();
    m_ThisFrameKeyUp.reset();
    std::memset(m_JoystickPos, 0, sizeof(m_JoystickPos));
    m_MouseDelta = Vector2f::zero;
    m_ScrollDelta = Vector2f::zero;
}

Object* InputManager::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<InputManager>(label, mode);
}

void InputManager::RegisterClass()
{
    RegisterManagerClass<InputManager, GlobalGameManager>("InputManager");
}

void InputManager::InitializeClass()
{
    if (g_NameToKey == nullptr)
        g_NameToKey = new NameToKeyMap();
    SetupKeyNameMapping();
}

void InputManager::CleanupClass()
{
    delete g_NameToKey;
    g_NameToKey = nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(InputManager)

InputManager& GetInputManager()
{
    return GetManagerFromContextOfType<InputManager>(ManagerContext::kInputManager);
}

InputManager* GetInputManagerPtr()
{
    return GetManagerPtrFromContextOfType<InputManager>(ManagerContext::kInputManager);
}

void RegisterClass_InputManager()
{
    RegisterInitializeClassCallback(InputManager::GetClassIDStatic(), &InputManager::RegisterClass,
                                    &InputManager::InitializeClass, nullptr, &InputManager::CleanupClass);
}
