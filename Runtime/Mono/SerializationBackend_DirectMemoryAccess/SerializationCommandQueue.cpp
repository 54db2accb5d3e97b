#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/CachedSerializationData.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommands.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
    // The stream bytes a run of commands takes at least: a nested block is
    // counted by the command that owns it.
    int MinimumByteSizeOf(const SerializationCommand* commands, int count)
    {
        int total = 0;
        for (int i = 0; i < count; i += 1 + commands[i].arguments.nestedCommandCount)
            total += commands[i].arguments.minimumByteSize;
        return total;
    }

    // Replaces each run of two or more word fields at consecutive offsets by
    // one word-run command, nested blocks included (their counts follow).
    // Only the streamed reader and writer of the stream's byte order move runs.
    template<class TF>
    void FuseWordRuns(const SerializationCommand* commands, int count, SerializationCommandQueue& out)
    {
        for (int i = 0; i < count;)
        {
            const SerializationCommand& command = commands[i];
            if (const int first = WordRunFieldSize<TF>(command.function))
            {
                int end = command.arguments.field.offset + first;
                int j = i + 1;
                int size = 0;
                while (j < count && (size = WordRunFieldSize<TF>(commands[j].function)) != 0 && commands[j].arguments.field.offset == end)
                {
                    end += size;
                    ++j;
                }
                SerializationCommand run = command;
                if (j - i > 1)
                {
                    run.function = &Transfer_WordRun<TF>;
                    run.arguments.minimumByteSize = end - command.arguments.field.offset;
                }
                out.push_back(run);
                i = j;
                continue;
            }
            const int nested = command.arguments.nestedCommandCount;
            const size_t at = out.size();
            out.push_back(command);
            if (nested > 0)
            {
                FuseWordRuns<TF>(commands + i + 1, nested, out);
                out[at].arguments.nestedCommandCount = (int)(out.size() - at - 1);
            }
            i += 1 + nested;
        }
    }

    // The queue of the kind as it runs.
    template<class TF>
    void FinishQueue(SerializationCommandQueueBuilder& builder)
    {
        if constexpr (std::is_same_v<TF, StreamedBinaryRead<false> > || ScriptFieldCommands::kIsWrite<TF>)
        {
            SerializationCommandQueue fused(kMemDynamicArray);
            fused.reserve(builder.commands.size());
            FuseWordRuns<TF>(builder.commands.data(), (int)builder.commands.size(), fused);
            builder.commands = fused;
        }
    }

    void AppendBlock(SerializationCommandQueueBuilder& builder, const SerializationCommandQueueBuilder& block)
    {
        for (const SerializationCommand& command : block.commands)
            builder.Push(command);
    }

    template<class TF>
    void EmitInvokeInterfaceMethodCommandIfRequired(ScriptingMethodVu2Rid method, ScriptingClassPtr interfaceClass, ScriptingClassPtr klass,
                                                    SerializationCommandQueueBuilder& builder, bool afterDeserialize, bool beforeSerialize)
    {
        if (interfaceClass == nullptr || method.IsNull() || !scripting_class_is_subclass_of(klass, interfaceClass))
            return;
        // An instance (no constructor run, left to the collector) resolves
        // the class's own implementation of the interface method.
        ScriptingObjectPtr instance = scripting_object_new(klass);
        ScriptingMethodVu2Rid resolved = scripting_object_get_virtual_method(instance, method);
        if (resolved.IsNull() || resolved == method)
            return;
        SerializationCommand command;
        command.function = &InvokeMethod<TF>;
        command.arguments.method = resolved;
        command.arguments.afterDeserialize = afterDeserialize;
        command.arguments.beforeSerialize = beforeSerialize;
        builder.Push(command);
    }

    template<class TF>
    void EmitSerializationCommandsForLinearCollectionOfManagedObjectsField(const TransferArrayField_Info& info, SerializationCommand& command,
                                                                           SerializationCommandQueueBuilder& builder)
    {
        if (!CanTransferTypeAsNestedObject(info.elementClass))
            return;
        // The flag is not carried back: a depth limit met inside an array of
        // nested objects is reported by every queue build that meets it.
        SerializationCommandQueueBuilder block;
        BuildSerializationCommandQueueArgs args{info.elementClass, info.coreClasses, info.depth, info.signature};
        BuildSerializationCommandQueueFor<TF>(args, block, false);
        if (info.signature.referenceFieldsOnly && block.commands.empty())
            return;
        command.arguments.elementCommand = &Transfer_ManagedObject<TF, true>;
        command.arguments.nestedCommandCount = (int)block.commands.size();
        command.arguments.elementTypeName = scripting_class_get_name(info.elementClass);
        command.arguments.elementMinimumByteSize = MinimumByteSizeOf(block.commands.data(), (int)block.commands.size());
        builder.Push(command);
        AppendBlock(builder, block);
    }

    template<class TF>
    void EmitSerializationCommandsForLinearCollectionField(const TransferField_Info& info, SerializationCommandQueueBuilder& builder)
    {
        TransferArrayField_Info arrayInfo;
        static_cast<TransferField_Info&>(arrayInfo) = info;
        arrayInfo.depth = info.depth + 1;
        arrayInfo.elementClass = LinearCollectionElementClass(info.field);
        arrayInfo.elementTypeKind =
            arrayInfo.elementClass != nullptr ? scripting_type_get_type(scripting_class_get_type(arrayInfo.elementClass)) : 0;

        SerializationCommand command;
        command.function = &TransferField_LinearCollection<TF>;
        command.arguments.field.SetField(info.field);
        command.arguments.metaFlags = info.metaFlags;
        command.arguments.klass = arrayInfo.elementClass;
        command.arguments.typeKind = arrayInfo.elementTypeKind;
        bool mayHoldReferences = false;
        SerializationCommandFunction element = SerializationFunctionFor<TF, true>(arrayInfo, arrayInfo.elementClass, arrayInfo.elementTypeKind,
                                                                                   command.arguments, mayHoldReferences);
        // The array's own stored size is its count's.
        command.arguments.minimumByteSize = 4;
        if (element != nullptr)
        {
            if (info.signature.referenceFieldsOnly && !mayHoldReferences)
                return;
            command.arguments.elementCommand = element;
            builder.Push(command);
            return;
        }
        if (arrayInfo.elementTypeKind == 0x11 || arrayInfo.elementTypeKind == 0x12)
            EmitSerializationCommandsForLinearCollectionOfManagedObjectsField<TF>(arrayInfo, command, builder);
    }

    template<class TF>
    void EmitSerializationCommandsForField(const TransferField_Info& info, SerializationCommandQueueBuilder& builder)
    {
        if (IsLinearCollection(info.klass))
        {
            EmitSerializationCommandsForLinearCollectionField<TF>(info, builder);
            return;
        }
        SerializationCommand command;
        command.arguments.field.SetField(info.field);
        command.arguments.metaFlags = info.metaFlags;
        command.arguments.klass = info.klass;
        command.arguments.typeKind = info.typeKind;
        bool mayHoldReferences = false;
        command.function = SerializationFunctionFor<TF, false>(info, info.klass, info.typeKind, command.arguments, mayHoldReferences);
        if (command.function != nullptr)
        {
            if (!info.signature.referenceFieldsOnly || mayHoldReferences)
                builder.Push(command);
            return;
        }
        if ((info.typeKind != 0x11 && info.typeKind != 0x12) || !CanTransferTypeAsNestedObject(info.klass))
            return;
        SerializationCommandQueueBuilder block;
        block.depthErrorReported = builder.depthErrorReported;
        BuildSerializationCommandQueueArgs args{info.klass, info.coreClasses, info.depth + 1, info.signature};
        BuildSerializationCommandQueueFor<TF>(args, block, false);
        if (block.depthErrorReported)
            builder.depthErrorReported = true;
        if (info.signature.referenceFieldsOnly && block.commands.empty())
            return;
        command.function = &Transfer_ManagedObject<TF, false>;
        command.arguments.nestedCommandCount = (int)block.commands.size();
        command.arguments.minimumByteSize = MinimumByteSizeOf(block.commands.data(), (int)block.commands.size());
        builder.Push(command);
        AppendBlock(builder, block);
    }
}

ScriptingClassPtr LinearCollectionElementClass(ScriptingFieldPtr field)
{
    ScriptingTypePtr type = scripting_field_get_type(field);
    if (scripting_type_get_type(type) == 0x1d)
        return scripting_type_get_class_or_element_class(type);
    ScriptingFieldPtr backing = Scripting::BackingArrayFieldForListOfT(scripting_class_from_type(type));
    return backing != nullptr ? scripting_type_get_class_or_element_class(scripting_field_get_type(backing)) : nullptr;
}

bool CanTransferTypeAsNestedObject(ScriptingClassPtr klass)
{
    if (klass == nullptr || (scripting_class_get_flags(klass) & 0x2000) == 0)
        return false;
    if (scripting_class_is_abstract(klass) || scripting_class_is_interface(klass))
        return false;
    ScriptingImagePtr image = scripting_class_get_image(klass);
    if (image == scripting_get_corlib())
        return false;
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && manager->GetAssemblyIndexFromImage(image) != -1;
}

GeneralMonoObject GeneralMonoObjectToTransferFor(const SerializationCommandArguments& arguments, const RuntimeSerializationCommandInfo& info)
{
    const bool isStruct = arguments.field.typeKind == 0x11;
    if (info.object.data == nullptr)
    {
        if (isStruct)
            return GeneralMonoObject{true, nullptr, arguments.klass};
        return GeneralMonoObject{true, scripting_object_new(arguments.klass), arguments.klass};
    }
    if (isStruct)
        return GeneralMonoObject{false, FieldAddress(info.object, arguments.field.offset), arguments.klass};
    return GetOrCreateObjectStoredInField(arguments.field, info.object, true);
}

template<class TF>
void BuildSerializationCommandQueueFor(const BuildSerializationCommandQueueArgs& args, SerializationCommandQueueBuilder& builder, bool baseLevel)
{
    const CoreScriptingClasses& core = *args.coreClasses;
    if (!baseLevel)
        EmitInvokeInterfaceMethodCommandIfRequired<TF>(core.onBeforeSerialize, core.iSerializationCallbackReceiver, args.klass, builder, false, true);
    ScriptingClassPtr parent = scripting_class_get_parent(args.klass);
    if (parent != nullptr && parent != core.monoBehaviour && parent != core.scriptableObject && parent != core.object)
    {
        BuildSerializationCommandQueueArgs parentArgs = args;
        parentArgs.klass = parent;
        BuildSerializationCommandQueueFor<TF>(parentArgs, builder, true);
    }
    dynamic_array<ScriptingFieldPtr> fields(kMemTempAlloc);
    scripting_class_get_fields(args.klass, fields);
    for (ScriptingFieldPtr field : fields)
    {
        TransferField_Info info;
        if (InitializeTransferFieldFromScriptingField(info, field, args.klass, args, builder))
            EmitSerializationCommandsForField<TF>(info, builder);
    }
    if (!baseLevel)
        EmitInvokeInterfaceMethodCommandIfRequired<TF>(core.onAfterDeserialize, core.iSerializationCallbackReceiver, args.klass, builder, true, false);
}

namespace
{
    // The run of a provider's commands; skips(command) steps a command over
    // (together with its nested block).
    template<class Skips>
    void RunCommands(SerializationCommandProvider& provider, void* transfer, const GeneralMonoObject& object, size_t* bytelessElementBudget,
                     Skips skips)
    {
        RuntimeSerializationCommandInfo info;
        info.object = object;
        info.provider = &provider;
        info.transfer = transfer;
        info.bytelessElementBudget = bytelessElementBudget;
        while (provider.next != provider.end)
        {
            const SerializationCommand& command = *provider.next++;
            --provider.remaining;
            if (skips(command))
            {
                provider.next += command.arguments.nestedCommandCount;
                provider.remaining -= command.arguments.nestedCommandCount;
                continue;
            }
            command.function(command.arguments, info);
        }
    }
}

void ExecuteSerializationCommands(SerializationCommandProvider& provider, void* transfer, const GeneralMonoObject& object,
                                  size_t* bytelessElementBudget)
{
    RunCommands(provider, transfer, object, bytelessElementBudget, [](const SerializationCommand&) { return false; });
}

void ExecuteSerializationCommands(const SerializationCommandQueue& queue, void* transfer, const GeneralMonoObject& object,
                                  size_t* bytelessElementBudget)
{
    SerializationCommandProvider provider(queue.data(), (int)queue.size());
    ExecuteSerializationCommands(provider, transfer, object, bytelessElementBudget);
}

void ExecuteStreamedReadCommands(SerializationCommandProvider& provider, CachedReader& reader, void* transfer, const GeneralMonoObject& object,
                                 size_t* bytelessElementBudget)
{
    RunCommands(provider, transfer, object, bytelessElementBudget, [&reader](const SerializationCommand& command) {
        if (!reader.IsAtRangeEnd())
            return false;
        const SerializationCommandArguments& arguments = command.arguments;
        const bool callback = arguments.beforeSerialize || arguments.afterDeserialize;
        const bool nestedObject = arguments.nestedCommandCount > 0 && arguments.elementCommand == nullptr;
        if (callback || nestedObject)
            return false;
        // The field, and an array's element block, keep their values.
        if (!reader.IsOutOfBounds())
            reader.NoteSkippedAtRangeEnd((size_t)arguments.minimumByteSize);
        return true;
    });
}

template<class TF>
void TransferScriptingObject(TF& transfer, ScriptingObjectPtr object, ScriptingClassPtr klass, MonoScriptCache* cache)
{
    constexpr TransferRequestSignature signature = TransferKindTraits<TF>::kSignature;
    bool depthReported = false;
    const GeneralMonoObject target{true, object, klass};
    size_t budget = 0;
    size_t* bytelessElementBudget = nullptr;
    // Every reader bounds the elements of blocks that store no bytes.
    if constexpr (std::is_same_v<TF, StreamedBinaryRead<false> > || std::is_same_v<TF, StreamedBinaryRead<true> > ||
                  std::is_same_v<TF, SafeBinaryRead>)
    {
        budget = transfer.GetCachedReader().GetBytesLeftInRange();
        bytelessElementBudget = &budget;
    }
    auto run = [&](const SerializationCommandQueue& queue) {
        SerializationCommandProvider provider(queue.data(), (int)queue.size());
        if constexpr (ScriptFieldCommands::kIsRead<TF>)
            ExecuteStreamedReadCommands(provider, transfer.GetCachedReader(), &transfer, target, bytelessElementBudget);
        else
            ExecuteSerializationCommands(provider, &transfer, target, bytelessElementBudget);
    };
    if (const SerializationCommandQueue* queue = FindCommandsInCache(cache, signature, depthReported))
    {
        run(*queue);
        return;
    }
    // No cached queue: one built for this call and released after it.
    SerializationCommandQueueBuilder temporary;
    BuildSerializationCommandQueueArgs args{klass, &GetCoreScriptingClasses(), 0, signature};
    BuildSerializationCommandQueueFor<TF>(args, temporary, false);
    FinishQueue<TF>(temporary);
    run(temporary.commands);
}

namespace
{
    template<class TF>
    void AppendCacheEntry(CachedSerializationData& data, ScriptingClassPtr klass, bool& depthReported)
    {
        SerializationCommandQueueBuilder builder;
        builder.depthErrorReported = depthReported;
        BuildSerializationCommandQueueArgs args{klass, &GetCoreScriptingClasses(), 0, TransferKindTraits<TF>::kSignature};
        BuildSerializationCommandQueueFor<TF>(args, builder, false);
        FinishQueue<TF>(builder);
        CachedSerializationData::Entry& entry = data.entries[data.entryCount++];
        entry.signature = args.signature;
        entry.commands = builder.commands;
        if (builder.depthErrorReported)
            depthReported = true;
    }
}

CachedSerializationData* BuildSerializationCacheFor(ScriptingClassPtr klass, bool& depthReported)
{
    CachedSerializationData* data = ZUVEV_NEW(CachedSerializationData, kMemMono)();
    AppendCacheEntry<StreamedBinaryRead<false> >(*data, klass, depthReported);
    AppendCacheEntry<StreamedBinaryWrite<false> >(*data, klass, depthReported);
    AppendCacheEntry<ProxyTransfer>(*data, klass, depthReported);
    AppendCacheEntry<RemapPPtrTransfer>(*data, klass, depthReported);
    AppendCacheEntry<SafeBinaryRead>(*data, klass, depthReported);
    return data;
}

const SerializationCommandQueue* FindCommandsInCache(MonoScriptCache* cache, TransferRequestSignature signature, bool& depthReported)
{
    if (cache == nullptr)
        return nullptr;
    CachedSerializationData* data = cache->serializationData.load(std::memory_order_acquire);
    while (data == nullptr)
    {
        CachedSerializationData* built = BuildSerializationCacheFor(cache->klass, depthReported);
        CachedSerializationData* expected = nullptr;
        if (cache->serializationData.compare_exchange_strong(expected, built, std::memory_order_seq_cst))
            data = built;
        else
        {
            // Another thread published first: its record is the one everyone uses.
            DeleteCachedSerializationData(built);
            data = expected;
        }
    }
    return data->Get(signature);
}

template void BuildSerializationCommandQueueFor<StreamedBinaryRead<false> >(const BuildSerializationCommandQueueArgs&, SerializationCommandQueueBuilder&, bool);
template void BuildSerializationCommandQueueFor<StreamedBinaryRead<true> >(const BuildSerializationCommandQueueArgs&, SerializationCommandQueueBuilder&, bool);
template void BuildSerializationCommandQueueFor<StreamedBinaryWrite<false> >(const BuildSerializationCommandQueueArgs&, SerializationCommandQueueBuilder&, bool);
template void BuildSerializationCommandQueueFor<ProxyTransfer>(const BuildSerializationCommandQueueArgs&, SerializationCommandQueueBuilder&, bool);
template void BuildSerializationCommandQueueFor<RemapPPtrTransfer>(const BuildSerializationCommandQueueArgs&, SerializationCommandQueueBuilder&, bool);
template void BuildSerializationCommandQueueFor<SafeBinaryRead>(const BuildSerializationCommandQueueArgs&, SerializationCommandQueueBuilder&, bool);
template void TransferScriptingObject<StreamedBinaryRead<false> >(StreamedBinaryRead<false>&, ScriptingObjectPtr, ScriptingClassPtr, MonoScriptCache*);
template void TransferScriptingObject<StreamedBinaryWrite<false> >(StreamedBinaryWrite<false>&, ScriptingObjectPtr, ScriptingClassPtr, MonoScriptCache*);
template void TransferScriptingObject<StreamedBinaryRead<true> >(StreamedBinaryRead<true>&, ScriptingObjectPtr, ScriptingClassPtr, MonoScriptCache*);
template void TransferScriptingObject<SafeBinaryRead>(SafeBinaryRead&, ScriptingObjectPtr, ScriptingClassPtr, MonoScriptCache*);
template void TransferScriptingObject<ProxyTransfer>(ProxyTransfer&, ScriptingObjectPtr, ScriptingClassPtr, MonoScriptCache*);
template void TransferScriptingObject<RemapPPtrTransfer>(RemapPPtrTransfer&, ScriptingObjectPtr, ScriptingClassPtr, MonoScriptCache*);
