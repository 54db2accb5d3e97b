// The script component's transfers, one per transfer kind: the engine data
// every behaviour stores, then the serialized fields of its script object
// through the command queue of its class (TransferScriptingObject).
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

#include <type_traits>

namespace
{
    template<class TransferFunction>
    constexpr bool kIsStreamedRead = std::is_same_v<TransferFunction, StreamedBinaryRead<false> > ||
                                     std::is_same_v<TransferFunction, StreamedBinaryRead<true> >;

    // The script object's fields, when there is a script object of a class.
    // A transfer before is given the class's name (the type-tree-checked reader).
    template<class TransferFunction, class Before>
    void TransferScriptFields(MonoBehaviour& behaviour, TransferFunction& transfer, Before before)
    {
        ScriptingObjectPtr instance = behaviour.GetInstance();
        ScriptingClassPtr klass = behaviour.GetClass();
        if (instance == nullptr || klass == nullptr)
            return;
        before(klass);
        TransferScriptingObject(transfer, instance, klass, behaviour.GetScriptCache());
    }

    template<class TransferFunction>
    void TransferScriptFields(MonoBehaviour& behaviour, TransferFunction& transfer)
    {
        TransferScriptFields(behaviour, transfer, [](ScriptingClassPtr) {});
    }

    // A transfer that may switch the behaviour's script runs script code
    // (OnDisable of the old script, the new one's constructor). A destroy
    // that code asks of the behaviour, or of a game object above it, waits
    // until the transfer is over and is then queued as a delayed destroy;
    // meanwhile the behaviour stays whole, and its script fields are not read.
    class OwnTransfer
    {
    public:
        explicit OwnTransfer(MonoBehaviour& behaviour) : m_Scope(behaviour) {}
        ~OwnTransfer()
        {
            for (int instanceID : m_Scope.GetDeferred())
                if (Object* object = Object::IDToPointer(instanceID))
                    DestroyObjectDelayed(object, 0.0F);
        }
        bool IsScriptGone() const { return m_Scope.WasDestroyRequested(); }

    private:
        DeferDestroyDuringTransfer m_Scope;
    };
}

template<class TransferFunction>
PPtr<MonoScript> MonoBehaviour::TransferEngineData(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", kHideInEditorMask);
    transfer.Align();
    return script;
}

template<class TransferFunction>
void MonoBehaviour::TransferEngineAndInstance(TransferFunction& transfer)
{
    OwnTransfer own(*this);
    const PPtr<MonoScript> script = TransferEngineData(transfer);
    if constexpr (kIsStreamedRead<TransferFunction>)
    {
        // The fields belong to the stored script: switch before reading them.
        // A script that is missing leaves no script object, and its stored
        // fields unread.
        SetScript(script);
    }
    if (!own.IsScriptGone())
        TransferScriptFields(*this, transfer);
}

void MonoBehaviour::VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer) { TransferEngineAndInstance(transfer); }

void MonoBehaviour::VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer) { TransferEngineAndInstance(transfer); }

void MonoBehaviour::VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer) { TransferEngineAndInstance(transfer); }

void MonoBehaviour::VirtualRedirectTransfer(RemapPPtrTransfer& transfer)
{
    OwnTransfer own(*this);
    Behaviour::Transfer(transfer);
    // The script reference is reported like any other; it changes only when
    // the remapper writes its answers back.
    const int remapped = transfer.GetNewInstanceIDforOldInstanceID(m_Script.GetInstanceID());
    if (transfer.IsReadingPPtr())
    {
        PPtr<MonoScript> script;
        script.SetInstanceID(remapped);
        SetScript(script);
    }
    if (!own.IsScriptGone())
        TransferScriptFields(*this, transfer);
}

void MonoBehaviour::VirtualRedirectTransfer(ProxyTransfer& transfer)
{
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, kNoTransferFlags);
    TransferEngineData(transfer);
    TransferScriptFields(*this, transfer);
    transfer.EndTransfer();
}

void MonoBehaviour::VirtualRedirectTransfer(SafeBinaryRead& transfer)
{
    SafeBinaryRead::ConversionFunction* converter = nullptr;
    // A stored root of another name or type leaves nothing to read.
    if (transfer.BeginTransfer("Base", "MonoBehaviour", &converter, true) == SafeBinaryRead::kNotFound)
        return;
    Behaviour::Transfer(transfer);

    PPtr<MonoScript> script = m_Script;
    int found = transfer.BeginTransfer("m_Script", "PPtr<MonoScript>", &converter, true);
    if (found != SafeBinaryRead::kNotFound)
    {
        if (found < 0)
        {
            if (converter != nullptr)
                converter(&script, transfer);
        }
        else
            SerializeTraits<PPtr<MonoScript> >::Transfer(script, transfer);
        transfer.EndTransfer();
    }

    found = transfer.BeginTransfer("m_Name", "string", &converter, false);
    if (found != SafeBinaryRead::kNotFound)
    {
        if (found < 0)
        {
            if (converter != nullptr)
                converter(&m_Name, transfer);
        }
        else
            SerializeTraits<std::string>::Transfer(m_Name, transfer);
        transfer.EndTransfer();
    }

    OwnTransfer own(*this);
    SetScript(script);
    if (!own.IsScriptGone())
        TransferScriptFields(*this, transfer, [&transfer](ScriptingClassPtr klass) { transfer.OverrideRootTypeName(scripting_class_get_name(klass)); });
    transfer.EndTransfer();
}
