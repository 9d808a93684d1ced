// The attributes of a DICOM file that the viewer shows and measures with: the data set as DCMTK
// read it from the file (the viewer's image's own reading, shared), so that the corners, the
// measurements and the frame rate come from what the file says whatever way its pixels are
// decoded. Text values are decoded by the file's Specific
// Character Set and formatted by their VR for the overlay.
#pragma once
#include "Afx.h"
#include "CCharsetDecoder.h"
#include <memory>
#include <vector>

class DcmFileFormat;
class DcmItem;

class CDicomAttributes
{
public:
    ~CDicomAttributes();
    // Over a file already read (an image's): nothing is read again. Never fails: no file gives
    // attributes that hold nothing.
    static std::unique_ptr<CDicomAttributes> Of(std::shared_ptr<DcmFileFormat> pFile);

    bool Has(UINT nTag) const;
    // The element as the overlay shows it (CValueFormatter); empty when the file does not hold it.
    CString Display(UINT nTag) const;
    // The numbers of a numeric element (DS, IS, US, UL, FD, ...), at the top level or in item
    // nItem of the sequence nSequence; false when there are none.
    bool Numbers(UINT nTag, std::vector<double>& values, UINT nSequence = 0, int nItem = 0) const;
    int ItemCount(UINT nSequence) const;

private:
    CDicomAttributes();
    DcmItem* Where(UINT nSequence, int nItem) const;
    std::shared_ptr<DcmFileFormat> m_pFile;
    CCharsetDecoder m_decoder;
};
