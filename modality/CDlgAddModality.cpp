/*
 * Moves modalities between two list boxes and stores the resulting list on request. OnInitDialog
 * fills both boxes from the catalog, split by modalityList; the add and remove handlers take the
 * selection through GetSelectedModality and shift one entry with MoveModality, which raises
 * listChanged. That flag decides how closing goes: with it clear nothing is written, with it set
 * OK saves and OnCancel asks first. Until SaveModalityList reads the existing box back, the edits
 * live in the boxes alone and modalityList keeps the caller's input.
 */
#include "CDlgAddModality.h"
#include "CDarkPalette.h"
#include "DovarozMessageBox.h"
#include "CModalityCatalog.h"
#include "DovarozMessages.h"
#include "Duzorivu.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CDlgAddModality, CGnomeDialog)

BEGIN_MESSAGE_MAP(CDlgAddModality, CGnomeDialog)
    ON_BN_CLICKED(IDC_BTN_ADD_MODALITY, &CDlgAddModality::AddSelectedModality)
    ON_LBN_DBLCLK(IDC_LIST_MODALITY_AVAILABLE, &CDlgAddModality::AddSelectedModality)
    ON_BN_CLICKED(IDC_BTN_REMOVE_MODALITY, &CDlgAddModality::RemoveSelectedModality)
    ON_LBN_DBLCLK(IDC_LIST_MODALITY_EXISTING, &CDlgAddModality::RemoveSelectedModality)
    ON_BN_CLICKED(IDOK, &CDlgAddModality::OnBnClickedOk)
    ON_BN_CLICKED(IDC_BTN_ADD_MODALITY_CANCEL, &CDlgAddModality::OnBnClickedAddModalityCancel)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgAddModality::CDlgAddModality(CWnd* pParent)
    : CGnomeDialog(IDD, pParent), m_registration(WM_SET_ADD_MODALITY_HWND) {}

// Both values must be in place before DoModal, because OnInitDialog splits the rows by
// modalityList. After the default constructor the caller fills the public members instead.
CDlgAddModality::CDlgAddModality(CWnd* pParent, const CStringArray& modalities, const CString& strCurrent)
    : CGnomeDialog(IDD, pParent), modalityList(modalities), currentModalityText(strCurrent),
      m_registration(WM_SET_ADD_MODALITY_HWND)
{
}

CDlgAddModality::~CDlgAddModality() = default;

void CDlgAddModality::DoDataExchange(CDataExchange* pDX)
{
    CGnomeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_MODALITY_AVAILABLE, m_listAvailable);
    DDX_Control(pDX, IDC_LIST_MODALITY_EXISTING, m_listExisting);
    DDX_Control(pDX, IDC_BTN_ADD_MODALITY, m_btnAdd);
    DDX_Control(pDX, IDC_BTN_REMOVE_MODALITY, m_btnRemove);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_BTN_ADD_MODALITY_CANCEL, m_btnCancel);
}

BOOL CDlgAddModality::PreTranslateMessage(MSG* pMsg)
{
    // Messages can pass through here before OnInitDialog has created the tooltip, or after its
    // creation failed, so its window is tested first.
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(pMsg);
    return CGnomeDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgAddModality::OnInitDialog()
{
    // The base call comes first: the steps below use the list and button members, which
    // DoDataExchange binds to their controls.
    CGnomeDialog::OnInitDialog();
    m_registration.Register(m_hWnd);
    FillModalityLists();

    if (m_toolTip.Create(this)) {
        m_toolTip.AddTool(&m_btnAdd, L"添加设备");
        m_toolTip.AddTool(&m_btnRemove, L"删除设备");
        m_toolTip.Activate(TRUE);
    }
    for (CMultiModeButton* pButton : {&m_btnAdd, &m_btnRemove, &m_btnOK, &m_btnCancel}) {
        pButton->setTextColor(CDarkPalette::Text);
        pButton->setBKColor(CDarkPalette::Button);
    }
    m_skinAvailable.SkinWindow(&m_listAvailable);
    m_skinExisting.SkinWindow(&m_listExisting);

    // Filling the boxes is no edit; from here on only MoveModality sets the flag.
    listChanged = 0;
    return TRUE;
}

void CDlgAddModality::OnDestroy()
{
    CGnomeDialog::OnDestroy();
    m_registration.Unregister();
}

void CDlgAddModality::FillModalityLists()
{
    m_listAvailable.ResetContent();
    m_listExisting.ResetContent();
    // Only table entries are shown: a name of modalityList that is not in the table is in neither.
    for (int i = 0; i < CModalityCatalog::ModalityCodeCount; ++i) {
        LPCWSTR pszCode = CModalityCatalog::ModalityCode(i);
        // The outer loop walks the catalog, not modalityList, so a name that occurs twice in
        // modalityList still gives one row. The comparison is case-sensitive.
        bool bInUse = false;
        for (INT_PTR j = 0; j < modalityList.GetSize() && !bInUse; ++j)
            bInUse = modalityList[j] == pszCode;
        (bInUse ? m_listExisting : m_listAvailable).AddString(pszCode);
    }
    m_listAvailable.SetCurSel(-1);
    m_listExisting.SetCurSel(-1);
}

int CDlgAddModality::ShowMessage(LPCWSTR pszText, UINT nStyle)
{
    return DovarozMessageBox(this, pszText, nStyle);
}

// nIndex must be the row of strText in the source list, and strText a copy taken earlier, since
// the row is deleted before the text is added to the other list.
void CDlgAddModality::MoveModality(CListBox& from, int nIndex, CListBox& to, const CString& strText)
{
    from.DeleteString(nIndex);
    from.SetCurSel(-1);
    to.AddString(strText);
    // The row is looked up by its text because a sorting list box need not put it at the end.
    int nFound = to.FindStringExact(-1, strText);
    to.SetCurSel(nFound == LB_ERR ? 0 : nFound);
    // The flag is not taken back: adding a modality and removing it again still counts as a
    // change, so OK writes the list.
    listChanged = 1;
}

BOOL CDlgAddModality::GetSelectedModality(CListBox& list, LPCWSTR pszNoSelection, LPCWSTR pszEmpty, int& nSel,
                                          CString& strText)
{
    // nSel is written even when the call refuses, so callers must go by the return value and not
    // by the index.
    nSel = list.GetCurSel();
    if (nSel == LB_ERR) {
        ShowMessage(pszNoSelection, MB_ICONINFORMATION);
        return FALSE;
    }
    list.GetText(nSel, strText);
    if (strText.IsEmpty()) {
        ShowMessage(pszEmpty, MB_ICONINFORMATION);
        return FALSE;
    }
    return TRUE;
}

void CDlgAddModality::AddSelectedModality()
{
    int nSel = LB_ERR;
    CString strText;
    if (GetSelectedModality(m_listAvailable, L"请选择要添加的设备", L"添加设备失败！", nSel, strText))
        MoveModality(m_listAvailable, nSel, m_listExisting, strText);
}

void CDlgAddModality::RemoveSelectedModality()
{
    int nSel = LB_ERR;
    CString strText;
    if (!GetSelectedModality(m_listExisting, L"请选择要删除的设备", L"删除设备失败！", nSel, strText))
        return;
    CString strMessage;
    // This test precedes the one for the modality in use, so the general device gets this message
    // even while it is the one being edited.
    if (strText == CModalityCatalog::kGeneralDisplayName) {
        strMessage.Format(L"不能删除%s", CModalityCatalog::kGeneralDisplayName);
        ShowMessage(strMessage, MB_ICONINFORMATION);
        return;
    }
    if (strText == currentModalityText) {
        strMessage.Format(L"设备%s正在使用，不能删除！", strText.GetString());
        ShowMessage(strMessage, MB_ICONINFORMATION);
        return;
    }
    if (ShowMessage(L"确定删除吗？", MB_YESNO) != IDYES)
        return;
    MoveModality(m_listExisting, nSel, m_listAvailable, strText);
}

// Names and keys are collected in the row order of the box: the caller gets display names in
// modalityList, the store gets keys. First records are written before the list, so a failed list
// write can leave new records behind.
BOOL CDlgAddModality::SaveModalityList()
{
    CWaitCursor wait;
    // Rebuilt from nothing on each attempt, so a retry after a failed save does not double the
    // entries.
    modalityList.RemoveAll();
    AddedModalityList keys;
    for (int i = 0; i < m_listExisting.GetCount(); ++i) {
        CString strName;
        m_listExisting.GetText(i, strName);
        modalityList.Add(strName);
        CString strKey = CModalityCatalog::KeyFromDisplayName(strName);
        keys.Add(strKey);
        // A failed write of a first record is not reported: the list is still written.
        CModalityCatalog::EnsureFirstSettings(strKey);
    }
    if (XMLSetDICOMAddedModality(&keys) != STORE_SET_OK) {
        ShowMessage(L"保存设备失败！", MB_ICONINFORMATION);
        return FALSE;
    }
    return TRUE;
}

void CDlgAddModality::OnBnClickedOk()
{
    if (!listChanged) {
        EndDialog(IDOK);
        return;
    }
    // After a failed save the dialog stays open: the user may try again or cancel.
    if (SaveModalityList())
        EndDialog(IDOK);
}

// The Cancel button drops moved entries without a question, even with listChanged set; the
// question belongs to OnCancel.
void CDlgAddModality::OnBnClickedAddModalityCancel() { EndDialog(IDCANCEL); }

void CDlgAddModality::OnCancel()
{
    if (!listChanged) {
        EndDialog(IDCANCEL);
        return;
    }
    // Yes saves and ends with IDOK, so the caller rebuilds its combo just as after the OK button.
    // Any other answer ends with IDCANCEL and writes nothing.
    if (ShowMessage(L"设置信息已经改变，确定保存吗？", MB_YESNO) != IDYES) {
        EndDialog(IDCANCEL);
        return;
    }
    // A failed save keeps the dialog open, as after OK: ending with IDOK would make the page show,
    // and report as saved, a list the store does not hold.
    if (SaveModalityList())
        EndDialog(IDOK);
}
