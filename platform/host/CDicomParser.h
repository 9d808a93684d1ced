// Reads a DICOM file's bytes into DCMTK's objects without letting the file choose how deep the
// reading recurses: DCMTK reads, walks and frees nested sequences recursively, so the reading runs
// on a thread whose stack has room for as many levels as the file has items, and a tree nested
// deeper than any image needs is refused and freed there. DCMTK's own log is switched off: the
// viewer says what went wrong itself, and a damaged file can make DCMTK log every element, one
// console write each, for seconds.
#pragma once
#include "Afx.h"
#include <vector>

class DcmFileFormat;

class CDicomParser
{
public:
    // Reads data into file. On failure returns false, leaves file empty and sets *pError to a
    // message for the user.
    static bool Read(DcmFileFormat& file, const std::vector<char>& data, CString* pError);

    static const int kMaxDepth = 64;  // sequences within sequences; structured reports use a dozen or so
};
