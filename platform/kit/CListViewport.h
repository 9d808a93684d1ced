// A clipping window that holds a report list view in its place: the list is made as tall as all its
// rows (LVS_NOSCROLL, no native bars and no header window) and scrolled by moving it inside the
// viewport, whose title band at the top shows the list's column title in the dark header's look.
// Native scroll bars are what a list view costs under themes: every change of the item count or
// of the drawing flag recomputes them; a list without them refills and paints at the cost of its
// rows. The viewport takes the list's place among its siblings (rectangle, border, tab order, and
// its id, so that the dialog finds it where the list was, and the list-view messages sent to it go
// on to the list); the list keeps its id, class, C++ object and notifications, and sits inside it.
// The viewport is the list's scroll source: a skinned bar given the list draws the viewport's bar.
// The list is watched through a framework hook: the wheel, the page keys
// and scroll requests move the viewport, a changed item count makes the list as tall as its rows
// again (once drawing is on), and LVM_ENSUREVISIBLE, LVM_GETTOPINDEX and LVM_GETCOUNTPERPAGE answer
// for what the viewport shows.
#pragma once
#include "CScrollSource.h"

class DODOVE_API CListViewport : public CWnd, public CScrollSource, public CWindowHook
{
    DECLARE_DYNAMIC(CListViewport)
public:
    CListViewport();
    ~CListViewport() override;

    // Puts the list, a child window in report view, into a new viewport that takes its place.
    // FALSE when the list is not such a window or the viewport could not be made.
    BOOL Hold(CListCtrl& list);
    // Makes the viewport at rc (the parent's client coordinates) with id nID, and inside it a new
    // report list bound to list, as Hold would leave it: for a list made where it stays, with
    // nothing changed or moved afterwards. dwStyle and dwExStyle are what the list would be made
    // with on the parent; hFont is the font it is to be given (its title band is as tall as a
    // header in that font). FALSE when either window could not be made (neither is left).
    BOOL CreateHolding(CListCtrl& list, CWnd* pParent, UINT nID, const RECT& rc, DWORD dwStyle, DWORD dwExStyle,
                       HFONT hFont);
    HWND GetList() const { return m_hList; }
    // The list held by a viewport, or null when hWnd is none.
    static CListViewport* FromList(HWND hList);

    // The scroll state in pixels of the list: nMin 0, nMax the list's height less one, nPage the
    // visible height, nPos the offset of the list's top above the visible area's.
    SCROLLINFO GetScrollState() const;
    // Whether the rows are taller than the visible area (the bar is shown then).
    bool NeedsBar() const;
    // The offset, kept within the range; the list is moved and the bar follows.
    void ScrollTo(int nPos);
    // SB_LINEUP, SB_LINEDOWN (a row), SB_PAGEUP, SB_PAGEDOWN (the visible height), SB_TOP, SB_BOTTOM.
    void Scroll(UINT nCode);
    // Wheel turns as WM_MOUSEWHEEL gives them: three rows a notch, as the list would scroll.
    void ScrollWheel(short zDelta);
    // Scrolls so that the item is wholly visible (or partly, when bPartial and it already is).
    void EnsureVisible(int nItem, bool bPartial);
    // Where the list can be seen, in the viewport's client coordinates (the title band is part of
    // its frame): left of the bar; in screen coordinates for VisibleScreenRect.
    CRect VisibleRect() const;
    CRect VisibleScreenRect() const;
    int TitleHeight() const { return m_nTitleHeight; }
    // The width the bar takes at the right edge, in the viewport's pixels.
    int BarWidth() const override;
    // The list made as tall as its rows now, and placed.
    void Fit();

    // As a scroll source: the bar along the right edge, inside the viewport.
    HWND BarParent() const override { return m_hWnd; }
    HWND Scrolled() const override { return m_hList; }
    bool HidesNativeBars() const override { return false; }
    State Measure() const override;
    void Scroll(int nBar, UINT nCode) override;
    void ScrollTo(int nBar, int nPos) override;
    void EndScroll(int nBar) override;
    void Wheel(UINT nFlags, short zDelta, POINT ptScreen) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    // What the viewport does with a message to the list, before and after the list has it. TRUE
    // from BeforeMessage: the message is answered (lResult) and the list does not get it.
    BOOL BeforeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT lResult) override;
    void OnUnhooked() override;
    void Release();
    // The viewport window at rc on hParent with id nID, framed as the list of these styles was.
    BOOL CreateView(HWND hParent, UINT nID, const RECT& rc, DWORD dwListStyle, DWORD dwListExStyle);
    // The list hooked: its messages pass the viewport first.
    BOOL Watch(HWND hList);
    int RowHeight() const;
    int RowsTop() const;
    int FirstVisibleRow() const;
    int FullRowsVisible() const;
    int VisibleHeight() const;
    // The title band, in window coordinates.
    CRect TitleRect() const;
    // PageUp or PageDown moves the focus a visible page, as the list would in a list of this height.
    void PageKey(UINT nVKey);
    void Place();

    HWND m_hList = nullptr;
    int m_nFocusBefore = -1;  // the list's focused row before the key it is handling
    int m_nTitleHeight = 0;
    int m_nPos = 0;
    int m_nListHeight = 0;   // the list's height: its rows', at least the visible height
    int m_nRowsHeight = 0;   // the rows' own height
    int m_nBarWidth = 0;
    int m_nPlacedTop = -1, m_nPlacedWidth = -1, m_nPlacedHeight = -1;  // where the list was put last
    int m_nFittedCount = -1; // the item count it was made tall for
    mutable int m_nRowHeight = 0;
    mutable int m_nRowsTop = -1;
    bool m_bDrawingHeld = false;  // WM_SETREDRAW(FALSE): fitting waits for drawing to come back
    bool m_bFitPending = false;
};
