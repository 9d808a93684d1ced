// "应用到其他设备" (template 114): the site's other modalities with check boxes; OK copies the
// stored settings record of the modality being edited, whole, to every checked one.
//
// Use (the image page's "应用到..." button, after the page has saved or reloaded its edits):
//     CDlgApplyOtherModality dlg(this, namesOfTheOtherComboItems, textOfTheCurrentItem);
//     if (dlg.DoModal() == IDOK)
//         ... send WM_SETTING_SAVED (1, 0) to the application's main window ...
// - modalityList: the display names of the page's modalities except the one being edited.
// - currentModalityText: the display name of the modality being edited, the source.
// - IDOK: every checked modality was written (the dialog has sent WM_SETTING_SAVED (1, 0) to the
//   application's main window), or none was checked. IDCANCEL: this opening wrote nothing,
//   unless an earlier OK reported failing targets (the others stay written).
// - targetKeys: after IDOK, the keys that were written (empty when none was checked).
//
// While its window exists the dialog is registered with the settings dialog: it sends
// WM_SET_APPLY_OTHER_MODALITY_HWND with its window from OnInitDialog and with 0 from OnDestroy to
// the window the system reports as its parent (its owner, the settings dialog).
#pragma once
#include "CCustomCheckListBox.h"
#include "CGnomeDialog.h"
#include "CMultiModeButton.h"
#include "CPopupRegistration.h"
#include "CSkinScrollWnd.h"
#include "DovarozApi.h"

class DOVAROZ_API CDlgApplyOtherModality : public CGnomeDialog
{
    DECLARE_DYNAMIC(CDlgApplyOtherModality)
public:
    enum { IDD = 114 };

    explicit CDlgApplyOtherModality(CWnd* pParent = nullptr);
    CDlgApplyOtherModality(CWnd* pParent, const CStringArray& modalities, const CString& strCurrent);
    ~CDlgApplyOtherModality() override;

    CStringArray modalityList;
    CString currentModalityText;
    CStringArray targetKeys;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnBnClickedOk();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Copies the source's record to every target key; TRUE when every write succeeded. Each
    // failure has shown its message.
    BOOL ApplyToTargets();
    int ShowMessage(LPCWSTR pszText);

    CCustomCheckListBox m_listTargets;
    CMultiModeButton m_btnOK;
    CMultiModeButton m_btnCancel;
    CSkinScrollWnd m_skinTargets;
    CPopupRegistration m_registration;
};
