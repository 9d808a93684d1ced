#include "CRangeEdit.h"

IMPLEMENT_DYNAMIC(CRangeEdit, CEdit)

void CRangeEdit::SetRange(long nMin, long nMax)
{
    if (nMin > nMax) {
        long t = nMin;
        nMin = nMax;
        nMax = t;
    }
    m_nMin = nMin;
    m_nMax = nMax;
    m_bHasRange = true;
}
