// A complete set of settings to put into the store, the table of such sets the tests use, and the
// text a reader of the store must produce for it (CRecordText for every record, with the result
// of each read).
#pragma once
#include "Duzorivu.h"
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CStoreSample
{
public:
    enum class Write { Whole, Parts };  // XMLSetDICOMModalityInfo, or the patient and label calls
    struct Entry
    {
        CString strKey;
        Write how = Write::Whole;
        std::optional<DicomModalityInfo> info;
        std::optional<int32_t> kin;
    };

    std::optional<LocalInfo> local;
    std::vector<CString> added;   // also the keys a reader asks for
    std::vector<Entry> entries;
    std::optional<EcgSettingInfo> ecg;

    // Every record through the store's set calls: STORE_SET_OK, or the first other result.
    int WriteAll() const;
    // What ReadBack must give for this sample written into an empty store.
    std::wstring Expected() const;
    // Reads everything with the store's get calls into fresh records (the keys from the stored list).
    static std::wstring ReadBack();

    // The named samples: constructor values, typical, extremes, text, all 39 modalities.
    static std::vector<std::pair<std::wstring, CStoreSample>> Cases();
    // A modality record whose every field follows from n, and the n a record was made from (-1: mixed).
    static DicomModalityInfo Derived(int n);
    static int DerivedIndex(const DicomModalityInfo& r);
    // The 38 modality codes and "General".
    static std::vector<CString> AllKeys();
};
