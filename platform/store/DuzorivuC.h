/* The settings store for a caller in C or built with any compiler: the fourteen operations of
 * Duzorivu.h over plain records, __stdcall, exported from Duzorivu.dll under their own names.
 * Valid C89 and C++.
 *
 * - Strings are fixed WCHAR arrays ending in a NUL within the array; a key is a NUL-terminated
 *   string of at most DUZORIVU_KEY_CHARS - 1 characters (a longer or empty one: STORE_E_INVALID_ARG).
 * - Lists give their count beside a fixed array at the store's own limit (ECG entries), or, for
 *   the added modalities, in an array and a capacity the caller gives.
 * - Results are the store's codes (StoreResults.h); a read whose stored text or list does not fit
 *   answers STORE_E_TOO_SMALL. After every failure the caller's record is as it was.
 * - Each operation behaves as its XML* counterpart in Duzorivu.h (same file, same rules). */
#ifndef DUZORIVU_C_H
#define DUZORIVU_C_H

#include <windows.h>
#include "StoreResults.h"

#ifdef DUZORIVU_BUILD
#define DUZORIVUC_API
#else
#define DUZORIVUC_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define DUZORIVU_KEY_CHARS   64   /* a modality key and its NUL (DICOM codes have at most 16) */
#define DUZORIVU_TEXT_CHARS  512  /* a corner's text and its NUL (the dialog writes at most 399) */
#define DUZORIVU_ECG_ENTRIES 256  /* the store's limit on each ECG list */

typedef struct DuzorivuLocalInfo {
    INT32 LockTime;             /* minutes */
    INT32 PatRecordMax;         /* records */
    INT32 StudyRefreshTime;     /* minutes */
    INT32 FourthValue;
} DuzorivuLocalInfo;

typedef struct DuzorivuKey {
    WCHAR szKey[DUZORIVU_KEY_CHARS];
} DuzorivuKey;

/* The overlay of one modality: each corner's text is its lines' "%" and eight hex digits of the
 * DICOM tag, separated by line feeds. */
typedef struct DuzorivuPatientInfo {
    WCHAR topLeftText[DUZORIVU_TEXT_CHARS];
    WCHAR topRightText[DUZORIVU_TEXT_CHARS];
    WCHAR bottomLeftText[DUZORIVU_TEXT_CHARS];
    WCHAR bottomRightText[DUZORIVU_TEXT_CHARS];
    INT32 showZoom;
    INT32 showImageSeriesNumber;
    INT32 showImageSize;
    INT32 showWindowLevel;
    INT32 showOrientation;
    COLORREF overlayColour;
    INT32 overlayFontHeight;
} DuzorivuPatientInfo;

typedef struct DuzorivuLabelInfo {
    INT16 pointStyle;
    INT32 pointSize;
    INT16 lineStyle;
    INT32 lineSize;
    INT16 arrowStyle;
    INT32 arrowSize;
    INT32 unit;                 /* 0 millimetres, 1 centimetres */
    INT32 precision;            /* decimals */
    LOGFONTW labelFont;
    COLORREF labelColour;
} DuzorivuLabelInfo;

typedef struct DuzorivuModalityInfo {
    INT32 headerFlag;
    DuzorivuPatientInfo patientInfo;
    DuzorivuLabelInfo labelInfo;
} DuzorivuModalityInfo;

typedef struct DuzorivuEcgItemColor {
    INT16 item;
    BYTE red;
    BYTE green;
    BYTE blue;
} DuzorivuEcgItemColor;

typedef struct DuzorivuEcgFilterParam {
    INT16 filterType;
    float smoothOrQrs;
    float baseline;
    INT16 colorLevel;
    float gamma;
} DuzorivuEcgFilterParam;

typedef struct DuzorivuEcgSettingInfo {
    INT16 format;
    INT16 gridType;
    INT16 filterType;
    INT16 magnifierWidth;
    INT16 magnifierHeight;
    float magnifierRatio;
    INT32 nItemColors;          /* 0 .. DUZORIVU_ECG_ENTRIES */
    DuzorivuEcgItemColor itemColors[DUZORIVU_ECG_ENTRIES];
    INT32 nFilterParams;        /* 0 .. DUZORIVU_ECG_ENTRIES */
    DuzorivuEcgFilterParam filterParams[DUZORIVU_ECG_ENTRIES];
} DuzorivuEcgSettingInfo;

DUZORIVUC_API int __stdcall DuzorivuGetLocalInfo(DuzorivuLocalInfo* pInfo);
DUZORIVUC_API int __stdcall DuzorivuSetLocalInfo(const DuzorivuLocalInfo* pInfo);

/* Reads up to nCapacity keys into pKeys; *pnCount the stored list's length, also when it is longer
 * than nCapacity (STORE_E_TOO_SMALL, pKeys untouched). Writes nCount keys (at most 4096). */
DUZORIVUC_API int __stdcall DuzorivuGetAddedModalities(DuzorivuKey* pKeys, INT32 nCapacity, INT32* pnCount);
DUZORIVUC_API int __stdcall DuzorivuSetAddedModalities(const DuzorivuKey* pKeys, INT32 nCount);

DUZORIVUC_API int __stdcall DuzorivuGetModalityInfo(const WCHAR* pszKey, DuzorivuModalityInfo* pInfo);
DUZORIVUC_API int __stdcall DuzorivuSetModalityInfo(const WCHAR* pszKey, const DuzorivuModalityInfo* pInfo);

DUZORIVUC_API int __stdcall DuzorivuGetModalityPatientInfo(const WCHAR* pszKey, DuzorivuPatientInfo* pInfo);
DUZORIVUC_API int __stdcall DuzorivuSetModalityPatientInfo(const WCHAR* pszKey, const DuzorivuPatientInfo* pInfo);

DUZORIVUC_API int __stdcall DuzorivuGetDisplayKINImage(const WCHAR* pszKey, INT32* pnValue);
DUZORIVUC_API int __stdcall DuzorivuSetDisplayKINImage(const WCHAR* pszKey, INT32 nValue);

DUZORIVUC_API int __stdcall DuzorivuGetLabelInfo(const WCHAR* pszKey, DuzorivuLabelInfo* pInfo);
DUZORIVUC_API int __stdcall DuzorivuSetLabelInfo(const WCHAR* pszKey, const DuzorivuLabelInfo* pInfo);

DUZORIVUC_API int __stdcall DuzorivuGetEcgSettingInfo(DuzorivuEcgSettingInfo* pInfo);
DUZORIVUC_API int __stdcall DuzorivuSetEcgSettingInfo(const DuzorivuEcgSettingInfo* pInfo);

#ifdef __cplusplus
}
#endif

#endif
