// The demo host's main window: it plays the workstation. It is the application's main window,
// the parent of the settings dialog, and it logs every message the dialog sends it. It owns the
// DICOM viewer and the ECG window, and tells them when their settings were saved.
#pragma once
#include "Dovaroz.h"
#include <memory>
#include <string>

class CDicomViewerWnd;
class CEcgPreviewWnd;

class CHostMainWnd : public CWnd
{
public:
    CHostMainWnd();
    ~CHostMainWnd() override;
    BOOL CreateMain();

    // Host commands (buttons of the window; the screenshot run calls them directly).
    INT_PTR OpenModal();
    BOOL OpenModeless();
    void CallSaveDovaroz();
    void CallCancelDovaroz();
    void CallIsDovarozChanged();
    void SendClosePopup();
    void SendCloseSetting();
    // The ECG window with the stored settings applied; nullptr when the control cannot be made.
    CEcgPreviewWnd* OpenEcgPreview();
    // The DICOM viewer (made when it is not open), showing the file when one is named.
    CDicomViewerWnd* OpenViewer(const std::wstring& strPath = std::wstring());
    CDicomViewerWnd* GetViewer() const;
    CEcgPreviewWnd* GetEcgWindow() const;

    CDlgSystemSetting* GetSettingDialog() const { return m_pDialog.get(); }
    HWND GetReportedDialog() const { return m_hReportedDialog; }
    void Log(const CString& line);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSettingDlgHwnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSettingSaved(WPARAM wParam, LPARAM lParam);
    afx_msg void OnButton(UINT nID);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void EndModelessIfDone();
    std::unique_ptr<CDlgSystemSetting> m_pDialog;
    bool m_bModeless = false;
    HWND m_hReportedDialog = nullptr;
    std::unique_ptr<CDicomViewerWnd> m_pViewer;
    std::unique_ptr<CEcgPreviewWnd> m_pEcg;
    CListBox m_log;
    CFont m_font;
};
