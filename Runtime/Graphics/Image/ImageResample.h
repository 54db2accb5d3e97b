#pragma once
// The filtered resampler behind ImageReference's high-quality blit, and what
// it hands the scaler, so that tests can see the choices it made.

#include "Runtime/Graphics/Image/Image.h"

// One call of the scaler: the working format and the filter per axis.
struct ImageResampleCall
{
    TextureFormat workingFormat;
    int horizontalFilter;  // the scaler's filter code
    int verticalFilter;
};

// The working format of a high-quality scale between the two formats, or
// kTexFormatNone when there is none (nothing is written then).
TextureFormat GetHighQualityWorkingFormat(TextureFormat source, TextureFormat destination);

// Resamples the source into the destination (mode 3 of BlitImage).
void ResampleImage(const ImageReference& source, ImageReference& destination, ImageReference::ColorSpace colorSpace);

// The scaler's filter codes for the two filters used here.
int GetMitchellFilterCode();
int GetCubicBSplineFilterCode();

// Sees every scaler call made after it is set; null ends it. Test use only;
// not synchronised with resampling on other threads.
void SetImageResampleObserver(void (*observer)(const ImageResampleCall& call));
