// The stored image settings the viewer shows an image with: the record of the image's modality,
// or of the general device when the store holds none for it, with the repairs the settings page
// applies on loading.
#pragma once
#include "Afx.h"
#include "StoreRecords.h"
#include <vector>

class CViewerSettings
{
public:
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight, CornerCount };

    // Reads the store now, for the Modality (0008,0060) of an image.
    static CViewerSettings Read(const CString& strModality);

    CString m_strKey;                              // the store key the settings came from
    ModalityPatientInfo m_patient;
    std::vector<UINT> m_arrCorner[CornerCount];    // tags in stored order; 0 is a blank line
    DicomLabelInfo m_label;

    // The stored corner text as tags: each "%"-prefixed hexadecimal number in order.
    static std::vector<UINT> DecodeCorner(const CString& strText);
};
