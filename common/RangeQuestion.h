// When a field whose value is out of its range may say so in a box: one rule for every
// range-checked edit of the dialog and its pages.
#pragma once
#include "Afx.h"

enum class RangeCheck
{
    Typing,   // the field's EN_CHANGE: the user is typing into it
    Leaving,  // the field's EN_KILLFOCUS: the focus has already moved
};

// Typing: TRUE while the dialog is on the screen.
// Leaving: TRUE while the user moves within the settings dialog: the dialog is on the screen and
// the focus went to another of its own windows, other than its Cancel button. Anything else — the
// dialog being hidden, closed or destroyed, a question box or another program taking the focus,
// the user leaving through Cancel — is no moment for a range message: the field is then repaired
// silently.
BOOL MayShowRangeMessage(const CWnd& field, RangeCheck when);
