// Tab 0 of the settings dialog: the DICOM display settings of one modality at a time: the corner
// overlays, the display options, the overlay font and colour, and the look of measurement
// annotations with a live preview. The page loads and saves the modality chosen in its combo.
#pragma once
#include "Afx.h"
#include "CColorCombo.h"
#include "CColorListCtrl.h"
#include "CDpiScale.h"
#include "CLabelPreview.h"
#include "CLabelSettings.h"
#include "CModalityChooser.h"
#include "CMultiModeButton.h"
#include "COverlayEditor.h"
#include "CRangeEdit.h"
#include "CSettingGroup.h"
#include "CSortListCtrl.h"
#include "CSxGroupBox.h"
#include "DovarozApi.h"
#include "CRangeField.h"

class DOVAROZ_API CDlgDicomImageSetting : public CDialog
{
    DECLARE_DYNCREATE(CDlgDicomImageSetting)
public:
    enum { IDD = 112 };
    enum { TIMER_FIRST_LOAD = 100, FIRST_LOAD_DELAY_MS = 400 };

    CDlgDicomImageSetting();
    ~CDlgDicomImageSetting() override;

    // Modality selection, loading and saving.
    void LoadModalityList();
    void LoadPatientInfo();
    long SavePatientInfo();         // 5702, 5704 (nothing to save under) or the failing store result
    void LoadLabelInfo();
    long SaveLabelInfo();           // 5702, 5704 or the store's result
    void ExchangeLabelUnit(BOOL bStore);
    // 5702 when the settings were written, 5703 when they were not (the flag then stays set).
    int SaveModalitySettings();
    // Reloads the current modality from the store, clears the changed flag and notifies.
    void ReloadModalitySettings();
    // Sets the changed flag and tells the main dialog.
    void MarkChanged();

    // Annotation styles: moves the style and size of one type between its members and combo 3027
    // and edit 3029 (store when bStore is non-zero, show otherwise).
    void ExchangeLabelStyle(int nType, BOOL bStore);

    // The overlay editor's edits, made by m_overlay (see COverlayEditor); each marks the page
    // changed when it changes anything.
    void DropIntoCorner(CListCtrl* pTarget, CPoint point);
    void SwapInCorner(CListCtrl* pList, CPoint point);
    void RemoveFromCorner(CListCtrl* pList);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The screen's DPI changed under the page (the dialog passes it on); the next size lays out at it,
    // and the font samples are drawn again at it.
    void SetDpi(const CDpiScale& dpi);

    // Controls, in the order of the template's table.
    CStatic m_stcDeviceType;                  // 2999
    CColorCombo m_comboModality;              // 3000
    CModalityChooser m_modalities;            // the names and keys in combo 3000
    CMultiModeButton m_btnAddModality;        // 3001
    CMultiModeButton m_btnApplyTo;            // 3002
    CMultiModeButton m_chkDownloadAll;        // 3036
    CSxGroupBox m_grpPatientInfo;             // 3003
    CSortListCtrl m_listAvailable;            // 3004
    CColorListCtrl m_listTopLeft;             // 3005
    CColorListCtrl m_listBottomLeft;          // 3006
    CColorListCtrl m_listTopRight;            // 3007
    CColorListCtrl m_listBottomRight;         // 3008
    // The behaviour of the five lists, their skinned scroll bars, the drag and the corners' tags.
    // The overlay's corners as the user edits them; the editor draws the five lists from them.
    COverlayCorners m_overlayCorners;
    COverlayEditor m_overlay;
    CSkinScrollWnd& m_skinAvailable = m_overlay.m_skinAvailable;
    CSkinScrollWnd& m_skinTopLeft = m_overlay.m_skinTopLeft;
    CSkinScrollWnd& m_skinBottomLeft = m_overlay.m_skinBottomLeft;
    CSkinScrollWnd& m_skinTopRight = m_overlay.m_skinTopRight;
    CSkinScrollWnd& m_skinBottomRight = m_overlay.m_skinBottomRight;
    CSxGroupBox m_grpInfoDisplay;             // 3009
    CMultiModeButton m_chkZoom;               // 3010
    CMultiModeButton m_chkImageSeriesNo;      // 3011
    CMultiModeButton m_chkImageSize;          // 3012
    CMultiModeButton m_chkWindowLevel;        // 3013
    CMultiModeButton m_chkOrientation;        // 3015
    CSxGroupBox m_grpOverlayFont;             // 3063
    CStatic m_stcFontHeight;                  // 3064
    CRangeEdit m_editFontHeight;              // 3065
    CMultiModeButton m_btnColor;              // 3016
    CStatic m_stcOverlaySample;               // 3017
    CSxGroupBox m_grpLabelInfo;               // 3018
    CSxGroupBox m_grpLabelSymbol;             // 3020
    CStatic m_stcLabelType;                   // 3023
    CListBox m_listLabelType;                 // 3024
    CStatic m_stcLabelStyle;                  // 3025
    CColorCombo m_comboLabelStyle;            // 3027
    CStatic m_stcLabelSize;                   // 3028
    CRangeEdit m_editLabelSize;               // 3029
    CStatic m_stcPreviewTitle;                // 3030
    CLabelPreview m_stcLabelPreview;          // 3031, paints itself
    CSxGroupBox m_grpLabelText;               // 3019
    CStatic m_stcUnit;                        // 3032
    CColorCombo m_comboUnit;                  // 3033
    CStatic m_stcPrecision;                   // 3034
    CColorCombo m_comboPrecision;             // 3035
    CSxGroupBox m_grpLabelFont;               // 3066
    CMultiModeButton m_btnLabelFont;          // 3021
    CStatic m_stcLabelSample;                 // 3022

    BOOL m_bSettingChanged = 0;               // edits not yet written to the store
    CSettingGroup m_group;                    // keeps m_bSettingChanged and tells of saves
    CRangeField m_fieldFontHeight;            // 3065: back at 10 when out of its range
    CRangeField m_fieldLabelSize;             // 3029: the shown type's range and message
    CString m_strModality;                    // store key of the modality shown
    HCURSOR& m_hDragCursor = m_overlay.m_hDragCursor;
    CTagArray (&m_arrCornerTags)[COverlayCorners::CORNER_COUNT] = m_overlayCorners.m_arrCornerTags;  // in corner order
    CFont m_fontOverlay;
    COLORREF m_clrOverlay = 0x0000FF;
    LOGFONTW m_lfOverlay;
    CListCtrl*& m_pDragSource = m_overlay.m_pDragSource;
    BOOL& m_bDragging = m_overlay.m_bDragging;
    CFont m_fontLabel;
    // The annotation record being edited; its fields under their own names as well.
    CLabelSettings m_label;
    COLORREF& m_clrLabel = m_label.m_clrLabel;
    LOGFONTW& m_lfLabel = m_label.m_lfLabel;
    int m_nLabelType = 0;                     // 0 point, 1 line, 2 arrow; 1 after OnInitDialog
    int& m_nLineStyle = m_label.m_arrTypes[CImageSettingRules::LABEL_LINE].nStyle;
    int& m_nLineWidth = m_label.m_arrTypes[CImageSettingRules::LABEL_LINE].nSize;
    int& m_nPointStyle = m_label.m_arrTypes[CImageSettingRules::LABEL_POINT].nStyle;
    int& m_nPointSize = m_label.m_arrTypes[CImageSettingRules::LABEL_POINT].nSize;
    int& m_nArrowStyle = m_label.m_arrTypes[CImageSettingRules::LABEL_ARROW].nStyle;
    int& m_nArrowSize = m_label.m_arrTypes[CImageSettingRules::LABEL_ARROW].nSize;
    int& m_nUnit = m_label.m_nUnit;           // 0 "MM", 1 "CM"
    int& m_nPrecision = m_label.m_nPrecision; // decimals, 0 to 4
    int m_nCurSize = 0;                       // edit 3029 as last parsed: what the preview draws

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The layout's place of each control for the page's size, when the page is made at its place.
    BOOL PlaceItem(UINT nID, int cx, int cy, RECT* pRect) override;
    // The overlay lists are made inside their viewports there.
    HWND CreateItem(const CDialogItem& item, const RECT& rc, DWORD dwStyle, DWORD dwExStyle) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnModalitySelChange();
    afx_msg void OnLbnSelchangeLabelType();
    afx_msg void OnCbnSelchangeLabelStyle();
    afx_msg void OnEnChangeLabelSize();
    afx_msg void OnEnKillfocusLabelSize();
    afx_msg void OnCbnSelchangeLabelUnit();
    afx_msg void OnCbnSelchangeLabelPrecision();
    afx_msg void OnLvnBegindragOverlayList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNMClickOverlayList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNMRClickOverlayList(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLvnKeydownOverlayList(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnContextMenuMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnNMCustomdrawAvailable(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNMCustomdrawCorner(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBnClickedDisplayOption();
    afx_msg void OnEnChangeFontHeight();
    afx_msg void OnEnKillfocusFontHeight();
    afx_msg void OnBnClickedColorSetting();
    afx_msg void OnBnClickedLabelFont();
    afx_msg void OnAddRemoveModality();
    afx_msg void OnApplyToOtherModality();
    DECLARE_MESSAGE_MAP()

private:
    CDpiScale m_dpi;  // of the page's window, taken as it is made
    // The page has its window and a modality key to load and save under.
    BOOL HasTarget();
    void ShowMessage(const CString& strText);
    void InvalidatePreview();
    // The style and size of one type into combo 3027 and edit 3029, the combo touched only where it
    // differs; the edit's text written always when bWriteSize, otherwise only where it differs.
    void ShowLabelStyle(int nType, bool bWriteSize);
    // What the preview draws now: the type chosen in list box 3024 with the style chosen in combo 3027.
    CLabelPreview::Drawing PreviewDrawing();
    void RebuildFont(CFont& font, const LOGFONTW& lf, CStatic& sample);
    // The size typed into edit 3029 checked against the shown type's range; bLeaving also rejects
    // values below it.
    void CheckLabelSize(bool bLeaving);
    // The unsaved-changes question; TRUE when the user answered Yes.
    BOOL AskToSaveChanges();
    void ApplyOverlayHeight(long nHeight);
};
