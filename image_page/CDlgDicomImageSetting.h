// Tab 0 of the settings dialog: the DICOM display settings of one modality at a time.
#pragma once
#include "Afx.h"
#include "DovarozApi.h"

class DOVAROZ_API CDlgDicomImageSetting : public CDialog
{
    DECLARE_DYNCREATE(CDlgDicomImageSetting)
public:
    enum { IDD = 112 };
    CDlgDicomImageSetting();
    ~CDlgDicomImageSetting() override;

    // 5702 when the settings were written, 5703 when they were not.
    int SaveModalitySettings();
    // Reloads the current modality from the store, clears the changed flag and notifies.
    void ReloadModalitySettings();
    // Sets the changed flag and tells the main dialog.
    void MarkChanged();

    BOOL m_bSettingChanged = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void SetChanged(BOOL bChanged);
    DECLARE_MESSAGE_MAP()
};
