// Whether RLE pixel data can be handed to DCMTK's RLE decoder: its decoder trusts each frame's
// 64-byte header (it copies 64 bytes from a shorter fragment and reads segments at offsets past the
// fragment's end), so a damaged header crashed the viewer. Each frame is one fragment, which must
// hold its header and segments that start inside it, in order.
#pragma once

class DcmPixelData;

class CRleFragments
{
public:
    static bool AreSound(DcmPixelData& pixels);
};
