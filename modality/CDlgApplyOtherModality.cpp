/*
 * Copies one modality's stored settings record to the modalities checked in a list. OnInitDialog
 * lists modalityList, OnBnClickedOk turns the checked rows into targetKeys, and ApplyToTargets
 * reads the source record once and writes it to each key. The main window is told and the dialog
 * ends only when every write succeeded; with nothing checked it ends without touching the store.
 */
#include "CDlgApplyOtherModality.h"
#include "CDarkPalette.h"
#include "CSettingGroup.h"
#include "DovarozMessageBox.h"
#include "CModalityCatalog.h"
#include "DovarozMessages.h"
#include "Duzorivu.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CDlgApplyOtherModality, CGnomeDialog)

BEGIN_MESSAGE_MAP(CDlgApplyOtherModality, CGnomeDialog)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDOK, &CDlgApplyOtherModality::OnBnClickedOk)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgApplyOtherModality::CDlgApplyOtherModality(CWnd* pParent)
    : CGnomeDialog(IDD, pParent), m_registration(WM_SET_APPLY_OTHER_MODALITY_HWND) {}

CDlgApplyOtherModality::CDlgApplyOtherModality(CWnd* pParent, const CStringArray& modalities,
                                               const CString& strCurrent)
    : CGnomeDialog(IDD, pParent), modalityList(modalities), currentModalityText(strCurrent),
      m_registration(WM_SET_APPLY_OTHER_MODALITY_HWND)
{
}

CDlgApplyOtherModality::~CDlgApplyOtherModality() = default;

void CDlgApplyOtherModality::DoDataExchange(CDataExchange* pDX)
{
    CGnomeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_TARGET_MODALITY, m_listTargets);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

BOOL CDlgApplyOtherModality::OnInitDialog()
{
    CGnomeDialog::OnInitDialog();
    m_registration.Register(m_hWnd);
    m_listTargets.ResetContent();
    for (INT_PTR i = 0; i < modalityList.GetSize(); ++i)
        m_listTargets.AddString(modalityList[i]);  // the list sorts them; none starts checked
    for (CMultiModeButton* pButton : {&m_btnOK, &m_btnCancel}) {
        pButton->setTextColor(CDarkPalette::Text);
        pButton->setBKColor(CDarkPalette::Button);
    }
    m_skinTargets.SkinWindow(&m_listTargets);
    return TRUE;
}

void CDlgApplyOtherModality::OnDestroy()
{
    CGnomeDialog::OnDestroy();
    m_registration.Unregister();
}

HBRUSH CDlgApplyOtherModality::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The base call supplies the brush that stays in force when the palette returns none for this
    // kind of control.
    HBRUSH hbr = CGnomeDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // The label is drawn white straight onto the dialog's own background.
    if (HBRUSH hLabel = CDarkPalette::Get().CtlColor(*pDC, nCtlColor, GetDlgBKColor(), CDarkPalette::Edit,
                                                     CDarkPalette::Labels))
        hbr = hLabel;
    return hbr;
}

int CDlgApplyOtherModality::ShowMessage(LPCWSTR pszText)
{
    return DovarozMessageBox(this, pszText);
}

void CDlgApplyOtherModality::OnBnClickedOk()
{
    CWaitCursor wait;
    // Collected afresh on each OK, so a second try after a failure follows the current check marks
    // and holds no key twice.
    targetKeys.RemoveAll();
    for (int i = 0; i < m_listTargets.GetCount(); ++i) {
        // Any check state other than 1 leaves the row out.
        if (m_listTargets.GetCheck(i) != 1)
            continue;
        CString strName;
        m_listTargets.GetText(i, strName);
        targetKeys.Add(CModalityCatalog::KeyFromDisplayName(strName));
    }
    // An empty selection counts as success; the caller recognises it by the empty targetKeys.
    if (targetKeys.IsEmpty()) {
        EndDialog(IDOK);
        return;
    }
    // After a reported failure the dialog stays open; OK again writes every checked target again.
    if (!ApplyToTargets())
        return;
    // Sent once after the last write, not per target, and before the dialog ends.
    CSettingGroup::TellMainWindow(SETTING_GROUP_IMAGE);
    EndDialog(IDOK);
}

BOOL CDlgApplyOtherModality::ApplyToTargets()
{
    // The source is the stored record, not what the page shows, so edits the page has not saved
    // are not copied. It is read before the first write: if that fails, no target is changed.
    CString strSourceKey = CModalityCatalog::KeyFromDisplayName(currentModalityText);
    DicomModalityInfo info;
    if (XMLGetDICOMModalityInfo(strSourceKey, &info) != STORE_GET_OK) {
        ShowMessage(L"无法获得当前设备的设置信息，应用到其它设备失败！");
        return FALSE;
    }
    // The record goes out exactly as read, headerFlag included.
    BOOL bSuccess = TRUE;
    // A failing target does not stop the loop. With three targets of which the second fails, the
    // first and third are written, one message appears and the result is FALSE.
    for (INT_PTR i = 0; i < targetKeys.GetSize(); ++i) {
        if (XMLSetDICOMModalityInfo(targetKeys[i], &info) == STORE_SET_OK)
            continue;
        CString strMessage;
        strMessage.Format(L"应用到%s失败！", CModalityCatalog::DisplayNameFromKey(targetKeys[i]).GetString());
        ShowMessage(strMessage);
        bSuccess = FALSE;
    }
    return bSuccess;
}
