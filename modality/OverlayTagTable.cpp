/*
 * Pairs DICOM tags with the names shown for them and finds a tag's index by searching from the
 * front.
 */
#include "OverlayTagTable.h"

// Tag 0x00100020 is group 0x0010, element 0x0020. The blank line has to stay at
// OVERLAY_BLANK_LINE_INDEX, so a new row goes before it and both constants grow by one.
const OverlayTagEntry OverlayTagTable[OVERLAY_TAG_COUNT] = {
    {0x00080020, L"Study Date"},
    {0x00080030, L"Study Time"},
    {0x00100010, L"Patient's Name"},
    {0x00100020, L"Patient ID"},
    {0x00100030, L"Birth Date"},
    {0x00100040, L"Sex"},
    {0x00101010, L"Age"},
    {0x00101020, L"Size"},
    {0x00101030, L"Weight"},
    {0x00101040, L"Address"},
    {0x00200020, L"Orientation"},
    {0x00104000, L"Comments"},
    {0x00200010, L"Study ID"},
    {0x00081030, L"Study Description"},
    {0x00080050, L"Accession Number"},
    {0x00080090, L"Referring Physician\u2019s Name"},
    {0x00080060, L"Modality"},
    {0x00200011, L"Series Number"},
    {0x00180015, L"Body Part Examined"},
    {0x0008103E, L"Series Description"},
    {0x00200013, L"Instance Number"},
    {0x00080008, L"Image Type"},
    {0x00204000, L"Image Comments"},
    {0x00080080, L"Institution Name"},
    {0x00180060, L"KVP"},
    {0x00181150, L"Exposure Time"},
    {0x00181152, L"Exposure"},
    {0x00181151, L"X-ray Tube Current"},
    {0x00188150, L"Exposure Time in \u03BCS"},
    {0x00188151, L"X-Ray Tube Current in \u03BCA"},
    {0x00181153, L"Exposure in uAs"},
    {0x00081010, L"Station Name"},
    {0x00200062, L"Image Laterality"},
    {0x00000000, L"空行"},
};

// Tag 0x00100020 gives 3 and tag 0, the blank line, gives 33. Callers must check for -1 before
// using the result as an index.
int FindOverlayTag(UINT nTag)
{
    for (int i = 0; i < OVERLAY_TAG_COUNT; ++i)
        if (OverlayTagTable[i].nTag == nTag)
            return i;
    return -1;
}
