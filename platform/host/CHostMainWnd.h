// The demo host's main window: it plays the workstation. It is the application's main window,
// the parent of the settings dialog, and it logs every message the dialog sends it.
#pragma once
#include "Dovaroz.h"
#include <memory>
#include <string>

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
    // The ECG viewer control on its own, in a window of the host; nullptr when it cannot be made.
    CEcgPreviewWnd* OpenEcgPreview();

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
    CListBox m_log;
    CFont m_font;
};
