// Splits text at every occurrence of a delimiter string.
#pragma once
#include "DodOveApi.h"

// Empties `out`, then appends the non-empty pieces of `source` between occurrences of `delimiter`,
// in order: delimiters at the start, at the end or next to each other give no empty piece. Returns
// the number of pieces stored (0: nothing stored). An empty delimiter stores the whole source as
// one piece when it is not empty.
DODOVE_API int TokenizeCString(const CString& source, const CString& delimiter, CStringArray& out);
