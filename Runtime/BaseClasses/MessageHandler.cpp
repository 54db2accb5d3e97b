#include "Runtime/BaseClasses/MessageHandler.h"

#include <algorithm>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

void MessageForwarder::RegisterMessageCallback(int messageID, MessagePtr handler, int parameterKind)
{
    Assert(messageID >= 0);
    if (messageID < 0)
        return;
    if ((size_t)messageID >= m_Handlers.size())
    {
        m_Handlers.resize(messageID + 1, nullptr);
        m_HandlerParameterTypes.resize(messageID + 1, 0);
    }
    m_Handlers[messageID] = handler;
    m_HandlerParameterTypes[messageID] = parameterKind;
}

void MessageForwarder::RegisterAllMessagesCallback(MessagePtr handler, CanHandleMessagePtr test)
{
    m_GeneralHandler = handler;
    m_CanHandleGeneralMessage = test;
}

void MessageForwarder::AddBaseMessages(const MessageForwarder& base)
{
    const size_t size = std::max(m_Handlers.size(), base.m_Handlers.size());
    m_Handlers.resize(size, nullptr);
    m_HandlerParameterTypes.resize(size, 0);
    for (size_t i = 0; i < base.m_Handlers.size(); ++i)
    {
        if (m_Handlers[i] == nullptr && base.m_Handlers[i] != nullptr)
        {
            m_Handlers[i] = base.m_Handlers[i];
            m_HandlerParameterTypes[i] = base.m_HandlerParameterTypes[i];
        }
    }
    if (m_GeneralHandler == nullptr)
    {
        m_GeneralHandler = base.m_GeneralHandler;
        m_CanHandleGeneralMessage = base.m_CanHandleGeneralMessage;
    }
}

bool MessageForwarder::HasMessageCallback(const MessageIdentifier& message) const
{
    if (GetNativeHandler(message.messageID) != nullptr)
        return true;
    if (m_GeneralHandler != nullptr)
        return (message.options & MessageIdentifier::kMessageToScripts) != 0;
    return false;
}

bool MessageForwarder::WillHandleMessage(void* receiver, const MessageIdentifier& message) const
{
    if (GetNativeHandler(message.messageID) != nullptr)
        return true;
    if (m_GeneralHandler == nullptr || (message.options & MessageIdentifier::kMessageToScripts) == 0)
        return false;
    if (m_CanHandleGeneralMessage == nullptr)
        return false;
    MessageData empty;
    return m_CanHandleGeneralMessage(receiver, message.messageID, empty);
}

void MessageForwarder::Clear()
{
    m_Handlers.clear();
    m_HandlerParameterTypes.clear();
    m_GeneralHandler = nullptr;
    m_CanHandleGeneralMessage = nullptr;
}

void MessageHandler::InitializeMessageIdentifiers()
{
    InitializeMessageIdentifiers(MessageIdentifier::GetRegisteredMessages());
}

void MessageHandler::InitializeMessageIdentifiers(MessageIdentifier::RegisteredMessages& records)
{
    const MessageIdentifier::SortedMessages sorted = MessageIdentifier::GetSortedMessages(records, false);
    m_MessageIdentifiers.clear();
    m_MessageNameToIndex.clear();
    m_MessageIdentifiers.reserve(sorted.size());
    int index = 0;
    for (const auto& entry : sorted)
    {
        m_MessageNameToIndex[entry.first] = index;
        MessageIdentifier copy = entry.second;
        copy.messageID = index;
        m_MessageIdentifiers.push_back(copy);
        ++index;
    }
    for (MessageIdentifier* record : records)
    {
        std::map<std::string, int>::const_iterator found = m_MessageNameToIndex.find(record->messageName);
        if (found != m_MessageNameToIndex.end() && (record->options & MessageIdentifier::kMessageNotification) == 0)
            record->messageID = found->second;
    }
    m_MessageCount = (int)m_MessageNameToIndex.size();
}

void MessageHandler::Initialize(const MessageForwarders& forwarders)
{
    m_Forwarders = forwarders;
    m_ClassCount = (int)m_Forwarders.size();
    const size_t bits = (size_t)m_MessageCount * (size_t)m_ClassCount;
    m_SupportsMessage.assign((bits + 31) / 32, 0u);
    m_Dispatch.assign(bits, nullptr);
    for (int c = 0; c < m_ClassCount; ++c)
    {
        const MessageForwarder& forwarder = m_Forwarders[c];
        for (int m = 0; m < m_MessageCount; ++m)
        {
            const MessageIdentifier& message = m_MessageIdentifiers[m];
            bool supported = forwarder.HasMessageCallback(message);
            const int registeredKind = forwarder.GetHandlerParameterType(m);
            if (supported && forwarder.GetNativeHandler(m) != nullptr && registeredKind != 0 &&
                registeredKind != message.parameterClassID)
            {
                ErrorString(Format("The message: %s in the class with classID: %d uses a parameter type that is different "
                                   "from the message's parameter type: %d != %d.",
                                   message.messageName, c, registeredKind, message.parameterClassID).substr(0, 4096).c_str());
                supported = false;
            }
            const uint32_t bit = (uint32_t)m * (uint32_t)m_ClassCount + (uint32_t)c;
            if (!supported)
                continue;
            m_SupportsMessage[bit >> 5] |= 1u << (bit & 31);
            MessagePtr resolved = forwarder.GetNativeHandler(m);
            m_Dispatch[(size_t)m * (size_t)m_ClassCount + (size_t)c] = resolved != nullptr ? resolved : forwarder.GetGeneralHandler();
        }
    }
    m_RegisteredMessage = m_SupportsMessage;
}

void MessageHandler::SetMessageEnabled(int classID, int messageID, bool enabled)
{
    if (!IsMessageRegistered(classID, messageID))
        return;
    const uint32_t bit = (uint32_t)messageID * (uint32_t)m_ClassCount + (uint32_t)classID;
    MessagePtr& dispatch = m_Dispatch[(size_t)messageID * (size_t)m_ClassCount + (size_t)classID];
    if (enabled)
    {
        m_SupportsMessage[bit >> 5] |= 1u << (bit & 31);
        const MessageForwarder& forwarder = m_Forwarders[classID];
        MessagePtr resolved = forwarder.GetNativeHandler(messageID);
        dispatch = resolved != nullptr ? resolved : forwarder.GetGeneralHandler();
    }
    else
    {
        m_SupportsMessage[bit >> 5] &= ~(1u << (bit & 31));
        dispatch = nullptr;
    }
}

bool MessageHandler::WillHandleMessage(void* receiver, int classID, int messageID) const
{
    if ((uint32_t)classID >= (uint32_t)m_ClassCount || (uint32_t)messageID >= (uint32_t)m_MessageCount)
        return false;
    return m_Forwarders[classID].WillHandleMessage(receiver, m_MessageIdentifiers[messageID]);
}

int MessageHandler::MessageNameToID(const char* name) const
{
    std::map<std::string, int>::const_iterator found = m_MessageNameToIndex.find(name);
    return found != m_MessageNameToIndex.end() ? found->second : -1;
}
