// An edit that carries the range its owner checks it against. It sends no messages of its own:
// the owner reads the range back and shows its own range messages. Its frame is drawn dark; the
// field's colours come from the owner's WM_CTLCOLOREDIT answer.
#pragma once
#include "DodOveApi.h"

class DODOVE_API CRangeEdit : public CEdit
{
    DECLARE_DYNAMIC(CRangeEdit)
public:
    // The limits are kept as given; a minimum above the maximum is swapped.
    void SetRange(long nMin, long nMax);
    long GetRangeMin() const { return m_nMin; }
    long GetRangeMax() const { return m_nMax; }
    bool HasRange() const { return m_bHasRange; }
    // The value is within the range (always, when no range was set).
    bool IsInRange(long nValue) const { return !m_bHasRange || (nValue >= m_nMin && nValue <= m_nMax); }

protected:
    // The client edge in the dark look's colours instead of the system's light 3-D frame.
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()

private:
    long m_nMin = 0;
    long m_nMax = 0;
    bool m_bHasRange = false;
};
