// A range-checked edit of the dialog or a page, and the one rule every such edit follows when its
// value is out of range: it is set back to its repair value, and its message is shown (the focus
// then returns to it) only while the dialog stays; while the dialog goes away the repair is silent.
#pragma once
#include "Afx.h"
#include "CRangeEdit.h"
#include "DovarozApi.h"

enum class RangeCheck
{
    Typing,   // the field's EN_CHANGE: the user is typing into it
    Leaving,  // the field's EN_KILLFOCUS: the focus has already moved
};

class DOVAROZ_API CRangeField
{
public:
    // The repair value is the edit's range minimum unless a fixed one is given.
    static const long kResetToMinimum;

    // The range is the edit's own (CRangeEdit::SetRange). pszMessage has two placeholders, the
    // minimum and the maximum; pszLeavingMessage, where given, is shown on leaving instead.
    explicit CRangeField(CRangeEdit& edit, LPCWSTR pszMessage = L"", LPCWSTR pszLeavingMessage = nullptr,
                         long nReset = kResetToMinimum);
    CRangeField(const CRangeField&) = delete;
    CRangeField& operator=(const CRangeField&) = delete;

    // A field whose range and message change with what it edits (the annotation size).
    void SetMessage(LPCWSTR pszMessage) { m_pszMessage = m_pszLeavingMessage = pszMessage; }

    long Value() const;
    bool IsAbove(long nValue) const { return nValue > m_edit.GetRangeMax(); }
    bool IsOutside(long nValue) const { return !m_edit.IsInRange(nValue); }
    long RepairValue() const { return m_nReset == kResetToMinimum ? m_edit.GetRangeMin() : m_nReset; }

    // The field set back to its repair value (its change notification runs first), then, when
    // the dialog stays, the message and the focus back in the field. TRUE when the message was shown.
    BOOL Reject(RangeCheck when);
    // Its message is open: the focus the box takes from an edit is not the user leaving it.
    bool IsAsking() const { return m_bAsking; }

    // Typing: TRUE while the dialog is on the screen.
    // Leaving: TRUE while the user moves within the settings dialog: the dialog is on the screen and
    // the focus went to another of its own windows, other than its Cancel button. Anything else —
    // the dialog being hidden, closed or destroyed, a question box or another program taking the
    // focus, the user leaving through Cancel — is no moment for a range message.
    static BOOL MayAsk(const CWnd& field, RangeCheck when);

private:
    CRangeEdit& m_edit;
    LPCWSTR m_pszMessage;
    LPCWSTR m_pszLeavingMessage;
    const long m_nReset;
    bool m_bAsking = false;
};
