// No exception crosses a Win32 callback of the framework: one thrown while a window and its object
// meet (in the creation hook) is stopped there and counted, the window is not made without its
// object, and the thread goes on creating windows.
#include "Afx.h"
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Fails while it is being tied to its window, as a control whose set-up throws would.
class CFailingWnd : public CWnd
{
protected:
    void PreSubclassWindow() override { throw std::runtime_error("set-up failed"); }
};

struct CreationCase
{
    const char* what;
    bool bDialog;  // a dialog from a template, else a plain window
};

// A dialog template with no controls, built in memory: 100 × 60 dialog units.
struct EmptyTemplate
{
    DLGTEMPLATE dlg = {WS_POPUP | WS_CAPTION, 0, 0, 0, 0, 100, 60};
    WORD menu = 0, windowClass = 0, title = 0;
};

class CFailingDialog : public CDialog
{
protected:
    void PreSubclassWindow() override { throw std::runtime_error("set-up failed"); }
};

TEST(Boundaries, AnExceptionWhileAWindowMeetsItsObjectIsStoppedAndTheWindowIsNotMade)
{
    const CreationCase cases[] = {{"plain window", false}, {"dialog", true}};
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LONG nExceptions = AfxGetBoundaryExceptionCount();
        const LONG nAttached = CWnd::GetAttachedCount();
        HWND hMade = nullptr;
        if (c.bDialog) {
            CFailingDialog dlg;
            EmptyTemplate tmpl;
            EXPECT_FALSE(dlg.CreateIndirect(&tmpl.dlg, nullptr, nullptr));
            hMade = dlg.m_hWnd;
        } else {
            CFailingWnd wnd;
            EXPECT_FALSE(wnd.CreateEx(0, nullptr, L"边界", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
            hMade = wnd.m_hWnd;
        }
        EXPECT_EQ(nExceptions + 1, AfxGetBoundaryExceptionCount()) << "stopped and counted at the hook";
        EXPECT_EQ(nullptr, hMade);
        EXPECT_EQ(nAttached, CWnd::GetAttachedCount()) << "the object did not stay tied to a window";
        EXPECT_EQ(nullptr, FindWindowW(nullptr, L"边界")) << "no window without its object";

        // The hook is gone and the next creation on this thread meets its object as usual.
        CWnd next;
        ASSERT_TRUE(next.CreateEx(0, nullptr, L"之后", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
        EXPECT_EQ(&next, CWnd::FromHandlePermanent(next.m_hWnd));
        next.DestroyWindow();
        EXPECT_EQ(nAttached, CWnd::GetAttachedCount());
    }
}

}  // namespace
