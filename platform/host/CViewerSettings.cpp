/*
 * Builds the settings for one image by choosing a store key, reading the patient and label records
 * under it, repairing both, and decoding the corner texts into tag lists. The same key serves both
 * reads, so the records belong together.
 */
#include "CViewerSettings.h"
#include "CModalityCatalog.h"
#include "Duzorivu.h"

namespace {
// A code the site may add, or "General" for any other value of the element.
bool IsModalityCode(const CString& strCode)
{
    for (int i = 0; i < CModalityCatalog::ModalityCodeCount; ++i) {
        LPCWSTR pszCode = CModalityCatalog::ModalityCode(i);
        if (pszCode && strCode == pszCode && strCode != CModalityCatalog::kGeneralDisplayName)
            return true;
    }
    return false;
}
}

CViewerSettings CViewerSettings::Read(const CString& strModality)
{
    CViewerSettings s;
    s.m_strKey = CModalityCatalog::kGeneralKey;
    if (IsModalityCode(strModality)) {
        // The probe's contents are not used; the read only tells whether the store has a record
        // for this modality.
        DicomModalityInfo probe;
        if (XMLGetDICOMModalityInfo(strModality, &probe) == STORE_GET_OK)
            s.m_strKey = strModality;
    }
    XMLGetDICOMModalityPatientInfo(s.m_strKey, &s.m_patient);  // a failed read leaves the defaults
    XMLGetDICOMLabelInfo(s.m_strKey, &s.m_label);
    using Rules = CImageSettingRules;
    Rules::RepairPatientInfo(s.m_patient);
    Rules::RepairLabelInfo(s.m_label);
    const CString* texts[CornerCount] = {&s.m_patient.topLeftText, &s.m_patient.topRightText,
                                         &s.m_patient.bottomLeftText, &s.m_patient.bottomRightText};
    // Decoding follows the repair so that the tags come from the repaired texts; the pointers
    // stand in the order of the Corner enum.
    for (int i = 0; i < CornerCount; ++i)
        Rules::DecodeCorner(*texts[i], s.m_arrCorner[i]);
    return s;
}
