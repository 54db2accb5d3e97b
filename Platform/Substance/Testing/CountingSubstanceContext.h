#pragma once
// A kit context for tests: counts every output delivered, every pixel buffer
// allocated and every image-input request, keeps the delivered outputs (and
// frees them), and answers image-input requests with an image the test sets.
//
// Threads: one context per test, used on the test's thread.

#include <map>
#include <vector>

#include "Platform/Substance/Substance.h"

class CountingSubstanceContext
{
public:
    struct Delivered
    {
        unsigned int uid;
        SubstanceTexture_ texture;
        std::vector<unsigned char> bytes; // the whole buffer, copied
    };

    CountingSubstanceContext();
    ~CountingSubstanceContext();
    CountingSubstanceContext(const CountingSubstanceContext&) = delete;
    CountingSubstanceContext& operator=(const CountingSubstanceContext&) = delete;

    SubstanceContext* Get() const { return m_Context; }
    // Routes the handle's deliveries and requests to this context.
    void Attach(SubstanceHandle_* handle);

    // Answers requests for that input index with width x height RGBA8 pixels
    // (rows top to bottom), kept by the context.
    void SetImage(unsigned int inputIndex, int width, int height, std::vector<unsigned char> pixels);
    // The next allocations answer null.
    void FailAllocations(bool fail) { m_FailAllocations = fail; }

    const std::vector<Delivered>& Outputs() const { return m_Outputs; }
    void ClearOutputs() { m_Outputs.clear(); }
    int Allocations() const { return m_Allocations; }
    int ImageRequests() const { return m_ImageRequests; }

private:
    static void OnOutput(SubstanceHandle_* handle, unsigned int uid, void* userData, SubstanceTexture_* texture);
    static void* OnMalloc(size_t bytes, size_t alignment);
    static void OnImage(SubstanceHandle_* handle, unsigned int inputIndex, void* userData, SubstanceTextureInput* input);

    struct Image
    {
        int width, height;
        std::vector<unsigned char> pixels;
    };

    SubstanceContext* m_Context = nullptr;
    std::vector<Delivered> m_Outputs;
    std::map<unsigned int, Image> m_Images;
    int m_Allocations = 0;
    int m_ImageRequests = 0;
    bool m_FailAllocations = false;
};
