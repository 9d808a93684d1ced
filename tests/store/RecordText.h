// Every field of every store record as one line of text, so that two processes can compare what
// they hold: floats as their exact bits, strings with their controls made visible.
#pragma once
#include "Duzorivu.h"
#include <string>

class CRecordText
{
public:
    static std::wstring Of(const LocalInfo& r);
    static std::wstring Of(const AddedModalityList& r);
    static std::wstring Of(const ModalityPatientInfo& r);
    static std::wstring Of(const DicomLabelInfo& r);
    static std::wstring Of(const DicomModalityInfo& r);
    static std::wstring Of(const EcgSettingInfo& r);
    static std::wstring Text(const CString& s);
    static std::wstring Float(float f);
    // The text as UTF-8, for messages and byte comparisons.
    static std::string Utf8(const std::wstring& s);
};
