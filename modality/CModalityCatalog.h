// The modalities a site can add, how each is keyed and shown, and the settings it starts with.
#pragma once
#include "Afx.h"
#include "DovarozApi.h"

class DOVAROZ_API CModalityCatalog
{
public:
    // ModalityCodeTable: the 38 DICOM modality codes, then "通用设备", in the order the add/remove
    // lists are filled. Entries 0..37 are keys and display names at once; entry 38 is the display
    // name of "General".
    enum { ModalityCodeCount = 39 };
    static LPCWSTR ModalityCode(int nIndex);  // nullptr outside 0..38

    // A modality is keyed towards the store by its code or "General" and shown by the code or
    // "通用设备". Both conversions compare exactly (case-sensitive).
    static const wchar_t kGeneralKey[];          // "General"
    static const wchar_t kGeneralDisplayName[];  // "通用设备"
    static CString KeyFromDisplayName(const CString& strDisplayName);
    static CString DisplayNameFromKey(const CString& strKey);

    // First settings: when the store holds no record for the key, writes the record with its
    // constructor values; a modality that has a record keeps it untouched. TRUE when a record was
    // written. A failed write is neither retried nor reported.
    static BOOL EnsureFirstSettings(const CString& strKey);
};
