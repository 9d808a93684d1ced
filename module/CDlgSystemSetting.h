// The "系统设置" dialog the host opens: the local workstation settings in its top band, the image
// and ECG pages under a tab control, Apply/OK/Cancel, and the change tracking of all three groups.
#pragma once
#include "CDlgDicomImageSetting.h"
#include "CDlgECGSetting.h"
#include "DovarozApi.h"
#include "DovarozMessages.h"
#include "CSettingGroup.h"
#include "CRangeField.h"
#include "CColorTabCtrl.h"
#include "CDpiScale.h"
#include "CGnomeDialog.h"
#include "CMultiModeButton.h"
#include "CRangeEdit.h"
#include "CSxGroupBox.h"

class DOVAROZ_API CDlgSystemSetting : public CGnomeDialog
{
    DECLARE_DYNAMIC(CDlgSystemSetting)
public:
    enum { IDD = 110 };

    explicit CDlgSystemSetting(CWnd* pParent = nullptr);
    ~CDlgSystemSetting() override;

    // Saves every changed group: 5702 when everything was written, else the first failure's code.
    long SaveDovaroz();
    // Reverts every changed group to the stored values.
    void CancelDovaroz();
    // 1 while anything is unsaved, else 0.
    int IsDovarozChanged();
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSystemSettingApply();
    afx_msg void OnSystemSettingCancel();
    afx_msg void OnSystemSettingOk();
    afx_msg void OnEnChangeVezEditDovarozLockTime();
    afx_msg void OnEnChangeVezEditDovarozPatRecordMax();
    afx_msg void OnEnChangeVezEditDovarozStudyRefreshTime();
    afx_msg void OnEnKillfocusVezEditDovarozLockTime();
    afx_msg void OnEnKillfocusVezEditDovarozPatRecordMax();
    afx_msg void OnEnKillfocusVezEditDovarozStudyRefreshTime();
    afx_msg void OnTcnSelchangeVezTabSystemSettingTab(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnUpdateDovarozChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetDlgAddModalityHwnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetDlgApplyOtherModalityHwnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetDlgDICOMLoadSettingHwnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetDlgDICOMColorHwnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetDlgDICOMFontHwnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClosePopupDlg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseDlg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEnterKeyDown(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void LoadLocalSetting();
    long SaveLocalSetting();
    void ClosePopupDlg();
    // A popup of this dialog: a live window of this thread owned by the dialog (popups opened from a
    // page are owned by the page's top-level window, this dialog). Only such a window is registered,
    // shown, hidden or closed: a handle sent by another program, or one left behind by a popup that
    // is gone and since reused by an unrelated window, is ignored.
    BOOL IsOwnPopup(HWND hWnd) const;
    LRESULT RegisterPopup(HWND& hSlot, WPARAM wParam);
    // The two checks of a range edit: while typing only a value above the range is replaced, on
    // leaving any value outside it (or 0).
    void CheckEditOnChange(CRangeField& field);
    void CheckEditOnKillFocus(CRangeField& field);
    int ShowMessage(LPCWSTR pszText, UINT nStyle);
    void LayOut();
    // Where LayOut will put the pages, worked out as the dialog is made, before its controls exist:
    // the client size KeepLayoutRoom will leave, and the height of the tab row that a tab control
    // made as the template makes 3048, with the title font, reports.
    CRect PageRectAtOpening() const;
    // The band's title font, as tall as the screen's DPI makes 16 pixels of a 96 DPI screen.
    void MakeTitleFont();
    static void CreateTitleFont(CFont& font, const CDpiScale& dpi);
    // The client at least as large as the layouts' room at the dialog's DPI.
    void KeepLayoutRoom();
    CDpiScale m_dpi;  // of the dialog's window: taken as it is made, and again when the DPI changes

public:
    // The two pages are constructed first and destroyed last.
    CDlgDicomImageSetting m_pageDicomImage;
    CDlgECGSetting m_pageECG;

    // The controls and the state of the dialog, in declaration order.
    CSxGroupBox m_grpLocalInfo;
    CStatic m_stLocalInfoTitle;
    CStatic m_stLockTime;
    CRangeEdit m_editLockTime;
    CStatic m_stPatRecordMax;
    CRangeEdit m_editPatRecordMax;
    CStatic m_stStudyRefreshTime;
    CRangeEdit m_editStudyRefreshTime;
    CColorTabCtrl m_tabSetting;
    CMultiModeButton m_btnApply;
    CMultiModeButton m_btnCancel;
    HWND m_hDlgAddModality = nullptr;
    HWND m_hDlgApplyOtherModality = nullptr;
    HWND m_hDlgDICOMLoadSetting = nullptr;
    HWND m_hDlgDICOMColor = nullptr;
    HWND m_hDlgDICOMFont = nullptr;
    CMultiModeButton m_btnOK;
    int m_bLocalChanged = 0;
    CFont m_fontTitle;

private:
    CSettingGroup m_local;  // keeps m_bLocalChanged and tells of saves
    CRangeField m_fieldLockTime, m_fieldPatRecordMax, m_fieldStudyRefreshTime;
};
