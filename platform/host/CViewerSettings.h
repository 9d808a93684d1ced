// The stored image settings the viewer shows an image with: the record of the image's modality,
// or of the general device when the store holds none for it, repaired by the settings module's own
// rules (CImageSettingRules), so that the viewer draws what the settings page shows.
#pragma once
#include "Afx.h"
#include "CImageSettingRules.h"
#include "StoreRecords.h"

class CViewerSettings
{
public:
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight, CornerCount };

    // Reads the store now, for the Modality (0008,0060) of an image.
    static CViewerSettings Read(const CString& strModality);

    CString m_strKey;                    // the store key the settings came from
    ModalityPatientInfo m_patient;       // as shown
    CTagArray m_arrCorner[CornerCount];  // the tags each corner shows, in stored order; 0 is a blank line
    DicomLabelInfo m_label;              // as shown
};
