// Numbers typed into the module's edits: what a range check sees, and how a repaired value is
// written back.
#pragma once
#include "Afx.h"

// A signed decimal number from the text's leading characters; 0 when there is none (an empty field
// counts as 0). Beyond the range of a long it is the nearest end, so a huge number typed stays huge.
long ParseNumber(LPCWSTR pszText);
// The number in an edit's text, as ParseNumber reads it.
long EditNumber(const CWnd& edit);
// The decimal text of a number, as the edits show it.
CString FormatNumber(long nValue);
