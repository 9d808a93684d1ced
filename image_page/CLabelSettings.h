// The annotation record as the image page edits it: a style and a size for each annotation type
// (point, line, arrow, by the index of LabelTypeTable), the measurement unit and precision, and the
// annotation font and colour; with the rules by which a stored record is repaired and a typed size
// is checked. The record itself is the store's (DicomLabelInfo).
#pragma once
#include "Afx.h"
#include "LabelStyleTable.h"
#include "StoreRecords.h"

class CLabelSettings
{
public:
    struct TypeStyle
    {
        int nStyle;  // index into the type's style list
        int nSize;   // inside the type's range once shown
    };
    TypeStyle m_arrTypes[LABEL_TYPE_COUNT] = {{0, 3}, {0, 1}, {0, 5}};
    int m_nUnit = 0;       // 0 "MM", 1 "CM"
    int m_nPrecision = 0;  // decimals, 0 to 4
    COLORREF m_clrLabel = 0x0000FF;
    LOGFONTW m_lfLabel = {};

    // Null for a type outside 0 to 2.
    TypeStyle* Find(int nType);

    // The stored record, with a size of 0 and a font height of 0 taken as not set.
    void Load(const DicomLabelInfo& info);
    void Save(DicomLabelInfo& info) const;
    // A unit or precision outside its list, negative ones included, becomes "CM" or 2 decimals.
    void ClampUnitAndPrecision();

    // The size itself when it is inside the type's range, otherwise the range's minimum (the value
    // a rejected size becomes).
    static int SizeInRange(int nType, int nSize);

    // A size typed for a type whose style is chosen: the size the preview draws, and whether the
    // typed text is rejected (replaced by the minimum, with the type's message). While typing only
    // a size above the range is rejected; one below it stands and the minimum is drawn. Once the
    // field is left (bLeaving) anything outside the range is rejected.
    struct SizeCheck
    {
        int nDrawn;
        bool bRejected;
    };
    static SizeCheck CheckTypedSize(int nType, long nTyped, bool bLeaving);
};
