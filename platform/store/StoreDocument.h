// The store's settings in memory, and their one XML form (Duzorivu.xsd): reading checks every rule
// of the schema that decides what a value means, writing produces exactly that form.
#pragma once
#include "StoreRecords.h"
#include <optional>
#include <string>
#include <vector>

class CStoreDocument
{
public:
    // One entry of the added-modality list.
    struct AddedModality
    {
        CString strKey;
    };

    struct Modality
    {
        CString strKey;
        std::optional<int32_t> headerFlag;
        std::optional<ModalityPatientInfo> patientInfo;
        std::optional<DicomLabelInfo> labelInfo;
        std::optional<int32_t> displayKINImage;

        bool HasRecord() const { return headerFlag || patientInfo || labelInfo; }
    };

    std::optional<LocalInfo> localInfo;
    std::optional<std::vector<AddedModality>> addedModalities;
    std::vector<Modality> modalities;   // in the order they were first written
    std::optional<EcgSettingInfo> ecgSetting;

    static constexpr size_t kMaxListEntries = 4096;
    static constexpr size_t kMaxEcgEntries = 256;

    Modality* Find(const CString& strKey);
    const Modality* Find(const CString& strKey) const;
    Modality& FindOrAdd(const CString& strKey);

    // Reads a whole file's bytes (UTF-8, optional byte-order mark). On false the document is
    // unchanged and *pError says what and where (line:column).
    bool Parse(const std::string& bytes, std::wstring* pError);

    // The UTF-8 bytes of the file. Call CheckText first: this writes whatever the strings hold.
    std::string Serialize() const;

    // False when a string anywhere in the document holds a character XML 1.0 cannot carry.
    bool CheckText() const;
};
