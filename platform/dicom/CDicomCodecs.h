// The decoders DCMTK uses for compressed pixel data, registered once for the process's life (a host
// keeps the viewer loaded): RLE (dcmdata), JPEG baseline, extended and lossless (dcmjpeg), JPEG-LS
// (dcmjpls) and JPEG 2000 (CJpeg2000Decoder over OpenJPEG). JPEG colour comes out as RGB when the
// file's model says YCbCr.
#pragma once

class CDicomCodecs
{
public:
    // Registers them on the first call; they are deregistered when the process ends.
    static void EnsureRegistered();
};
