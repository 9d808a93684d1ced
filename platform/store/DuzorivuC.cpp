// The C interface's operations: each converts the caller's plain record into the store's record,
// calls the store's own operation, and converts the answer back only when all of it fits, so that
// every failure leaves the caller's record as it was.
#include "DuzorivuC.h"
#include "Duzorivu.h"
#include "StoreDocument.h"
#include "StoreGuard.h"
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <type_traits>

namespace {
// Records without strings or lists are laid out alike in both interfaces: copied as they are.
template <class To, class From>
To Same(const From& f)
{
    // Size and copyability are all this can check; two fields swapped within the same total size
    // would still pass. The records that have gaps between their fields therefore get the offset
    // checks below as well.
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable<To>::value &&
                      std::is_trivially_copyable<From>::value,
                  "records of one layout");
    To t;
    // Copying the bytes avoids reading one record type through a pointer to another.
    std::memcpy(&t, &f, sizeof t);
    return t;
}
// A 16-bit field before a 32-bit one leaves two bytes of padding, so equal sizes alone do not
// prove equal offsets. With natural alignment pointStyle is at 0, pointSize at 4, lineStyle at 8
// and lineSize at 12; other packing on either side stops the build here.
static_assert(offsetof(DuzorivuLabelInfo, lineSize) == offsetof(DicomLabelInfo, lineSize) &&
                  offsetof(DuzorivuLabelInfo, labelFont) == offsetof(DicomLabelInfo, labelFont) &&
                  offsetof(DuzorivuLabelInfo, labelColour) == offsetof(DicomLabelInfo, labelColour),
              "the annotation record's gaps alike");
// The same check for the two INT16 fields that stand before floats: colorLevel falls at 12 and
// gamma at 16 when the compiler aligns naturally.
static_assert(offsetof(DuzorivuEcgFilterParam, colorLevel) == offsetof(EcgFilterParam, colorLevel) &&
                  offsetof(DuzorivuEcgFilterParam, gamma) == offsetof(EcgFilterParam, gamma),
              "the filter record's gaps alike");

// The records with strings or lists spell their other fields alike: one copy serves both ways.
template <class From, class To>
void CopyPatientNumbers(const From& f, To& t)
{
    // A numeric field added to the overlay must be added here too. Otherwise a read would leave
    // the caller's old value and a write would send the default, both without any error.
    t.showZoom = f.showZoom;
    t.showImageSeriesNumber = f.showImageSeriesNumber;
    t.showImageSize = f.showImageSize;
    t.showWindowLevel = f.showWindowLevel;
    t.showOrientation = f.showOrientation;
    t.overlayColour = f.overlayColour;
    t.overlayFontHeight = f.overlayFontHeight;
}

template <class From, class To>
void CopyEcgScalars(const From& f, To& t)
{
    // The two lists and their counts are left out on purpose: the ECG functions convert them entry
    // by entry.
    t.format = f.format;
    t.gridType = f.gridType;
    t.filterType = f.filterType;
    t.magnifierWidth = f.magnifierWidth;
    t.magnifierHeight = f.magnifierHeight;
    t.magnifierRatio = f.magnifierRatio;
}

using TextArray = WCHAR[DUZORIVU_TEXT_CHARS];
// Pairs one corner's string in the store's record with its array in the plain record, as member
// pointers, so that one loop can serve all the corners.
struct Corner
{
    CString ModalityPatientInfo::*pText;
    TextArray DuzorivuPatientInfo::*pArray;
};
// The termination check, the fit check and both conversions all walk this table. A corner without
// a row here would be neither checked nor copied.
const Corner kCorners[] = {
    {&ModalityPatientInfo::topLeftText, &DuzorivuPatientInfo::topLeftText},
    {&ModalityPatientInfo::topRightText, &DuzorivuPatientInfo::topRightText},
    {&ModalityPatientInfo::bottomLeftText, &DuzorivuPatientInfo::bottomLeftText},
    {&ModalityPatientInfo::bottomRightText, &DuzorivuPatientInfo::bottomRightText},
};

template <size_t N>
bool IsTerminated(const WCHAR (&a)[N])
{
    // wcsnlen stops at N, so an array without a NUL gives N and fails the test without a read past
    // its end.
    return wcsnlen(a, N) < N;
}

template <size_t N>
CString FromArray(const WCHAR (&a)[N])
{
    // An array without a NUL becomes a string of all N characters. Reads depend on this bound,
    // because the caller's arrays are converted before the store is asked and may hold anything.
    return CString(a, static_cast<int>(wcsnlen(a, N)));
}

template <size_t N>
bool Fits(const CString& s, const WCHAR (&)[N])
{
    // Strictly less, to leave room for the NUL: an array of 64 takes at most 63 characters.
    return static_cast<size_t>(s.GetLength()) < N;
}

// The same limit for a corner's text: 511 characters pass, 512 do not.
bool TextFits(const CString& s) { return static_cast<size_t>(s.GetLength()) < DUZORIVU_TEXT_CHARS; }

// Whole, the rest of the array zeros.
template <size_t N>
void ToArray(const CString& s, WCHAR (&a)[N])
{
    // The zeros written first supply the terminator. The copy has no bound of its own, so the
    // caller must have checked the length with Fits or TextFits.
    wmemset(a, 0, N);
    wmemcpy(a, s.GetString(), static_cast<size_t>(s.GetLength()));
}

// Checks the key and converts it; *pKey is set only on success. The scan ends after 64 characters,
// so a key of 63 is accepted and one with no NUL among the first 64 is refused. STORE_SET_OK here
// only means that the key is usable, for reads as well.
int KeyOf(const WCHAR* pszKey, CString* pKey)
{
    if (!pszKey)
        return STORE_E_INVALID_ARG;
    const size_t n = wcsnlen(pszKey, DUZORIVU_KEY_CHARS);
    if (n == 0 || n == DUZORIVU_KEY_CHARS)
        return STORE_E_INVALID_ARG;
    *pKey = CString(pszKey, static_cast<int>(n));
    return STORE_SET_OK;
}

// A write's texts must end within their arrays; a read's arrays may hold anything.
bool IsTerminated(const DuzorivuPatientInfo& c)
{
    for (const Corner& corner : kCorners)
        if (!IsTerminated(c.*corner.pArray))
            return false;
    return true;
}

ModalityPatientInfo PatientIn(const DuzorivuPatientInfo& c)
{
    ModalityPatientInfo r;
    for (const Corner& corner : kCorners)
        r.*corner.pText = FromArray(c.*corner.pArray);
    CopyPatientNumbers(c, r);
    return r;
}

bool Fits(const ModalityPatientInfo& r)
{
    // Every corner is examined before PatientOut writes the first, so one text that is too long
    // cannot leave the caller with half a record.
    for (const Corner& corner : kCorners)
        if (!TextFits(r.*corner.pText))
            return false;
    return true;
}

void PatientOut(const ModalityPatientInfo& r, DuzorivuPatientInfo& c)
{
    for (const Corner& corner : kCorners)
        ToArray(r.*corner.pText, c.*corner.pArray);
    CopyPatientNumbers(r, c);
}

DicomModalityInfo ModalityIn(const DuzorivuModalityInfo& c)
{
    DicomModalityInfo r;
    r.headerFlag = c.headerFlag;
    r.patientInfo = PatientIn(c.patientInfo);
    r.labelInfo = Same<DicomLabelInfo>(c.labelInfo);
    return r;
}

// A keyed read: the caller's record, as the store's, is read into and copied back when it fits.
template <class CRecord, class Record, class In, class Fit, class Out>
int GetKeyed(const WCHAR* pszKey, CRecord* pInfo, int (__cdecl* get)(const CString&, Record*), In in, Fit fit,
             Out out)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    // Building strings allocates and can throw, so the key and the record are made inside the
    // guarded body, not before it.
    return StoreGuarded([&] {
        CString key;
        int rc = KeyOf(pszKey, &key);
        if (rc != STORE_SET_OK)
            return rc;
        // The record starts from the caller's values because the store leaves alone the parts it
        // lacks. If only label info is stored for a modality, the patient info copied back is what
        // the caller passed in.
        Record r = in(*pInfo);
        rc = get(key, &r);
        if (rc != STORE_GET_OK)
            return rc;
        // Nothing has reached *pInfo yet. A stored corner of 600 characters ends here, and the
        // flags and label info of the same record are held back with it.
        if (!fit(r))
            return STORE_E_TOO_SMALL;
        out(r, *pInfo);
        return rc;
    });
}

template <class CRecord, class Record, class In>
int SetKeyed(const WCHAR* pszKey, const CRecord* pInfo, int (__cdecl* set)(const CString&, const Record*), In in)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    return StoreGuarded([&] {
        CString key;
        int rc = KeyOf(pszKey, &key);
        if (rc != STORE_SET_OK)
            return rc;
        // The conversion would accept an array without a NUL as a full-length text, so callers
        // whose records hold texts must check them with IsTerminated before calling SetKeyed.
        const Record r = in(*pInfo);
        return set(key, &r);
    });
}

// Annotation records hold no variable-length text, the font's name being a fixed array, so a read
// of one has nothing to refuse.
bool AlwaysFits(const DicomLabelInfo&) { return true; }
DicomLabelInfo LabelIn(const DuzorivuLabelInfo& c) { return Same<DicomLabelInfo>(c); }
void LabelOut(const DicomLabelInfo& r, DuzorivuLabelInfo& c) { c = Same<DuzorivuLabelInfo>(r); }
}  // namespace

extern "C" {

int __stdcall DuzorivuGetLocalInfo(DuzorivuLocalInfo* pInfo)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    // Seeded from the caller and copied back only on STORE_GET_OK, as in GetKeyed, but with no key
    // or text to check.
    LocalInfo r = Same<LocalInfo>(*pInfo);
    const int rc = XMLGetLocalInfo(&r);
    if (rc == STORE_GET_OK)
        *pInfo = Same<DuzorivuLocalInfo>(r);
    return rc;
}

int __stdcall DuzorivuSetLocalInfo(const DuzorivuLocalInfo* pInfo)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    const LocalInfo r = Same<LocalInfo>(*pInfo);
    return XMLSetLocalInfo(&r);
}

int __stdcall DuzorivuGetAddedModalities(DuzorivuKey* pKeys, INT32 nCapacity, INT32* pnCount)
{
    // A null pKeys is accepted with a capacity of 0, which lets a caller ask for the count alone.
    if (!pnCount || nCapacity < 0 || (nCapacity > 0 && !pKeys))
        return STORE_E_INVALID_ARG;
    return StoreGuarded([&] {
        AddedModalityList list;
        const int rc = XMLGetDICOMAddedModality(&list);
        if (rc != STORE_GET_OK)
            return rc;
        *pnCount = static_cast<INT32>(list.GetSize());
        // The count is already set, so the caller can size its array and call again: with 5 keys
        // stored and room for 3, *pnCount is 5 and pKeys is untouched. The list may change between
        // the two calls, so the second can also answer STORE_E_TOO_SMALL.
        if (list.GetSize() > nCapacity)
            return STORE_E_TOO_SMALL;
        // A pass of its own before any copying, so that a long key late in the list does not leave
        // the earlier ones written.
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (!Fits(list[i], pKeys[i].szKey))
                return STORE_E_TOO_SMALL;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            ToArray(list[i], pKeys[i].szKey);
        return rc;
    });
}

int __stdcall DuzorivuSetAddedModalities(const DuzorivuKey* pKeys, INT32 nCount)
{
    // The sign is tested before the cast to size_t, which would turn a negative count into a huge
    // one. A count of 0 needs no array and passes on an empty list.
    if (nCount < 0 || static_cast<size_t>(nCount) > CStoreDocument::kMaxListEntries || (nCount > 0 && !pKeys))
        return STORE_E_INVALID_ARG;
    return StoreGuarded([&] {
        AddedModalityList list;
        for (INT32 i = 0; i < nCount; ++i) {
            // The store is called only after the whole array has passed, so one bad key means
            // nothing is written.
            if (!IsTerminated(pKeys[i].szKey))
                return STORE_E_INVALID_ARG;
            list.Add(FromArray(pKeys[i].szKey));
        }
        return XMLSetDICOMAddedModality(&list);
    });
}

int __stdcall DuzorivuGetModalityInfo(const WCHAR* pszKey, DuzorivuModalityInfo* pInfo)
{
    return GetKeyed(
        pszKey, pInfo, XMLGetDICOMModalityInfo, ModalityIn, [](const DicomModalityInfo& r) { return Fits(r.patientInfo); },
        [](const DicomModalityInfo& r, DuzorivuModalityInfo& c) {
            c.headerFlag = r.headerFlag;
            PatientOut(r.patientInfo, c.patientInfo);
            LabelOut(r.labelInfo, c.labelInfo);
        });
}

int __stdcall DuzorivuSetModalityInfo(const WCHAR* pszKey, const DuzorivuModalityInfo* pInfo)
{
    // A null record is let through here because SetKeyed refuses it with the same code.
    if (pInfo && !IsTerminated(pInfo->patientInfo))
        return STORE_E_INVALID_ARG;
    return SetKeyed(pszKey, pInfo, XMLSetDICOMModalityInfo, ModalityIn);
}

int __stdcall DuzorivuGetModalityPatientInfo(const WCHAR* pszKey, DuzorivuPatientInfo* pInfo)
{
    // Fits is overloaded, so its bare name could not be deduced as a template argument; the lambda
    // picks the overload.
    return GetKeyed(pszKey, pInfo, XMLGetDICOMModalityPatientInfo, PatientIn,
                    [](const ModalityPatientInfo& r) { return Fits(r); }, PatientOut);
}

int __stdcall DuzorivuSetModalityPatientInfo(const WCHAR* pszKey, const DuzorivuPatientInfo* pInfo)
{
    if (pInfo && !IsTerminated(*pInfo))
        return STORE_E_INVALID_ARG;
    return SetKeyed(pszKey, pInfo, XMLSetDICOMModalityPatientInfo, PatientIn);
}

int __stdcall DuzorivuGetDisplayKINImage(const WCHAR* pszKey, INT32* pnValue)
{
    return GetKeyed(
        pszKey, pnValue, XMLGetDICOMDisplayKINImage, [](INT32 n) { return static_cast<int32_t>(n); },
        [](int32_t) { return true; }, [](int32_t n, INT32& c) { c = n; });
}

int __stdcall DuzorivuSetDisplayKINImage(const WCHAR* pszKey, INT32 nValue)
{
    // The store's setter takes the flag by value, so SetKeyed, which passes a record's address,
    // does not suit it.
    return StoreGuarded([&] {
        CString key;
        const int rc = KeyOf(pszKey, &key);
        return rc == STORE_SET_OK ? XMLSetDICOMDisplayKINImage(key, nValue) : rc;
    });
}

int __stdcall DuzorivuGetLabelInfo(const WCHAR* pszKey, DuzorivuLabelInfo* pInfo)
{
    return GetKeyed(pszKey, pInfo, XMLGetDICOMLabelInfo, LabelIn, AlwaysFits, LabelOut);
}

int __stdcall DuzorivuSetLabelInfo(const WCHAR* pszKey, const DuzorivuLabelInfo* pInfo)
{
    return SetKeyed(pszKey, pInfo, XMLSetDICOMLabelInfo, LabelIn);
}

int __stdcall DuzorivuGetEcgSettingInfo(DuzorivuEcgSettingInfo* pInfo)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    return StoreGuarded([&] {
        EcgSettingInfo r;
        // Only the scalars are seeded; a successful read replaces both lists whole.
        CopyEcgScalars(*pInfo, r);
        const int rc = XMLGetECGSettingInfo(&r);
        if (rc != STORE_GET_OK)
            return rc;
        // The store holds at most as many entries as the arrays: this is only a guard.
        if (r.itemColors.size() > DUZORIVU_ECG_ENTRIES || r.filterParams.size() > DUZORIVU_ECG_ENTRIES)
            return STORE_E_TOO_SMALL;
        CopyEcgScalars(r, *pInfo);
        // Entries past the count keep what the caller had there: with 3 colours stored,
        // itemColors[0] to [2] are written and the rest are not cleared.
        pInfo->nItemColors = static_cast<INT32>(r.itemColors.size());
        for (size_t i = 0; i < r.itemColors.size(); ++i)
            pInfo->itemColors[i] = Same<DuzorivuEcgItemColor>(r.itemColors[i]);
        pInfo->nFilterParams = static_cast<INT32>(r.filterParams.size());
        for (size_t i = 0; i < r.filterParams.size(); ++i)
            pInfo->filterParams[i] = Same<DuzorivuEcgFilterParam>(r.filterParams[i]);
        return rc;
    });
}

int __stdcall DuzorivuSetEcgSettingInfo(const DuzorivuEcgSettingInfo* pInfo)
{
    // The counts index the fixed arrays below, so both are checked before either loop runs; 256
    // itself is allowed.
    if (!pInfo || pInfo->nItemColors < 0 || pInfo->nItemColors > DUZORIVU_ECG_ENTRIES || pInfo->nFilterParams < 0 ||
        pInfo->nFilterParams > DUZORIVU_ECG_ENTRIES)
        return STORE_E_INVALID_ARG;
    return StoreGuarded([&] {
        EcgSettingInfo r;
        CopyEcgScalars(*pInfo, r);
        // Only the first nItemColors entries are read, so the caller need not fill the rest of the
        // array.
        for (INT32 i = 0; i < pInfo->nItemColors; ++i)
            r.itemColors.push_back(Same<EcgItemColor>(pInfo->itemColors[i]));
        for (INT32 i = 0; i < pInfo->nFilterParams; ++i)
            r.filterParams.push_back(Same<EcgFilterParam>(pInfo->filterParams[i]));
        return XMLSetECGSettingInfo(&r);
    });
}

}  // extern "C"
