// Tab 1 of the settings dialog: the ECG display settings (lead layout, grid, item colours, noise
// filter, magnifier) with a live preview in the ECG viewer control. The page keeps its own copy of
// the record, loads it at start-up and when the main dialog reverts, marks itself changed on every
// edit and writes the record when the main dialog saves.
#pragma once
#include "Afx.h"
#include "CColorCombo.h"
#include "CColorSliderCtrl.h"
#include "CDpiScale.h"
#include "CECGView.h"
#include "CMultiModeButton.h"
#include "CRangeEdit.h"
#include "CRangeField.h"
#include "CSettingGroup.h"
#include "CSxGroupBox.h"
#include "DovarozApi.h"
#include "StoreRecords.h"

class DOVAROZ_API CDlgECGSetting : public CDialog
{
    DECLARE_DYNCREATE(CDlgECGSetting)
public:
    enum { IDD = 122 };
    // The screen's DPI changed under the page (the dialog passes it on); the next size lays out
    // at it.
    void SetDpi(const CDpiScale& dpi) { m_dpi = dpi; }
    CDlgECGSetting();
    ~CDlgECGSetting() override;

    // Writes the record: the store's result, 5702 on success (the flag is then cleared and the
    // application's main window told); any other code leaves everything as it was.
    int SaveECGSetting();
    // Reads, repairs and shows the stored settings, clears the changed flag and notifies; always 1.
    int LoadECGSetting();
    // Sets the changed flag and tells the main dialog.
    void MarkChanged();

    // Page operations of loading, the filter list and the sliders.
    void UpdateFilterSliders();
    void UpdateFilterControls();
    void ApplyFilterToPreview();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Escape never end an embedded page.
    void OnOK() override {}
    void OnCancel() override {}
    // The layout's place of each control for the page's size, when the page is made at its place.
    BOOL PlaceItem(UINT nID, int cx, int cy, RECT* pRect) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnPaint();
    afx_msg void OnEnChangeMagnifierWidth();
    afx_msg void OnEnChangeMagnifierHeight();
    afx_msg void OnEnKillfocusMagnifierWidth();
    afx_msg void OnEnKillfocusMagnifierHeight();
    afx_msg void OnCbnSelchangeFormat();
    afx_msg void OnCbnSelchangeColorItem();
    afx_msg void OnCbnSelchangeGrid();
    afx_msg void OnCbnSelchangeFilter();
    afx_msg void OnCbnSelchangeZoomRatio();
    afx_msg void OnBnClickedItemColor();
    DECLARE_MESSAGE_MAP()

private:
    CDpiScale m_dpi;  // of the page's window, taken as it is made
    // Places every control for the client area as it is now, each moved only when its place differs.
    void LayOut();
    // Statics draw transparently here: a child whose look changed is repainted through the page.
    void InvalidateControlArea(CWnd& control);
    void SetLabel(CStatic& label, LPCWSTR pszFormat, double value);
    void SetLabel(CStatic& label, int value);
    void SetSlider(CColorSliderCtrl& slider, int nPos);
    // A magnifier edit typed into: only a value above its range is replaced.
    void CheckMagnifierTyped(CRangeField& field);
    // A magnifier edit left: a value in range goes into the record.
    void CheckMagnifierLeft(CRangeField& field, int16_t& nStored);
    EcgFilterParam* CurrentFilterEntry();

    CSxGroupBox m_grpEcgWave;
    CStatic m_stcFormat;
    CColorCombo m_comboFormat;
    CStatic m_stcColorItem;
    CColorCombo m_comboColorItem;
    CStatic m_stcGrid;
    CColorCombo m_comboGrid;
    CStatic m_stcColorSwatch;
    CSxGroupBox m_grpFilter;
    CColorCombo m_comboFilter;
    CStatic m_stcColorLevel;
    CColorSliderCtrl m_sliderColorLevel;
    CColorSliderCtrl m_sliderSmoothness;
    CStatic m_stcSmoothness;
    CStatic m_stcBaseline;
    CColorSliderCtrl m_sliderBaseline;
    CSxGroupBox m_grpSmoothFilter3;
    CStatic m_stcQrsAmplitude;
    CColorSliderCtrl m_sliderQrsAmplitude;
    CStatic m_stcF3ColorLevel;
    CColorSliderCtrl m_sliderF3ColorLevel;
    CStatic m_stcF3Baseline;
    CColorSliderCtrl m_sliderF3Baseline;
    CStatic m_stcGamma;
    CColorSliderCtrl m_sliderGamma;
    CSxGroupBox m_grpMagnifier;
    CStatic m_stcMagnifierWidth;
    CRangeEdit m_editMagnifierWidth;
    CStatic m_stcMagnifierHeight;
    CRangeEdit m_editMagnifierHeight;
    CStatic m_stcZoomRatio;
    CSxGroupBox m_grpPreview;
    CStatic m_stcColorLevelValue;
    CStatic m_stcSmoothnessValue;
    CStatic m_stcBaselineValue;
    CStatic m_stcQrsAmplitudeValue;
    CStatic m_stcF3ColorLevelValue;
    CStatic m_stcF3BaselineValue;
    CStatic m_stcGammaValue;
    CColorCombo m_comboZoomRatio;
    CECGView m_ecgView;
    CMultiModeButton m_btnItemColor;
    CStatic m_stcFilterType;
    EcgSettingInfo m_setting;
    COLORREF m_crCurrent = 0;  // the swatch: the colour of the selected colour item

public:
    // Non-zero while the page holds unsaved edits; read by the main dialog.
    int m_bChanged = 0;

private:
    CSettingGroup m_group;  // keeps m_bChanged and tells of saves
    CRangeField m_fieldMagnifierWidth, m_fieldMagnifierHeight;
};
