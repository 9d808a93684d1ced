// An owner-drawn button in the dark look, in one of two types:
//  - type 0 (TypePush, the default): a push button in its background colour with a raised edge
//    of set3DLookOffset pixels (0: flat), its text and, when setBitmapId was given, a bitmap
//    drawn with its transparent colour left out;
//  - type 9 (TypeCheck): a check box, a tick box at the left and the text beside it on the
//    background colour. A click or Space toggles it; check() reads 0 or 1. BN_CLICKED still
//    reaches the parent after the toggle. A button made from a check-box template starts as
//    type 9.
// Text styles: 0 (TextCentre) centres the text (for a check box: in the room right of the box);
// 1 (TextLeft) puts it at the left, right beside the box for a check box.
#pragma once
#include "CDarkPalette.h"

class DODOVE_API CMultiModeButton : public CButton
{
    DECLARE_DYNAMIC(CMultiModeButton)
public:
    enum { TypePush = 0, TypeCheck = 9 };
    enum { TextCentre = 0, TextLeft = 1 };

    CMultiModeButton();

    void setBKColor(COLORREF clr);
    void setTextColor(COLORREF clr);
    void set3DLookOffset(int nOffset);
    void setType(int nType);
    void setTextStyle(int nStyle);
    // Loads bitmap nID along the module chain; pixels of clrTransparent are not drawn. FALSE when
    // no module has it (the button then shows its text only).
    BOOL setBitmapId(UINT nID, COLORREF clrTransparent);
    int check() const { return m_nCheck; }
    // Sets the state: any non-zero value ticks (as setCheck and BM_SETCHECK).
    void check(int nCheck) { setCheck(nCheck); }
    void setCheck(int nCheck);

    COLORREF getBKColor() const { return m_clrBk; }
    COLORREF getTextColor() const { return m_clrText; }
    int getType() const { return m_nType; }
    int getTextStyle() const { return m_nTextStyle; }
    int get3DLookOffset() const { return m_n3DOffset; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;
    afx_msg BOOL OnClicked();
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg LRESULT OnGetCheck(WPARAM, LPARAM);
    afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void DrawPush(CDC& dc, CRect rc, UINT nState);
    void DrawCheck(CDC& dc, CRect rc, UINT nState);
    void Redraw();

    COLORREF m_clrBk;
    COLORREF m_clrText;
    COLORREF m_clrTransparent = CDarkPalette::TransparentKey;
    int m_n3DOffset = 1;
    int m_nType = TypePush;
    int m_nTextStyle = TextCentre;
    int m_nCheck = 0;
    CBitmap m_bitmap;
};
