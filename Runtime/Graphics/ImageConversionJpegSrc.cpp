#include "Runtime/Graphics/ImageConversionJpegSrc.h"

namespace
{
    const size_t kInputBufferSize = 65536;

    struct UserSource
    {
        jpeg_source_mgr pub;
        ImageDecoder::UserContext* context;
        // Two more bytes for the end-of-image marker after a short read.
        JOCTET buffer[kInputBufferSize + 2];
    };

    void InitSource(j_decompress_ptr) {}
    void TermSource(j_decompress_ptr) {}

    boolean FillInputBuffer(j_decompress_ptr cinfo)
    {
        UserSource* source = reinterpret_cast<UserSource*>(cinfo->src);
        size_t count = source->context->read(source->context->user, source->buffer, kInputBufferSize);
        if (count < kInputBufferSize)
        {
            source->buffer[count++] = 0xFF;
            source->buffer[count++] = JPEG_EOI;
        }
        source->pub.next_input_byte = source->buffer;
        source->pub.bytes_in_buffer = count;
        return TRUE;
    }

    void SkipInputData(j_decompress_ptr cinfo, long count)
    {
        if (count <= 0)
            return;
        jpeg_source_mgr* source = cinfo->src;
        while ((size_t)count > source->bytes_in_buffer)
        {
            count -= (long)source->bytes_in_buffer;
            FillInputBuffer(cinfo);
        }
        source->next_input_byte += count;
        source->bytes_in_buffer -= (size_t)count;
    }
}

void jpeg_user_src(j_decompress_ptr cinfo, ImageDecoder::UserContext* context)
{
    UserSource* source = static_cast<UserSource*>((*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(UserSource)));
    source->context = context;
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;
    cinfo->src = &source->pub;
    FillInputBuffer(cinfo);
}
