// The modalities a site can add, and the settings a modality starts with.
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

    // First settings: when the store holds no record for the key, writes the record with its
    // constructor values; a modality that has a record keeps it untouched. TRUE when a record was
    // written. A failed write is neither retried nor reported.
    static BOOL EnsureFirstSettings(const CString& strKey);
};
