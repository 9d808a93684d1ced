// Tab 0 of the settings dialog: the DICOM display settings of one modality at a time: the corner
// overlays, the display options, the overlay font and colour, and the look of measurement
// annotations with a live preview. The page loads and saves the modality chosen in its combo.
#pragma once
#include "Afx.h"
#include "CCornerText.h"
#include "CColorCombo.h"
#include "CColorListCtrl.h"
#include "CMultiModeButton.h"
#include "CRangeEdit.h"
#include "CSkinScrollWnd.h"
#include "CSortListCtrl.h"
#include "CSxGroupBox.h"
#include "DovarozApi.h"

class DOVAROZ_API CDlgDicomImageSetting : public CDialog
{
    DECLARE_DYNCREATE(CDlgDicomImageSetting)
public:
    enum { IDD = 112 };
    // The four corners in the order of m_arrCornerTags.
    enum Corner { CORNER_TOP_LEFT = 0, CORNER_BOTTOM_LEFT = 1, CORNER_TOP_RIGHT = 2, CORNER_BOTTOM_RIGHT = 3,
                  CORNER_COUNT = 4 };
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
    // The size itself when it is inside the type's range, otherwise the range's minimum (the value
    // a rejected size becomes).
    static int SizeInRange(int nType, int nSize);
    // A geometric pen of the line style (0 to 7; anything else is solid); the caller deletes it.
    // Null when the system cannot make it.
    HPEN CreateLabelPen(int nWidth, int nStyle, COLORREF clr);
    // The head of the arrow preview, drawn on the preview's own device context.
    void DrawArrowHead(CDC* pDC);

    // The overlay editor. Each marks the page changed when it changes anything.
    // Brings the selected items of the available list into the corner, at the item under the point
    // (the corner's client coordinates) or after its last item; "空行" stays available as well.
    void DropIntoCorner(CListCtrl* pTarget, CPoint point);
    // Exchanges the corner's one selected item with the item under the point.
    void SwapInCorner(CListCtrl* pList, CPoint point);
    // Takes the corner's selected items off it; attributes go back to the end of the available list.
    void RemoveFromCorner(CListCtrl* pList);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Controls, in the order of the template's table.
    CStatic m_stcDeviceType;                  // 2999
    CColorCombo m_comboModality;              // 3000
    CMultiModeButton m_btnAddModality;        // 3001
    CMultiModeButton m_btnApplyTo;            // 3002
    CMultiModeButton m_chkDownloadAll;        // 3036
    CSxGroupBox m_grpPatientInfo;             // 3003
    CSortListCtrl m_listAvailable;            // 3004
    CColorListCtrl m_listTopLeft;             // 3005
    CColorListCtrl m_listBottomLeft;          // 3006
    CColorListCtrl m_listTopRight;            // 3007
    CColorListCtrl m_listBottomRight;         // 3008
    CSkinScrollWnd m_skinAvailable;           // scroll bars of 3004 to 3008, from the first load on
    CSkinScrollWnd m_skinTopLeft;
    CSkinScrollWnd m_skinBottomLeft;
    CSkinScrollWnd m_skinTopRight;
    CSkinScrollWnd m_skinBottomRight;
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
    CStatic m_stcLabelPreview;                // 3031
    CSxGroupBox m_grpLabelText;               // 3019
    CStatic m_stcUnit;                        // 3032
    CColorCombo m_comboUnit;                  // 3033
    CStatic m_stcPrecision;                   // 3034
    CColorCombo m_comboPrecision;             // 3035
    CSxGroupBox m_grpLabelFont;               // 3066
    CMultiModeButton m_btnLabelFont;          // 3021
    CStatic m_stcLabelSample;                 // 3022

    CBrush m_brushBack;                       // page background, 0x3C3C3C
    CBrush m_brushField;                      // edits, the list box and the font samples, 0x868686
    BOOL m_bSettingChanged = 0;               // edits not yet written to the store
    CString m_strModality;                    // store key of the modality shown
    HCURSOR m_hDragCursor = nullptr;          // shared resource cursor: never destroyed
    CTagArray m_arrCornerTags[CORNER_COUNT];
    CFont m_fontOverlay;
    COLORREF m_clrOverlay = 0x0000FF;
    LOGFONTW m_lfOverlay;
    CListCtrl* m_pDragSource = nullptr;
    BOOL m_bDragging = FALSE;
    CFont m_fontLabel;
    COLORREF m_clrLabel = 0x0000FF;
    LOGFONTW m_lfLabel;
    int m_nLabelType = 0;                     // 0 point, 1 line, 2 arrow; 1 after OnInitDialog
    int m_nLineStyle = 0;
    int m_nLineWidth = 1;
    int m_nPointStyle = 0;
    int m_nPointSize = 3;
    int m_nArrowStyle = 0;
    int m_nArrowSize = 5;
    int m_nUnit = 0;                          // 0 "MM", 1 "CM"
    int m_nPrecision = 0;                     // decimals, 0 to 4
    int m_nCurSize = 0;                       // edit 3029 as last parsed: what the preview draws
    int m_nPreviewLineStyle = 0;              // the line preview keeps it while combo 3027 has none

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnPaint();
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
    void SetChanged(BOOL bChanged);
    void ShowMessage(const CString& strText);
    // The page is on the screen: a range message may be shown and the focus taken back.
    BOOL CanAskUser();
    void FillOverlayLists();
    void InvalidatePreview();
    CListCtrl& CornerList(int nCorner);
    void RebuildFont(CFont& font, const LOGFONTW& lf, CStatic& sample);
    // The size typed into edit 3029 checked against the shown type's range; bLeaving also rejects
    // values below it.
    void CheckLabelSize(bool bLeaving);
    // The unsaved-changes question; TRUE when the user answered Yes.
    BOOL AskToSaveChanges();
    // WM_SETTING_SAVED for the image settings to the application's main window, when there is one.
    void NotifySaved();
    // The five overlay lists by window; null for any other window.
    CListCtrl* OverlayList(HWND hWnd);
    CListCtrl* CornerListOf(HWND hWnd);
    // Completes a drag on the button's release; the release itself is processed normally after.
    void CompleteDrag(const MSG* pMsg);
    void EndDrag();
    // Row backgrounds of the overlay lists: one colour, or even and odd rows alternating.
    void ColourRows(NMHDR* pNMHDR, LRESULT* pResult, bool bAlternate);
    void ApplyOverlayHeight(long nHeight);
    void RejectOverlayHeight();
};
