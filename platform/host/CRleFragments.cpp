#include "CRleFragments.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include "dcmtk/dcmdata/dcpixseq.h"
#include "dcmtk/dcmdata/dcpxitem.h"

bool CRleFragments::AreSound(DcmPixelData& pixels)
{
    DcmPixelSequence* pSequence = nullptr;
    if (pixels.getEncapsulatedRepresentation(EXS_RLELossless, nullptr, pSequence).bad() || !pSequence)
        return false;
    // Item 0 is the offset table; every later item is one frame's fragment.
    for (unsigned long i = 1; i < pSequence->card(); ++i) {
        DcmPixelItem* pItem = nullptr;
        if (pSequence->getItem(pItem, i).bad() || !pItem)
            return false;
        const Uint32 nLength = pItem->getLength();
        // The header alone: a fragment still in the file's bytes is not copied whole to check it.
        Uint8 pData[64];
        if (nLength < 64 || pItem->getPartialValue(pData, 0, 64).bad())
            return false;
        auto header = [&pData](int k) {  // little endian, whatever the machine
            const Uint8* p = pData + 4 * k;
            return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
        };
        const Uint32 nSegments = header(0);
        if (nSegments < 1 || nSegments > 15)
            return false;
        Uint32 nPrevious = 64;
        for (Uint32 k = 1; k <= nSegments; ++k) {
            const Uint32 nOffset = header(static_cast<int>(k));
            if (nOffset < nPrevious || nOffset > nLength)
                return false;
            nPrevious = nOffset;
        }
    }
    return pSequence->card() > 1;
}
