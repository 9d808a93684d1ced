// Dark scroll bars for a list window (list view, list box or any window with standard scroll bars).
// SkinWindow lays this window over the list's own scroll bars, as a sibling just above the list,
// shaped by a region to the bars alone; the list gets a region without them, so its own bars are
// never seen. The list is watched by replacing its window procedure, chained to the one it had (it
// may already have its C++ object): a comctl32 subclass would cost window-property look-ups on every
// message. Whenever the list's scroll range, page, position or place changes, the skin follows. Clicks on the
// skin's arrows, track and thumb scroll the list through its own WM_VSCROLL/WM_HSCROLL handling;
// the mouse wheel over the skin goes to the list. The list keeps its parent, id and notifications.
// A list held by a CListViewport has no native bars: the skin is then the viewport's bar, a child
// of the viewport along its right edge, showing and moving the viewport's scroll state.
// The bars are as wide as the system's at 96 DPI, scaled to the window's DPI.
#pragma once
#include "DodOveApi.h"

class CListViewport;

class DODOVE_API CSkinScrollWnd : public CWnd
{
    DECLARE_DYNAMIC(CSkinScrollWnd)
public:
    // Parts of one bar, from the top (left) end.
    enum Part { PartNone = 0, PartLineUp, PartPageUp, PartThumb, PartPageDown, PartLineDown };

    CSkinScrollWnd();
    ~CSkinScrollWnd() override;

    // Skins pWnd, which must have a parent. hBmpScroll is accepted for callers that pass a picture
    // of the bars; the bars are always drawn in the palette's colours (the module passes none).
    // Skinning another window first releases the previous one. FALSE when pWnd is no child window
    // or the skin could not be made.
    BOOL SkinWindow(CWnd* pWnd, HBITMAP hBmpScroll = nullptr);
    // Gives the list its own scroll bars back and destroys the skin. Also done by the destructor
    // and when the list is destroyed.
    void UnskinWindow();
    HWND GetSkinnedWindow() const { return m_hList; }
    // The thickness of a bar, in the window's pixels.
    int BarWidth() const;

    // Where a part of a bar is now, in screen coordinates (empty when the bar or the part is not
    // shown). nBar is SB_VERT or SB_HORZ.
    CRect GetPartRect(int nBar, int nPart) const;
    // Brings the skin up to date with the list now (the subclass does this after every message).
    void Sync();

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg LRESULT OnMouseActivate(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    struct BarState
    {
        bool bShown = false;
        SCROLLINFO si = {};
    };
    struct State
    {
        bool bVisible = false;
        bool bEnabled = true;
        RECT rcWindow = {};  // the list's window rectangle, in parent coordinates
        RECT rcClient = {};  // its client rectangle, in parent coordinates
        BarState bars[2];    // SB_HORZ, SB_VERT
    };

    static LRESULT CALLBACK ListProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Whether a message the list has handled can have moved its bars or its place.
    static bool MayMoveBars(UINT message);
    void Unhook();
    static bool SameState(const State& a, const State& b);
    State Measure() const;
    void Apply(const State& s, bool bGeometryChanged);
    // A bar's rectangle in this window's client coordinates (empty when not shown).
    CRect BarRect(int nBar) const;
    CRect PartRectClient(int nBar, int nPart) const;
    void HitTest(CPoint pt, int& nBar, int& nPart) const;
    void DrawBar(CDC& dc, int nBar);
    void Step(int nBar, int nPart);
    void ScrollTo(int nBar, int nPos);
    void EndTracking();

    HWND m_hList = nullptr;
    CListViewport* m_pViewport = nullptr;  // the list's viewport, when it has one
    int m_nBarWidth = 0;
    WNDPROC m_pfnListProc = nullptr;  // the list's procedure before the skin's
    State m_state;
    bool m_bHasListRegion = false;
    int m_nSyncDepth = 0;
    // Tracking with the mouse.
    int m_nTrackBar = -1;
    int m_nTrackPart = PartNone;
    int m_nThumbGrab = 0;  // pointer offset into the thumb when it was pressed
};
