// Dark scroll bars for any scroll source (CScrollSource): the system's own bars of a list window
// (list view, list box or any window with standard scroll bars) or a viewport that moves what it
// holds. For a window with native bars, SkinWindow lays this window over them, as a sibling just
// above the window, shaped by a region to the bars alone; the window gets a region without them, so
// its own bars are never seen. The window is watched by a framework hook (CNativeScrollSource):
// whenever its scroll range, page, position or place changes, the skin follows. Clicks on the
// skin's arrows, track and thumb scroll the window through its own WM_VSCROLL/WM_HSCROLL handling;
// the mouse wheel over the skin goes to the window. The window keeps its parent, id and
// notifications. A list held by a viewport is its own source: the skin is then the viewport's bar,
// a child of the viewport along its right edge, showing and moving the viewport's scroll state.
// The bars are as wide as the system's at 96 DPI, scaled to the window's DPI.
#pragma once
#include "CScrollSource.h"
#include <memory>

class CNativeScrollSource;

class DODOVE_API CSkinScrollWnd : public CWnd, private CScrollSource::Follower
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
    // Brings the skin up to date with its source now (the source asks for this whenever it may
    // have changed).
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
    using State = CScrollSource::State;

    void SourceChanged() override;
    void SourceGone() override;
    static bool SameState(const State& a, const State& b);
    State Measure() const;
    void Apply(const State& s, bool bGeometryChanged);
    // Lays the skin over the source's own bars, shaped to them; the source's window is shaped
    // without them.
    void Cover(const State& s, const CRect& rcAll);
    // A bar's rectangle in this window's client coordinates (empty when not shown).
    CRect BarRect(int nBar) const;
    CRect PartRectClient(int nBar, int nPart) const;
    void HitTest(CPoint pt, int& nBar, int& nPart) const;
    void DrawBar(CDC& dc, int nBar);
    void Step(int nBar, int nPart);
    void ScrollTo(int nBar, int nPos);
    void EndTracking();

    HWND m_hList = nullptr;
    CScrollSource* m_pSource = nullptr;                 // what the skin draws and drives
    std::unique_ptr<CNativeScrollSource> m_pNative;     // the source it made for native bars
    int m_nBarWidth = 0;
    State m_state;
    bool m_bHasListRegion = false;
    int m_nSyncDepth = 0;
    // Tracking with the mouse.
    int m_nTrackBar = -1;
    int m_nTrackPart = PartNone;
    int m_nThumbGrab = 0;  // pointer offset into the thumb when it was pressed
};
