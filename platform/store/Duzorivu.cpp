// The fourteen exported operations: argument checks, then one read of the store (from memory
// while the file is unchanged) or one read-modify-write of it. No exception leaves them.
#include "Duzorivu.h"
#include "DuzorivuTest.h"
#include "StoreCache.h"
#include "StoreFile.h"
#include "StoreGuard.h"
#include "XmlText.h"
#include <cmath>
#include <new>
#include <optional>

namespace {

// The length is passed along, so a null character inside the string counts as part of the text
// instead of ending it.
bool IsText(const CString& s) { return CXmlText::IsXmlText(s.GetString(), static_cast<size_t>(s.GetLength())); }

// Reads the store and hands the document to take, which copies out and returns the result.
template <class F>
int Read(F take)
{
    // The path is located anew on each call. The guard spans that, the read and the copying out in
    // take, whose result code, such as STORE_E_NO_RECORD, is handed on.
    return StoreGuarded([&] {
        std::wstring strPath;
        int rc = CStoreFile::Locate(&strPath);
        if (rc != STORE_GET_OK)
            return rc;
        return CStoreFile(strPath).Read([&](const CStoreDocument& doc) { return take(doc); });
    });
}

template <class F>
int Write(F change)
{
    // change returns nothing and so cannot refuse the update; callers must finish their checks
    // before they come here.
    return StoreGuarded([&] {
        std::wstring strPath;
        int rc = CStoreFile::Locate(&strPath);
        // Locate reports success as STORE_GET_OK even on the way to a write; its other codes go
        // back to the caller as they are.
        if (rc != STORE_GET_OK)
            return rc;
        return CStoreFile(strPath).Update([&](CStoreDocument& doc) {
            change(doc);
            return STORE_SET_OK;
        });
    });
}

// Setters tell two refusals apart: an empty key is STORE_E_INVALID_ARG, a key with characters
// unfit for XML is STORE_E_INVALID_CHAR. Getters test only for emptiness before they search.
int CheckKey(const CString& strKey)
{
    if (strKey.IsEmpty())
        return STORE_E_INVALID_ARG;
    return IsText(strKey) ? STORE_SET_OK : STORE_E_INVALID_CHAR;
}

int CheckPatient(const ModalityPatientInfo& r)
{
    return IsText(r.topLeftText) && IsText(r.topRightText) && IsText(r.bottomLeftText) && IsText(r.bottomRightText)
               ? STORE_SET_OK
               : STORE_E_INVALID_CHAR;
}

int CheckLabel(const DicomLabelInfo& r)
{
    // wcsnlen returns LF_FACESIZE when the array holds no terminator, and such a name is refused
    // rather than read past its end. With 32 elements, the longest accepted name has 31
    // characters.
    size_t nFace = wcsnlen(r.labelFont.lfFaceName, LF_FACESIZE);
    if (nFace == LF_FACESIZE)
        return STORE_E_INVALID_ARG;
    return CXmlText::IsXmlText(r.labelFont.lfFaceName, nFace) ? STORE_SET_OK : STORE_E_INVALID_CHAR;
}

template <class T>
bool IsSaneList(const CRecordList<T>& list)
{
    // The list comes from the caller, so its pointers are compared before its size is used. Two
    // null pointers are a valid empty list; a single null, an end before the beginning, or more
    // than kMaxEcgEntries entries fails.
    const T* pFirst = list.begin();
    const T* pLast = list.end();
    return (pFirst == nullptr && pLast == nullptr) ||
           (pFirst && pLast >= pFirst && list.size() <= CStoreDocument::kMaxEcgEntries);
}

const CStoreDocument::Modality* FindRecord(const CStoreDocument& doc, const CString& strKey)
{
    return doc.Find(strKey);
}

// One part of a modality's entry (its overlay, its annotation record, its key-image flag), read.
template <class T>
int GetModalityPart(const CString& strKey, T* pValue, std::optional<T> CStoreDocument::Modality::*part)
{
    if (!pValue || strKey.IsEmpty())
        return STORE_E_INVALID_ARG;
    return Read([&](const CStoreDocument& doc) {
        const CStoreDocument::Modality* m = FindRecord(doc, strKey);
        // part is a pointer to member, so m->*part is the chosen optional itself. A missing entry
        // and an entry without this part give the same code, and *pValue is then left as it was.
        if (!m || !(m->*part))
            return STORE_E_NO_RECORD;
        *pValue = *(m->*part);
        return STORE_GET_OK;
    });
}

// The same part written, once the key and the value pass their checks.
template <class T, class Check>
int SetModalityPart(const CString& strKey, const T& value, std::optional<T> CStoreDocument::Modality::*part,
                    Check check)
{
    return StoreGuarded([&] {
        int rc = CheckKey(strKey);
        if (rc == STORE_SET_OK)
            rc = check(value);
        if (rc != STORE_SET_OK)
            return rc;
        // The document is changed from copies taken after the checks. The assignment through part
        // sets one optional and leaves the entry's other parts alone.
        T copy = value;
        CString key = strKey;
        return Write([&](CStoreDocument& doc) { doc.FindOrAdd(key).*part = copy; });
    });
}

// The check for a part that accepts every int32_t, so that the flag can go through SetModalityPart
// like the texts and the label.
int AnyValue(int32_t) { return STORE_SET_OK; }
}  // namespace

extern "C" {

int __cdecl XMLGetLocalInfo(LocalInfo* pInfo)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    return Read([&](const CStoreDocument& doc) {
        if (!doc.localInfo)
            return STORE_E_NO_RECORD;
        *pInfo = *doc.localInfo;
        return STORE_GET_OK;
    });
}

int __cdecl XMLSetLocalInfo(const LocalInfo* pInfo)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    LocalInfo value = *pInfo;
    return Write([&](CStoreDocument& doc) { doc.localInfo = value; });
}

int __cdecl XMLGetDICOMAddedModality(AddedModalityList* pList)
{
    if (!pList)
        return STORE_E_INVALID_ARG;
    return Read([&](const CStoreDocument& doc) {
        if (!doc.addedModalities)
            return STORE_E_NO_RECORD;
        AddedModalityList filled;  // built apart, so a failure leaves the caller's list as it was
        for (const CStoreDocument::AddedModality& e : *doc.addedModalities)
            filled.Add(e.strKey);
        // The caller's list is replaced, not extended. A list that is present but has no entries
        // also succeeds and leaves it empty.
        pList->Copy(filled);
        return STORE_GET_OK;
    });
}

int __cdecl XMLSetDICOMAddedModality(const AddedModalityList* pList)
{
    if (!pList)
        return STORE_E_INVALID_ARG;
    return StoreGuarded([&] {
        // The count is bounded before the loop runs. The negative case is tested first, because
        // the cast would turn -1 into a huge unsigned number.
        if (pList->GetSize() < 0 || static_cast<size_t>(pList->GetSize()) > CStoreDocument::kMaxListEntries)
            return STORE_E_INVALID_ARG;
        std::vector<CStoreDocument::AddedModality> keys;
        for (INT_PTR i = 0; i < pList->GetSize(); ++i) {
            // One unfit entry refuses the whole list, and nothing of it is stored, since Write
            // comes after the loop.
            if (!IsText((*pList)[i]))
                return STORE_E_INVALID_CHAR;
            keys.push_back({(*pList)[i]});
        }
        return Write([&](CStoreDocument& doc) { doc.addedModalities = keys; });
    });
}

int __cdecl XMLGetDICOMModalityInfo(const CString& strKey, DicomModalityInfo* pInfo)
{
    if (!pInfo || strKey.IsEmpty())
        return STORE_E_INVALID_ARG;
    return Read([&](const CStoreDocument& doc) {
        const CStoreDocument::Modality* m = FindRecord(doc, strKey);
        if (!m || !m->HasRecord())
            return STORE_E_NO_RECORD;
        // Only the parts that are present are copied. The others keep what the caller put in, so
        // *pInfo needs meaningful values before the call even when it succeeds.
        if (m->headerFlag)
            pInfo->headerFlag = *m->headerFlag;
        if (m->patientInfo)
            pInfo->patientInfo = *m->patientInfo;
        if (m->labelInfo)
            pInfo->labelInfo = *m->labelInfo;
        return STORE_GET_OK;
    });
}

int __cdecl XMLSetDICOMModalityInfo(const CString& strKey, const DicomModalityInfo* pInfo)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    return StoreGuarded([&] {
        // Key, patient texts and label are checked in this order and the first failure is
        // returned; headerFlag is taken as it is.
        int rc = CheckKey(strKey);
        if (rc == STORE_SET_OK)
            rc = CheckPatient(pInfo->patientInfo);
        if (rc == STORE_SET_OK)
            rc = CheckLabel(pInfo->labelInfo);
        if (rc != STORE_SET_OK)
            return rc;
        DicomModalityInfo value = *pInfo;
        CString key = strKey;
        // The three parts change together in one update. displayKINImage does not belong to this
        // record and keeps its value.
        return Write([&](CStoreDocument& doc) {
            CStoreDocument::Modality& m = doc.FindOrAdd(key);
            m.headerFlag = value.headerFlag;
            m.patientInfo = value.patientInfo;
            m.labelInfo = value.labelInfo;
        });
    });
}

int __cdecl XMLGetDICOMModalityPatientInfo(const CString& strKey, ModalityPatientInfo* pInfo)
{
    return GetModalityPart(strKey, pInfo, &CStoreDocument::Modality::patientInfo);
}

int __cdecl XMLSetDICOMModalityPatientInfo(const CString& strKey, const ModalityPatientInfo* pInfo)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    return SetModalityPart(strKey, *pInfo, &CStoreDocument::Modality::patientInfo, CheckPatient);
}

int __cdecl XMLGetDICOMDisplayKINImage(const CString& strKey, int32_t* pnValue)
{
    return GetModalityPart(strKey, pnValue, &CStoreDocument::Modality::displayKINImage);
}

int __cdecl XMLSetDICOMDisplayKINImage(const CString& strKey, int32_t nValue)
{
    return SetModalityPart(strKey, nValue, &CStoreDocument::Modality::displayKINImage, AnyValue);
}

int __cdecl XMLGetDICOMLabelInfo(const CString& strKey, DicomLabelInfo* pInfo)
{
    return GetModalityPart(strKey, pInfo, &CStoreDocument::Modality::labelInfo);
}

int __cdecl XMLSetDICOMLabelInfo(const CString& strKey, const DicomLabelInfo* pInfo)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    return SetModalityPart(strKey, *pInfo, &CStoreDocument::Modality::labelInfo, CheckLabel);
}

int __cdecl XMLGetECGSettingInfo(EcgSettingInfo* pInfo)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    return Read([&](const CStoreDocument& doc) {
        if (!doc.ecgSetting)
            return STORE_E_NO_RECORD;
        const EcgSettingInfo& r = *doc.ecgSetting;
        // Lists first: they allocate, and a failure then leaves every field as it was.
        CRecordList<EcgItemColor> colours(r.itemColors);
        CRecordList<EcgFilterParam> filters(r.filterParams);
        pInfo->itemColors = colours;
        pInfo->filterParams = filters;
        pInfo->format = r.format;
        pInfo->gridType = r.gridType;
        pInfo->filterType = r.filterType;
        pInfo->magnifierWidth = r.magnifierWidth;
        pInfo->magnifierHeight = r.magnifierHeight;
        pInfo->magnifierRatio = r.magnifierRatio;
        return STORE_GET_OK;
    });
}

int __cdecl XMLSetECGSettingInfo(const EcgSettingInfo* pInfo)
{
    if (!pInfo)
        return STORE_E_INVALID_ARG;
    return StoreGuarded([&] {
        // IsSaneList must pass before the loop below walks filterParams. NaN and infinities are
        // refused here and in each filter entry; the integer fields are taken as they are.
        if (!IsSaneList(pInfo->itemColors) || !IsSaneList(pInfo->filterParams) || !std::isfinite(pInfo->magnifierRatio))
            return STORE_E_INVALID_ARG;
        for (const EcgFilterParam& e : pInfo->filterParams)
            if (!std::isfinite(e.smoothOrQrs) || !std::isfinite(e.baseline) || !std::isfinite(e.gamma))
                return STORE_E_INVALID_ARG;
        // The copy is made inside the guard because its lists allocate; Write then works from it
        // and no longer reads the caller's struct.
        EcgSettingInfo value;
        value.format = pInfo->format;
        value.gridType = pInfo->gridType;
        value.filterType = pInfo->filterType;
        value.magnifierWidth = pInfo->magnifierWidth;
        value.magnifierHeight = pInfo->magnifierHeight;
        value.magnifierRatio = pInfo->magnifierRatio;
        value.itemColors = pInfo->itemColors;
        value.filterParams = pInfo->filterParams;
        return Write([&](CStoreDocument& doc) { doc.ecgSetting = value; });
    });
}

// The test entries pass their argument, if they have one, straight on and return no code.
void __cdecl DuzorivuTestSetFaultPlan(const CStoreIo::Plan* pPlan) { CStoreIo::SetPlan(pPlan); }

void __cdecl DuzorivuTestGetFaultReport(CStoreIo::Report* pReport) { CStoreIo::GetReport(pReport); }

void __cdecl DuzorivuTestForgetVersion() { CStoreCache::Forget(); }

}  // extern "C"
