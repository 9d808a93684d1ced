// A window of the demo host showing the ECG viewer control on its own, outside the settings
// dialog: created by class identifier through the framework's control site, with a format chooser.
#pragma once
#include "Afx.h"

class CEcgPreviewWnd : public CWnd
{
public:
    // Creates the window and the control; FALSE when the control cannot be created (not registered).
    BOOL CreatePreview(CWnd* pOwner);
    // One of the control's display formats (2, 8, 14, 20, 26, 32).
    void ShowFormat(short nFormat);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnFormatChange();
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    CWnd m_ecg;
    CComboBox m_format;
    CFont m_font;
};
