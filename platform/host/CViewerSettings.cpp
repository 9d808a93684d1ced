/*
 * Reads the stored image settings for one modality and turns them into values that can be drawn
 * directly. Read settles the store key first, since both records are loaded with it, then decodes
 * the corner texts from the patient record and finally replaces values that are out of range.
 */
#include "CViewerSettings.h"
#include "CModalityCatalog.h"
#include "Duzorivu.h"
#include "TokenizeCString.h"
#include <cwchar>

namespace {
// A code the site may add, or "General" for any other value of the element.
bool IsModalityCode(const CString& strCode)
{
    // Catalog entries that are null are skipped, and the general display name does not count as a
    // code of its own.
    for (int i = 0; i < CModalityCatalog::ModalityCodeCount; ++i) {
        LPCWSTR pszCode = CModalityCatalog::ModalityCode(i);
        if (pszCode && strCode == pszCode && strCode != CModalityCatalog::kGeneralDisplayName)
            return true;
    }
    return false;
}
}

std::vector<UINT> CViewerSettings::DecodeCorner(const CString& strText)
{
    std::vector<UINT> tags;
    CStringArray arrPieces;
    if (TokenizeCString(strText, CString(L"%"), arrPieces) == 0)
        return tags;
    // A piece with no leading hexadecimal number is dropped, while a parsed zero is kept because
    // it stands for a blank line. "%00100010\n%00000000" gives 0x00100010 and 0; the line break
    // ends the first number.
    for (INT_PTR i = 0; i < arrPieces.GetSize(); ++i) {
        unsigned int nTag = 0;
        if (swscanf(arrPieces[i].GetString(), L"%x", &nTag) == 1)
            tags.push_back(nTag);
    }
    return tags;
}

CViewerSettings CViewerSettings::Read(const CString& strModality)
{
    CViewerSettings s;
    s.m_strKey = CModalityCatalog::kGeneralKey;
    if (IsModalityCode(strModality)) {
        // Only the status of this read matters: the modality becomes the key when its record can
        // be read, otherwise the general key stays.
        DicomModalityInfo probe;
        if (XMLGetDICOMModalityInfo(strModality, &probe) == STORE_GET_OK)
            s.m_strKey = strModality;
    }
    XMLGetDICOMModalityPatientInfo(s.m_strKey, &s.m_patient);  // a failed read leaves the defaults
    XMLGetDICOMLabelInfo(s.m_strKey, &s.m_label);
    // The order must match the Corner enum, because the loop index serves for both arrays.
    const CString* texts[CornerCount] = {&s.m_patient.topLeftText, &s.m_patient.topRightText,
                                         &s.m_patient.bottomLeftText, &s.m_patient.bottomRightText};
    for (int i = 0; i < CornerCount; ++i)
        s.m_arrCorner[i] = DecodeCorner(*texts[i]);

    // What the settings page shows for out-of-range values is what the viewer draws.
    ModalityPatientInfo& p = s.m_patient;
    if (p.overlayFontHeight == 0)
        p.overlayFontHeight = 10;
    DicomLabelInfo& l = s.m_label;
    if (l.pointSize == 0)
        l.pointSize = 3;
    if (l.lineSize == 0)
        l.lineSize = 1;
    if (l.arrowSize == 0)
        l.arrowSize = 5;
    // The cast makes a negative value a huge one, so a single comparison catches both ends: -1 and
    // 2 both become 1.
    if (static_cast<unsigned>(l.unit) > 1)
        l.unit = 1;
    // 0 to 4 are kept; 5 or -1 becomes 2.
    if (static_cast<unsigned>(l.precision) > 4)
        l.precision = 2;
    if (l.labelFont.lfHeight == 0)
        l.labelFont.lfHeight = 10;
    return s;
}
