// The automation objects as their callers meet them: the JScript host (examples/script-host) run
// by Wine's cscript and driven from this process; Dovaroz.SettingsDialog through its vtable, its
// IDispatch, its connection point and its error information; and its registration per machine
// and per user.
#include "CPlainWindow.h"
#include "DovarozAutomation_h.h"
#include "DovarozAutomation_i.c"
#include "DovarozMessages.h"
#include "Duzorivu.h"
#include "OtherProcess.h"
#include "TempStore.h"
#include "resource.h"
#include <gtest/gtest.h>
#include <olectl.h>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {
// 5741 is 0x166D, so the code is 0x8004166D, the number the script's last line must show.
const HRESULT kNotOpen = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 5741);  // DOVAROZ_E_NO_WINDOW

std::wstring Read(const std::wstring& path)
{
    // Each byte becomes one wide character with no code page conversion, which is right only while
    // the text is ASCII.
    const std::string bytes = CTempStore::ReadBytes(path);
    return std::wstring(bytes.begin(), bytes.end());  // the script prints ASCII alone
}

// The script to run: the copy beside the programs, or DOVAROZ_SCRIPT_HOST (the installer's test
// runs the example on the installed objects).
std::wstring ScriptHostPath()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableW(L"DOVAROZ_SCRIPT_HOST", path, MAX_PATH);
    // The call returns 0 when the variable is unset and the needed size when the buffer is too
    // small, so both cases fall back to the copy beside the programs.
    return n > 0 && n < MAX_PATH ? std::wstring(path) : ProgramFolder() + L"\\SettingsHost.js";
}

// ----- the JScript host in its own process -----
TEST(ScriptHost, RunsTheDialogModallyFromCscriptSeesTheSaveAndReadsTheStoredValueBack)
{
    CTempStore store;
    // Two settings are stored and the dialog edits only one. The script must later report 25 for
    // the edited LockTime and still 1000 for PatRecordMax, so a save that dropped the untouched
    // value would show.
    LocalInfo start;
    start.LockTime = 10;
    start.PatRecordMax = 1000;
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&start));
    const std::wstring log = store.Folder() + L"\\script.log";
    // The TRUE makes the log handle inheritable, without which a child process could not write its
    // output through it.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE hLog = CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hLog);
    // Starting at STILL_ACTIVE, the value an unfinished process reports, lets the check below tell
    // a script that never ended from one that ended with an error code.
    DWORD nExit = STILL_ACTIVE;
    {
        CChildProcess script(L"cscript.exe //nologo \"" + ScriptHostPath() + L"\"", hLog);
        // The child has its own inherited handle by now, so this process gives up its copy at
        // once, before any assertion can leave the test.
        CloseHandle(hLog);
        ASSERT_TRUE(script.Started());
        HWND hDialog = WaitForDialogOf(script.Id(), nullptr);
        ASSERT_NE(nullptr, hDialog) << "the script showed no settings dialog";
        // Settled: the image page has loaded its corners (a 400 ms timer) and nothing is unsaved.
        HWND hApply = GetDlgItem(hDialog, IDC_APPLY);
        // 800 ms outlasts the 400 ms timer. The loop then allows up to 100 waits of 50 ms, 5
        // seconds more, for Apply to go grey on a slow machine.
        Sleep(800);
        for (int i = 0; i < 100 && IsWindowEnabled(hApply); ++i)
            Sleep(50);
        ASSERT_FALSE(IsWindowEnabled(hApply)) << "the dialog opened with something unsaved";
        // The system copies the text of WM_SETTEXT between processes, so a pointer into this
        // process is valid for a control of the script's process.
        EXPECT_TRUE(SendTo(GetDlgItem(hDialog, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(L"25")));
        EXPECT_TRUE(IsWindowEnabled(hApply)) << "the edit did not reach the dialog";
        // OK saves and ends the modal call the script is waiting in; only then can it print its
        // remaining lines and exit, for which it gets 60 seconds.
        EXPECT_TRUE(SendTo(GetDlgItem(hDialog, IDC_SYSTEM_SETTING_OK), BM_CLICK, 0, 0));
        nExit = script.Wait(60000);
    }
    // Read before the assertions on the exit code, so that a failure can print what the script
    // said.
    const std::wstring output = Read(log);
    ASSERT_NE(static_cast<DWORD>(STILL_ACTIVE), nExit) << "the script did not end:\n" << output.c_str();
    EXPECT_EQ(0u, nExit) << output.c_str();
    // Wine's script host cannot connect events (its CreateObject refuses a prefix): OnSaved instead.
    const wchar_t* const expected[] = {
        L"events: through OnSaved\r\n",
        L"saved: group 0\r\n",
        L"ended: OK\r\n",
        L"stored: LockTime 25, PatRecordMax 1000, StudyRefreshTime ",
        L"Save after the end: The settings dialog is not open. (0x8004166D)\r\n",
    };
    // The search for each line starts where the previous one was found, so the lines must come in
    // this order, with other output allowed between them. A missing line leaves the position
    // alone, and the later ones are still looked for.
    size_t at = 0;
    for (const wchar_t* line : expected) {
        const size_t found = output.find(line, at);
        EXPECT_NE(std::wstring::npos, found) << "missing, in order: " << line << "in:\n" << output.c_str();
        if (found != std::wstring::npos)
            at = found;
    }
    // Read straight from the store as well, so the result does not rest on the script's own
    // report.
    LocalInfo stored;
    ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&stored));
    EXPECT_EQ(25, stored.LockTime);
}

// ----- the dialog object in this process -----
// An event sink, or an OnSaved function: every call's dispatch id and first argument.
class CRecordingSink final : public IDispatch
{
public:
    std::vector<std::pair<DISPID, LONG>> calls;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // The events interface is a dispinterface, called through IDispatch alone, so one pointer
        // answers all three ids. A connection point may ask for the events id when the sink is
        // advised.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_DSettingsDialogEvents) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    // Nothing is deleted at zero: the count only records who still holds the sink.
    STDMETHODIMP_(ULONG) Release() override { return --m_nRefs; }  // lives on the test's stack
    STDMETHODIMP GetTypeInfoCount(UINT* p) override { *p = 0; return S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Names are not resolved, so a caller has to know the dispatch id beforehand: the event's own
    // id for a sink, DISPID_VALUE for a function.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // Anything but a single VT_I4 argument is recorded as -1, which matches no expected group,
        // so a call of the wrong shape fails the comparison instead of being lost.
        calls.emplace_back(id, p->cArgs == 1 && V_VT(&p->rgvarg[0]) == VT_I4 ? V_I4(&p->rgvarg[0]) : -1);
        return S_OK;
    }
    ULONG Refs() const { return m_nRefs; }

private:
    // The 1 is the test's own reference. Refs() is therefore 1 again once everyone else has
    // released the object.
    ULONG m_nRefs = 1;
};

// A copy would take no reference of its own and both would release the same one, so a Ref is not
// to be copied. out() overwrites the pointer without releasing it and belongs on an empty Ref.
template <class T>
struct Ref  // one reference, released at the end of the scope
{
    T* p = nullptr;
    ~Ref()
    {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
    void** out() { return reinterpret_cast<void**>(&p); }
};

std::wstring ErrorText(HRESULT hr, const std::wstring& source)
{
    IErrorInfo* pInfo = nullptr;
    // GetErrorInfo hands over the thread's error object and clears it, so the text can be read
    // once per failure. It returns S_FALSE when there is none.
    if (GetErrorInfo(0, &pInfo) != S_OK || !pInfo)
        return L"(no error information)";
    BSTR description = nullptr, from = nullptr;
    pInfo->GetDescription(&description);
    pInfo->GetSource(&from);
    // The description counts only if the error names the expected source; an error object left by
    // another component gives a text that no case expects.
    std::wstring text = (from && source == from) ? std::wstring(description ? description : L"") : L"(another source)";
    SysFreeString(description);
    SysFreeString(from);
    pInfo->Release();
    return text;
}

// Runs a message loop for about the given time, so that timers and posted messages reach the
// windows of this thread. It knows nothing of dialogs: there is no IsDialogMessage here, and the
// Enter test below depends on that.
void Pump(DWORD ms)
{
    // The sum may wrap, and the signed difference below allows for it: from tick 0xFFFFFFF0, 600
    // ms more gives 0x248, and 0x248 - 0xFFFFFFF0 is still 600.
    const DWORD end = GetTickCount() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// Window handles have 32 significant bits even in a 64-bit process, so nothing is lost in the LONG
// the interface takes. The way back goes through LONG_PTR, which extends the sign.
LONG AsLong(HWND hWnd) { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(hWnd)); }

TEST(SettingsDialogObject, FailsWithClearTextThroughItsVtableAndItsDispatch)
{
    // The inner block makes each Ref release its object before OleUninitialize, after which no COM
    // pointer may be used.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {
        Ref<ISettingsDialog> dialog;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_SettingsDialog, nullptr, CLSCTX_INPROC_SERVER, IID_ISettingsDialog,
                                         dialog.out()));
        Ref<ISupportErrorInfo> support;
        ASSERT_EQ(S_OK, dialog->QueryInterface(IID_ISupportErrorInfo, support.out()));
        EXPECT_EQ(S_OK, support->InterfaceSupportsErrorInfo(IID_ISettingsDialog));
        struct Case
        {
            const char* name;
            // A plain function pointer is enough because the lambdas capture nothing; each gets
            // the dialog as its argument.
            HRESULT (*call)(ISettingsDialog*);
            HRESULT hr;
            const wchar_t* text;
        };
        const Case cases[] = {
            {"Save before an open", [](ISettingsDialog* d) { return d->Save(); }, kNotOpen,
             L"The settings dialog is not open."},
            {"Cancel before an open", [](ISettingsDialog* d) { return d->Cancel(); }, kNotOpen,
             L"The settings dialog is not open."},
            {"Close before an open", [](ISettingsDialog* d) { return d->Close(); }, kNotOpen,
             L"The settings dialog is not open."},
            {"IsChanged before an open", [](ISettingsDialog* d) { VARIANT_BOOL b; return d->get_IsChanged(&b); },
             kNotOpen, L"The settings dialog is not open."},
            {"ShowModal on no window", [](ISettingsDialog* d) { LONG n; return d->ShowModal(0x7FFF0, &n); },
             E_INVALIDARG, L"An argument is not valid: a window handle that names no window."},
            {"Show on no window", [](ISettingsDialog* d) { return d->Show(0x7FFF0); }, E_INVALIDARG,
             L"An argument is not valid: a window handle that names no window."},
            {"NotifyWindow no window", [](ISettingsDialog* d) { return d->put_NotifyWindow(0x7FFF0); }, E_INVALIDARG,
             L"An argument is not valid: a window handle that names no window."},
            // The error information is the other thread's: only the code is seen here.
            {"Save from another thread",
             [](ISettingsDialog* d) {
                 HRESULT hr = S_OK;
                 // The raw pointer is passed without marshalling, so the call arrives directly on
                 // the foreign thread and the object itself has to refuse it. The join makes hr
                 // ready to read.
                 std::thread([&] { hr = d->Save(); }).join();
                 return hr;
             },
             RPC_E_WRONG_THREAD, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Clears what the previous case left, so that a call which sets no error information
            // cannot pass on the same text from before.
            SetErrorInfo(0, nullptr);
            EXPECT_EQ(c.hr, c.call(dialog.p));
            if (c.text)
                EXPECT_EQ(std::wstring(c.text), ErrorText(c.hr, L"Dovaroz.SettingsDialog"));
        }
        // -1 beforehand shows that the 0 was really written by the call.
        LONG nWindow = -1;
        EXPECT_EQ(S_OK, dialog->get_Window(&nWindow));
        EXPECT_EQ(0, nWindow) << "no window before an open";

        // A script's call: by name, its failure as an exception with the same text.
        LPOLESTR name = const_cast<LPOLESTR>(L"save");
        DISPID id = 0;
        // The name is given in lower case on purpose of the check: script names are found whatever
        // their case, so "save" must lead to Save.
        ASSERT_EQ(S_OK, dialog->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
        EXCEPINFO exception = {};
        DISPPARAMS none = {};
        // Through Invoke the failure has two levels: the return value says only that an exception
        // was raised, and the method's own code and text are in the EXCEPINFO.
        EXPECT_EQ(DISP_E_EXCEPTION, dialog->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr,
                                                   &exception, nullptr));
        EXPECT_EQ(kNotOpen, exception.scode);
        EXPECT_STREQ(L"The settings dialog is not open.", exception.bstrDescription ? exception.bstrDescription : L"");
        // The strings of an EXCEPINFO belong to the caller; SysFreeString accepts those left null.
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrHelpFile);
    }
    OleUninitialize();
}

TEST(SettingsDialogObject, RunsModelesslyInAPlainLoopAndTellsEachSaveToItsSinksItsFunctionAndTheHostsWindow)
{
    CTempStore store;
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {
        CPlainWindow host;
        // Both live on the stack and are declared before the dialog. Locals are destroyed in
        // reverse order, so even when an assertion leaves the test early, the dialog's reference
        // goes first.
        CRecordingSink sink, handler;
        Ref<ISettingsDialog> dialog;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_SettingsDialog, nullptr, CLSCTX_INPROC_SERVER, IID_ISettingsDialog,
                                         dialog.out()));

        // What a host that sinks events asks first: the events' interface, and the class's type.
        Ref<IProvideClassInfo2> classInfo;
        ASSERT_EQ(S_OK, dialog->QueryInterface(IID_IProvideClassInfo2, classInfo.out()));
        GUID events = {};
        EXPECT_EQ(S_OK, classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events));
        EXPECT_TRUE(IsEqualGUID(DIID_DSettingsDialogEvents, events));
        Ref<ITypeInfo> type;
        ASSERT_EQ(S_OK, classInfo->GetClassInfo(&type.p));
        BSTR typeName = nullptr;
        type->GetDocumentation(MEMBERID_NIL, &typeName, nullptr, nullptr, nullptr);
        EXPECT_STREQ(L"SettingsDialog", typeName ? typeName : L"");
        SysFreeString(typeName);

        Ref<IConnectionPointContainer> container;
        ASSERT_EQ(S_OK, dialog->QueryInterface(IID_IConnectionPointContainer, container.out()));
        Ref<IConnectionPoint> other;
        // Only the events interface has a connection point; plain IDispatch must be refused, which
        // leaves this Ref empty.
        EXPECT_EQ(CONNECT_E_NOCONNECTION, container->FindConnectionPoint(IID_IDispatch, &other.p));
        Ref<IConnectionPoint> point;
        ASSERT_EQ(S_OK, container->FindConnectionPoint(DIID_DSettingsDialogEvents, &point.p));
        DWORD nCookie = 0;
        ASSERT_EQ(S_OK, point->Advise(&sink, &nCookie));
        ASSERT_EQ(S_OK, dialog->put_OnSaved(&handler));
        // From here one save has three listeners: the advised sink, the OnSaved function and the
        // host's window. Each is checked on its own below.
        ASSERT_EQ(S_OK, dialog->put_NotifyWindow(AsLong(host.hwnd())));

        ASSERT_EQ(S_OK, dialog->Show(AsLong(host.hwnd())));
        LONG nWindow = 0;
        ASSERT_EQ(S_OK, dialog->get_Window(&nWindow));
        const HWND hDialog = reinterpret_cast<HWND>(static_cast<LONG_PTR>(nWindow));
        ASSERT_TRUE(IsWindowVisible(hDialog));
        EXPECT_EQ(host.hwnd(), GetWindow(hDialog, GW_OWNER)) << "the parent given";
        Pump(600);  // the image page loads its corners on a timer

        // IsChanged by name, as a script reads it: a real VT_BOOL.
        LPOLESTR name = const_cast<LPOLESTR>(L"IsChanged");
        DISPID idChanged = 0;
        ASSERT_EQ(S_OK, dialog->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &idChanged));
        // Reads the property anew at each call. The result must be VT_BOOL and exactly
        // VARIANT_TRUE, which is -1; a plain 1 would count as false here.
        auto changed = [&] {
            VARIANT v;
            VariantInit(&v);
            DISPPARAMS none = {};
            EXPECT_EQ(S_OK, dialog->Invoke(idChanged, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &v,
                                           nullptr, nullptr));
            EXPECT_EQ(VT_BOOL, V_VT(&v));
            return V_VT(&v) == VT_BOOL && V_BOOL(&v) == VARIANT_TRUE;
        };
        EXPECT_FALSE(changed());
        // Setting the text makes the edit control notify its parent as typing does, which is how
        // the dialog learns of the change.
        SetDlgItemTextW(hDialog, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"33");
        EXPECT_TRUE(changed());
        EXPECT_EQ(S_OK, dialog->Save());
        EXPECT_FALSE(changed());
        LocalInfo stored;
        ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&stored));
        EXPECT_EQ(33, stored.LockTime);
        using Calls = std::vector<std::pair<DISPID, LONG>>;
        // The whole list is compared, so a second notification for one save fails too. The extra
        // parentheses keep the macro from splitting the braces at their comma.
        EXPECT_EQ((Calls{{1, SETTING_GROUP_LOCAL}}), sink.calls) << "Saved(0) to the sink";
        // DISPID_VALUE is an object's default member, the way a script function passed as an
        // object is called.
        EXPECT_EQ((Calls{{DISPID_VALUE, SETTING_GROUP_LOCAL}}), handler.calls) << "OnSaved called with 0";
        const std::vector<std::pair<UINT, WPARAM>> saved = {{WM_SETTING_SAVED, SETTING_GROUP_LOCAL}};
        // The window also receives messages that have nothing to do with saving, so only the save
        // notices are compared.
        std::vector<std::pair<UINT, WPARAM>> told;
        for (const auto& m : host.received)
            if (m.first == WM_SETTING_SAVED)
                told.push_back(m);
        EXPECT_EQ(saved, told) << "the host's window told as before";

        // Unadvised, the sink hears no more; the function still does.
        EXPECT_EQ(S_OK, point->Unadvise(nCookie));
        // The cookie is used up by the first call, and a second use must be refused.
        EXPECT_EQ(CONNECT_E_NOCONNECTION, point->Unadvise(nCookie));
        EXPECT_EQ(1u, sink.Refs()) << "the connection point let the sink go";
        SetDlgItemTextW(hDialog, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"34");
        EXPECT_EQ(S_OK, dialog->Save());
        // The sink stays at the one call from before, while the function has now heard both saves,
        // 33 and 34.
        EXPECT_EQ(1u, sink.calls.size());
        EXPECT_EQ(2u, handler.calls.size());

        SetDlgItemTextW(hDialog, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"35");
        // Cancel drops the typed 35 and puts back the last saved 34, but leaves the dialog open:
        // the field is still read after it.
        EXPECT_EQ(S_OK, dialog->Cancel());
        EXPECT_FALSE(changed());
        EXPECT_EQ(34, static_cast<int>(GetDlgItemInt(hDialog, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, nullptr, FALSE)));

        // Enter on the focused Apply button saves through the host's plain loop, which knows nothing
        // of the dialog: the object offers it the thread's messages.
        SetDlgItemTextW(hDialog, IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"36");
        const HWND hApply = GetDlgItem(hDialog, IDC_APPLY);
        SetFocus(hApply);
        // Posted and not sent, because only messages taken from the queue can be offered to the
        // dialog. The 1 is the repeat count; the top two bits of 0xC0000001 mark a key that was
        // down and is being released.
        PostMessageW(hApply, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(hApply, WM_KEYUP, VK_RETURN, 0xC0000001u);
        Pump(200);
        ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&stored));
        EXPECT_EQ(36, stored.LockTime) << "Enter on Apply saved";
        // The third call after 33, 34 and 36; the cancelled 35 made none.
        EXPECT_EQ(3u, handler.calls.size());
        // Close destroys the window but not the object, which still answers and reports 0 for its
        // window.
        EXPECT_EQ(S_OK, dialog->Close());
        EXPECT_FALSE(IsWindow(hDialog));
        EXPECT_EQ(S_OK, dialog->get_Window(&nWindow));
        EXPECT_EQ(0, nWindow);
        EXPECT_EQ(S_OK, dialog->put_OnSaved(nullptr));
        EXPECT_EQ(1u, handler.Refs()) << "the function let go";

        // The module stays loaded while an object lives, and may go once none does.
        auto canUnload = reinterpret_cast<HRESULT(WINAPI*)()>(
            GetProcAddress(GetModuleHandleW(L"Dovaroz.dll"), "DllCanUnloadNow"));
        // GetModuleHandleW finds the module that creating the dialog loaded and adds no reference,
        // so asking does not itself affect the answer.
        ASSERT_NE(nullptr, canUnload);
        EXPECT_EQ(S_FALSE, canUnload());
        // Every reference has to go before the last check, the type information included. Each
        // pointer is set to null after its release, since the destructor of its Ref would
        // otherwise release it a second time.
        point.p->Release();
        point.p = nullptr;
        container.p->Release();
        container.p = nullptr;
        classInfo.p->Release();
        classInfo.p = nullptr;
        type.p->Release();
        type.p = nullptr;
        dialog.p->Release();
        dialog.p = nullptr;
        EXPECT_EQ(S_OK, canUnload());
    }
    OleUninitialize();
}

// ----- registration -----
bool KeyExists(HKEY hRoot, const std::wstring& path)
{
    HKEY hKey = nullptr;
    // Any failure to open counts as absent, not only a missing key.
    if (RegOpenKeyExW(hRoot, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    RegCloseKey(hKey);
    return true;
}

std::wstring RegString(HKEY hRoot, const std::wstring& path, const wchar_t* pszName)
{
    wchar_t value[MAX_PATH] = {};
    DWORD cb = sizeof value;
    // A null name reads the key's default value. A missing value or one of another type gives an
    // empty string, which matches neither expected text.
    if (RegGetValueW(hRoot, path.c_str(), pszName, RRF_RT_REG_SZ, nullptr, value, &cb) != ERROR_SUCCESS)
        return L"";
    return value;
}

std::wstring GuidText(REFGUID guid)
{
    // A GUID in braces takes 38 characters and the terminating null, so 40 is enough.
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return text;
}

// DllRegisterServer, DllInstall(user) and their removal, each against private keys standing in for
// HKEY_CLASSES_ROOT and HKEY_CURRENT_USER in this process: the real registration stays untouched.
TEST(AutomationRegistration, PerMachineAndPerUserWriteTheClassesAndTypeLibraryWhereTheyBelongAndRemoveThem)
{
    HMODULE hDll = LoadLibraryW(L"Dovaroz.dll");
    ASSERT_NE(nullptr, hDll);
    // A failed ASSERT returns from the test at once; the destructor releases the library on that
    // path as well.
    struct Unload
    {
        HMODULE h;
        ~Unload() { FreeLibrary(h); }
    } unload = {hDll};
    auto reg = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(hDll, "DllRegisterServer"));
    auto unreg = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(hDll, "DllUnregisterServer"));
    auto install = reinterpret_cast<HRESULT(WINAPI*)(BOOL, LPCWSTR)>(GetProcAddress(hDll, "DllInstall"));
    ASSERT_TRUE(reg && unreg && install);
    // The process id keeps test programs running at the same time out of each other's keys.
    const std::wstring scratch = L"Software\\DovarozTests\\Automation" + std::to_wstring(GetCurrentProcessId());
    HKEY hMachine = nullptr, hUser = nullptr;
    // Both keys are opened before the overrides, while HKEY_CURRENT_USER still means the real one;
    // the handles keep pointing there afterwards.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, (scratch + L"\\Machine").c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &hMachine, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, (scratch + L"\\User").c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &hUser, nullptr));
    const std::wstring clsid = L"CLSID\\" + GuidText(CLSID_SettingsDialog);
    // Paths relative to the root of the classes, one or more for each kind of entry: class,
    // ProgID, type library and interface. The per-user case puts its own prefix before them.
    const std::wstring keys[] = {
        clsid + L"\\InprocServer32",
        clsid + L"\\TypeLib",
        L"CLSID\\" + GuidText(CLSID_SettingsStore) + L"\\InprocServer32",
        L"Dovaroz.SettingsDialog\\CLSID",
        L"Dovaroz.SettingsDialog.1\\CLSID",
        L"Dovaroz.SettingsStore\\CurVer",
        L"TypeLib\\" + GuidText(LIBID_DovarozLib) + L"\\1.0\\0\\win32",
        L"Interface\\" + GuidText(IID_ISettingsDialog) + L"\\ProxyStubClsid32",
        L"Interface\\" + GuidText(IID_ISettingsStore) + L"\\TypeLib",
    };
    struct Case
    {
        const char* name;
        std::function<HRESULT()> add, remove;
        // The roles of the two roots swap between the cases: what a per-machine registration
        // writes to must stay empty in a per-user one, and the reverse.
        HKEY hWritten, hUntouched;
        std::wstring below;  // where the classes go inside the written root
    };
    const Case cases[] = {
        {"per machine (regsvr32)", [&] { return reg(); }, [&] { return unreg(); }, hMachine, hUser, L""},
        {"per machine (regsvr32 /i)", [&] { return install(TRUE, L""); }, [&] { return install(FALSE, L""); },
         hMachine, hUser, L""},
        {"per user (regsvr32 /n /i:user)", [&] { return install(TRUE, L"user"); },
         [&] { return install(FALSE, L"user"); }, hUser, hMachine, L"Software\\Classes\\"},
    };
    // Results are only collected while the overrides hold and judged afterwards, because an
    // assertion that left the test in between would leave the process with the wrong registry
    // roots.
    struct Seen
    {
        HRESULT hrAdd, hrRemove, hrRemoveAgain;
        std::vector<bool> written, untouched, removed;
        std::wstring server, threading;
    };
    std::vector<Seen> seen;
    // Nothing that can fail between the overrides and their end: the process's registry is borrowed.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, hMachine);
    RegOverridePredefKey(HKEY_CURRENT_USER, hUser);
    for (const Case& c : cases) {
        Seen s;
        s.hrAdd = c.add();
        for (const std::wstring& k : keys) {
            s.written.push_back(KeyExists(c.hWritten, c.below + k));
            // The other root is searched in both forms, directly and below Software\Classes, so an
            // entry that went to the wrong scope is found whichever prefix it was written with.
            s.untouched.push_back(!KeyExists(c.hUntouched, k) && !KeyExists(c.hUntouched, L"Software\\Classes\\" + k));
        }
        s.server = RegString(c.hWritten, c.below + clsid + L"\\InprocServer32", nullptr);
        s.threading = RegString(c.hWritten, c.below + clsid + L"\\InprocServer32", L"ThreadingModel");
        s.hrRemove = c.remove();
        for (const std::wstring& k : keys)
            s.removed.push_back(!KeyExists(c.hWritten, c.below + k));
        // The keys are gone by now, so this shows whether a repeated removal still succeeds.
        s.hrRemoveAgain = c.remove();
        seen.push_back(s);
    }
    // Called while the overrides still hold, so that even a wrongly accepted argument would write
    // only to the private keys.
    const HRESULT hrUnknown = install(TRUE, L"everyone");
    // A null key ends an override. This has to come before the scratch tree is deleted, as its
    // path is below the real HKEY_CURRENT_USER.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(hMachine);
    RegCloseKey(hUser);
    RegDeleteTreeW(HKEY_CURRENT_USER, scratch.c_str());

    // The results were added in the order of the cases, and their flags in the order of the keys,
    // so the indexes name the right case and key.
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Seen& s = seen[i];
        EXPECT_EQ(S_OK, s.hrAdd);
        for (size_t k = 0; k < s.written.size(); ++k) {
            EXPECT_TRUE(s.written[k]) << "written: " << keys[k].c_str();
            EXPECT_TRUE(s.untouched[k]) << "nothing in the other scope: " << keys[k].c_str();
            EXPECT_TRUE(s.removed[k]) << "removed: " << keys[k].c_str();
        }
        EXPECT_EQ(std::wstring(ProgramFolder() + L"\\Dovaroz.dll"), s.server);
        EXPECT_EQ(L"Apartment", s.threading);
        EXPECT_EQ(S_OK, s.hrRemove);
        EXPECT_EQ(S_OK, s.hrRemoveAgain) << "removing what is not there is not an error";
    }
    EXPECT_EQ(E_INVALIDARG, hrUnknown);
    CLSID fromProgId = {};
    // With the override ended this looks in the real classes again, so the test needs the library
    // to be registered on the machine it runs on.
    EXPECT_EQ(S_OK, CLSIDFromProgID(L"Dovaroz.SettingsDialog", &fromProgId)) << "the real registration is in place";
    EXPECT_TRUE(IsEqualCLSID(CLSID_SettingsDialog, fromProgId));
}
}  // namespace
