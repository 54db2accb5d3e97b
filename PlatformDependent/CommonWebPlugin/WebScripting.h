#pragma once
// The script message queue: native code outside the engine (the shell, native
// plug-ins) sends a string to a method of a named scene object with
// ZuvevSendMessage from any thread; the player loop drains the queue once per
// frame on the main thread (ProcessSendMessages), so script code never runs
// inside the sender's call.
//
// Threads: ZuvevSendMessage, AddSendMessages and GetQueuedCount from any
// thread; ProcessSendMessages on the main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"
#include "Runtime/Threads/Mutex.h"

// An owned, zero-terminated copy of characters; an empty string holds no
// storage. Short texts (object and method names, most messages) live inline,
// so a send from another thread allocates nothing for them.
class SimpleString
{
public:
    SimpleString() = default;
    SimpleString(const char* text);
    SimpleString(const char* text, uint32_t length);
    SimpleString(const SimpleString& other) : SimpleString(other.c_str(), other.m_Length) {}
    SimpleString(SimpleString&& other) noexcept;
    SimpleString& operator=(const SimpleString& other);
    SimpleString& operator=(SimpleString&& other) noexcept;

    // "" when empty, never null.
    const char* c_str() const { return m_Heap ? m_Heap.get() : m_Inline; }
    uint32_t length() const { return m_Length; }
    bool HasStorage() const { return m_Length != 0; }

private:
    enum { kInlineCapacity = 23 };
    char m_Inline[kInlineCapacity + 1] = {};
    std::unique_ptr<char[]> m_Heap;  // only for texts longer than the inline buffer
    uint32_t m_Length = 0;
};

// A tagged value: none, integer, float, string, or an array of values (copied deeply).
struct VariantValue
{
    enum Type
    {
        kNone = 1,
        kInt = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5,
    };
    int type = kNone;
    int intValue = 0;
    float floatValue = 0;
    SimpleString stringValue;
    std::vector<VariantValue> arrayValue;

    static VariantValue String(const char* text);
};

// The script object a value reaches script code as: a boxed integer or float,
// a script string (empty, not null, for a string without storage), an object
// array of converted elements, null for anything else and for a value nested
// deeper than 10 levels (the outermost counts as 1).
ScriptingObjectPtr VariantToScriptingObject(const VariantValue& value, int depth = 1);

struct WebMessage
{
    SimpleString objectName;
    SimpleString methodName;
    VariantValue argument;
};

// The process-wide queue, made on first use (exactly once, even when the first
// two sends race) and never destroyed.
class WebScripting
{
public:
    static WebScripting& Get();

    // Appends copies, in order, under the queue's lock.
    void AddSendMessages(int count, const WebMessage* messages);
    void AddSendMessage(WebMessage&& message);
    size_t GetQueuedCount();

    // Delivers what was queued before the call, in arrival order: to every
    // script component of the active object at the message's '/'-separated
    // path. The queue is swapped out under the lock and delivered without it,
    // so a sender is never blocked by script code and a handler may wait on a
    // sending thread; messages sent during delivery (by handlers too) arrive
    // in the next frame. A missing object or receiver is reported on the
    // console and the message is dropped.
    void ProcessSendMessages();

private:
    WebScripting() = default;

    Mutex m_Mutex;
    std::vector<WebMessage> m_Messages;   // guarded by m_Mutex
    std::vector<WebMessage> m_Delivering; // main thread only; kept for its capacity
    bool m_Processing = false;            // main thread only
};

// The shell's send (C linkage, UTF-8; null texts count as empty). Never fails.
extern "C" void ZuvevSendMessage(const char* objectName, const char* methodName, const char* message);
