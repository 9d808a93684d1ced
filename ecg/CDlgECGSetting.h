// Tab 1 of the settings dialog: the ECG display settings with a live preview.
#pragma once
#include "Afx.h"
#include "DovarozApi.h"

class DOVAROZ_API CDlgECGSetting : public CDialog
{
    DECLARE_DYNCREATE(CDlgECGSetting)
public:
    enum { IDD = 122 };
    CDlgECGSetting();
    ~CDlgECGSetting() override;

    // The store's result; 5702 on success.
    int SaveECGSetting();
    // Reloads from the store, clears the changed flag and notifies; always 1.
    int LoadECGSetting();
    void MarkChanged();

    int m_bChanged = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void SetChanged(int bChanged);
    DECLARE_MESSAGE_MAP()
};
