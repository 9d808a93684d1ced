#include "ImagePageLayout.h"
#include "resource.h"
#include <commctrl.h>

namespace {
using Item = CAnchorLayout::Item;

// The layout's named quantities, worked out from the client width and height.
enum Anchor : unsigned char {
    kOrigin,              // 0
    kWidth,               // the client width
    kHeight,              // the client height
    kAddRemoveShift,      // the top row's buttons spread out as the page grows wider than 800
    kApplyToShift,
    kDownloadAllShift,
    kListColumn,          // width of one overlay list: a fifth of the width beyond 120
    kTwoListColumns,
    kThreeListColumns,
    kCornerHeight,        // height of one corner list: half the height beyond 340, plus 10
    kTwoCornerHeights,
    kOptionsTop,          // top of the display options group, below the overlay lists
    kOptionWidth,         // width of a display option
    kOptionColumn2,       // left of the second column of display options
    kOptionColumn2Right,
    kSeriesNoRight,       // the image and series number option is wider than the others
    kOptionColumn3,
    kOptionColumn3Right,
    kAnnotationLeft,      // left of the annotation groups
    kSymbolGroupBottom,
    kTypeListRight,       // right of the annotation type list; the style column starts here
    kTypeListFirstBottom, // the type list's provisional bottom
    kTextGroupTop,
};

// A row's tag: a list view whose one column spans its width.
const int kFitColumn = 1;

void LayoutRules(int nWidth, int nHeight, int* a)
{
    const int nShift = (nWidth - 800) / 10;
    const int nListColumn = (nWidth - 120) / 5;
    const int nSpareHeight = (nHeight - 340) / 2;
    const int nCornerHeight = nSpareHeight + 10;
    const int nOptionWidth = (3 * nListColumn - 30) / 5;
    const int nOptionGap = (2 * nListColumn - 20) / 5;
    const int nOptionColumn2 = 40 + nOptionWidth + nOptionGap;
    const int nOptionColumn3 = nOptionColumn2 + nOptionWidth + nOptionGap + 10;
    const int nAnnotationLeft = 3 * nListColumn + 80;
    const int nSymbolGroupBottom = (3 * nSpareHeight) / 2 + 150;
    // The type list takes a third of the symbol group's inner width, rounded down to even.
    const int nInnerWidth = (((nWidth - 20) - nAnnotationLeft - 120) / 2) * 2;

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
    a[kOptionsTop] = 110 + 2 * nCornerHeight;
    a[kOptionWidth] = nOptionWidth;
    a[kOptionColumn2] = nOptionColumn2;
    a[kOptionColumn2Right] = nOptionColumn2 + nOptionWidth;
    a[kSeriesNoRight] = nOptionColumn2 + (4 * nListColumn - 40) / 5;
    a[kOptionColumn3] = nOptionColumn3;
    a[kOptionColumn3Right] = nOptionColumn3 + nOptionWidth;
    a[kAnnotationLeft] = nAnnotationLeft;
    a[kSymbolGroupBottom] = nSymbolGroupBottom;
    a[kTypeListRight] = nAnnotationLeft + 50 + nInnerWidth / 3;
    a[kTypeListFirstBottom] = 120 + (4 * nSpareHeight) / 3;
    a[kTextGroupTop] = nSymbolGroupBottom + (nHeight - nSymbolGroupBottom - 220) / 2;
}

// In the order the controls are moved. Combos: the height includes the drop-down list.
const Item kItems[] = {
    {IDC_STATIC_DEVICE_TYPE, {kOrigin, 0}, {kOrigin, 10}, {kOrigin, 80}, {kOrigin, 40}},
    {IDC_COMBO_MODALITY, {kOrigin, 80}, {kOrigin, 15}, {kOrigin, 240}, {kOrigin, 315}},
    {IDC_BTN_ADD_REMOVE_MODALITY, {kAddRemoveShift, 240}, {kOrigin, 10}, {kAddRemoveShift, 400}, {kOrigin, 40}},
    {IDC_BTN_APPLY_TO_OTHER_MODALITY, {kApplyToShift, 400}, {kOrigin, 10}, {kApplyToShift, 520}, {kOrigin, 40}},
    {IDC_CHECK_DOWNLOAD_ALL_IMAGES, {kDownloadAllShift, 520}, {kOrigin, 10}, {kDownloadAllShift, 640}, {kOrigin, 40}},
    {IDC_GROUP_PATIENT_INFO, {kOrigin, 10}, {kOrigin, 60}, {kThreeListColumns, 50}, {kHeight, -10}},
    {IDC_LIST_OVERLAY_TOP_LEFT, {kOrigin, 20}, {kOrigin, 90}, {kListColumn, 20}, {kCornerHeight, 90}, kFitColumn},
    {IDC_LIST_OVERLAY_BOTTOM_LEFT, {kOrigin, 20}, {kCornerHeight, 100}, {kListColumn, 20}, {kTwoCornerHeights, 100}, kFitColumn},
    {IDC_LIST_OVERLAY_AVAILABLE, {kListColumn, 30}, {kOrigin, 90}, {kTwoListColumns, 30}, {kTwoCornerHeights, 100}, kFitColumn},
    {IDC_LIST_OVERLAY_TOP_RIGHT, {kTwoListColumns, 40}, {kOrigin, 90}, {kThreeListColumns, 40}, {kCornerHeight, 90}, kFitColumn},
    {IDC_LIST_OVERLAY_BOTTOM_RIGHT, {kTwoListColumns, 40}, {kCornerHeight, 100}, {kThreeListColumns, 40}, {kTwoCornerHeights, 100}, kFitColumn},
    {IDC_GROUP_INFO_DISPLAY, {kOrigin, 20}, {kOptionsTop, 0}, {kThreeListColumns, 40}, {kOptionsTop, 90}},
    {IDC_CHECK_ZOOM, {kOrigin, 30}, {kOptionsTop, 20}, {kOptionWidth, 30}, {kOptionsTop, 50}},
    {IDC_CHECK_IMAGE_SERIES_NO, {kOptionColumn2, 0}, {kOptionsTop, 20}, {kSeriesNoRight, 0}, {kOptionsTop, 50}},
    {IDC_CHECK_IMAGE_SIZE, {kOrigin, 30}, {kOptionsTop, 60}, {kOptionWidth, 30}, {kOptionsTop, 90}},
    {IDC_CHECK_WINDOW_LEVEL, {kOptionColumn2, 0}, {kOptionsTop, 60}, {kOptionColumn2Right, 0}, {kOptionsTop, 90}},
    {IDC_CHECK_ORIENTATION, {kOptionColumn3, 0}, {kOptionsTop, 60}, {kOptionColumn3Right, 0}, {kOptionsTop, 90}},
    {IDC_GROUP_OVERLAY_FONT, {kOrigin, 20}, {kHeight, -110}, {kThreeListColumns, 40}, {kHeight, -20}},
    {IDC_STATIC_FONT_HEIGHT, {kOrigin, 40}, {kHeight, -70}, {kOrigin, 80}, {kHeight, -50}},
    {IDC_EDIT_FONT_HEIGHT, {kOrigin, 80}, {kHeight, -70}, {kOrigin, 160}, {kHeight, -50}},
    {IDC_BTN_COLOR_SETTING, {kOrigin, 200}, {kHeight, -75}, {kOrigin, 360}, {kHeight, -45}},
    {IDC_STATIC_OVERLAY_SAMPLE, {kOrigin, 380}, {kHeight, -85}, {kThreeListColumns, 30}, {kHeight, -35}},
    {IDC_GROUP_LABEL_INFO, {kThreeListColumns, 70}, {kOrigin, 60}, {kWidth, -10}, {kHeight, -10}},
    {IDC_GROUP_LABEL_SYMBOL, {kAnnotationLeft, 0}, {kOrigin, 90}, {kWidth, -20}, {kSymbolGroupBottom, 0}},
    {IDC_STATIC_LABEL_TYPE, {kAnnotationLeft, 10}, {kOrigin, 120}, {kAnnotationLeft, 50}, {kOrigin, 150}},
    // The type list is placed twice, as the page always has, and a caller watching the page's
    // placements sees both: first with a provisional bottom, after the preview with the group's.
    {IDC_LIST_LABEL_TYPE, {kAnnotationLeft, 50}, {kOrigin, 120}, {kTypeListRight, 0}, {kTypeListFirstBottom, 0}},
    // The labels keep their distances from the group's top, the fields beside them are placed from
    // its bottom: the two line up for one page height only.
    {IDC_STATIC_LABEL_STYLE, {kTypeListRight, 20}, {kOrigin, 120}, {kTypeListRight, 60}, {kOrigin, 140}},
    {IDC_STATIC_LABEL_SIZE, {kTypeListRight, 20}, {kOrigin, 150}, {kTypeListRight, 60}, {kOrigin, 170}},
    {IDC_STATIC_LABEL_PREVIEW_TITLE, {kTypeListRight, 20}, {kOrigin, 200}, {kTypeListRight, 60}, {kOrigin, 230}},
    {IDC_STATIC_LABEL_PREVIEW, {kTypeListRight, 60}, {kSymbolGroupBottom, -85}, {kWidth, -30}, {kSymbolGroupBottom, -10}},
    {IDC_LIST_LABEL_TYPE, {kAnnotationLeft, 50}, {kOrigin, 120}, {kTypeListRight, 0}, {kSymbolGroupBottom, -10}},
    {IDC_EDIT_LABEL_SIZE, {kTypeListRight, 60}, {kSymbolGroupBottom, -115}, {kWidth, -30}, {kSymbolGroupBottom, -95}},
    {IDC_COMBO_LABEL_STYLE, {kTypeListRight, 60}, {kSymbolGroupBottom, -145}, {kWidth, -30}, {kSymbolGroupBottom, 95}},
    {IDC_GROUP_LABEL_TEXT, {kAnnotationLeft, 0}, {kTextGroupTop, 0}, {kWidth, -20}, {kTextGroupTop, 90}},
    {IDC_STATIC_LABEL_UNIT, {kAnnotationLeft, 20}, {kTextGroupTop, 15}, {kAnnotationLeft, 100}, {kTextGroupTop, 45}},
    {IDC_STATIC_LABEL_PRECISION, {kAnnotationLeft, 20}, {kTextGroupTop, 50}, {kAnnotationLeft, 100}, {kTextGroupTop, 80}},
    {IDC_COMBO_LABEL_PRECISION, {kAnnotationLeft, 100}, {kTextGroupTop, 60}, {kAnnotationLeft, 260}, {kTextGroupTop, 180}},
    {IDC_COMBO_LABEL_UNIT, {kAnnotationLeft, 100}, {kTextGroupTop, 20}, {kAnnotationLeft, 260}, {kTextGroupTop, 260}},
    {IDC_GROUP_LABEL_FONT, {kAnnotationLeft, 0}, {kHeight, -115}, {kWidth, -20}, {kHeight, -25}},
    {IDC_BTN_LABEL_FONT, {kAnnotationLeft, 40}, {kHeight, -75}, {kAnnotationLeft, 200}, {kHeight, -45}},
    {IDC_STATIC_LABEL_SAMPLE, {kAnnotationLeft, 230}, {kHeight, -85}, {kWidth, -30}, {kHeight, -35}},
};

// A list held in a viewport (which has its id and its place) is the viewport's child.
HWND ListOf(HWND hPlaced, int nId)
{
    HWND hList = ::GetDlgItem(hPlaced, nId);
    return hList ? hList : hPlaced;
}

int ColumnWidth(const CAnchorLayout::Frame& frame) { return frame.Dpi().Scale(frame.At(kListColumn) - 4); }

void FitColumn(const Item& item, HWND hPlaced, const CAnchorLayout::Frame& frame)
{
    if (item.nTag == kFitColumn)
        ListView_SetColumnWidth(ListOf(hPlaced, item.nId), 0, ColumnWidth(frame));
}
}  // namespace

const CAnchorLayout kImagePageLayout(kItems, &LayoutRules);

void LayOutImagePage(HWND hPage, const CDpiScale& dpi)
{
    kImagePageLayout.Apply(hPage, dpi, CAnchorLayout::Every, {}, nullptr, &FitColumn);
}

void FitOverlayColumns(HWND hPage, const CDpiScale& dpi)
{
    RECT rc;
    ::GetClientRect(hPage, &rc);
    const CAnchorLayout::Frame frame = kImagePageLayout.For(rc.right - rc.left, rc.bottom - rc.top, dpi);
    for (const Item& item : kImagePageLayout)
        if (item.nTag == kFitColumn)
            if (HWND hPlaced = ::GetDlgItem(hPage, item.nId))
                FitColumn(item, hPlaced, frame);
}
