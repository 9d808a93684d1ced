// Duzorivu.dll, the settings store: fourteen operations that copy settings between the store's
// file and a record the caller owns. Every call is synchronous and complete when it returns.
//
// Conventions shared by all fourteen:
// - A key is a modality key ("CT", "General", ...), compared exactly (case-sensitive). It must not
//   be empty.
// - A record is passed by address; the caller constructs it with its defaults first, reads included.
// - A read copies out only what the store holds. Where the store holds nothing for a key, or on
//   any failure, the caller's record is left exactly as it was.
// - A read that finds the key returns STORE_GET_OK; a write that reached the disk returns
//   STORE_SET_OK. Every other value is one of the STORE_E_ failures of StoreResults.h.
// - String fields are the framework's CString and lists its CStringArray / CRecordList: the store
//   allocates through the framework's heap, so caller and store may free each other's storage.
// - No C++ exception leaves these functions.
#pragma once
#include "StoreRecords.h"
#include "StoreResults.h"

#ifdef DUZORIVU_BUILD
#define DUZORIVU_API __declspec(dllexport)
#else
#define DUZORIVU_API __declspec(dllimport)
#endif


extern "C" {

DUZORIVU_API int __cdecl XMLGetLocalInfo(LocalInfo* pInfo);
DUZORIVU_API int __cdecl XMLSetLocalInfo(const LocalInfo* pInfo);

// The whole list is replaced on reading (when one is stored) and on writing. At most 4096 entries.
DUZORIVU_API int __cdecl XMLGetDICOMAddedModality(AddedModalityList* pList);
DUZORIVU_API int __cdecl XMLSetDICOMAddedModality(const AddedModalityList* pList);

// A modality's record exists once any of its parts was written (this call, or the patient-info
// or label-info calls); a part the store lacks leaves the caller's values. The key-image flag is
// kept apart and alone does not make a record.
DUZORIVU_API int __cdecl XMLGetDICOMModalityInfo(const CString& strKey, DicomModalityInfo* pInfo);
DUZORIVU_API int __cdecl XMLSetDICOMModalityInfo(const CString& strKey, const DicomModalityInfo* pInfo);

DUZORIVU_API int __cdecl XMLGetDICOMModalityPatientInfo(const CString& strKey, ModalityPatientInfo* pInfo);
DUZORIVU_API int __cdecl XMLSetDICOMModalityPatientInfo(const CString& strKey, const ModalityPatientInfo* pInfo);

// Key-image flag: read into *pnValue (preset by the caller), written by value; any int32 is kept.
DUZORIVU_API int __cdecl XMLGetDICOMDisplayKINImage(const CString& strKey, int32_t* pnValue);
DUZORIVU_API int __cdecl XMLSetDICOMDisplayKINImage(const CString& strKey, int32_t nValue);

// labelFont.lfFaceName is stored up to its NUL; a read fills the rest of it with zeros.
DUZORIVU_API int __cdecl XMLGetDICOMLabelInfo(const CString& strKey, DicomLabelInfo* pInfo);
DUZORIVU_API int __cdecl XMLSetDICOMLabelInfo(const CString& strKey, const DicomLabelInfo* pInfo);

// Bytes 6..7 (reserved) are neither stored nor touched. Both lists are replaced whole on reading;
// at most 256 entries each; every float must be finite.
DUZORIVU_API int __cdecl XMLGetECGSettingInfo(EcgSettingInfo* pInfo);
DUZORIVU_API int __cdecl XMLSetECGSettingInfo(const EcgSettingInfo* pInfo);

}  // extern "C"
