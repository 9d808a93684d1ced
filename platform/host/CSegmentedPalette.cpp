/*
 * Expands segmented palette tables into plain ones inside a dataset. ExpandTables takes red, green
 * and blue in turn, reads the entry count from the descriptor and passes the words to Expand,
 * which runs ExpandSegments and insists on a full table. The plain table is inserted before the
 * segmented one is removed. When it returns false, colours handled earlier in the loop stay
 * replaced.
 */
#include "CSegmentedPalette.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include <cmath>

namespace {
// Appends the segments of words[from, to) to lut; an indirect segment's segments are read where
// it points, but may not point again.
bool ExpandSegments(const unsigned short* words, size_t nWords, size_t from, size_t nSegments, size_t nEntries,
                    bool bIndirectAllowed, std::vector<unsigned short>& lut)
{
    size_t i = from;
    // Stops at the segment count, the end of the data or a full table, whichever comes first, so
    // words after a full table are not read.
    for (size_t segment = 0; segment < nSegments && i < nWords && lut.size() < nEntries; ++segment) {
        if (i + 1 >= nWords)
            return false;
        unsigned op = words[i], length = words[i + 1];
        if (op == 0) {  // discrete: length values as they are
            if (i + 2 + length > nWords)
                return false;
            lut.insert(lut.end(), words + i + 2, words + i + 2 + length);
            i += 2 + length;
        } else if (op == 1) {  // linear: from the last value to the given one, in length steps
            if (i + 2 >= nWords || lut.empty() || length == 0)
                return false;
            // From 100 to 200 in 4 steps: start is 125 and step 25, giving 125, 150, 175 and then
            // 200 exactly. The starting value is already in lut and is not repeated; inside an
            // indirect segment it is whatever was appended last.
            double y0 = lut.back(), y1 = words[i + 2];
            double start = y0 + (y1 - y0) / length;
            double step = length > 1 ? (y1 - start) / (length - 1) : 0;
            for (unsigned k = 0; k + 1 < length; ++k)
                lut.push_back(static_cast<unsigned short>(std::nearbyint(start + k * step)));
            lut.push_back(static_cast<unsigned short>(y1));
            i += 3;
        } else if (op == 2 && bIndirectAllowed) {  // indirect: length segments found at an offset
            if (i + 3 >= nWords)
                return false;
            // The offset counts words, low half first: the words 5 and 1 give 65541. Passing false
            // below limits the recursion to one level.
            size_t offset = size_t(words[i + 2]) | size_t(words[i + 3]) << 16;
            if (offset >= nWords || !ExpandSegments(words, nWords, offset, length, nEntries, false, lut))
                return false;
            i += 4;
        } else {
            return false;
        }
    }
    // Also reached when the data ends early; Expand's size check catches a table left short.
    return true;
}
}

bool CSegmentedPalette::Expand(const unsigned short* pWords, size_t nWords, size_t nEntries,
                               std::vector<unsigned short>& lut)
{
    lut.clear();
    // The top level has no segment count of its own, so size_t(-1) leaves the data and the table
    // size as the limits.
    if (!ExpandSegments(pWords, nWords, 0, size_t(-1), nEntries, true, lut) || lut.size() < nEntries)
        return false;
    // The last segment may run past nEntries; the excess is cut off.
    lut.resize(nEntries);
    return true;
}

bool CSegmentedPalette::ExpandTables(DcmItem& dataset)
{
    const struct { DcmTagKey descriptor, segmented, plain; } kTables[] = {
        {DCM_RedPaletteColorLookupTableDescriptor, DCM_SegmentedRedPaletteColorLookupTableData,
         DCM_RedPaletteColorLookupTableData},
        {DCM_GreenPaletteColorLookupTableDescriptor, DCM_SegmentedGreenPaletteColorLookupTableData,
         DCM_GreenPaletteColorLookupTableData},
        {DCM_BluePaletteColorLookupTableDescriptor, DCM_SegmentedBluePaletteColorLookupTableData,
         DCM_BluePaletteColorLookupTableData},
    };
    for (const auto& t : kTables) {
        const Uint16* pWords = nullptr;
        unsigned long nWords = 0;
        // A colour without segmented data is left as it is, so a dataset with plain tables passes
        // through unchanged.
        if (dataset.findAndGetUint16Array(t.segmented, pWords, &nWords).bad() || !pWords)
            continue;
        Uint16 nCount = 0;
        if (dataset.findAndGetUint16(t.descriptor, nCount, 0).bad())
            return false;
        size_t nEntries = nCount == 0 ? 65536 : nCount;  // 0 stands for 65536 entries
        std::vector<unsigned short> lut;
        if (!Expand(pWords, nWords, nEntries, lut))
            return false;
        if (dataset.putAndInsertUint16Array(t.plain, lut.data(), static_cast<unsigned long>(lut.size())).bad())
            return false;
        // Deleted last, because pWords points into this element's data.
        dataset.findAndDeleteElement(t.segmented);
    }
    return true;
}
