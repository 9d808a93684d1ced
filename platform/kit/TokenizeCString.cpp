/*
 * Cuts the source by repeated searches for the whole delimiter, moving past each match.
 */
#include "TokenizeCString.h"

int TokenizeCString(const CString& source, const CString& delimiter, CStringArray& out)
{
    out.RemoveAll();
    const int nDelim = delimiter.GetLength();
    // Handled apart, since a delimiter of length 0 would never move nStart on.
    if (nDelim == 0) {
        if (!source.IsEmpty())
            out.Add(source);
        return static_cast<int>(out.GetSize());
    }
    int nStart = 0;
    const int nLength = source.GetLength();
    // After a trailing delimiter nStart equals nLength; that last pass adds nothing and ends.
    while (nStart <= nLength) {
        int nFound = source.Find(delimiter.GetString(), nStart);
        int nEnd = nFound < 0 ? nLength : nFound;
        if (nEnd > nStart)
            out.Add(source.Mid(nStart, nEnd - nStart));
        if (nFound < 0)
            break;
        nStart = nFound + nDelim;
    }
    return static_cast<int>(out.GetSize());
}
