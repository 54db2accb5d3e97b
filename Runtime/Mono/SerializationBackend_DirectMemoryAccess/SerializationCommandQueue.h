#pragma once
// Building, caching and running the command queue of a script class for one
// transfer kind. TransferScriptingObject is the single entry point: it
// transfers every serialized field of a script object.
//
// The queues of all five cached kinds are built (so that the cache is
// complete); the commands move data for the streamed reader and the streamed
// writer of the stream's own byte order.
//
// Threads: main and loading thread (attached to the runtime); building and
// running take no lock.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommand.h"

class CachedReader;
class MonoScriptCache;
template<bool kSwap> class StreamedBinaryRead;
template<bool kSwap> class StreamedBinaryWrite;
class SafeBinaryRead;
class ProxyTransfer;
class RemapPPtrTransfer;

// The signature of a transfer kind's queue.
template<class TransferFunction> struct TransferKindTraits;
template<> struct TransferKindTraits<StreamedBinaryRead<false> > { static constexpr TransferRequestSignature kSignature{kTransferKindStreamedBinaryRead, 0}; };
template<> struct TransferKindTraits<StreamedBinaryRead<true> > { static constexpr TransferRequestSignature kSignature{kTransferKindStreamedBinaryReadSwapped, 0}; };
template<> struct TransferKindTraits<StreamedBinaryWrite<false> > { static constexpr TransferRequestSignature kSignature{kTransferKindStreamedBinaryWrite, 0}; };
template<> struct TransferKindTraits<SafeBinaryRead> { static constexpr TransferRequestSignature kSignature{kTransferKindSafeBinaryRead, 0}; };
template<> struct TransferKindTraits<ProxyTransfer> { static constexpr TransferRequestSignature kSignature{kTransferKindProxyTransfer, 0}; };
template<> struct TransferKindTraits<RemapPPtrTransfer> { static constexpr TransferRequestSignature kSignature{kTransferKindRemapPPtrTransfer, 1}; };

// Appends the commands of the class (its serializable bases' first, then its
// own fields, between its serialization callbacks unless at base level).
// Instantiated for the five cached kinds and the swapped reader.
template<class TransferFunction>
void BuildSerializationCommandQueueFor(const BuildSerializationCommandQueueArgs& args, SerializationCommandQueueBuilder& builder,
                                       bool baseLevel);

// Runs a whole queue, or the rest of a provider's run, on the object. The
// budget is the reading one of RuntimeSerializationCommandInfo (null when writing).
void ExecuteSerializationCommands(const SerializationCommandQueue& queue, void* transfer, const GeneralMonoObject& object,
                                  size_t* bytelessElementBudget = nullptr);
void ExecuteSerializationCommands(SerializationCommandProvider& provider, void* transfer, const GeneralMonoObject& object,
                                  size_t* bytelessElementBudget = nullptr);
// The same for the streamed readers over their cached reader: once the
// reader stands at the object's range end, the fields left keep their values
// (a script that gained fields since its data was written), their fewest
// stored bytes are noted on the reader for the size check of the object,
// and only nested objects (whose own fields follow the same rule) and the
// serialization callbacks still run. Stopping there is not a corruption.
void ExecuteStreamedReadCommands(SerializationCommandProvider& provider, CachedReader& reader, void* transfer, const GeneralMonoObject& object,
                                 size_t* bytelessElementBudget);

// Transfers every serialized field of the script object through its class's
// cached queue, or, without a script cache (and for the swapped reader, which
// has no cached queue), through a queue built for this call. Instantiated for
// every kind the script component transfers: both streamed readers, the
// streamed writer, the type-tree, remapping and type-tree-checked passes.
template<class TransferFunction>
void TransferScriptingObject(TransferFunction& transfer, ScriptingObjectPtr object, ScriptingClassPtr klass, MonoScriptCache* cache);
