// The control's registration, its dispatch interface (ids, names, argument types, coercion, errors,
// refusals) and its persisted state, on the real registered EcgViewer.dll.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CEcgTestHost.h"
#include "EcgViewerDiagnostics.h"
#include "EcgViewerIds.h"

namespace {

// Drives the registered control through COM from several sides: registry entries, raw IDispatch
// calls, the framework's InvokeHelper and its persisted stream. Most tests create a CEcgTestHost
// of their own, so settings made in one do not reach the next. Refusals are told apart from errors
// throughout: a value outside a member's domain gives S_OK with the result 0, while a wrong count
// or type gives a failing HRESULT. Snapshot and Take back this up by comparing what can be seen of
// the control before and after a bad call. The registration test redirects HKEY_CLASSES_ROOT for
// the whole process and must undo that before other tests run.
std::wstring RegString(HKEY root, const std::wstring& key, const wchar_t* name)
{
    wchar_t buf[512];
    DWORD cb = sizeof(buf);
    // The size is in bytes, not characters. A value of another type, or one too long for the
    // buffer, ends up as "<missing>" just like an absent one, and that text equals none of the
    // expected values.
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &cb) != ERROR_SUCCESS)
        return L"<missing>";
    return buf;
}

// False means that the key could not be opened for reading, whatever the reason, and not strictly
// that it is absent.
bool KeyExists(HKEY root, const std::wstring& key)
{
    HKEY h;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

// Relative to a root, so that the same path serves both the real HKEY_CLASSES_ROOT and the scratch
// key that replaces it.
const std::wstring kClsidKey = std::wstring(L"CLSID\\") + ECGVIEWER_CLSID_STRING;

// What a caller can observe of the control's state: both getters and the picture under every
// filter (so that a hidden filter parameter shows too).
struct Snapshot
{
    short grid;
    // Indexed by the item number that GetItemColor takes, 0 to 4.
    COLORREF colors[5];
    // One picture hash for each filter type, 0 to 3.
    unsigned long long pictures[4];
    bool operator==(const Snapshot& o) const
    {
        for (int i = 0; i < 5; ++i)
            if (colors[i] != o.colors[i])
                return false;
        for (int i = 0; i < 4; ++i)
            if (pictures[i] != o.pictures[i])
                return false;
        return grid == o.grid;
    }
};

// Returns 0xDEADBEEF when the call fails or the result is not a VT_UI4. Its top byte is set, so it
// equals no RGB() colour, and it also differs from CLR_INVALID, the control's answer to a bad item
// number.
COLORREF GetColor(CEcgTestHost& host, short item)
{
    VARIANT r;
    HRESULT hr = host.Call(ECGDISPID_GetItemColor, {VI2(item)}, &r);
    COLORREF cr = SUCCEEDED(hr) && r.vt == VT_UI4 ? r.ulVal : 0xDEADBEEF;
    return cr;
}

// Captures the window once under each filter and then sets currentFilter again. The interface has
// no getter for the filter, so the caller must pass the one in effect; a wrong value would make
// Take itself change the state it is meant to record.
Snapshot Take(CEcgTestHost& host, short currentFilter)
{
    Snapshot s;
    s.grid = host.Short(ECGDISPID_GetGridType, {});
    for (short i = 0; i < 5; ++i)
        s.colors[i] = GetColor(host, i);
    for (short f = 0; f < 4; ++f) {
        host.Short(ECGDISPID_SetFilterType, {VI2(f)});
        s.pictures[f] = host.Capture().Hash();
    }
    host.Short(ECGDISPID_SetFilterType, {VI2(currentFilter)});
    return s;
}

}  // namespace

TEST(EcgRegistration, RegisteredClassCreatesByClassIdAndProgId)
{
    IOleObject* pObj = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_EcgViewer, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                     reinterpret_cast<void**>(&pObj)));
    pObj->Release();
    std::wstring server = RegString(HKEY_CLASSES_ROOT, kClsidKey + L"\\InprocServer32", nullptr);
    // "EcgViewer.dll" has 13 characters. A shorter path would make the unsigned subtraction below
    // wrap round, so the length is asserted first.
    ASSERT_GE(server.size(), 13u);
    // Only the end of the path is compared, without regard to case, because the folder depends on
    // where the DLL was registered.
    EXPECT_EQ(0, _wcsicmp(server.substr(server.size() - 13).c_str(), L"EcgViewer.dll")) << server;
    EXPECT_EQ(L"Apartment", RegString(HKEY_CLASSES_ROOT, kClsidKey + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kClsidKey + L"\\Control"));
    EXPECT_EQ(ECGVIEWER_PROGID, RegString(HKEY_CLASSES_ROOT, kClsidKey + L"\\ProgID", nullptr));
    CLSID fromProgId = {};
    EXPECT_EQ(S_OK, CLSIDFromProgID(ECGVIEWER_PROGID, &fromProgId));
    EXPECT_TRUE(IsEqualCLSID(CLSID_EcgViewer, fromProgId));
    EXPECT_EQ(S_OK, CLSIDFromProgID(ECGVIEWER_PROGID_INDEPENDENT, &fromProgId));
}

// DllRegisterServer and DllUnregisterServer write and remove exactly their keys. They run against a
// private key that stands in for HKEY_CLASSES_ROOT in this process, so the real registration that
// the other tests use is never touched.
TEST(EcgRegistration, RegisterWritesTheKeysAndUnregisterRemovesThem)
{
    HMODULE hDll = LoadLibraryW(L"EcgViewer.dll");
    ASSERT_NE(nullptr, hDll);
    auto pReg = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(hDll, "DllRegisterServer"));
    auto pUnreg = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(hDll, "DllUnregisterServer"));
    ASSERT_TRUE(pReg && pUnreg);
    // The process id keeps test processes that run at the same time out of each other's scratch
    // key.
    std::wstring scratch = L"Software\\DovarozTests\\ClassesRoot" + std::to_wstring(GetCurrentProcessId());
    HKEY hScratch = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, scratch.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &hScratch, nullptr));
    // From here to the reset below, HKEY_CLASSES_ROOT means the scratch key for the whole process.
    // No ASSERT may stand in between: it would return early and leave the redirection in place for
    // the tests that follow.
    ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_CLASSES_ROOT, hScratch));
    EXPECT_FALSE(KeyExists(hScratch, kClsidKey));
    HRESULT hrReg = pReg();
    // Results are gathered in locals and judged only after the real root is back. The checks read
    // through hScratch itself and so look at the private key directly.
    bool bAfterReg[5] = {KeyExists(hScratch, kClsidKey + L"\\InprocServer32"), KeyExists(hScratch, kClsidKey + L"\\Control"),
                         KeyExists(hScratch, ECGVIEWER_PROGID), KeyExists(hScratch, ECGVIEWER_PROGID_INDEPENDENT),
                         RegString(hScratch, kClsidKey + L"\\InprocServer32", L"ThreadingModel") == L"Apartment"};
    HRESULT hrUnreg = pUnreg();
    bool bAfterUnreg[3] = {KeyExists(hScratch, kClsidKey), KeyExists(hScratch, ECGVIEWER_PROGID),
                           KeyExists(hScratch, ECGVIEWER_PROGID_INDEPENDENT)};
    HRESULT hrUnregAgain = pUnreg();
    // A null key ends the redirection. It comes before the scratch key is closed and its tree
    // deleted, so the root never points at a key that is gone.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(hScratch);
    RegDeleteTreeW(HKEY_CURRENT_USER, scratch.c_str());
    FreeLibrary(hDll);

    EXPECT_EQ(S_OK, hrReg);
    for (bool b : bAfterReg)
        EXPECT_TRUE(b);
    EXPECT_EQ(S_OK, hrUnreg);
    for (bool b : bAfterUnreg)
        EXPECT_FALSE(b);
    EXPECT_EQ(S_OK, hrUnregAgain) << "unregistering what is not there is not an error";
    // The real registration is still in place.
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kClsidKey + L"\\InprocServer32"));
}

TEST(EcgDispatch, GetIDsOfNamesAnswersEveryMember)
{
    CEcgTestHost host;
    ASSERT_TRUE(host.Ok()) << std::hex << host.CreateResult();
    // The eleven members under their own spelling, then two of them in other letter case, since
    // automation names are matched without regard to case.
    const struct { const wchar_t* name; DISPID id; } table[] = {
        {L"SetPreviewFlag", 124}, {L"SetDisplayFormat", 69}, {L"SetGridType", 5}, {L"GetGridType", 17},
        {L"SetItemColor", 6}, {L"GetItemColor", 18}, {L"SetFilterType", 7}, {L"SetSmoothness", 8},
        {L"SetColorLevel", 9}, {L"SetBaselineAmplitude", 11}, {L"SetSmoothFilter3Params", 96},
        {L"setgridtype", 5}, {L"GETITEMCOLOR", 18},
    };
    for (const auto& row : table) {
        // GetIDsOfNames takes non-const string pointers, hence the cast.
        LPOLESTR name = const_cast<LPOLESTR>(row.name);
        DISPID id = 0;
        EXPECT_EQ(S_OK, host.Dispatch()->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id)) << row.name;
        EXPECT_EQ(row.id, id) << row.name;
    }
    LPOLESTR unknown = const_cast<LPOLESTR>(L"SetZoom");
    DISPID id = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, host.Dispatch()->GetIDsOfNames(IID_NULL, &unknown, 1, LOCALE_USER_DEFAULT, &id));
    // The id started at 0, so this shows that the failed lookup wrote DISPID_UNKNOWN into it.
    EXPECT_EQ(DISPID_UNKNOWN, id);
    // Starts at 99 so that the 0 read below must have been written by the call. Zero means that
    // the control offers no type information, and callers have to rely on names or known ids.
    UINT n = 99;
    EXPECT_EQ(S_OK, host.Dispatch()->GetTypeInfoCount(&n));
    EXPECT_EQ(0u, n);
}

TEST(EcgDispatch, DefaultsBeforeAnySetting)
{
    CEcgTestHost host;
    ASSERT_TRUE(host.Ok());
    EXPECT_EQ(0, host.Short(ECGDISPID_GetGridType, {}));  // dotted grid
    // The index is the item number. The test needs a fresh host, as one earlier SetItemColor would
    // break it.
    const COLORREF expected[5] = {RGB(0, 255, 0), RGB(128, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0)};
    for (short i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], GetColor(host, i)) << "item " << i;
}

// Every member with exactly the argument types the page passes, and the result it gets.
TEST(EcgDispatch, EveryMemberWithItsArgumentTypesAndResult)
{
    CEcgTestHost host;
    ASSERT_TRUE(host.Ok());
    struct Row
    {
        const char* what;
        DISPID id;
        std::vector<VARIANT> args;
        VARTYPE vtResult;
        unsigned long result;
    };
    // The rows share one control and their order matters: a getter row expects what a setter row
    // above it stored. GetGridType gives 1 after "SetGridType 1" and 0 after "SetGridType 0".
    Row rows[] = {
        {"SetPreviewFlag 1", 124, {VI2(1)}, VT_I2, 1},
        {"SetDisplayFormat 20", 69, {VI2(20)}, VT_I2, 1},
        {"SetGridType 1", 5, {VI2(1)}, VT_I2, 1},
        {"GetGridType", 17, {}, VT_I2, 1},
        {"SetItemColor 2", 6, {VI2(2), VUI4(RGB(1, 2, 3))}, VT_I2, 1},
        {"GetItemColor 2", 18, {VI2(2)}, VT_UI4, RGB(1, 2, 3)},
        {"SetFilterType 3", 7, {VI2(3)}, VT_I2, 1},
        {"SetSmoothness 2", 8, {VI2(2)}, VT_I2, 1},
        {"SetColorLevel 1, 8", 9, {VI2(1), VI2(8)}, VT_I2, 1},
        {"SetColorLevel 2, 256", 9, {VI2(2), VI2(256)}, VT_I2, 1},
        {"SetBaselineAmplitude 0", 11, {VI2(0)}, VT_I2, 1},
        {"SetSmoothFilter3Params", 96, {VR4(1.5f), VR4(1.25f), VI2(3), VR4(4.0f)}, VT_I2, 1},
        {"SetGridType 0", 5, {VI2(0)}, VT_I2, 1},
        {"GetGridType again", 17, {}, VT_I2, 0},
    };
    for (Row& row : rows) {
        VARIANT r;
        ASSERT_EQ(S_OK, host.Call(row.id, row.args, &r)) << row.what;
        EXPECT_EQ(row.vtResult, r.vt) << row.what;
        // The two result types lie in different members of the VARIANT, so vt decides which one is
        // read.
        unsigned long value = r.vt == VT_I2 ? static_cast<unsigned long>(r.iVal) : r.ulVal;
        EXPECT_EQ(row.result, value) << row.what;
    }
    // DISPATCH_METHOD | DISPATCH_PROPERTYGET, as some automation callers send, works too.
    VARIANT r;
    EXPECT_EQ(S_OK, host.Call(17, {}, &r, nullptr, DISPATCH_METHOD | DISPATCH_PROPERTYGET));
    EXPECT_EQ(S_OK, host.Call(5, {VI2(1)}, nullptr));  // no result wanted
    // The grid type was 0 after the table, so reading 1 shows that the call without a result
    // pointer took effect.
    EXPECT_EQ(1, host.Short(17, {}));
}

// Arguments of other types are coerced as automation does (VariantChangeType).
TEST(EcgDispatch, ArgumentsAreCoerced)
{
    CEcgTestHost host;
    ASSERT_TRUE(host.Ok());
    // The grid type goes 1, 0, 1 from its default of 0, so each read-back differs from the value
    // before it and a coerced argument that was ignored would show.
    EXPECT_EQ(1, host.Short(ECGDISPID_SetGridType, {VI4(1)}));
    EXPECT_EQ(1, host.Short(ECGDISPID_GetGridType, {}));
    EXPECT_EQ(1, host.Short(ECGDISPID_SetGridType, {VStr(L"0")}));
    EXPECT_EQ(0, host.Short(ECGDISPID_GetGridType, {}));
    EXPECT_EQ(1, host.Short(ECGDISPID_SetGridType, {VR8(1.0)}));
    EXPECT_EQ(1, host.Short(ECGDISPID_GetGridType, {}));
    EXPECT_EQ(1, host.Short(ECGDISPID_SetDisplayFormat, {VStr(L"8")}));
    EXPECT_EQ(1, host.Short(ECGDISPID_SetDisplayFormat, {VI4(32)}));
    EXPECT_EQ(1, host.Short(ECGDISPID_SetItemColor, {VI4(4), VI4(0x00336699)}));
    EXPECT_EQ(COLORREF(0x00336699), GetColor(host, 4));
    // Both arguments are text. "255" becomes the number 255, which as a colour is pure red,
    // RGB(255, 0, 0).
    EXPECT_EQ(1, host.Short(ECGDISPID_SetItemColor, {VStr(L"3"), VStr(L"255")}));
    VARIANT r;
    ASSERT_EQ(S_OK, host.Call(ECGDISPID_GetItemColor, {VStr(L"3")}, &r));
    EXPECT_EQ(VT_UI4, r.vt);
    EXPECT_EQ(255u, r.ulVal);
    EXPECT_EQ(1, host.Short(ECGDISPID_SetSmoothFilter3Params, {VR8(1.5), VStr(L"1.25"), VI4(2), VI2(4)}));
}

// Wrong counts, uncoercible types and out-of-domain values: the standard error or a refusal (short
// result 0), and the state stays as it was.
TEST(EcgDispatch, BadCallsAreAnsweredAndChangeNothing)
{
    CEcgTestHost host(200, 150);
    ASSERT_TRUE(host.Ok());
    // A state away from the defaults, so that a change back to a default would show.
    ASSERT_EQ(1, host.Short(ECGDISPID_SetDisplayFormat, {VI2(20)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetGridType, {VI2(1)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetItemColor, {VI2(1), VUI4(RGB(90, 90, 200))}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothness, {VI2(2)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetColorLevel, {VI2(1), VI2(2)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetColorLevel, {VI2(2), VI2(32)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetSmoothFilter3Params, {VR4(1.8f), VR4(1.1f), VI2(5), VR4(0.5f)}));
    ASSERT_EQ(1, host.Short(ECGDISPID_SetFilterType, {VI2(1)}));
    // Filter 1 was set just above, so Take puts back the same filter.
    const Snapshot before = Take(host, 1);

    // NaN compares false with everything, so a check written only as "less than the minimum" would
    // let it through.
    const float nan = std::nanf("");
    struct Row
    {
        const char* what;
        DISPID id;
        std::vector<VARIANT> args;
        HRESULT hr;
        // Arguments are stored last first, and the index counts in that order. In SetItemColor
        // "x", 5 the bad first argument has index 1; the second of the four in
        // SetSmoothFilter3Params has index 2.
        UINT argErr;       // checked when hr is DISP_E_TYPEMISMATCH / DISP_E_OVERFLOW
        long shortResult;  // checked when hr is S_OK (VT_I2), or VT_UI4 value for GetItemColor
    };
    // Rows with a DISP_E code fail before the member can judge the value, for instance 70000,
    // which does not fit a short. Rows with S_OK reach the member and are refused there. The first
    // argument of SetColorLevel selects which levels are valid: 2 is accepted for 1 in the setup
    // above, while 4 is refused for 2.
    Row rows[] = {
        {"SetDisplayFormat, no argument", 69, {}, DISP_E_BADPARAMCOUNT, 0, 0},
        {"SetDisplayFormat, two arguments", 69, {VI2(8), VI2(8)}, DISP_E_BADPARAMCOUNT, 0, 0},
        {"GetGridType, one argument", 17, {VI2(0)}, DISP_E_BADPARAMCOUNT, 0, 0},
        {"SetItemColor, one argument", 6, {VI2(1)}, DISP_E_BADPARAMCOUNT, 0, 0},
        {"SetColorLevel, one argument", 9, {VI2(1)}, DISP_E_BADPARAMCOUNT, 0, 0},
        {"SetSmoothFilter3Params, three arguments", 96, {VR4(1), VR4(1), VI2(1)}, DISP_E_BADPARAMCOUNT, 0, 0},
        {"SetDisplayFormat \"abc\"", 69, {VStr(L"abc")}, DISP_E_TYPEMISMATCH, 0, 0},
        {"SetItemColor 1, \"red\"", 6, {VI2(1), VStr(L"red")}, DISP_E_TYPEMISMATCH, 0, 0},
        {"SetItemColor \"x\", 5", 6, {VStr(L"x"), VUI4(5)}, DISP_E_TYPEMISMATCH, 1, 0},
        {"SetSmoothFilter3Params 2nd \"q\"", 96, {VR4(1), VStr(L"q"), VI2(1), VR4(4)}, DISP_E_TYPEMISMATCH, 2, 0},
        {"SetDisplayFormat 70000 (I4)", 69, {VI4(70000)}, DISP_E_OVERFLOW, 0, 0},
        {"SetItemColor 1, 0xFFFFFFFF", 6, {VI2(1), VUI4(0xFFFFFFFF)}, S_OK, 0, 0},
        {"SetDisplayFormat 5", 69, {VI2(5)}, S_OK, 0, 0},
        {"SetDisplayFormat 0", 69, {VI2(0)}, S_OK, 0, 0},
        {"SetDisplayFormat 33", 69, {VI2(33)}, S_OK, 0, 0},
        {"SetDisplayFormat -8", 69, {VI2(-8)}, S_OK, 0, 0},
        {"SetGridType 2", 5, {VI2(2)}, S_OK, 0, 0},
        {"SetGridType -1", 5, {VI2(-1)}, S_OK, 0, 0},
        {"SetItemColor 5", 6, {VI2(5), VUI4(0)}, S_OK, 0, 0},
        {"SetItemColor -1", 6, {VI2(-1), VUI4(0)}, S_OK, 0, 0},
        {"SetItemColor 1, 0x01000000", 6, {VI2(1), VUI4(0x01000000)}, S_OK, 0, 0},
        {"GetItemColor 5", 18, {VI2(5)}, S_OK, 0, long(CLR_INVALID)},
        {"GetItemColor -1", 18, {VI2(-1)}, S_OK, 0, long(CLR_INVALID)},
        {"SetFilterType 4", 7, {VI2(4)}, S_OK, 0, 0},
        {"SetFilterType -1", 7, {VI2(-1)}, S_OK, 0, 0},
        {"SetSmoothness 3", 8, {VI2(3)}, S_OK, 0, 0},
        {"SetSmoothness -1", 8, {VI2(-1)}, S_OK, 0, 0},
        {"SetColorLevel 3, 4", 9, {VI2(3), VI2(4)}, S_OK, 0, 0},
        {"SetColorLevel 1, 64", 9, {VI2(1), VI2(64)}, S_OK, 0, 0},
        {"SetColorLevel 2, 4", 9, {VI2(2), VI2(4)}, S_OK, 0, 0},
        {"SetBaselineAmplitude 3", 11, {VI2(3)}, S_OK, 0, 0},
        {"SetBaselineAmplitude -1", 11, {VI2(-1)}, S_OK, 0, 0},
        {"SetSmoothFilter3Params gamma 0", 96, {VR4(1), VR4(1), VI2(1), VR4(0)}, S_OK, 0, 0},
        {"SetSmoothFilter3Params level 9", 96, {VR4(1), VR4(1), VI2(9), VR4(4)}, S_OK, 0, 0},
        {"SetSmoothFilter3Params level 0", 96, {VR4(1), VR4(1), VI2(0), VR4(4)}, S_OK, 0, 0},
        {"SetSmoothFilter3Params QRS -1", 96, {VR4(-1), VR4(1), VI2(1), VR4(4)}, S_OK, 0, 0},
        {"SetSmoothFilter3Params baseline NaN", 96, {VR4(1), VR4(nan), VI2(1), VR4(4)}, S_OK, 0, 0},
        {"SetPreviewFlag 2", 124, {VI2(2)}, S_OK, 0, 0},
        {"unknown dispatch id 999", 999, {VI2(1)}, DISP_E_MEMBERNOTFOUND, 0, 0},
    };
    for (Row& row : rows) {
        VARIANT r;
        // Starts at a value no row expects, so a call that leaves the index unwritten fails the
        // comparison even where the expected index is 0.
        UINT argErr = 0xFFFF;
        HRESULT hr = host.Call(row.id, row.args, &r, &argErr);
        EXPECT_EQ(row.hr, hr) << row.what;
        // The result is examined only when the call succeeded as expected; after a failure there
        // is no result to compare.
        if (hr == S_OK && row.hr == S_OK) {
            if (row.id == ECGDISPID_GetItemColor) {
                EXPECT_EQ(VT_UI4, r.vt) << row.what;
                EXPECT_EQ(static_cast<unsigned long>(row.shortResult), r.ulVal) << row.what;
            } else {
                EXPECT_EQ(VT_I2, r.vt) << row.what;
                EXPECT_EQ(row.shortResult, r.iVal) << row.what << ": refused with 0";
            }
        }
        if (row.hr == DISP_E_TYPEMISMATCH || row.hr == DISP_E_OVERFLOW) {
            EXPECT_EQ(row.argErr, argErr) << row.what;
        }
        VariantClear(&r);
        // Compared after every row instead of once at the end, so the message names the call that
        // changed something and a later row cannot hide it.
        EXPECT_TRUE(before == Take(host, 1)) << row.what << " changed the state";
    }
    // Named arguments, a property put and a foreign interface id are not for this interface.
    VARIANT arg = VI2(1);
    DISPID named = 0;
    DISPPARAMS dp = {&arg, &named, 1, 1};
    EXPECT_EQ(DISP_E_NONAMEDARGS, host.Dispatch()->Invoke(5, IID_NULL, 0, DISPATCH_METHOD, &dp, nullptr, nullptr, nullptr));
    // This call carries a named argument too, as property puts do, yet the answer is
    // DISP_E_MEMBERNOTFOUND. The control therefore judges the call flags before it looks at named
    // arguments.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS dpPut = {&arg, &put, 1, 1};
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
              host.Dispatch()->Invoke(5, IID_NULL, 0, DISPATCH_PROPERTYPUT, &dpPut, nullptr, nullptr, nullptr));
    // Correct in every other respect, so the interface id, which has to be IID_NULL, is the only
    // reason for the refusal.
    DISPPARAMS dpOk = {&arg, nullptr, 1, 0};
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE,
              host.Dispatch()->Invoke(5, IID_IDispatch, 0, DISPATCH_METHOD, &dpOk, nullptr, nullptr, nullptr));
    EXPECT_TRUE(before == Take(host, 1));
}

// The framework's InvokeHelper with MFC-style parameter strings, as the page's wrapper calls it.
TEST(EcgDispatch, InvokeHelperWithParameterStrings)
{
    CEcgTestHost host;
    ASSERT_TRUE(host.Ok());
    COleControlSite* site = host.Site();
    // Through variable arguments a short arrives as an int and a float as a double, so these
    // strings are what tells the helper how many arguments there are and of which types.
    static BYTE pI2[] = VTS_I2;
    static BYTE pI2UI4[] = VTS_I2 VTS_UI4;
    static BYTE pI2I2[] = VTS_I2 VTS_I2;
    static BYTE pFilter3[] = VTS_R4 VTS_R4 VTS_I2 VTS_R4;
    static BYTE pNone[] = VTS_NONE;
    static BYTE pBstr[] = VTS_BSTR;
    // Neither 0 nor 1, so a result that was never written cannot pass for an answer.
    short s = -5;
    ULONG cr = 0;

    // VT_EMPTY with a null pointer drops the member's short result, and only the HRESULT is seen.
    EXPECT_EQ(S_OK, site->InvokeHelper(124, DISPATCH_METHOD, VT_EMPTY, nullptr, pI2, 1));
    EXPECT_EQ(S_OK, site->InvokeHelper(5, DISPATCH_METHOD, VT_I2, &s, pI2, 1));
    EXPECT_EQ(1, s);
    s = -5;
    EXPECT_EQ(S_OK, site->InvokeHelper(17, DISPATCH_METHOD, VT_I2, &s, pNone));
    EXPECT_EQ(1, s);
    EXPECT_EQ(S_OK, site->InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, pI2UI4, 3, COLORREF(RGB(10, 20, 30))));
    EXPECT_EQ(S_OK, site->InvokeHelper(18, DISPATCH_METHOD, VT_UI4, &cr, pI2, 3));
    EXPECT_EQ(RGB(10, 20, 30), cr);
    EXPECT_EQ(S_OK, site->InvokeHelper(7, DISPATCH_METHOD, VT_I2, &s, pI2, 3));
    EXPECT_EQ(S_OK, site->InvokeHelper(96, DISPATCH_METHOD, VT_I2, &s, pFilter3, 1.5f, 1.0f, 2, 4.0f));
    EXPECT_EQ(1, s);
    EXPECT_EQ(S_OK, site->InvokeHelper(9, DISPATCH_METHOD, VT_I2, &s, pI2I2, 2, 256));
    EXPECT_EQ(1, s);
    EXPECT_EQ(S_OK, site->InvokeHelper(69, DISPATCH_METHOD, VT_I2, &s, pI2, 7));
    // A refused value is not a failed call: InvokeHelper still returns S_OK, and a caller that
    // ignores the short result would miss the refusal.
    EXPECT_EQ(0, s) << "format 7 refused";
    // Failures leave the result untouched.
    s = 42;
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, site->InvokeHelper(5, DISPATCH_METHOD, VT_I2, &s, pNone));
    EXPECT_EQ(42, s);
    EXPECT_EQ(DISP_E_TYPEMISMATCH, site->InvokeHelper(5, DISPATCH_METHOD, VT_I2, &s, pBstr, L"abc"));
    EXPECT_EQ(42, s);
    // The only argument has index 0; the helper keeps it from the failed call just before.
    EXPECT_EQ(0u, site->GetLastArgError());
    EXPECT_EQ(S_OK, site->InvokeHelper(5, DISPATCH_METHOD, VT_I2, &s, pBstr, L"0"));
    EXPECT_EQ(1, s);
    // The result coerced to another type.
    long l = 0;
    EXPECT_EQ(S_OK, site->InvokeHelper(18, DISPATCH_METHOD, VT_I4, &l, pI2, 3));
    EXPECT_EQ(long(RGB(10, 20, 30)), l);
}

// The control's persisted state: the dialog template's 20 bytes and nothing else.
TEST(EcgPersistence, TwentyByteStreamIsReadAndOthersAreRefused)
{
    IPersistStreamInit* pInit = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_EcgViewer, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStreamInit,
                                     reinterpret_cast<void**>(&pInit)));
    IOleObject* pObj = nullptr;
    ASSERT_EQ(S_OK, pInit->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pObj)));
    // Builds a memory stream holding the given bytes, which the caller must release; TRUE makes
    // the last Release free the memory too. Writing leaves the position at the end, so it is moved
    // back to the start, or Load would find nothing to read.
    auto streamOf = [](const std::vector<BYTE>& bytes) {
        IStream* p = nullptr;
        CreateStreamOnHGlobal(nullptr, TRUE, &p);
        ULONG n = 0;
        if (!bytes.empty())
            p->Write(bytes.data(), ULONG(bytes.size()), &n);
        LARGE_INTEGER zero = {};
        p->Seek(zero, STREAM_SEEK_SET, nullptr);
        return p;
    };
    const std::vector<BYTE>& good = CEcgTestHost::TemplateInitData();
    SIZEL size = {};
    // An extent unlike the one in the good data, so that a refused stream that still altered the
    // size would be noticed.
    SIZEL other = {1000, 2000};
    ASSERT_EQ(S_OK, pObj->SetExtent(DVASPECT_CONTENT, &other));

    std::vector<BYTE> shortData(good.begin(), good.end() - 1), longData = good, badVersion = good, badFlags = good,
                      badTail = good, zeroExtent = good, garbage(20, 0xA5);
    longData.push_back(0);
    badVersion[6] = 2;
    badFlags[0] = 1;
    badTail[19] = 0x80;
    // The good width is 0x1AFA, which fits in two bytes, so clearing bytes 8 and 9 makes the whole
    // width zero.
    zeroExtent[8] = zeroExtent[9] = 0;
    // A stream of the wrong length gives E_FAIL, whether too short or too long. One with 20 bytes
    // but unacceptable contents gives E_UNEXPECTED.
    const struct { const char* what; const std::vector<BYTE>* data; HRESULT hr; } rows[] = {
        {"empty", nullptr, E_FAIL},          {"19 bytes", &shortData, E_FAIL},
        {"21 bytes", &longData, E_FAIL},     {"version 2", &badVersion, E_UNEXPECTED},
        {"flags 1", &badFlags, E_UNEXPECTED}, {"reserved set", &badTail, E_UNEXPECTED},
        {"zero width", &zeroExtent, E_UNEXPECTED}, {"garbage", &garbage, E_UNEXPECTED},
    };
    const std::vector<BYTE> empty;
    for (const auto& row : rows) {
        IStream* p = streamOf(row.data ? *row.data : empty);
        EXPECT_EQ(row.hr, pInit->Load(p)) << row.what;
        p->Release();
        // A refused Load must leave the old extent alone, so the data has to be checked in full
        // before it is applied.
        ASSERT_EQ(S_OK, pObj->GetExtent(DVASPECT_CONTENT, &size));
        EXPECT_EQ(1000, size.cx) << row.what << " changed the extent";
        EXPECT_EQ(2000, size.cy) << row.what;
    }

    IStream* p = streamOf(good);
    EXPECT_EQ(S_OK, pInit->Load(p));
    p->Release();
    ASSERT_EQ(S_OK, pObj->GetExtent(DVASPECT_CONTENT, &size));
    // Extents are in hundredths of a millimetre: 0x1AFA is 6906, or 69.06 mm, and 0x1727 is 5927,
    // or 59.27 mm.
    EXPECT_EQ(0x1AFA, size.cx);
    EXPECT_EQ(0x1727, size.cy);
    // S_FALSE means not dirty: a state just loaded has nothing to save.
    EXPECT_EQ(S_FALSE, pInit->IsDirty());
    ULARGE_INTEGER max = {};
    EXPECT_EQ(S_OK, pInit->GetSizeMax(&max));
    EXPECT_EQ(20u, max.QuadPart);
    // Saving gives the same 20 bytes back.
    IStream* out = streamOf({});
    EXPECT_EQ(S_OK, pInit->Save(out, TRUE));
    HGLOBAL h = nullptr;
    // The handle still belongs to the stream, so the bytes are compared before out is released and
    // are not freed separately.
    GetHGlobalFromStream(out, &h);
    STATSTG st = {};
    // The length is taken from the stream, because the size of the memory block behind it may be
    // rounded up.
    out->Stat(&st, STATFLAG_NONAME);
    ASSERT_EQ(20u, st.cbSize.QuadPart);
    const BYTE* saved = static_cast<const BYTE*>(GlobalLock(h));
    EXPECT_EQ(good, std::vector<BYTE>(saved, saved + 20));
    GlobalUnlock(h);
    out->Release();
    CLSID cls = {};
    EXPECT_EQ(S_OK, pInit->GetClassID(&cls));
    EXPECT_TRUE(IsEqualCLSID(CLSID_EcgViewer, cls));
    pObj->Release();
    pInit->Release();
}

// Through the container: good init data creates the control, bad data or an unknown class fail cleanly.
TEST(EcgPersistence, ContainerCreationFailsCleanlyOnBadDataOrUnknownClass)
{
    {
        std::vector<BYTE> bad = CEcgTestHost::TemplateInitData();
        // The length stays at 20, so the contents are what is refused, and the container passes on
        // the control's own E_UNEXPECTED.
        bad[4] = 0x55;
        CEcgTestHost host(368, 380, &bad);
        EXPECT_FALSE(host.Ok());
        EXPECT_EQ(E_UNEXPECTED, host.CreateResult());
    }
    {
        // {00000000-1111-2222-3333-444455556666}: no such class.
        const CLSID none = {0, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
        CEcgTestHost host(368, 380, nullptr, none);
        EXPECT_FALSE(host.Ok());
        EXPECT_EQ(REGDB_E_CLASSNOTREG, host.CreateResult());
    }
    {
        CEcgTestHost host(368, 380, nullptr);  // no init data: InitNew
        EXPECT_TRUE(host.Ok());
    }
    // Each host above went out of scope at the end of its block, so a count other than zero would
    // mean that a failed or a normal creation left an object behind.
    auto live = reinterpret_cast<PFN_EcgViewerLiveObjects>(EcgViewerExport("EcgViewerLiveObjects"));
    ASSERT_NE(nullptr, live);
    EXPECT_EQ(0, live());
}
