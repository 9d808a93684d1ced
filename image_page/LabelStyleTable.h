// The vocabulary of measurement annotations: the three types with their style lists, size ranges
// and range messages, and the dash patterns of the line styles. Indexes are the stored values.
#pragma once
#include "Afx.h"

enum LabelType { LABEL_POINT = 0, LABEL_LINE = 1, LABEL_ARROW = 2, LABEL_TYPE_COUNT = 3 };
enum { LINE_STYLE_COUNT = 8, POINT_STYLE_COUNT = 3, ARROW_STYLE_COUNT = 5, LINE_DASH_MAX = 6 };

struct LabelTypeInfo
{
    LPCWSTR pszName;              // in list box 3024
    const LPCWSTR* ppszStyles;    // in combo 3027
    int nStyleCount;
    long nMinSize, nMaxSize;      // the minimum is also what a rejected size becomes
    LPCWSTR pszRangeMessage;      // formatted with the minimum and the maximum
};

struct LineStyleInfo
{
    LPCWSTR pszName;
    int nDashCount;                  // 0: solid
    DWORD arrDash[LINE_DASH_MAX];    // dash, gap, ... in line widths
    bool bRoundEnds;                 // zero-length dashes then draw as round dots
};

extern const LabelTypeInfo LabelTypeTable[LABEL_TYPE_COUNT];
extern const LineStyleInfo LineStyleTable[LINE_STYLE_COUNT];

// Null for a type outside 0 to 2.
const LabelTypeInfo* FindLabelType(int nType);
