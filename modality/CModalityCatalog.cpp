/*
 * Holds the fixed list of modality codes and converts between the name shown to the user and the
 * key used in the store. Only the general entry differs between the two forms; other strings pass
 * through unchanged, whether or not they are in the table.
 */
#include "CModalityCatalog.h"
#include "Duzorivu.h"

namespace {
// The last entry must stay spelled like kGeneralDisplayName, which the conversions compare with.
// One entry too few would still compile and leave a null pointer at the end.
const wchar_t* const kModalityCodeTable[CModalityCatalog::ModalityCodeCount] = {
    L"CR",     L"CT",       L"MR",     L"XA",       L"MG", L"RF", L"DD", L"US", L"ES", L"NM",
    L"DX",     L"BI",       L"CD",     L"DG",       L"LS", L"PT", L"RG", L"ST", L"TG", L"RTIMAGE",
    L"RTDOSE", L"RTSTRUCT", L"RTPLAN", L"RTRECORD", L"HC", L"IO", L"PX", L"GM", L"SM", L"XC",
    L"ECG",    L"EPS",      L"HD",     L"SR",       L"IVUS", L"OT", L"PR", L"AU", L"通用设备",
};
}

const wchar_t CModalityCatalog::kGeneralKey[] = L"General";
const wchar_t CModalityCatalog::kGeneralDisplayName[] = L"通用设备";

CString CModalityCatalog::KeyFromDisplayName(const CString& strDisplayName)
{
    return strDisplayName == kGeneralDisplayName ? CString(kGeneralKey) : strDisplayName;
}

CString CModalityCatalog::DisplayNameFromKey(const CString& strKey)
{
    return strKey == kGeneralKey ? CString(kGeneralDisplayName) : strKey;
}

LPCWSTR CModalityCatalog::ModalityCode(int nIndex)
{
    return (nIndex >= 0 && nIndex < ModalityCodeCount) ? kModalityCodeTable[nIndex] : nullptr;
}

BOOL CModalityCatalog::EnsureFirstSettings(const CString& strKey)
{
    // One record is read into and, only when nothing was read, written back: a read that finds
    // nothing leaves the constructor values, which are the first settings.
    DicomModalityInfo info;
    if (XMLGetDICOMModalityInfo(strKey, &info) == STORE_GET_OK)
        return FALSE;
    return XMLSetDICOMModalityInfo(strKey, &info) == STORE_SET_OK;
}
