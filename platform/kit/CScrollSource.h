// What a skinned scroll bar draws and drives: the scroll state of something that scrolls (a window
// with native scroll bars, or a viewport that moves what it holds), where its bars go, and the
// scrolling that clicks, drags and the wheel ask of it. The source tells the one bar that follows
// it when its state may have changed and when it goes.
#pragma once
#include "DodOveApi.h"

class DODOVE_API CScrollSource
{
public:
    // The state of both bars; places in the coordinates of BarParent's client area.
    struct State
    {
        bool bVisible = false;
        bool bEnabled = true;
        RECT rcWindow = {};  // what scrolls, its bars included
        RECT rcClient = {};  // what scrolls without its bars: the bars lie right of it and below
        bool bShown[2] = {false, false};  // SB_HORZ, SB_VERT
        SCROLLINFO si[2] = {};
    };
    // The bar that follows a source.
    class Follower
    {
    public:
        // The source's state may have changed.
        virtual void SourceChanged() = 0;
        // The source goes: the follower lets go of it.
        virtual void SourceGone() = 0;

    protected:
        ~Follower() = default;
    };

    CScrollSource() = default;
    virtual ~CScrollSource();
    CScrollSource(const CScrollSource&) = delete;
    CScrollSource& operator=(const CScrollSource&) = delete;

    // The window the bars are made in, and the window whose own bars they lie over (null: it has
    // none to hide); the bars sit just above that one, or at the top.
    virtual HWND BarParent() const = 0;
    virtual HWND Scrolled() const = 0;
    virtual bool HidesNativeBars() const = 0;
    virtual State Measure() const = 0;
    // A bar's thickness, in BarParent's pixels.
    virtual int BarWidth() const = 0;
    // SB_LINEUP, SB_LINEDOWN, SB_PAGEUP or SB_PAGEDOWN on bar nBar (SB_HORZ, SB_VERT).
    virtual void Scroll(int nBar, UINT nCode) = 0;
    virtual void ScrollTo(int nBar, int nPos) = 0;
    // A press on the bar ended.
    virtual void EndScroll(int nBar) = 0;
    // Wheel turns as WM_MOUSEWHEEL gives them.
    virtual void Wheel(UINT nFlags, short zDelta, POINT ptScreen) = 0;

    Follower* GetFollower() const { return m_pFollower; }
    void SetFollower(Follower* pFollower) { m_pFollower = pFollower; }

protected:
    void Changed();
    // The follower lets go (called by a source that goes).
    void Gone();

private:
    Follower* m_pFollower = nullptr;
};
