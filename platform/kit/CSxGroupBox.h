// A group box drawn in the dark look: a thin frame in the frame colour with a gap for its title,
// the title in white, the inside left transparent (the parent's background shows through).
// SetFont(const LOGFONTW*) reads lfHeight as tenths of a point (as a point-size font description
// does: 100 is a 10-point title) when it is positive, and as a plain LOGFONT height when it is zero
// or negative; the font is owned by the group box.
#pragma once
#include "DodOveApi.h"

class DODOVE_API CSxGroupBox : public CButton
{
    DECLARE_DYNAMIC(CSxGroupBox)
public:
    CSxGroupBox();

    using CWnd::SetFont;
    BOOL SetFont(const LOGFONTW* pLogFont, BOOL bRedraw = TRUE);
    BOOL SetFont(const LOGFONTW& logFont, BOOL bRedraw = TRUE) { return SetFont(&logFont, bRedraw); }
    void SetTextColor(COLORREF clr);
    void SetFrameColor(COLORREF clr);
    // The pixel height of the title font in use (0 before it has a window).
    int GetTitleFontHeight() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
    COLORREF m_clrText;
    COLORREF m_clrFrame;
};
