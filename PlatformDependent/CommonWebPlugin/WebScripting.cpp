#include "PlatformDependent/CommonWebPlugin/WebScripting.h"

#include <cstring>
#include <new>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingMessages.h"

namespace
{
    const int kMaxVariantDepth = 10;

    uint32_t LengthOf(const char* text)
    {
        return text != nullptr ? uint32_t(std::strlen(text)) : 0;
    }
}

SimpleString::SimpleString(const char* text) : SimpleString(text, LengthOf(text)) {}

SimpleString::SimpleString(const char* text, uint32_t length)
{
    if (length == 0)
        return;
    char* chars = m_Inline;
    if (length > kInlineCapacity)
    {
        m_Heap.reset(new char[length + 1]);
        chars = m_Heap.get();
    }
    std::memcpy(chars, text, length);
    chars[length] = 0;
    m_Length = length;
}

SimpleString::SimpleString(SimpleString&& other) noexcept
{
    *this = std::move(other);
}

SimpleString& SimpleString::operator=(const SimpleString& other)
{
    if (this != &other)
        *this = SimpleString(other);
    return *this;
}

SimpleString& SimpleString::operator=(SimpleString&& other) noexcept
{
    if (this == &other)
        return *this;
    m_Heap = std::move(other.m_Heap);
    std::memcpy(m_Inline, other.m_Inline, sizeof(m_Inline));
    m_Length = other.m_Length;
    other.m_Inline[0] = 0;
    other.m_Length = 0;
    return *this;
}

VariantValue VariantValue::String(const char* text)
{
    VariantValue value;
    value.type = kString;
    value.intValue = -1;
    value.floatValue = -1;
    value.stringValue = SimpleString(text);
    return value;
}

ScriptingObjectPtr VariantToScriptingObject(const VariantValue& value, int depth)
{
    if (depth > kMaxVariantDepth)
        return nullptr;
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    switch (value.type)
    {
        case VariantValue::kInt:
            return scripting_value_box(common.int32, &value.intValue);
        case VariantValue::kFloat:
            return scripting_value_box(common.floatSingle, &value.floatValue);
        case VariantValue::kString:
            return scripting_string_as_object(scripting_string_new(value.stringValue.c_str(), value.stringValue.length()));
        case VariantValue::kArray:
        {
            const size_t count = value.arrayValue.size();
            ScriptingArrayPtr array = scripting_array_new(common.systemObject, sizeof(ScriptingObjectPtr), count);
            for (size_t i = 0; i < count; ++i)
                *static_cast<ScriptingObjectPtr*>(scripting_array_element_ptr(array, i, sizeof(ScriptingObjectPtr))) =
                    VariantToScriptingObject(value.arrayValue[i], depth + 1);
            return reinterpret_cast<ScriptingObjectPtr>(array);
        }
        default:
            return nullptr;
    }
}

WebScripting& WebScripting::Get()
{
    // A function-local static is made exactly once even when two threads race
    // to the first send; it is never destroyed, since senders may outlive exit.
    static WebScripting* s_Queue = new WebScripting();
    return *s_Queue;
}

void WebScripting::AddSendMessages(int count, const WebMessage* messages)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Messages.insert(m_Messages.end(), messages, messages + (count > 0 ? count : 0));
}

void WebScripting::AddSendMessage(WebMessage&& message)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Messages.push_back(std::move(message));
}

size_t WebScripting::GetQueuedCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Messages.size();
}

void WebScripting::ProcessSendMessages()
{
    // A handler that drains again delivers nothing: its batch is this one.
    if (m_Processing)
        return;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_Messages.empty())
            return;
        m_Delivering.swap(m_Messages);
    }
    m_Processing = true;
    // Handlers run without the lock: their own sends append to the emptied
    // queue and are delivered next frame, and nothing they do can move the
    // batch being walked.
    for (const WebMessage& message : m_Delivering)
    {
        const char* objectName = message.objectName.c_str();
        Transform* transform = FindActiveTransformWithPath(objectName);
        Zuvev::GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr)
        {
            printf_console("SendMessage: object %s not found!\n", objectName);
            continue;
        }
        ScriptingObjectPtr argument = VariantToScriptingObject(message.argument);
        if (!Scripting::SendScriptingMessage(*gameObject, message.methodName.c_str(), argument))
            printf_console("SendMessage: object %s does not have receiver for function %s!\n", objectName, message.methodName.c_str());
    }
    m_Delivering.clear();
    m_Processing = false;
}

extern "C" void ZuvevSendMessage(const char* objectName, const char* methodName, const char* message)
{
    WebMessage queued;
    queued.objectName = SimpleString(objectName);
    queued.methodName = SimpleString(methodName);
    queued.argument = VariantValue::String(message);
    WebScripting::Get().AddSendMessage(std::move(queued));
}
