// When a field that the user leaves with a value out of its range may say so in a box.
#pragma once
#include "Afx.h"

// TRUE while the user moves within the settings dialog: the dialog is on the screen and the focus went
// to another of its own windows, other than its Cancel button. Anything else — the dialog being
// hidden, closed or destroyed, a question box or another program taking the focus, the user leaving
// through Cancel — is no moment for a range message: the field is then repaired silently.
// Call it while handling the field's EN_KILLFOCUS, when the focus has already moved.
BOOL MayShowRangeMessage(const CWnd& field);
