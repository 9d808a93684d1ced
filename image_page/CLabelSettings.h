// The annotation record as the image page edits it: a style and a size for each annotation type
// (point, line, arrow, by CImageSettingRules' type index), the measurement unit and precision, and
// the annotation font and colour. The record itself is the store's (DicomLabelInfo); the rules by
// which a stored one is shown are CImageSettingRules'.
#pragma once
#include "Afx.h"
#include "CImageSettingRules.h"
#include "StoreRecords.h"

class CLabelSettings
{
public:
    struct TypeStyle
    {
        int nStyle;  // index into the type's style list
        int nSize;   // inside the type's range once shown
    };
    TypeStyle m_arrTypes[CImageSettingRules::LABEL_TYPE_COUNT] = {{0, 3}, {0, 1}, {0, 5}};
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
};
