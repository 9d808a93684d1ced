// Self-registration of an in-process server: its classes, their ProgIDs and its type library, per
// machine (HKEY_CLASSES_ROOT, as regsvr32 run by an administrator writes them) or per user
// (HKEY_CURRENT_USER\Software\Classes, which Windows reads before the machine's). Every key is
// written below the root of one scope, and removing a class removes only the keys it wrote.
#pragma once
#include <windows.h>
#include <string>

// A class of the server, its identifiers as registry strings.
struct ComClassRecord
{
    const wchar_t* pszClsid;             // "{…}"
    const wchar_t* pszName;              // what registry tools show
    const wchar_t* pszProgId;            // with its version, "Vendor.Class.1"
    const wchar_t* pszIndependentProgId; // without, "Vendor.Class"
    const wchar_t* pszTypeLib;           // "{…}" of the type library describing it, or null
    bool bControl;                       // an ActiveX control: the Control and MiscStatus keys
    DWORD nMiscStatus;                   // the control's OLEMISC flags
};

// An interface a type library describes, marshalled by the type library's own marshaler.
struct ComInterfaceRecord
{
    const wchar_t* pszIid;
    const wchar_t* pszName;
};

struct ComTypeLibRecord
{
    const wchar_t* pszLibId;
    const wchar_t* pszVersion;  // "1.0"
    const wchar_t* pszName;
    const ComInterfaceRecord* pInterfaces;
    size_t nInterfaces;
};

class CComRegistration
{
public:
    enum class Scope { Machine, User };

    explicit CComRegistration(Scope scope);
    ~CComRegistration();
    CComRegistration(const CComRegistration&) = delete;
    CComRegistration& operator=(const CComRegistration&) = delete;

    // Each answers whether every key was written or removed; a key already absent is removed.
    bool AddClass(const ComClassRecord& record, const std::wstring& serverPath);
    bool RemoveClass(const ComClassRecord& record);
    // The type library of file (a .tlb, or a DLL carrying it as resource 1).
    bool AddTypeLib(const ComTypeLibRecord& record, const std::wstring& file);
    bool RemoveTypeLib(const ComTypeLibRecord& record);

    // The full path of a loaded module; empty when it does not fit MAX_PATH.
    static std::wstring ModulePath(HMODULE hModule);

private:
    bool SetKey(const std::wstring& path, const wchar_t* pszDefault, const wchar_t* pszName = nullptr,
                const wchar_t* pszValue = nullptr);
    bool DeleteTree(const std::wstring& path);

    HKEY m_hRoot = nullptr;
    bool m_bOwnRoot = false;  // the user's classes key is opened here; HKEY_CLASSES_ROOT is not
};
