// Reads a DICOM file's bytes into DCMTK's objects without letting the file choose how deep the
// reading recurses: DCMTK reads, walks and frees nested sequences recursively, so the reading runs
// where the stack has room for as many levels as the file has items (the calling thread, or a
// thread of its own), and a tree nested deeper than any image needs is refused and freed there. DCMTK's own log is switched off: the
// viewer says what went wrong itself, and a damaged file can make DCMTK log every element, one
// console write each, for seconds.
#pragma once
#include "Afx.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/ofstd/ofcond.h"
#include "dcmtk/ofstd/ofstring.h"
#include <memory>
#include <vector>

class CDicomFileSource;
class DcmFileFormat;

class CDicomParser
{
public:
    // Reads data into file and returns DCMTK's condition, with the transfer syntax the meta header
    // names in *pSyntax and whether the reading met the data's end in *pbEnd; what a failed reading
    // built is kept. A file nested too deep, or
    // with more items than a stack can be had for, is refused: *pRefused says why, and what its
    // reading built is freed on the reading's thread, leaving file empty.
    static OFCondition Read(DcmFileFormat& file, const std::vector<char>& data, OFString* pSyntax, bool* pbEnd,
                            CString* pRefused);
    // As Read, with the same guards, from an open file; a value longer than DCMTK's read length
    // (4 kB) is left in the file until it is used, as DCMTK's own reading of a file leaves it, and
    // each such value shares pSource. A file with more items than this thread's stack holds is
    // read whole, as Read reads it (nothing left in the file).
    static OFCondition ReadLeavingLongValues(DcmFileFormat& file, const std::shared_ptr<CDicomFileSource>& pSource,
                                             OFString* pSyntax, bool* pbEnd, CString* pRefused);

    static const int kMaxDepth = 64;  // sequences within sequences; structured reports use a dozen or so

private:
    static void Quiet();
};
