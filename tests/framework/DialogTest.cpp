// Dialogs from templates: the framework's modal loop offers every message to PreTranslateMessage,
// data exchange binds controls to members, modal and modeless dialogs start and end as they should.
#include "Afx.h"
#include "FrameworkTestIds.h"
#include "MessageRecorder.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// Records what the framework does to a dialog: keys offered, initialisations, edit changes, the
// owner's state and the final destroy call. Tests put their steps in m_onInit, which runs inside
// OnInitDialog when the controls are bound, and read the records after the dialog has ended.
class CProbeDialog : public CDialog
{
public:
    explicit CProbeDialog(CWnd* pParent = nullptr) : CDialog(IDD_PROBE, pParent) {}
    CEdit m_edit;
    CComboBox m_combo;
    CListBox m_list;
    CSliderCtrl m_slider;
    CListCtrl m_listView;
    int m_nInit = 0;
    int m_nEditChanges = 0;
    // Set before the dialog starts to make data exchange ask for a control the template does not
    // have; m_missing is the member that must stay unbound.
    bool m_bBindMissing = false;
    CEdit m_missing;
    std::vector<UINT> m_keysSeen;  // WM_KEYDOWN keys PreTranslateMessage saw
    std::function<void(CProbeDialog&)> m_onInit;
    // The owner's handle and enabled state are taken during OnInitDialog, since DoModal has
    // enabled the owner again by the time it returns.
    HWND m_ownerAtInit = nullptr;
    BOOL m_ownerEnabledAtInit = TRUE;
    bool m_bNcDestroyed = false;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            m_keysSeen.push_back(static_cast<UINT>(pMsg->wParam));
        // The base result must be passed on: TRUE tells the loop that the message is used up, and
        // the base class is what turns Escape into a cancel.
        return CDialog::PreTranslateMessage(pMsg);
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_PROBE_EDIT, m_edit);
        DDX_Control(pDX, IDC_PROBE_COMBO, m_combo);
        DDX_Control(pDX, IDC_PROBE_LIST, m_list);
        DDX_Control(pDX, IDC_PROBE_SLIDER, m_slider);
        DDX_Control(pDX, IDC_PROBE_LISTVIEW, m_listView);
        if (m_bBindMissing)
            DDX_Control(pDX, IDC_PROBE_MISSING, m_missing);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        ++m_nInit;
        m_ownerAtInit = ::GetWindow(m_hWnd, GW_OWNER);
        // Without an owner there is nothing to disable, so the value stays TRUE.
        m_ownerEnabledAtInit = m_ownerAtInit ? ::IsWindowEnabled(m_ownerAtInit) : TRUE;
        if (m_onInit)
            m_onInit(*this);
        return TRUE;
    }
    afx_msg void OnEditChange() { ++m_nEditChanges; }
    void PostNcDestroy() override { m_bNcDestroyed = true; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CProbeDialog, CDialog)
    ON_EN_CHANGE(IDC_PROBE_EDIT, &CProbeDialog::OnEditChange)
END_MESSAGE_MAP()

TEST(DialogTest, ModalLoopOffersEveryMessageToPreTranslateMessage)
{
    MessageRecorder owner;
    CWnd ownerWnd;
    ASSERT_TRUE(ownerWnd.Attach(owner.hwnd()));
    CProbeDialog dlg(&ownerWnd);
    dlg.m_onInit = [](CProbeDialog& d) {
        // As a user would: a key in the edit, then Escape, each posted to the focused control.
        HWND hEdit = d.m_edit.m_hWnd;
        ::SetFocus(hEdit);
        ::PostMessageW(hEdit, WM_KEYDOWN, 'A', 0);
        ::PostMessageW(hEdit, WM_CHAR, 'A', 0);
        ::PostMessageW(hEdit, WM_KEYDOWN, VK_ESCAPE, 0);
    };
    INT_PTR result = dlg.DoModal();
    // Detached before the checks, because a failed ASSERT or the end of the test would otherwise
    // destroy ownerWnd while it is still tied to the recorder's window.
    ownerWnd.Detach();
    EXPECT_EQ(IDCANCEL, result);  // Escape went through IsDialogMessage to OnCancel
    // Three messages were posted but only two entries are expected, as WM_CHAR is not recorded. A
    // key offered twice would also fail here.
    EXPECT_EQ((std::vector<UINT>{'A', VK_ESCAPE}), dlg.m_keysSeen);
    EXPECT_EQ(1, dlg.m_nInit);
    EXPECT_EQ(owner.hwnd(), dlg.m_ownerAtInit);
    EXPECT_FALSE(dlg.m_ownerEnabledAtInit);  // the owner is disabled while the dialog runs
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));  // and enabled again after
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_TRUE(dlg.m_bNcDestroyed);
}

TEST(DialogTest, EndDialogFromInitDialogEndsWithItsResult)
{
    CProbeDialog dlg;
    // Ends the dialog before its loop has handled any input. 4321 differs from IDOK and IDCANCEL,
    // so it can only have come from this call.
    dlg.m_onInit = [](CProbeDialog& d) { d.EndDialog(4321); };
    EXPECT_EQ(4321, dlg.DoModal());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(DialogTest, DataExchangeBindsEveryControlToItsMember)
{
    CProbeDialog dlg;
    // Starts at -1 so that a hook that never ran cannot pass for a count of changes.
    int nChangesAtInit = -1;
    dlg.m_onInit = [&](CProbeDialog& d) {
        EXPECT_EQ(::GetDlgItem(d.m_hWnd, IDC_PROBE_EDIT), d.m_edit.m_hWnd);
        // Looks up the object from the window handle and compares addresses: the handle must lead
        // to this very member, not to some temporary wrapper.
        EXPECT_EQ(&d.m_combo, CWnd::FromHandlePermanent(::GetDlgItem(d.m_hWnd, IDC_PROBE_COMBO)));
        EXPECT_EQ(&d.m_list, CWnd::FromHandlePermanent(::GetDlgItem(d.m_hWnd, IDC_PROBE_LIST)));
        EXPECT_EQ(&d.m_slider, CWnd::FromHandlePermanent(::GetDlgItem(d.m_hWnd, IDC_PROBE_SLIDER)));
        EXPECT_EQ(&d.m_listView, CWnd::FromHandlePermanent(::GetDlgItem(d.m_hWnd, IDC_PROBE_LISTVIEW)));
        // The bound members drive the real controls.
        d.m_combo.AddString(L"点");
        d.m_combo.AddString(L"线");
        d.m_combo.SetCurSel(1);
        CString text;
        d.m_combo.GetLBText(d.m_combo.GetCurSel(), text);
        EXPECT_STREQ(L"线", text.GetString());
        // The range comes first: a slider limits its position to the current range, and the
        // default upper end of 100 would cut 250 down.
        d.m_slider.SetRange(0, 400);
        d.m_slider.SetPos(250);
        EXPECT_EQ(250, d.m_slider.GetPos());
        d.m_listView.InsertColumn(0, L"可用病人信息", LVCFMT_LEFT, 100);
        d.m_listView.InsertItem(0, L"Patient ID");
        d.m_listView.SetItemData(0, 0x00100020);
        EXPECT_EQ(0x00100020u, d.m_listView.GetItemData(0));
        EXPECT_STREQ(L"Patient ID", d.m_listView.GetItemText(0, 0).GetString());
        // A second exchange keeps the bindings.
        EXPECT_TRUE(d.UpdateData(FALSE));
        // Setting the text notifies the dialog before the call returns, so the counter can be read
        // on the next line. It must be 1, which also shows that the second exchange caused no
        // change of its own.
        d.m_edit.SetWindowText(L"123");
        nChangesAtInit = d.m_nEditChanges;
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, nChangesAtInit);  // EN_CHANGE reached the dialog's map
    EXPECT_EQ(nullptr, dlg.m_edit.m_hWnd);  // unbound when the window went
}

TEST(DialogTest, BindingAMissingControlIsReported)
{
    CProbeDialog dlg;
    dlg.m_bBindMissing = true;
    // Starts as TRUE, so only UpdateData itself can make it FALSE. The exchange at start-up has
    // already met the missing control by then, and the hook must still be reached.
    BOOL bSecondExchange = TRUE;
    dlg.m_onInit = [&](CProbeDialog& d) {
        bSecondExchange = d.UpdateData(FALSE);
        d.EndDialog(IDOK);
    };
    dlg.DoModal();
    EXPECT_FALSE(bSecondExchange);
    EXPECT_EQ(nullptr, dlg.m_missing.m_hWnd);
}

TEST(DialogTest, ModelessDialogLivesUntilDestroyed)
{
    MessageRecorder parent;
    CWnd parentWnd;
    ASSERT_TRUE(parentWnd.Attach(parent.hwnd()));
    CProbeDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_PROBE, &parentWnd));
    // Create runs OnInitDialog before it returns, so no message loop is needed to see the count.
    EXPECT_EQ(1, dlg.m_nInit);
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    EXPECT_EQ(parent.hwnd(), ::GetWindow(dlg.m_hWnd, GW_OWNER));
    EXPECT_TRUE(IsWindowEnabled(parent.hwnd()));  // modeless: the owner stays usable
    // Keys reach PreTranslateMessage through the host's loop.
    SetPumpFilter(AfxPreTranslateMessage);
    // Posted, not sent, because only queued messages pass through the pump and its filter. The
    // filter is removed right after pumping so that it does not act on later tests.
    PostMessageW(dlg.m_edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    PumpPending();
    SetPumpFilter(nullptr);
    EXPECT_EQ(std::vector<UINT>{VK_RETURN}, dlg.m_keysSeen);
    // There is no modal loop to end, so the window stays until this call, which must also clear
    // m_hWnd and reach PostNcDestroy.
    dlg.DestroyWindow();
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_TRUE(dlg.m_bNcDestroyed);
    parentWnd.Detach();
}

TEST(DialogTest, AMissingTemplateFailsCleanly)
{
    // The same object tries both ways of starting: DoModal reports failure with -1 and Create with
    // FALSE. The first failure must leave the object fit for the second attempt.
    CDialog dlg(4242);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_FALSE(dlg.Create(4242));
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

}  // namespace
