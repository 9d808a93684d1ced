// A dialog holding every kit control, set up the way the module's dialogs set them up: the page
// look (0x3C3C3C) with white text, 0x868686 edits and lists, one edit in the main dialog's band
// colour 0x9C9C9C, 0x5A5A5A buttons, type-9 check boxes, the tab control on 0x282828 with drawing
// mode 2 and custom look 0x28283B / 0x13, and skinned scroll bars on the available list and the
// check list. Laid out in pixels, so tests know where each control is.
#pragma once
#include "CColorCombo.h"
#include "CColorListCtrl.h"
#include "CColorSliderCtrl.h"
#include "CColorTabCtrl.h"
#include "CCustomCheckListBox.h"
#include "CGnomeDialog.h"
#include "CMultiModeButton.h"
#include "CRangeEdit.h"
#include "CSkinScrollWnd.h"
#include "CSortListCtrl.h"
#include "CSxGroupBox.h"

class CKitGallery : public CGnomeDialog
{
public:
    explicit CKitGallery(CWnd* pParent = nullptr);

    // Creates the gallery modeless and paints it.
    BOOL Open();
    // A child's window rectangle in this dialog's client coordinates.
    CRect RectOf(const CWnd& child) const;

    CSxGroupBox m_group;
    CRangeEdit m_edit;
    CRangeEdit m_editBand;
    CMultiModeButton m_button;
    CMultiModeButton m_bitmapButton;
    CMultiModeButton m_check1;
    CMultiModeButton m_check2;
    CColorTabCtrl m_tab;
    CSortListCtrl m_listAvailable;
    CColorListCtrl m_listCorner;
    CColorCombo m_combo;
    CColorCombo m_comboOff;
    CColorSliderCtrl m_slider;
    CCustomCheckListBox m_checkList;
    CSkinScrollWnd m_skinAvailable;
    CSkinScrollWnd m_skinCheckList;
    BOOL m_bBitmapLoaded = FALSE;
    int m_nHeadingWidth = 0;  // the width given in the available list's heading text
    int m_nClicks1 = 0;  // BN_CLICKED of check box 1 seen by this dialog
    int m_nButtonClicks = 0;  // BN_CLICKED of the push button

    static constexpr int kClientWidth = 620;
    static constexpr int kClientHeight = 330;
    static constexpr int kAvailableItems = 40;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnCheck1();
    afx_msg void OnButton();
    // Row colours of a corner list, painted by the image page's own drawing: the parent answers
    // NM_CUSTOMDRAW.
    afx_msg void OnCustomDrawCorner(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
