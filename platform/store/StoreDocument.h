// The store's settings in memory, and their one XML form (Duzorivu.xsd): reading checks every rule
// of the schema that decides what a value means, writing produces exactly that form.
#pragma once
#include "StoreRecords.h"
#include <optional>
#include <string>
#include <unordered_map>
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
    std::vector<Modality> modalities;   // in the order they were first written; added by FindOrAdd only
    std::optional<EcgSettingInfo> ecgSetting;

    // Far above what the product writes (a few dozen modalities, a 37 kB file), and what bounds
    // the time and memory a read of any file takes: a file beyond them is damaged.
    static constexpr size_t kMaxListEntries = 4096;
    static constexpr size_t kMaxEcgEntries = 256;
    static constexpr size_t kMaxModalities = 50000;
    static constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;
    // Six tags ('<') and 37 attributes a modality at most, the lists, the rest of the file.
    static constexpr size_t kMaxNodes = kMaxModalities * 6 + kMaxListEntries + 2 * kMaxEcgEntries + 64;
    static constexpr size_t kMaxAttributes = kMaxModalities * 40 + kMaxListEntries + 16 * kMaxEcgEntries + 64;

    Modality* Find(const CString& strKey);
    const Modality* Find(const CString& strKey) const;
    Modality& FindOrAdd(const CString& strKey);  // a new key goes last

    // Reads a whole file's bytes (UTF-8, optional byte-order mark). On false the document is
    // unchanged and *pError says what and where (line:column).
    bool Parse(const std::string& bytes, std::wstring* pError);

    // The UTF-8 bytes of the file. Call CheckText first: this writes whatever the strings hold.
    std::string Serialize() const;

    // False when a string anywhere in the document holds a character XML 1.0 cannot carry.
    bool CheckText() const;

private:
    std::unordered_map<std::wstring, size_t> m_index;  // key -> position in modalities
};
