// PALETTE COLOR tables stored segmented (Segmented Red/Green/Blue Palette Color Lookup Table Data),
// which dcmimage does not read: expanded into the plain tables it does, in the dataset itself.
#pragma once
#include <cstddef>
#include <vector>

class DcmItem;

class CSegmentedPalette
{
public:
    // Replaces each segmented table by its plain table of the descriptor's length. False when a
    // segmented table is damaged (an unknown segment, a segment beyond the data, a linear segment
    // with nothing before it).
    static bool ExpandTables(DcmItem& dataset);
    // One table's segments expanded: discrete, linear and indirect; false when damaged.
    static bool Expand(const unsigned short* pWords, std::size_t nWords, std::size_t nEntries, std::vector<unsigned short>& lut);
};
