/*
 * Holds the rules that turn stored image settings into values the page can show and the drawing
 * code can use. The Shown functions each judge one value, and RepairPatientInfo and
 * RepairLabelInfo run a record through them in place. Sizes are judged against kLabelTypes, both
 * for stored values and for typed ones in CheckTypedSize. LabelPenShape scales a line style's dash
 * pattern to a width and CreateLabelPen makes the GDI pen from it. Nothing is kept between calls;
 * the tables are constant.
 */
#include "CImageSettingRules.h"
#include "OverlayTagTable.h"
#include "TokenizeCString.h"
#include <climits>
#include <cwchar>

namespace {
// A style's position in its array is its stored value, so reordering the names would change what
// existing records mean.
const LPCWSTR kPointStyles[CImageSettingRules::POINT_STYLE_COUNT] = {L"圆形", L"交叉线", L"方向标"};
const LPCWSTR kLineStyleNames[CImageSettingRules::LINE_STYLE_COUNT] = {
    L"实线", L"圆点线", L"方点线", L"短虚线", L"短点划线", L"长虚线", L"长点划线", L"双点划线"};
const LPCWSTR kArrowStyles[CImageSettingRules::ARROW_STYLE_COUNT] = {L"普通", L"实心", L"尖角", L"棱形", L"球形"};

const long kLabelFontHeightWhenZero = 10;

// Clamps instead of wrapping. Where long is 32 bits, as on Windows, the bounds never take effect.
int ToInt(long n) { return static_cast<int>(n < INT_MIN ? INT_MIN : (n > INT_MAX ? INT_MAX : n)); }

// RepairPatientInfo reaches the corner texts and the options only through these two tables; a
// field missing here would stay unrepaired.
CString ModalityPatientInfo::*const kCornerTexts[] = {&ModalityPatientInfo::topLeftText,
                                                     &ModalityPatientInfo::topRightText,
                                                     &ModalityPatientInfo::bottomLeftText,
                                                     &ModalityPatientInfo::bottomRightText};
int32_t ModalityPatientInfo::*const kOptions[] = {
    &ModalityPatientInfo::showZoom, &ModalityPatientInfo::showImageSeriesNumber, &ModalityPatientInfo::showImageSize,
    &ModalityPatientInfo::showWindowLevel, &ModalityPatientInfo::showOrientation};
}  // namespace

// The row number is the label type, and kLabelFields must keep the same order. The size that
// replaces a stored zero equals the minimum in each row.
const CImageSettingRules::LabelTypeInfo CImageSettingRules::kLabelTypes[LABEL_TYPE_COUNT] = {
    {L"点", kPointStyles, POINT_STYLE_COUNT, 3, 30, 3, L"请输入点的大小在%ld～%ld之间！"},
    {L"直线", kLineStyleNames, LINE_STYLE_COUNT, 1, 10, 1, L"请输入线的大小在%ld～%ld之间！"},
    {L"箭头", kArrowStyles, ARROW_STYLE_COUNT, 5, 50, 5, L"请输入箭头的大小在%ld～%ld之间！"},
};

// Dash and gap lengths alternate, counted in pen widths. The second row has dashes of length zero,
// which become visible only through its round ends.
const CImageSettingRules::LineStyleInfo CImageSettingRules::kLineStyles[LINE_STYLE_COUNT] = {
    {kLineStyleNames[0], 0, {}, false},
    {kLineStyleNames[1], 4, {0, 2, 0, 2}, true},
    {kLineStyleNames[2], 4, {1, 2, 1, 2}, false},
    {kLineStyleNames[3], 4, {4, 2, 4, 2}, false},
    {kLineStyleNames[4], 4, {4, 2, 1, 2}, false},
    {kLineStyleNames[5], 4, {8, 2, 8, 2}, false},
    {kLineStyleNames[6], 4, {8, 2, 1, 2}, false},
    {kLineStyleNames[7], 6, {8, 2, 1, 2, 1, 2}, false},
};

const LPCWSTR CImageSettingRules::kUnits[UNIT_COUNT] = {L"MM", L"CM"};
const CImageSettingRules::LabelFields CImageSettingRules::kLabelFields[LABEL_TYPE_COUNT] = {
    {&DicomLabelInfo::pointStyle, &DicomLabelInfo::pointSize},
    {&DicomLabelInfo::lineStyle, &DicomLabelInfo::lineSize},
    {&DicomLabelInfo::arrowStyle, &DicomLabelInfo::arrowSize},
};
const LPCWSTR CImageSettingRules::kOverlayFace = L"Gothic";
const LPCWSTR CImageSettingRules::kOverlayHeightMessage = L"请输入字体高度在%d～%d之间！";

// For an unknown type the result is null; the size functions then pass the value through
// unchanged, while ShownStyle gives -1.
const CImageSettingRules::LabelTypeInfo* CImageSettingRules::FindLabelType(int nType)
{
    return nType >= 0 && nType < LABEL_TYPE_COUNT ? &kLabelTypes[nType] : nullptr;
}

// ----- the patient-information overlay -----

CString CImageSettingRules::EncodeCorner(const CTagArray& arrTags)
{
    CString strText;
    for (INT_PTR i = 0; i < arrTags.GetSize(); ++i) {
        // The separator depends on the text so far, so none leads or trails: the tags 0x00100010
        // and 0x00080060 give "%00100010", a line feed and "%00080060".
        if (!strText.IsEmpty())
            strText += L'\n';
        strText.AppendFormat(L"%%%08x", arrTags[i]);
    }
    return strText;
}

void CImageSettingRules::DecodeCorner(const CString& strText, CTagArray& arrTags)
{
    // Emptied before the early return, so a text without pieces leaves no tags from an earlier
    // call.
    arrTags.RemoveAll();
    CStringArray arrPieces;
    if (TokenizeCString(strText, CString(L"%"), arrPieces) == 0)
        return;
    for (INT_PTR i = 0; i < arrPieces.GetSize(); ++i) {
        unsigned int nTag = 0;
        // A piece that does not start with a hexadecimal number reads as nothing, like "%x".
        if (swscanf(arrPieces[i].GetString(), L"%x", &nTag) == 1)
            arrTags.Add(nTag);
    }
}

bool CImageSettingRules::IsCornerTag(UINT nTag) { return FindOverlayTag(nTag) >= 0; }

void CImageSettingRules::ShownCornerTags(const CString& strText, CTagArray& arrTags)
{
    // Tags the overlay table does not know are dropped; the others keep their stored order,
    // repeats included.
    CTagArray arrStored;
    DecodeCorner(strText, arrStored);
    arrTags.RemoveAll();
    for (INT_PTR i = 0; i < arrStored.GetSize(); ++i)
        if (IsCornerTag(arrStored[i]))
            arrTags.Add(arrStored[i]);
}

long CImageSettingRules::ShownOverlayHeight(long nStored)
{
    // A height outside the range becomes the default, not the nearer bound.
    return nStored >= kOverlayHeightMin && nStored <= kOverlayHeightMax ? nStored : kOverlayHeightDefault;
}

// Only exactly 1 counts as on; a stored 2 or -1 is repaired to 0.
bool CImageSettingRules::IsOptionShown(int32_t nStored) { return nStored == 1; }

void CImageSettingRules::RepairPatientInfo(ModalityPatientInfo& info)
{
    CTagArray arrTags;
    // Decoding and encoding again also normalises the spelling: "%100010" becomes "%00100010" if
    // the table knows that tag. Unknown tags are gone from the record afterwards.
    for (CString ModalityPatientInfo::*pText : kCornerTexts) {
        ShownCornerTags(info.*pText, arrTags);
        info.*pText = EncodeCorner(arrTags);
    }
    for (int32_t ModalityPatientInfo::*pOption : kOptions)
        info.*pOption = IsOptionShown(info.*pOption) ? 1 : 0;
    info.overlayFontHeight = ShownOverlayHeight(info.overlayFontHeight);
}

// ----- the annotation record -----

int CImageSettingRules::LoadedSize(int nType, int32_t nStored)
{
    const LabelTypeInfo* pType = FindLabelType(nType);
    // Only zero is replaced here; other sizes outside the range are left to SizeInRange.
    return nStored == 0 && pType ? static_cast<int>(pType->nSizeWhenZero) : nStored;
}

int CImageSettingRules::SizeInRange(int nType, int nSize)
{
    const LabelTypeInfo* pType = FindLabelType(nType);
    if (!pType || (nSize >= pType->nMinSize && nSize <= pType->nMaxSize))
        return nSize;
    // Too large a size also falls to the minimum: a point size of 40 becomes 3, not 30.
    return static_cast<int>(pType->nMinSize);
}

int CImageSettingRules::ShownSize(int nType, int32_t nStored) { return SizeInRange(nType, LoadedSize(nType, nStored)); }

int CImageSettingRules::ShownStyle(int nType, int nStored)
{
    const LabelTypeInfo* pType = FindLabelType(nType);
    // An unknown style gives -1 rather than a substitute, whereas DrawnLineStyle falls back to the
    // solid line.
    return pType && nStored >= 0 && nStored < pType->nStyleCount ? nStored : -1;
}

// Compared as unsigned, so that a negative value is out of range too.
int CImageSettingRules::ShownUnit(int nStored) { return static_cast<unsigned>(nStored) < UNIT_COUNT ? nStored : 1; }

int CImageSettingRules::ShownPrecision(int nStored)
{
    return static_cast<unsigned>(nStored) < PRECISION_COUNT ? nStored : 2;
}

void CImageSettingRules::RepairLabelFont(LOGFONTW& lf)
{
    // Negative heights are valid in a LOGFONT (they give the character height), so only zero is
    // replaced.
    if (lf.lfHeight == 0)
        lf.lfHeight = kLabelFontHeightWhenZero;
}

// The second member of the result tells whether the typed size was refused. While typing, a value
// below the minimum is not refused, as it may be the start of a longer number: for an arrow (5 to
// 50), 2 gives 5 and false, but 5 and true on leaving the field. 60 gives 5 and true in both
// cases.
CImageSettingRules::SizeCheck CImageSettingRules::CheckTypedSize(int nType, long nTyped, bool bLeaving)
{
    const LabelTypeInfo* pType = FindLabelType(nType);
    if (!pType)
        return {ToInt(nTyped), false};
    if (nTyped > pType->nMaxSize || (bLeaving && nTyped < pType->nMinSize))
        return {static_cast<int>(pType->nMinSize), true};
    if (nTyped < pType->nMinSize)
        return {static_cast<int>(pType->nMinSize), false};
    return {ToInt(nTyped), false};
}

void CImageSettingRules::RepairLabelInfo(DicomLabelInfo& info)
{
    // Sizes are repaired for all three types; the style fields stay as stored.
    for (int nType = 0; nType < LABEL_TYPE_COUNT; ++nType) {
        int32_t& nSize = info.*kLabelFields[nType].pSize;
        nSize = ShownSize(nType, nSize);
    }
    info.unit = ShownUnit(info.unit);
    info.precision = ShownPrecision(info.precision);
    RepairLabelFont(info.labelFont);
}

// ----- the pen of a line style -----

int CImageSettingRules::DrawnLineStyle(int nStyle) { return nStyle >= 0 && nStyle < LINE_STYLE_COUNT ? nStyle : 0; }

CImageSettingRules::PenShape CImageSettingRules::LabelPenShape(int nWidth, int nStyle)
{
    // The style goes through DrawnLineStyle first, so the table is never indexed outside its rows.
    const LineStyleInfo& style = kLineStyles[DrawnLineStyle(nStyle)];
    PenShape shape = {};
    if (style.nDashCount == 0) {
        shape.dwStyle = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID | PS_JOIN_ROUND;
        return shape;
    }
    // A user-style geometric pen takes its lengths in logical units, so the pattern is multiplied
    // by the width: the last style at width 3 gives 24, 6, 3, 6, 3, 6.
    shape.dwStyle = PS_GEOMETRIC | PS_USERSTYLE | PS_JOIN_ROUND | (style.bRoundEnds ? PS_ENDCAP_ROUND : PS_ENDCAP_FLAT);
    shape.nDashCount = static_cast<DWORD>(style.nDashCount);
    for (int i = 0; i < style.nDashCount; ++i)
        shape.arrDash[i] = style.arrDash[i] * static_cast<DWORD>(nWidth);
    // A zero-length dash is a dot only through its round ends; GDI draws nothing of it at width 1.
    for (int i = 0; nWidth == 1 && i + 1 < style.nDashCount; i += 2) {
        // The dash takes one unit from its gap, which keeps the period: 0, 2, 0, 2 becomes 1, 1,
        // 1, 1. A gap of 1 is left alone, since nothing would remain of it.
        if (shape.arrDash[i] == 0 && shape.arrDash[i + 1] > 1) {
            shape.arrDash[i] = 1;
            shape.arrDash[i + 1] -= 1;
        }
    }
    return shape;
}

// The caller owns the pen and must release it with DeleteObject; the result is null when GDI
// cannot create it. A solid pen must be passed a dash count of zero and a null array.
HPEN CImageSettingRules::CreateLabelPen(int nWidth, int nStyle, COLORREF clr)
{
    const PenShape shape = LabelPenShape(nWidth, nStyle);
    const LOGBRUSH lb = {BS_SOLID, clr, 0};
    return ::ExtCreatePen(shape.dwStyle, static_cast<DWORD>(nWidth), &lb, shape.nDashCount,
                          shape.nDashCount ? shape.arrDash : nullptr);
}
