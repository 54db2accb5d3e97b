#include "Runtime/Input/InputEvent.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    char* Duplicate(const char* text)
    {
        if (text == nullptr)
            return nullptr;
        const size_t length = std::strlen(text);
        char* copy = static_cast<char*>(ZUVEV_MALLOC(kMemInput, length + 1));
        std::memcpy(copy, text, length + 1);
        return copy;
    }
}

InputEvent::InputEvent(const InputEvent& other)
    : type(other.type), mousePosition(other.mousePosition), delta(other.delta), button(other.button),
      modifiers(other.modifiers), pressure(other.pressure), clickCount(other.clickCount), character(other.character),
      keycode(other.keycode), displayIndex(other.displayIndex), commandString(Duplicate(other.commandString))
{
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keycode = other.keycode;
    displayIndex = other.displayIndex;
    SetCommandString(other.commandString);
    return *this;
}

InputEvent::~InputEvent()
{
    ZUVEV_FREE(kMemInput, commandString);
}

void InputEvent::Init(int display)
{
    type = kIgnore;
    mousePosition = Vector2f::zero;
    delta = Vector2f::zero;
    button = 0;
    modifiers = 0;
    pressure = 0.0F;
    clickCount = 0;
    character = 0;
    keycode = 0;
    displayIndex = display;
    SetCommandString(nullptr);
}

void InputEvent::SetCommandString(const char* name)
{
    char* copy = Duplicate(name);
    ZUVEV_FREE(kMemInput, commandString);
    commandString = copy;
}
