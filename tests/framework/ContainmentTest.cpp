// ActiveX controls in dialog templates and made by CreateControl: created with their init data in
// tab order, bound by data exchange, called through InvokeHelper, released with their window.
#include "Afx.h"
#include "COleControlSite.h"
#include "EcgViewerIds.h"
#include "FrameworkTestIds.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// Gives a test a place to run its checks while the dialog and its control exist: m_onInit is
// called from OnInitDialog, after the base class has done its part, and may also end the dialog.
class CViewDialog : public CDialog
{
public:
    CViewDialog() : CDialog(IDD_WITH_CONTROL) {}
    CWnd m_view;
    std::function<void(CViewDialog&)> m_onInit;
protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_WITH_CONTROL_VIEW, m_view); }
    BOOL OnInitDialog() override
    {
        // Has to come before the hook, whose checks use m_view and so need data exchange to have
        // bound it.
        CDialog::OnInitDialog();
        if (m_onInit)
            m_onInit(*this);
        return TRUE;
    }
};

// Reads the property through a dispatch call without arguments. The result type VT_I2 must match
// the short that receives it; -1 comes back if the call stores nothing.
short GridType(CWnd& view)
{
    short value = -1;
    EXPECT_EQ(S_OK, view.InvokeHelper(ECGDISPID_GetGridType, DISPATCH_METHOD, VT_I2, &value, reinterpret_cast<const BYTE*>(VTS_NONE)));
    return value;
}

// Made by the dialog manager (the framework adds the control), and by the framework alone at the
// dialog's place (CreateAt): the same control, bound, in the same place of the order.
void ExpectControlMadeInItsPlace(CViewDialog& d)
{
    // Fatal checks come first, but an ASSERT leaves only this helper; the calling test goes on, so
    // the modal case still reaches EndDialog and does not hang.
    ASSERT_NE(nullptr, d.m_view.m_hWnd);
    ASSERT_NE(nullptr, d.m_view.m_pCtrlSite);
    EXPECT_EQ(d.m_view.m_hWnd, ::GetDlgItem(d.m_hWnd, IDC_WITH_CONTROL_VIEW));
    // Tab order as in the template: edit, control, button.
    HWND hEdit = ::GetDlgItem(d.m_hWnd, IDC_WITH_CONTROL_EDIT);
    // Sibling windows are stacked in tab order, so the next window after the edit must be the
    // control, and the next after that the button.
    EXPECT_EQ(d.m_view.m_hWnd, ::GetWindow(hEdit, GW_HWNDNEXT));
    EXPECT_EQ(::GetDlgItem(d.m_hWnd, IDC_WITH_CONTROL_BUTTON), ::GetWindow(d.m_view.m_hWnd, GW_HWNDNEXT));
    // Placed where the template says, in pixels.
    RECT expected = {10, 30, 230, 130}, actual;
    ::MapDialogRect(d.m_hWnd, &expected);
    ::GetWindowRect(d.m_view.m_hWnd, &actual);
    ::MapWindowPoints(nullptr, d.m_hWnd, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(expected.left, actual.left);
    EXPECT_EQ(expected.top, actual.top);
    EXPECT_EQ(expected.right - expected.left, actual.right - actual.left);
    // One type code for each argument; the values themselves follow as variadic arguments of
    // InvokeHelper and must agree with these codes in number and type.
    static const BYTE kShort[] = VTS_I2;
    short result = 0;
    EXPECT_EQ(S_OK, d.m_view.InvokeHelper(ECGDISPID_SetGridType, DISPATCH_METHOD, VT_I2, &result, kShort, 1));
    EXPECT_EQ(1, GridType(d.m_view));
}

TEST(Containment, TemplateControlIsCreatedBoundAndCallable)
{
    AfxEnableControlContainer();
    {
        CViewDialog dlg;
        // Shows that the hook was called; without it the test could pass with none of the checks
        // in the hook run.
        bool ran = false;
        dlg.m_onInit = [&](CViewDialog& d) {
            ran = true;
            ExpectControlMadeInItsPlace(d);
            d.EndDialog(IDOK);
        };
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_TRUE(ran);
        // The dialog object is still alive here, but its window is gone, and the site pointer must
        // have been cleared with it.
        EXPECT_EQ(nullptr, dlg.m_view.m_pCtrlSite);
    }
    {
        SCOPED_TRACE("made at its place");
        CViewDialog dlg;
        bool ran = false;
        dlg.m_onInit = [&](CViewDialog& d) {
            ran = true;
            ExpectControlMadeInItsPlace(d);
        };
        // CreateAt returns with the dialog still open, so this hook does not call EndDialog and
        // the test destroys the window itself.
        ASSERT_TRUE(dlg.CreateAt(IDD_WITH_CONTROL, nullptr, CRect(20, 20, 520, 420)));
        EXPECT_TRUE(ran);
        dlg.DestroyWindow();
        EXPECT_EQ(nullptr, dlg.m_view.m_pCtrlSite);
    }
}

TEST(Containment, CreateControlMakesAControlOwnedByItsWindow)
{
    AfxEnableControlContainer();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"容器", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    CWnd view;
    ASSERT_TRUE(view.CreateControl(CLSID_EcgViewer, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 77));
    EXPECT_EQ(77, view.GetDlgCtrlID());
    // The two literals join into one list of two codes: a short for the item, 2, then an unsigned
    // long for the colour, 0x123456.
    static const BYTE kShortColour[] = VTS_I2 VTS_UI4;
    short result = 0;
    EXPECT_EQ(S_OK, view.InvokeHelper(ECGDISPID_SetItemColor, DISPATCH_METHOD, VT_I2, &result, kShortColour, 2, 0x123456ul));
    static const BYTE kShort[] = VTS_I2;
    unsigned long colour = 0;
    EXPECT_EQ(S_OK, view.InvokeHelper(ECGDISPID_GetItemColor, DISPATCH_METHOD, VT_UI4, &colour, kShort, 2));
    EXPECT_EQ(0x123456ul, colour);
    // Destroying the parent takes the child control with it. The view object must then hold
    // neither window nor site, and a later call must report E_UNEXPECTED instead of using a
    // released control.
    parent.DestroyWindow();
    EXPECT_EQ(nullptr, view.m_hWnd);
    EXPECT_EQ(nullptr, view.m_pCtrlSite);
    EXPECT_EQ(E_UNEXPECTED, view.InvokeHelper(ECGDISPID_GetItemColor, DISPATCH_METHOD, VT_UI4, &colour, kShort, 2));
}

TEST(Containment, UnregisteredClassFailsTheDialog)
{
    AfxEnableControlContainer();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"容器", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    CWnd view;
    // A made-up class id, so creation has to fail. The view must stay without a window, while the
    // parent is unaffected and still has to be destroyed.
    const CLSID unknown = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_FALSE(view.CreateControl(unknown, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &parent, 5));
    EXPECT_EQ(nullptr, view.m_hWnd);
    parent.DestroyWindow();
}

}  // namespace
