/*
 * Defines the saves and reads that the fault tests repeat while failing or ending the process at
 * one file-system call after another. Each operation takes no arguments and uses fixed values, so
 * that a faulted run can be compared with an unfaulted one, and a second process can repeat it
 * from its name alone. Saves report only their result code; reads also give the record as text
 * before and after the call. The caller puts the store into the operation's start state first, and
 * calls Warm for a warm start before it sets the fault plan.
 */
#include "StoreOperation.h"
#include "Duzorivu.h"
#include "RecordText.h"
#include "StoreSample.h"

namespace {
// A read into a record preset to what no constructor gives.
template <class Record, class Read>
CStoreOperation::Outcome ReadInto(Record record, Read read)
{
    // The record is the function's own copy and read changes it in place, so the first text must
    // be taken before the call. After a failed read the tests require both texts to be equal.
    CStoreOperation::Outcome o;
    o.strBefore = CRecordText::Of(record);
    o.rc = read(record);
    o.strAfter = CRecordText::Of(record);
    return o;
}

CStoreOperation::Outcome Saved(int rc)
{
    // The save has already run when its result arrives here. Both texts stay unset, as the tests
    // compare them for reads only.
    CStoreOperation::Outcome o;
    o.rc = rc;
    return o;
}

CStoreOperation::Outcome SetLocal()
{
    // Differs from the 42, 4242, 42, 1000 that the fault tests store beforehand; with equal values
    // the old and the new file could not be told apart.
    LocalInfo r{33, 3333, 33, 1000};
    return Saved(XMLSetLocalInfo(&r));
}
CStoreOperation::Outcome SetAdded()
{
    AddedModalityList list;
    for (const wchar_t* key : {L"General", L"MR", L"CT", L"US", L"XA"})
        list.Add(key);
    return Saved(XMLSetDICOMAddedModality(&list));
}
CStoreOperation::Outcome SetModality()
{
    DicomModalityInfo info = CStoreSample::Derived(41);
    return Saved(XMLSetDICOMModalityInfo(L"CT", &info));
}
CStoreOperation::Outcome SetNewModality()
{
    DicomModalityInfo info = CStoreSample::Derived(42);
    return Saved(XMLSetDICOMModalityInfo(L"NM", &info));
}
CStoreOperation::Outcome SetPatient()
{
    ModalityPatientInfo p = CStoreSample::Derived(43).patientInfo;
    return Saved(XMLSetDICOMModalityPatientInfo(L"CT", &p));
}
CStoreOperation::Outcome SetKin() { return Saved(XMLSetDICOMDisplayKINImage(L"CT", 7)); }
CStoreOperation::Outcome SetLabel()
{
    DicomLabelInfo l = CStoreSample::Derived(44).labelInfo;
    return Saved(XMLSetDICOMLabelInfo(L"CT", &l));
}
CStoreOperation::Outcome SetEcg()
{
    EcgSettingInfo e;
    e.format = 14;
    e.magnifierRatio = 3.25f;
    EcgItemColor c;
    c.item = 2;
    c.red = 9;
    e.itemColors.push_back(c);
    EcgFilterParam p;
    p.gamma = 1.5f;
    e.filterParams.push_back(p);
    return Saved(XMLSetECGSettingInfo(&e));
}

CStoreOperation::Outcome GetLocal()
{
    // With -7 in all four values, a failed read that still wrote to the record shows up as a
    // changed text.
    return ReadInto(LocalInfo{-7, -7, -7, -7}, [](LocalInfo& r) { return XMLGetLocalInfo(&r); });
}
CStoreOperation::Outcome GetAdded()
{
    AddedModalityList list;
    list.Add(L"sentinel");
    return ReadInto(list, [](AddedModalityList& r) { return XMLGetDICOMAddedModality(&r); });
}
CStoreOperation::Outcome GetModality()
{
    return ReadInto(CStoreSample::Derived(77),
                    [](DicomModalityInfo& r) { return XMLGetDICOMModalityInfo(L"CT", &r); });
}
CStoreOperation::Outcome GetPatient()
{
    return ReadInto(CStoreSample::Derived(78).patientInfo,
                    [](ModalityPatientInfo& r) { return XMLGetDICOMModalityPatientInfo(L"CT", &r); });
}
CStoreOperation::Outcome GetKin()
{
    CStoreOperation::Outcome o;
    int32_t kin = -7;
    o.strBefore = std::to_wstring(kin);
    o.rc = XMLGetDICOMDisplayKINImage(L"CT", &kin);
    o.strAfter = std::to_wstring(kin);
    return o;
}
CStoreOperation::Outcome GetLabel()
{
    return ReadInto(CStoreSample::Derived(79).labelInfo,
                    [](DicomLabelInfo& r) { return XMLGetDICOMLabelInfo(L"CT", &r); });
}
CStoreOperation::Outcome GetEcg()
{
    EcgSettingInfo e;
    e.format = -7;
    EcgItemColor c;
    c.item = 9;
    e.itemColors.push_back(c);
    return ReadInto(e, [](EcgSettingInfo& r) { return XMLGetECGSettingInfo(&r); });
}
}  // namespace

const std::vector<CStoreOperation>& CStoreOperation::All()
{
    using S = Start;
    // Built once and never changed, so pointers from Find stay valid. Names must be unique, since
    // Find returns the first match, and free of double quotes, since the tests pass them quoted on
    // a command line. The flag after the name is true for a save and decides which checks apply.
    static const std::vector<CStoreOperation> all = {
        {L"XMLSetLocalInfo", true, S::Cold, SetLocal},
        {L"XMLSetLocalInfo, version remembered", true, S::Warm, SetLocal},
        {L"XMLSetLocalInfo over a damaged file", true, S::Damaged, SetLocal},
        {L"XMLSetDICOMAddedModality", true, S::Cold, SetAdded},
        {L"XMLSetDICOMModalityInfo", true, S::Cold, SetModality},
        {L"XMLSetDICOMModalityInfo, a new key", true, S::Cold, SetNewModality},
        {L"XMLSetDICOMModalityPatientInfo", true, S::Cold, SetPatient},
        {L"XMLSetDICOMDisplayKINImage", true, S::Cold, SetKin},
        {L"XMLSetDICOMLabelInfo", true, S::Cold, SetLabel},
        {L"XMLSetECGSettingInfo", true, S::Cold, SetEcg},
        {L"XMLGetLocalInfo", false, S::Cold, GetLocal},
        {L"XMLGetLocalInfo, version remembered", false, S::Warm, GetLocal},
        {L"XMLGetLocalInfo of a damaged file", false, S::Damaged, GetLocal},
        {L"XMLGetDICOMAddedModality", false, S::Cold, GetAdded},
        {L"XMLGetDICOMModalityInfo", false, S::Cold, GetModality},
        {L"XMLGetDICOMModalityPatientInfo", false, S::Cold, GetPatient},
        {L"XMLGetDICOMDisplayKINImage", false, S::Cold, GetKin},
        {L"XMLGetDICOMLabelInfo", false, S::Cold, GetLabel},
        {L"XMLGetECGSettingInfo", false, S::Cold, GetEcg},
    };
    return all;
}

const CStoreOperation* CStoreOperation::Find(const std::wstring& strName)
{
    for (const CStoreOperation& op : All())
        if (op.strName == strName)
            return &op;
    // The match is exact, including case; the helper process exits with 3 on null.
    return nullptr;
}

void CStoreOperation::Warm()
{
    // Only the read's effect within this process matters, so record and result are dropped. It
    // must follow any DuzorivuTestForgetVersion, which would undo it.
    LocalInfo r;
    XMLGetLocalInfo(&r);
}
