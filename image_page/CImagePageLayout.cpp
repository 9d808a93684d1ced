/*
 * Turns the page's client size into positions for its controls. The constructor works out the
 * anchor values from width and height, and each row of a constant table ties a control's four
 * edges to an anchor and an offset. Apply reads the page's size, builds one layout and moves the
 * windows row by row. Place answers for a single control without touching a window, and FitColumns
 * sets list columns only. All three get their layout through the same unscaling helper, so they
 * agree when given the same client size and DPI.
 */
#include "CImagePageLayout.h"
#include "resource.h"
#include <commctrl.h>

namespace {
using Layout = CImagePageLayout;

// One side of a control in unscaled pixels: the anchor's value plus nOffset, which is negative to
// count back from the anchor. With a height of 740, {kHeight, -110} is 630.
struct Edge
{
    Layout::Anchor anchor;
    int nOffset;
};
enum Column : bool { kNoColumn = false, kFitColumn = true };
// The four edges are absolute within the page, not a position and a size, so shifting a control
// means changing both opposite edges of its row.
struct Placement
{
    int nId;
    Edge left, top, right, bottom;
    Column column;  // a list view whose one column spans its width
};

// In the order the controls are moved. Combos: the height includes the drop-down list.
const Placement kLayout[] = {
    {IDC_STATIC_DEVICE_TYPE, {Layout::kOrigin, 0}, {Layout::kOrigin, 10}, {Layout::kOrigin, 80}, {Layout::kOrigin, 40}, kNoColumn},
    {IDC_COMBO_MODALITY, {Layout::kOrigin, 80}, {Layout::kOrigin, 15}, {Layout::kOrigin, 240}, {Layout::kOrigin, 315}, kNoColumn},
    {IDC_BTN_ADD_REMOVE_MODALITY, {Layout::kAddRemoveShift, 240}, {Layout::kOrigin, 10}, {Layout::kAddRemoveShift, 400}, {Layout::kOrigin, 40}, kNoColumn},
    {IDC_BTN_APPLY_TO_OTHER_MODALITY, {Layout::kApplyToShift, 400}, {Layout::kOrigin, 10}, {Layout::kApplyToShift, 520}, {Layout::kOrigin, 40}, kNoColumn},
    {IDC_CHECK_DOWNLOAD_ALL_IMAGES, {Layout::kDownloadAllShift, 520}, {Layout::kOrigin, 10}, {Layout::kDownloadAllShift, 640}, {Layout::kOrigin, 40}, kNoColumn},
    {IDC_GROUP_PATIENT_INFO, {Layout::kOrigin, 10}, {Layout::kOrigin, 60}, {Layout::kThreeListColumns, 50}, {Layout::kHeight, -10}, kNoColumn},
    {IDC_LIST_OVERLAY_TOP_LEFT, {Layout::kOrigin, 20}, {Layout::kOrigin, 90}, {Layout::kListColumn, 20}, {Layout::kCornerHeight, 90}, kFitColumn},
    {IDC_LIST_OVERLAY_BOTTOM_LEFT, {Layout::kOrigin, 20}, {Layout::kCornerHeight, 100}, {Layout::kListColumn, 20}, {Layout::kTwoCornerHeights, 100}, kFitColumn},
    {IDC_LIST_OVERLAY_AVAILABLE, {Layout::kListColumn, 30}, {Layout::kOrigin, 90}, {Layout::kTwoListColumns, 30}, {Layout::kTwoCornerHeights, 100}, kFitColumn},
    {IDC_LIST_OVERLAY_TOP_RIGHT, {Layout::kTwoListColumns, 40}, {Layout::kOrigin, 90}, {Layout::kThreeListColumns, 40}, {Layout::kCornerHeight, 90}, kFitColumn},
    {IDC_LIST_OVERLAY_BOTTOM_RIGHT, {Layout::kTwoListColumns, 40}, {Layout::kCornerHeight, 100}, {Layout::kThreeListColumns, 40}, {Layout::kTwoCornerHeights, 100}, kFitColumn},
    {IDC_GROUP_INFO_DISPLAY, {Layout::kOrigin, 20}, {Layout::kOptionsTop, 0}, {Layout::kThreeListColumns, 40}, {Layout::kOptionsTop, 90}, kNoColumn},
    {IDC_CHECK_ZOOM, {Layout::kOrigin, 30}, {Layout::kOptionsTop, 20}, {Layout::kOptionWidth, 30}, {Layout::kOptionsTop, 50}, kNoColumn},
    {IDC_CHECK_IMAGE_SERIES_NO, {Layout::kOptionColumn2, 0}, {Layout::kOptionsTop, 20}, {Layout::kSeriesNoRight, 0}, {Layout::kOptionsTop, 50}, kNoColumn},
    {IDC_CHECK_IMAGE_SIZE, {Layout::kOrigin, 30}, {Layout::kOptionsTop, 60}, {Layout::kOptionWidth, 30}, {Layout::kOptionsTop, 90}, kNoColumn},
    {IDC_CHECK_WINDOW_LEVEL, {Layout::kOptionColumn2, 0}, {Layout::kOptionsTop, 60}, {Layout::kOptionColumn2Right, 0}, {Layout::kOptionsTop, 90}, kNoColumn},
    {IDC_CHECK_ORIENTATION, {Layout::kOptionColumn3, 0}, {Layout::kOptionsTop, 60}, {Layout::kOptionColumn3Right, 0}, {Layout::kOptionsTop, 90}, kNoColumn},
    {IDC_GROUP_OVERLAY_FONT, {Layout::kOrigin, 20}, {Layout::kHeight, -110}, {Layout::kThreeListColumns, 40}, {Layout::kHeight, -20}, kNoColumn},
    {IDC_STATIC_FONT_HEIGHT, {Layout::kOrigin, 40}, {Layout::kHeight, -70}, {Layout::kOrigin, 80}, {Layout::kHeight, -50}, kNoColumn},
    {IDC_EDIT_FONT_HEIGHT, {Layout::kOrigin, 80}, {Layout::kHeight, -70}, {Layout::kOrigin, 160}, {Layout::kHeight, -50}, kNoColumn},
    {IDC_BTN_COLOR_SETTING, {Layout::kOrigin, 200}, {Layout::kHeight, -75}, {Layout::kOrigin, 360}, {Layout::kHeight, -45}, kNoColumn},
    {IDC_STATIC_OVERLAY_SAMPLE, {Layout::kOrigin, 380}, {Layout::kHeight, -85}, {Layout::kThreeListColumns, 30}, {Layout::kHeight, -35}, kNoColumn},
    {IDC_GROUP_LABEL_INFO, {Layout::kThreeListColumns, 70}, {Layout::kOrigin, 60}, {Layout::kWidth, -10}, {Layout::kHeight, -10}, kNoColumn},
    {IDC_GROUP_LABEL_SYMBOL, {Layout::kAnnotationLeft, 0}, {Layout::kOrigin, 90}, {Layout::kWidth, -20}, {Layout::kSymbolGroupBottom, 0}, kNoColumn},
    {IDC_STATIC_LABEL_TYPE, {Layout::kAnnotationLeft, 10}, {Layout::kOrigin, 120}, {Layout::kAnnotationLeft, 50}, {Layout::kOrigin, 150}, kNoColumn},
    // The type list is placed twice, as the page always has, and a caller watching the page's
    // placements sees both: first with a provisional bottom, after the preview with the group's.
    {IDC_LIST_LABEL_TYPE, {Layout::kAnnotationLeft, 50}, {Layout::kOrigin, 120}, {Layout::kTypeListRight, 0}, {Layout::kTypeListFirstBottom, 0}, kNoColumn},
    // The labels keep their distances from the group's top, the fields beside them are placed from
    // its bottom: the two line up for one page height only.
    {IDC_STATIC_LABEL_STYLE, {Layout::kTypeListRight, 20}, {Layout::kOrigin, 120}, {Layout::kTypeListRight, 60}, {Layout::kOrigin, 140}, kNoColumn},
    {IDC_STATIC_LABEL_SIZE, {Layout::kTypeListRight, 20}, {Layout::kOrigin, 150}, {Layout::kTypeListRight, 60}, {Layout::kOrigin, 170}, kNoColumn},
    {IDC_STATIC_LABEL_PREVIEW_TITLE, {Layout::kTypeListRight, 20}, {Layout::kOrigin, 200}, {Layout::kTypeListRight, 60}, {Layout::kOrigin, 230}, kNoColumn},
    {IDC_STATIC_LABEL_PREVIEW, {Layout::kTypeListRight, 60}, {Layout::kSymbolGroupBottom, -85}, {Layout::kWidth, -30}, {Layout::kSymbolGroupBottom, -10}, kNoColumn},
    {IDC_LIST_LABEL_TYPE, {Layout::kAnnotationLeft, 50}, {Layout::kOrigin, 120}, {Layout::kTypeListRight, 0}, {Layout::kSymbolGroupBottom, -10}, kNoColumn},
    {IDC_EDIT_LABEL_SIZE, {Layout::kTypeListRight, 60}, {Layout::kSymbolGroupBottom, -115}, {Layout::kWidth, -30}, {Layout::kSymbolGroupBottom, -95}, kNoColumn},
    {IDC_COMBO_LABEL_STYLE, {Layout::kTypeListRight, 60}, {Layout::kSymbolGroupBottom, -145}, {Layout::kWidth, -30}, {Layout::kSymbolGroupBottom, 95}, kNoColumn},
    {IDC_GROUP_LABEL_TEXT, {Layout::kAnnotationLeft, 0}, {Layout::kTextGroupTop, 0}, {Layout::kWidth, -20}, {Layout::kTextGroupTop, 90}, kNoColumn},
    {IDC_STATIC_LABEL_UNIT, {Layout::kAnnotationLeft, 20}, {Layout::kTextGroupTop, 15}, {Layout::kAnnotationLeft, 100}, {Layout::kTextGroupTop, 45}, kNoColumn},
    {IDC_STATIC_LABEL_PRECISION, {Layout::kAnnotationLeft, 20}, {Layout::kTextGroupTop, 50}, {Layout::kAnnotationLeft, 100}, {Layout::kTextGroupTop, 80}, kNoColumn},
    {IDC_COMBO_LABEL_PRECISION, {Layout::kAnnotationLeft, 100}, {Layout::kTextGroupTop, 60}, {Layout::kAnnotationLeft, 260}, {Layout::kTextGroupTop, 180}, kNoColumn},
    {IDC_COMBO_LABEL_UNIT, {Layout::kAnnotationLeft, 100}, {Layout::kTextGroupTop, 20}, {Layout::kAnnotationLeft, 260}, {Layout::kTextGroupTop, 260}, kNoColumn},
    {IDC_GROUP_LABEL_FONT, {Layout::kAnnotationLeft, 0}, {Layout::kHeight, -115}, {Layout::kWidth, -20}, {Layout::kHeight, -25}, kNoColumn},
    {IDC_BTN_LABEL_FONT, {Layout::kAnnotationLeft, 40}, {Layout::kHeight, -75}, {Layout::kAnnotationLeft, 200}, {Layout::kHeight, -45}, kNoColumn},
    {IDC_STATIC_LABEL_SAMPLE, {Layout::kAnnotationLeft, 230}, {Layout::kHeight, -85}, {Layout::kWidth, -30}, {Layout::kHeight, -35}, kNoColumn},
};
}  // namespace

// The array has no initialiser, so every enumerator of Anchor needs its assignment here; one left
// out would make At return an indeterminate value. The numbers below follow a page of 1000 by 740.
CImagePageLayout::CImagePageLayout(int nWidth, int nHeight)
{
    // A tenth of the width beyond 800, here 20, so the three shifts built on it move their
    // controls right by 60, 80 and 240. On a narrower page it is negative and pulls them left,
    // though 791 to 799 still truncates to 0.
    const int nShift = (nWidth - 800) / 10;
    // 880 / 5 is 176. The overlay lists then stand at 20 to 196, 206 to 382 and 392 to 568, and
    // the annotation groups take what is left on the right.
    const int nListColumn = (nWidth - 120) / 5;
    const int nSpareHeight = (nHeight - 340) / 2;
    // 200 + 10 is 210: the upper corner lists run from 90 to 300, the lower ones from 310 to 520,
    // and the list between them spans both.
    const int nCornerHeight = nSpareHeight + 10;
    // Width and gap are truncated separately: 498 / 5 is 99 and 332 / 5 is 66.
    const int nOptionWidth = (3 * nListColumn - 30) / 5;
    const int nOptionGap = (2 * nListColumn - 20) / 5;
    // The first option starts at 30, and 10 is added to each gap: 40 + 99 + 66 is 205, and the
    // third column starts at 205 + 99 + 66 + 10, or 380.
    const int nOptionColumn2 = 40 + nOptionWidth + nOptionGap;
    const int nOptionColumn3 = nOptionColumn2 + nOptionWidth + nOptionGap + 10;
    const int nAnnotationLeft = 3 * nListColumn + 80;
    // 600 / 2 + 150 is 450. Multiplying before dividing keeps the half that would otherwise be
    // lost: a spare height of 3 counts as 4, not 3.
    const int nSymbolGroupBottom = (3 * nSpareHeight) / 2 + 150;
    // The type list takes a third of the symbol group's inner width, rounded down to even.
    const int nInnerWidth = (((nWidth - 20) - nAnnotationLeft - 120) / 2) * 2;

    int* a = m_arrAnchors;
    a[kOrigin] = 0;
    a[kWidth] = nWidth;
    a[kHeight] = nHeight;
    a[kAddRemoveShift] = 3 * nShift;
    a[kApplyToShift] = 4 * nShift;
    a[kDownloadAllShift] = 12 * nShift;
    a[kListColumn] = nListColumn;
    a[kTwoListColumns] = 2 * nListColumn;
    a[kThreeListColumns] = 3 * nListColumn;
    a[kCornerHeight] = nCornerHeight;
    a[kTwoCornerHeights] = 2 * nCornerHeight;
    // 110 + 420 is 530, 10 below the lists. The group ends at 620, 10 above the font group, whose
    // top hangs from the page's bottom at 630; an odd height above 340 widens that last gap by
    // one.
    a[kOptionsTop] = 110 + 2 * nCornerHeight;
    a[kOptionWidth] = nOptionWidth;
    a[kOptionColumn2] = nOptionColumn2;
    a[kOptionColumn2Right] = nOptionColumn2 + nOptionWidth;
    a[kSeriesNoRight] = nOptionColumn2 + (4 * nListColumn - 40) / 5;
    a[kOptionColumn3] = nOptionColumn3;
    a[kOptionColumn3Right] = nOptionColumn3 + nOptionWidth;
    a[kAnnotationLeft] = nAnnotationLeft;
    a[kSymbolGroupBottom] = nSymbolGroupBottom;
    // The inner width is 252 here, so the edge is 608 + 50 + 84, or 742.
    a[kTypeListRight] = nAnnotationLeft + 50 + nInnerWidth / 3;
    a[kTypeListFirstBottom] = 120 + (4 * nSpareHeight) / 3;
    // Of the 290 between the symbol group and the page's bottom, 220 is set aside and half of the
    // remaining 70 goes above the text group: its top is 485, its bottom 575, and the label font
    // group starts at 625.
    a[kTextGroupTop] = nSymbolGroupBottom + (nHeight - nSymbolGroupBottom - 220) / 2;
}

namespace {
// Counts rows, not controls, since the type list has two. It also sizes the handle array in Apply,
// so a new row needs no change there.
const size_t kPlacements = sizeof(kLayout) / sizeof(kLayout[0]);

// Each edge is scaled on its own and sizes are taken as differences afterwards, so edges that
// coincide in the table still coincide after rounding. The right edge may lie left of the left
// one: Place evens that out, Apply passes it on.
RECT Rectangle(const Placement& p, const Layout& layout, const CDpiScale& dpi)
{
    return {dpi.Scale(layout.At(p.left.anchor) + p.left.nOffset), dpi.Scale(layout.At(p.top.anchor) + p.top.nOffset),
            dpi.Scale(layout.At(p.right.anchor) + p.right.nOffset),
            dpi.Scale(layout.At(p.bottom.anchor) + p.bottom.nOffset)};
}

// The constructor's constants are 96 DPI pixels, so the size has to be unscaled before it is
// divided up.
Layout ForClientSize(int cx, int cy, const CDpiScale& dpi) { return Layout(dpi.Unscale(cx), dpi.Unscale(cy)); }

// A list held in a viewport (which has its id and its place) is the viewport's child.
HWND ListOf(HWND hPlaced, int nId)
{
    // A bare list has no child with its own id, so the lookup fails and the placed window is the
    // list. Column messages must reach the list, while moves go to the window that is placed.
    HWND hList = ::GetDlgItem(hPlaced, nId);
    return hList ? hList : hPlaced;
}

Layout ForClientOf(HWND hPage, const CDpiScale& dpi)
{
    RECT rc;
    ::GetClientRect(hPage, &rc);
    return ForClientSize(rc.right - rc.left, rc.bottom - rc.top, dpi);
}
}  // namespace

// Writes pRect only when it returns true.
bool CImagePageLayout::Place(int nId, int cx, int cy, const CDpiScale& dpi, RECT* pRect)
{
    // Searched from the end so that the later of two rows wins, as it does in Apply: at 1000 by
    // 740 and 96 DPI the type list's bottom is 440, not the provisional 386.
    for (size_t i = kPlacements; i-- > 0;)
        if (kLayout[i].nId == nId) {
            const RECT rc = Rectangle(kLayout[i], ForClientSize(cx, cy, dpi), dpi);
            // As MoveWindow leaves a negative size: empty.
            *pRect = {rc.left, rc.top, rc.right < rc.left ? rc.left : rc.right, rc.bottom < rc.top ? rc.top : rc.bottom};
            return true;
        }
    return false;
}

// Unlike Apply, this passes over a control that has no window and still fits the others.
void CImagePageLayout::FitColumns(HWND hPage, const CDpiScale& dpi)
{
    const int nWidth = dpi.Scale(ForClientOf(hPage, dpi).ListColumnWidth());
    for (const Placement& p : kLayout)
        if (p.column == kFitColumn)
            if (HWND hPlaced = ::GetDlgItem(hPage, p.nId))
                ListView_SetColumnWidth(ListOf(hPlaced, p.nId), 0, nWidth);
}

void CImagePageLayout::Apply(HWND hPage, const CDpiScale& dpi)
{
    // All handles are collected before the first move, so a missing control cannot leave the page
    // half arranged.
    HWND controls[kPlacements];
    for (size_t i = 0; i < kPlacements; ++i) {
        controls[i] = ::GetDlgItem(hPage, kLayout[i].nId);
        if (!controls[i])
            return;
    }
    // Worked out once, so that all rows are placed from the same client size.
    const CImagePageLayout layout = ForClientOf(hPage, dpi);
    // As MoveWindow with repainting; a page not on the screen is painted whole when it appears.
    const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | (::IsWindowVisible(hPage) ? 0 : SWP_NOREDRAW | SWP_NOCOPYBITS);
    // The order matters for the type list: its handle is in the array twice, and the later row's
    // position has to be the one that stays.
    for (size_t i = 0; i < kPlacements; ++i) {
        const Placement& p = kLayout[i];
        const RECT rc = Rectangle(p, layout, dpi);
        ::SetWindowPos(controls[i], nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, nFlags);
        if (p.column == kFitColumn)
            ListView_SetColumnWidth(ListOf(controls[i], p.nId), 0, dpi.Scale(layout.ListColumnWidth()));
    }
}
