// The host's ECG window: the ECG viewer control in a window of its own, created by class
// identifier through the framework's control site, with a format chooser. It shows the stored ECG
// settings (format, grid, colours, filter and its parameters) and applies them again whenever the
// host is told they were saved.
#pragma once
#include "Afx.h"
#include "CECGView.h"

class CEcgPreviewWnd : public CWnd
{
public:
    ~CEcgPreviewWnd() override;
    // Creates the window and the control; FALSE when the control cannot be created (not registered).
    BOOL CreatePreview(CWnd* pOwner);
    // One of the control's display formats (2, 8, 14, 20, 26, 32).
    void ShowFormat(short nFormat);
    // Reads the ECG settings from the store, repairs what is out of range as the settings page
    // does, and hands them to the control.
    void ApplyStoredSettings();
    CECGView& Control() { return m_ecg; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnFormatChange();
    DECLARE_MESSAGE_MAP()

private:
    void SelectFormat(short nFormat);
    CECGView m_ecg;
    CComboBox m_format;
    CFont m_font;
};
