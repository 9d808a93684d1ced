// The rules of a modality's image settings, with no window and no store: the vocabulary of the
// measurement annotations (types, styles, units, precisions) whose indexes are the stored values,
// the text of an image corner, the pen of a stored line style, and the repairs by which a stored
// overlay record (ModalityPatientInfo) or annotation record (DicomLabelInfo) is shown. The image
// page edits the records by these rules and a viewer draws them by the same ones, so both show a
// stored record alike. The records themselves are the store's (StoreRecords.h).
#pragma once
#include "Afx.h"
#include "DovarozApi.h"
#include "StoreRecords.h"

typedef CArray<UINT, UINT> CTagArray;

class DOVAROZ_API CImageSettingRules
{
public:
    // ----- the annotation vocabulary -----

    enum LabelType { LABEL_POINT = 0, LABEL_LINE = 1, LABEL_ARROW = 2, LABEL_TYPE_COUNT = 3 };
    enum { POINT_STYLE_COUNT = 3, LINE_STYLE_COUNT = 8, ARROW_STYLE_COUNT = 5, LINE_DASH_MAX = 6 };
    enum { UNIT_COUNT = 2, PRECISION_COUNT = 5 };

    struct LabelTypeInfo
    {
        LPCWSTR pszName;              // as the type list shows it
        const LPCWSTR* ppszStyles;    // the style list, by stored style
        int nStyleCount;
        long nMinSize, nMaxSize;      // the minimum is also what a rejected size becomes
        long nSizeWhenZero;           // a stored 0 is "not set"
        LPCWSTR pszRangeMessage;      // formatted with the minimum and the maximum
    };
    struct LineStyleInfo
    {
        LPCWSTR pszName;
        int nDashCount;                  // 0: solid
        DWORD arrDash[LINE_DASH_MAX];    // dash, gap, ... in line widths
        bool bRoundEnds;                 // zero-length dashes then draw as round dots
    };
    static const LabelTypeInfo kLabelTypes[LABEL_TYPE_COUNT];
    static const LineStyleInfo kLineStyles[LINE_STYLE_COUNT];
    static const LPCWSTR kUnits[UNIT_COUNT];  // by stored unit: millimetres, centimetres
    // Where each type's style and size live in the annotation record.
    struct LabelFields
    {
        int16_t DicomLabelInfo::*pStyle;
        int32_t DicomLabelInfo::*pSize;
    };
    static const LabelFields kLabelFields[LABEL_TYPE_COUNT];

    // Null for a type outside 0 to 2.
    static const LabelTypeInfo* FindLabelType(int nType);

    // ----- the patient-information overlay -----

    enum : long { kOverlayHeightMin = 8, kOverlayHeightMax = 80, kOverlayHeightDefault = 10 };
    // Said when a typed height is out of that range, formatted with the minimum and the maximum.
    static const LPCWSTR kOverlayHeightMessage;
    // The overlay's face is not stored: it is always drawn in this one.
    static const LPCWSTR kOverlayFace;

    // The stored text of a corner: its tags in order, each "%" and eight lower-case hexadecimal
    // digits, separated by line feeds.
    static CString EncodeCorner(const CTagArray& arrTags);
    // Empties arrTags, then appends the tag of every piece between the "%" signs. A piece is read
    // as "%x" reads it: leading blanks, then hexadecimal digits of either case up to the first
    // other character (the line feed).
    static void DecodeCorner(const CString& strText, CTagArray& arrTags);
    // A tag that a corner can show: one of the attribute table's, the blank line (0) included.
    static bool IsCornerTag(UINT nTag);
    // The tags of a stored corner that a corner shows, in stored order: unknown tags are dropped.
    static void ShownCornerTags(const CString& strText, CTagArray& arrTags);

    // A stored height outside the range, 0 ("not set") included, is shown as the default.
    static long ShownOverlayHeight(long nStored);
    // A display option is shown exactly when it is stored as 1.
    static bool IsOptionShown(int32_t nStored);

    // The record as shown and saved back: every corner with its shown tags only, in lower case;
    // each display option 0 or 1; the height repaired.
    static void RepairPatientInfo(ModalityPatientInfo& info);

    // ----- the annotation record -----

    // The stored size of a type with 0 read as not set; other values as they stand.
    static int LoadedSize(int nType, int32_t nStored);
    // The size itself when it is inside the type's range, otherwise the range's minimum (the value
    // a rejected size becomes); unchanged for a type outside 0 to 2.
    static int SizeInRange(int nType, int nSize);
    // What the type's size field shows for a stored size.
    static int ShownSize(int nType, int32_t nStored);
    // The position the type's style list selects for a stored style; -1 (none) for a style the
    // list does not hold, which is then kept as it is stored.
    static int ShownStyle(int nType, int nStored);
    // A unit or precision outside its list, negative ones included, is shown as "CM" or 2 decimals.
    static int ShownUnit(int nStored);
    static int ShownPrecision(int nStored);
    // A font height of 0 is not set and becomes 10; the rest of the font stands as stored.
    static void RepairLabelFont(LOGFONTW& lf);

    // A size typed for a type whose style is chosen: the size the preview draws, and whether the
    // typed text is rejected (replaced by the minimum, with the type's message). While typing only
    // a size above the range is rejected; one below it stands and the minimum is drawn. Once the
    // field is left (bLeaving) anything outside the range is rejected. A type outside 0 to 2 is
    // not checked.
    struct SizeCheck
    {
        int nDrawn;
        bool bRejected;
    };
    static SizeCheck CheckTypedSize(int nType, long nTyped, bool bLeaving);

    // The record as shown: every size, the unit, the precision and the font height repaired; the
    // styles as stored (a style no list holds is shown as none and saved back unchanged).
    static void RepairLabelInfo(DicomLabelInfo& info);

    // ----- the pen of a line style -----

    // A line style outside 0 to 7 is drawn as the first, solid.
    static int DrawnLineStyle(int nStyle);
    // The geometric pen of a width and stored line style, as ExtCreatePen takes it: the style bits
    // and the dash pattern scaled to the width. A one-pixel pen has no room for round ends, where
    // a zero-length dash would vanish: its dots take one pixel from their gaps.
    struct PenShape
    {
        DWORD dwStyle;
        DWORD nDashCount;
        DWORD arrDash[LINE_DASH_MAX];
    };
    static PenShape LabelPenShape(int nWidth, int nStyle);
    // That pen, solid in the colour, with round joins; null when GDI cannot make it. The caller
    // owns it.
    static HPEN CreateLabelPen(int nWidth, int nStyle, COLORREF clr);
};
