/*
 * Draws an edit control's border in the dark palette and keeps a number range for it.
 */
#include "CRangeEdit.h"
#include "CDarkPalette.h"

IMPLEMENT_DYNAMIC(CRangeEdit, CEdit)

BEGIN_MESSAGE_MAP(CRangeEdit, CEdit)
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

void CRangeEdit::OnNcPaint()
{
    Default();
    CDarkPalette::Get().FieldFrame(m_hWnd, CDarkPalette::Border);
}

void CRangeEdit::SetRange(long nMin, long nMax)
{
    // Bounds given as 10, 1 are stored as 1, 10.
    if (nMin > nMax) {
        long t = nMin;
        nMin = nMax;
        nMax = t;
    }
    m_nMin = nMin;
    m_nMax = nMax;
    m_bHasRange = true;
}
