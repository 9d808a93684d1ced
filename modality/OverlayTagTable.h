// The patient and study attributes that can be placed in an image corner, in the order the
// available list offers them. The last entry, tag 0, is the blank line.
#pragma once
#include "Afx.h"

struct OverlayTagEntry
{
    UINT nTag;         // group x 65536 + element
    LPCWSTR pszName;   // shown as it stands
};

enum { OVERLAY_TAG_COUNT = 34, OVERLAY_BLANK_LINE_INDEX = 33 };

extern const OverlayTagEntry OverlayTagTable[OVERLAY_TAG_COUNT];

// Index of the entry holding the tag, or -1 when the table has none.
int FindOverlayTag(UINT nTag);
