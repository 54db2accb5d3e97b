#pragma once
// Message dispatch tables. Each class has a MessageForwarder with its native
// handlers by message ID and optionally one general handler (script
// components); at start-up the forwarders inherit their bases' entries and a
// bit table answers in one test whether a class handles a message, so a send
// costs one bit test per component and a call only where a handler exists.
//
// Threads: built on the main thread during start-up, read-only afterwards;
// messages are sent on the main thread.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Containers/dynamic_array.h"

// (receiver, message ID, argument); the test answers whether the receiver would act.
typedef void (*MessagePtr)(void* receiver, int messageID, MessageData& data);
typedef bool (*CanHandleMessagePtr)(void* receiver, int messageID, MessageData& data);

class MessageForwarder
{
public:
    MessageForwarder() : m_GeneralHandler(nullptr), m_CanHandleGeneralMessage(nullptr) {}

    // Grows the tables to the ID when needed; a second registration replaces the first.
    // parameterKind 0 accepts any kind.
    void RegisterMessageCallback(int messageID, MessagePtr handler, int parameterKind);
    void RegisterAllMessagesCallback(MessagePtr handler, CanHandleMessagePtr test);
    // Takes every entry of base that this forwarder has no own handler for, and
    // base's general handler with its test when it has none.
    void AddBaseMessages(const MessageForwarder& base);

    bool HasMessageCallback(const MessageIdentifier& message) const;
    bool WillHandleMessage(void* receiver, const MessageIdentifier& message) const;
    // The native handler at the ID, else the general handler. Callers check the bit first.
    void HandleMessage(void* receiver, int messageID, MessageData& data) const
    {
        MessagePtr handler = (size_t)messageID < m_Handlers.size() ? m_Handlers[messageID] : nullptr;
        if (handler == nullptr)
            handler = m_GeneralHandler;
        handler(receiver, messageID, data);
    }

    MessagePtr GetNativeHandler(int messageID) const { return (size_t)messageID < m_Handlers.size() ? m_Handlers[messageID] : nullptr; }
    int GetHandlerParameterType(int messageID) const
    {
        return (size_t)messageID < m_HandlerParameterTypes.size() ? m_HandlerParameterTypes[messageID] : 0;
    }
    MessagePtr GetGeneralHandler() const { return m_GeneralHandler; }
    bool IsEmpty() const { return m_Handlers.empty() && m_GeneralHandler == nullptr; }
    void Clear();

private:
    std::vector<MessagePtr> m_Handlers;
    std::vector<int> m_HandlerParameterTypes;
    MessagePtr m_GeneralHandler;
    CanHandleMessagePtr m_CanHandleGeneralMessage;
};

typedef std::vector<MessageForwarder> MessageForwarders;

class MessageHandler
{
public:
    MessageHandler() : m_ClassCount(0), m_MessageCount(0) {}

    // Assigns the IDs: the records without the notification option, in byte
    // order of their names, get 0, 1, 2, ...; the IDs are written into the
    // registered records themselves.
    void InitializeMessageIdentifiers();
    void InitializeMessageIdentifiers(MessageIdentifier::RegisteredMessages& records);
    // Takes the final forwarders (indexed by class ID) and builds the bit table;
    // a handler registered for another parameter kind than the message's is
    // reported and treated as absent.
    void Initialize(const MessageForwarders& forwarders);

    bool HasMessageCallback(int classID, int messageID) const
    {
        const uint32_t bit = (uint32_t)messageID * (uint32_t)m_ClassCount + (uint32_t)classID;
        return (m_SupportsMessage[bit >> 5] >> (bit & 31)) & 1u;
    }
    // Range-checked form for class IDs that come from outside (a loaded list).
    bool HasMessageCallbackChecked(int classID, int messageID) const
    {
        return (uint32_t)classID < (uint32_t)m_ClassCount && (uint32_t)messageID < (uint32_t)m_MessageCount &&
               HasMessageCallback(classID, messageID);
    }
    void HandleMessage(void* receiver, int classID, int messageID, MessageData& data) const
    {
        m_Forwarders[classID].HandleMessage(receiver, messageID, data);
    }
    // The handler each class calls for one message (native, else general; null
    // where the class's bit is clear), indexed by class ID below GetClassCount().
    // Sends walk this row: one load per component instead of the bit test and
    // the forwarder's tables.
    const MessagePtr* GetDispatchRow(int messageID) const { return m_Dispatch.data() + (size_t)messageID * (size_t)m_ClassCount; }
    bool WillHandleMessage(void* receiver, int classID, int messageID) const;
    // Switches delivery of one message to one class: while off, neither the
    // dispatch row nor the bit answers for it. What a class registered is
    // kept (IsMessageRegistered), so a game object that recomputes its
    // supported messages meanwhile does not lose the class.
    void SetMessageEnabled(int classID, int messageID, bool enabled);
    bool IsMessageRegistered(int classID, int messageID) const
    {
        if ((uint32_t)classID >= (uint32_t)m_ClassCount || (uint32_t)messageID >= (uint32_t)m_MessageCount)
            return false;
        const uint32_t bit = (uint32_t)messageID * (uint32_t)m_ClassCount + (uint32_t)classID;
        return (m_RegisteredMessage[bit >> 5] >> (bit & 31)) & 1u;
    }

    const char* MessageIDToName(int messageID) const { return m_MessageIdentifiers[messageID].messageName; }
    int MessageIDToParameter(int messageID) const { return m_MessageIdentifiers[messageID].parameterClassID; }
    MessageIdentifier MessageIDToMessageIdentifier(int messageID) const { return m_MessageIdentifiers[messageID]; }
    // -1 for a name without ID.
    int MessageNameToID(const char* name) const;

    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }

private:
    std::vector<uint32_t, stl_allocator<uint32_t, kMemPermanent> > m_SupportsMessage;
    // The bits as Initialize built them, whatever SetMessageEnabled switched off.
    std::vector<uint32_t, stl_allocator<uint32_t, kMemPermanent> > m_RegisteredMessage;
    std::vector<MessagePtr, stl_allocator<MessagePtr, kMemPermanent> > m_Dispatch;
    MessageForwarders m_Forwarders;
    int m_ClassCount;
    int m_MessageCount;
    std::vector<MessageIdentifier> m_MessageIdentifiers;
    std::map<std::string, int> m_MessageNameToIndex;
};
