// A layout as data: each control's rectangle is four edges, each one of the layout's anchors plus an
// offset. The table is written in pixels of a 96 DPI screen: the client size is taken back to those
// pixels, the layout's rules work out the anchors there (with the integer divisions of the rules,
// which truncate toward zero), and each edge, anchor and offset together, is then scaled to the
// window's DPI, rounded once. A measured anchor (a tab row's height, asked of the control) is in the
// window's pixels already: its edge is the scaled offset plus the measure. Nothing is clamped: a
// small client gives negative sizes, which the windows keep as empty ones.
//
// Place answers where a control goes before it exists (a dialog made at its place creates it there);
// Apply moves the existing controls.
#pragma once
#include "CDpiScale.h"
#include "DodOveApi.h"
#include <cstddef>
#include <functional>
#include <initializer_list>

class DODOVE_API CAnchorLayout
{
public:
    enum { kMaxAnchors = 32 };
    struct Edge
    {
        unsigned char nAnchor;
        int nOffset;
    };
    struct Item
    {
        int nId;  // the control's id, or any key the caller finds its window by
        Edge left, top, right, bottom;
        int nTag;  // the caller's own mark of the row, 0 unless given
    };
    // Fills the anchors below the first measured one for a client area of nWidth x nHeight pixels
    // of a 96 DPI screen.
    typedef void (*Rules)(int nWidth, int nHeight, int* pAnchors);

    // The anchors of one client size at one DPI.
    class DODOVE_API Frame
    {
    public:
        // In pixels of a 96 DPI screen; a measured anchor in the window's pixels.
        int At(int nAnchor) const { return m_arrAnchors[nAnchor]; }
        const CDpiScale& Dpi() const { return m_dpi; }
        // The item's rectangle in the window's pixels, as the edges give it (negative sizes kept).
        RECT Rect(const Item& item) const;

    private:
        friend class CAnchorLayout;
        Frame(const CDpiScale& dpi, int nFirstMeasured) : m_dpi(dpi), m_nFirstMeasured(nFirstMeasured) {}
        int EdgeAt(const Edge& edge) const;

        CDpiScale m_dpi;
        int m_nFirstMeasured;
        int m_arrAnchors[kMaxAnchors] = {};
    };

    // Whether Apply sends a move to a control already at its place. A move costs round trips even
    // when it changes nothing; a caller watching a page's placements may rely on seeing every row.
    enum Moves { ChangedOnly, Every };
    // The window standing for a row's id; null when it has none.
    typedef std::function<HWND(int nId)> Find;
    // Run right after a row's control is placed (or found at its place).
    typedef std::function<void(const Item& item, HWND hControl, const Frame& frame)> After;

    // items: in the order the controls are moved. Anchors from nFirstMeasured on are measured: the
    // rules leave them, the caller gives their values to Place and Apply in that order.
    template <size_t N>
    constexpr CAnchorLayout(const Item (&items)[N], Rules pfnRules, int nFirstMeasured = kMaxAnchors)
        : m_pItems(items), m_nItems(N), m_pfnRules(pfnRules), m_nFirstMeasured(nFirstMeasured)
    {
    }

    // The anchors for a client area of cx x cy window pixels at dpi.
    Frame For(int cx, int cy, const CDpiScale& dpi, std::initializer_list<int> measured = {}) const;
    // Where control nId stands after Apply in a client area of cx x cy window pixels: its last row
    // (a control the table places twice ends at its second place), a negative size empty at its left
    // or top, as the window keeps it. FALSE when the table does not place nId.
    BOOL Place(int nId, int cx, int cy, const CDpiScale& dpi, RECT* pRect, std::initializer_list<int> measured = {}) const;
    // Moves the controls of hParent for its client size now, in the order of the table. Every
    // control is found first (by find, or by its id on hParent): while any has no window nothing
    // moves. While hParent is not on the screen the moves ask no repaint: it is painted whole when it
    // appears.
    void Apply(HWND hParent, const CDpiScale& dpi, Moves moves, std::initializer_list<int> measured = {},
               const Find& find = nullptr, const After& after = nullptr) const;

    const Item* begin() const { return m_pItems; }
    const Item* end() const { return m_pItems + m_nItems; }

private:
    const Item* m_pItems;
    size_t m_nItems;
    Rules m_pfnRules;
    int m_nFirstMeasured;
};
