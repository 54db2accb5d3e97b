#include "Runtime/Graphics/ImageConversionJpegDst.h"

namespace
{
    JpegMemoryDestination* Destination(j_compress_ptr cinfo) { return reinterpret_cast<JpegMemoryDestination*>(cinfo->dest); }

    void InitDestination(j_compress_ptr cinfo)
    {
        JpegMemoryDestination* destination = Destination(cinfo);
        destination->pub.next_output_byte = destination->buffer;
        destination->pub.free_in_buffer = destination->bufferSize;
        destination->pendingBytes = 0;
        destination->overflowCount = 0;
    }

    boolean EmptyOutputBuffer(j_compress_ptr cinfo)
    {
        JpegMemoryDestination* destination = Destination(cinfo);
        if (destination->flush != nullptr)
            destination->flush(destination->user, destination->buffer, destination->bufferSize);
        else
            ++destination->overflowCount;
        destination->pub.next_output_byte = destination->buffer;
        destination->pub.free_in_buffer = destination->bufferSize;
        return TRUE;
    }

    void TermDestination(j_compress_ptr cinfo)
    {
        JpegMemoryDestination* destination = Destination(cinfo);
        destination->pendingBytes = destination->bufferSize - destination->pub.free_in_buffer;
        if (destination->writtenBytes != nullptr)
            *destination->writtenBytes += destination->pendingBytes;
    }
}

void jpeg_memory_dest(j_compress_ptr cinfo, JOCTET* buffer, size_t bufferSize, size_t* writtenBytes, void* user, ImageWriteFunc flush)
{
    if (cinfo->dest == nullptr)
        cinfo->dest = static_cast<jpeg_destination_mgr*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegMemoryDestination)));
    JpegMemoryDestination* destination = Destination(cinfo);
    destination->pub.init_destination = InitDestination;
    destination->pub.empty_output_buffer = EmptyOutputBuffer;
    destination->pub.term_destination = TermDestination;
    destination->buffer = buffer;
    destination->bufferSize = bufferSize;
    destination->writtenBytes = writtenBytes;
    destination->user = user;
    destination->flush = flush;
    destination->pendingBytes = 0;
    destination->overflowCount = 0;
}
