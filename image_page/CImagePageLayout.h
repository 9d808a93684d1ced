// Where the image page's controls go for a client area of a given size. Every edge is one of the
// layout's named quantities (anchors) plus an offset; the anchors are worked out from the width and
// height with integer divisions that truncate toward zero. Nothing is clamped: a small page gives
// controls negative sizes, which reach the windows as empty ones.
#pragma once
#include "Afx.h"
#include "CDpiScale.h"

class CImagePageLayout
{
public:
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
        kAnchorCount
    };

    CImagePageLayout(int nWidth, int nHeight);
    int At(Anchor anchor) const { return m_arrAnchors[anchor]; }
    // Width of the single column of each overlay list.
    int ListColumnWidth() const { return At(kListColumn) - 4; }

    // Moves every control of the page, with repainting while the page is on the screen, in the order
    // of the layout's table; the overlay lists also get their column fitted. Moves nothing while
    // any control has no window. The table is in pixels of a 96 DPI screen: the page's client size is taken back to those
    // pixels, and every edge found there is scaled to the page's DPI.
    static void Apply(HWND hPage, const CDpiScale& dpi);
    // Where control nId ends up after Apply on a page whose client area is cx x cy pixels (its last
    // placement of the table); false for a control the layout does not place.
    static bool Place(int nId, int cx, int cy, const CDpiScale& dpi, RECT* pRect);
    // The overlay lists' columns fitted to the page's client size, as Apply fits them, for a page
    // whose controls were made at their places.
    static void FitColumns(HWND hPage, const CDpiScale& dpi);

private:
    int m_arrAnchors[kAnchorCount];
};
