// The scroll source of a window with the system's own scroll bars (a list view, a list box): the
// bars' state read from the window, scrolling asked of it by its own WM_VSCROLL/WM_HSCROLL and the
// wheel sent to it. The window is watched by a framework hook: after each of its messages that
// can move its bars (not queries, paints or hit tests) its follower is told; when the window is
// destroyed the source goes.
#pragma once
#include "CScrollSource.h"

class DODOVE_API CNativeScrollSource : public CScrollSource, public CWindowHook
{
public:
    // Watches hWnd, a child window. FALSE when it could not be hooked.
    BOOL Watch(HWND hWnd);

    HWND BarParent() const override;
    HWND Scrolled() const override { return GetHookedWindow(); }
    bool HidesNativeBars() const override { return true; }
    State Measure() const override;
    int BarWidth() const override { return m_nBarWidth; }
    void Scroll(int nBar, UINT nCode) override;
    void ScrollTo(int nBar, int nPos) override;
    void EndScroll(int nBar) override;
    void Wheel(UINT nFlags, short zDelta, POINT ptScreen) override;

    // Whether a message the window has handled can have moved its bars or its place.
    static bool MayMoveBars(UINT message);

protected:
    void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT lResult) override;
    void OnUnhooked() override;

private:
    int m_nBarWidth = 0;
};
