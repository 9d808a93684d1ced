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
//   STORE_SET_OK. Every other value is one of the STORE_E_ failures below.
// - String fields are the framework's CString and lists its CStringArray / CRecordList: the store
//   allocates through the framework's heap, so caller and store may free each other's storage.
// - No C++ exception leaves these functions.
#pragma once
#include "StoreRecords.h"

#ifdef DUZORIVU_BUILD
#define DUZORIVU_API __declspec(dllexport)
#else
#define DUZORIVU_API __declspec(dllimport)
#endif

// Success.
#define STORE_GET_OK           5700  // a record exists for the key and was copied out
#define STORE_SET_OK           5702  // written: the new file is in place and flushed
// 5703 and 5704 belong to the image page (save failed, no target); the store never returns them.

// Failures. The caller's record is untouched after every one of them.
#define STORE_E_NO_RECORD      5710  // read: the store holds nothing for this key or record
#define STORE_E_DAMAGED        5711  // read: the file is not a valid store document (kept for
                                     // support; the next write keeps it aside and starts from
                                     // the last good version)
#define STORE_E_IO             5712  // a read, write, flush or rename of the file failed
#define STORE_E_ACCESS_DENIED  5713  // the file or its folder may not be written (read-only, rights)
#define STORE_E_INVALID_ARG    5714  // null record, empty key, a list too long, a float not finite,
                                     // a face name without its terminating NUL
#define STORE_E_INVALID_CHAR   5715  // a string holds a character XML 1.0 cannot carry (controls
                                     // other than tab/LF/CR, lone surrogates, U+FFFE, U+FFFF)
#define STORE_E_LOCK_TIMEOUT   5716  // another process held the store's lock for too long
#define STORE_E_BUSY           5717  // another program keeps the file open so it cannot be replaced
#define STORE_E_DISK_FULL      5718  // the disk has no room for the new file
#define STORE_E_NO_MEMORY      5719
#define STORE_E_BAD_LOCATION   5720  // the store's path cannot be determined or is not absolute
#define STORE_E_INTERNAL       5721  // an unexpected failure inside the store

// Location: the file named by the environment variable DUZORIVU_STORE (a full path) when it is
// set, otherwise %ProgramData%\Zovoririr\Duzorivu\settings.xml. Read at every call.
#define DUZORIVU_STORE_ENV L"DUZORIVU_STORE"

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
