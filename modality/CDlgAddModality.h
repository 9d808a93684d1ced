// "添加/删除设备" (template 111): the modalities that can still be added on the left, those the
// site uses on the right, moved between the two by the arrow buttons or a double-click. OK writes
// the new list of modalities to the store, after giving every listed modality without stored
// settings its first record.
//
// Use (the image page's "添加/删除设备..." button):
//     CDlgAddModality dlg(this, namesOfTheComboItems, textOfTheCurrentItem);
//     if (dlg.DoModal() == IDOK)
//         ... rebuild the combo from dlg.modalityList, in its order ...
// - modalityList, in: the display names the page shows ("CT", "通用设备", ...); out, after IDOK:
//   the list the page shall show (the sorted list of existing devices when it changed; the input
//   unchanged when it did not). After any other result it is not meaningful.
// - currentModalityText: the display name being edited on the page; it cannot be removed.
// - IDOK: the store holds the list (or nothing changed and nothing was written). IDCANCEL:
//   nothing was written by this opening, unless an earlier OK failed half-way (default records).
//
// While its window exists the dialog is registered with the settings dialog: it sends
// WM_SET_ADD_MODALITY_HWND with its window from OnInitDialog and with 0 from OnDestroy to the
// window the system reports as its parent (its owner, the settings dialog).
#pragma once
#include "CGnomeDialog.h"
#include "CMultiModeButton.h"
#include "CPopupRegistration.h"
#include "CSkinScrollWnd.h"
#include "DovarozApi.h"
#include <cstdint>

class DOVAROZ_API CDlgAddModality : public CGnomeDialog
{
    DECLARE_DYNAMIC(CDlgAddModality)
public:
    enum { IDD = 111 };

    explicit CDlgAddModality(CWnd* pParent = nullptr);
    CDlgAddModality(CWnd* pParent, const CStringArray& modalities, const CString& strCurrent);
    ~CDlgAddModality() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CStringArray modalityList;
    CString currentModalityText;
    // Set when a modality was moved between the lists since the dialog opened.
    int32_t listChanged = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Escape and the close box: asks before changes are dropped.
    void OnCancel() override;

    afx_msg void AddSelectedModality();
    afx_msg void RemoveSelectedModality();
    afx_msg void OnBnClickedOk();
    afx_msg void OnBnClickedAddModalityCancel();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillModalityLists();
    // TRUE when the list was written.
    BOOL SaveModalityList();
    // The selected item and its text; FALSE after the refusal for no selection or an empty text.
    BOOL GetSelectedModality(CListBox& list, LPCWSTR pszNoSelection, LPCWSTR pszEmpty, int& nSel, CString& strText);
    // Moves the text from one list to the other and selects it there.
    void MoveModality(CListBox& from, int nIndex, CListBox& to, const CString& strText);
    int ShowMessage(LPCWSTR pszText, UINT nStyle);

    CListBox m_listAvailable;
    CListBox m_listExisting;
    CMultiModeButton m_btnAdd;
    CMultiModeButton m_btnRemove;
    CMultiModeButton m_btnOK;
    CMultiModeButton m_btnCancel;
    CToolTipCtrl m_toolTip;
    CSkinScrollWnd m_skinAvailable;
    CSkinScrollWnd m_skinExisting;
    CPopupRegistration m_registration;
};
