/*
 * Hosts a control in a popup window and gives the tests one way to call it and to capture it. The
 * constructor makes the parent window first and then the site on it, and later calls go through
 * that site, so a host without one answers Call with E_NOINTERFACE and Capture with an empty
 * picture. Messages are pumped after creation, before a capture and after teardown, so that posted
 * work is done by the time a test looks.
 */
#include "CEcgTestHost.h"

#include "EcgViewerIds.h"

namespace {
const wchar_t kParentClass[] = L"EcgTestParent";

void RegisterParentClass()
{
    static bool bDone = false;
    if (bDone)
        return;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kParentClass;
    RegisterClassW(&wc);
    bDone = true;
}
}  // namespace

const std::vector<BYTE>& CEcgTestHost::TemplateInitData()
{
    static const std::vector<BYTE> data = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFA, 0x1A,
                                           0x00, 0x00, 0x27, 0x17, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    return data;
}

CEcgTestHost::CEcgTestHost(int cx, int cy, const std::vector<BYTE>* pInit, REFCLSID clsid)
{
    RegisterParentClass();
    // A borderless parent at the screen's origin: only what is on the screen can be read back from a
    // window DC, so pictures up to the screen size (1024 x 768 under Wine's null driver) are whole.
    m_hParent = CreateWindowExW(0, kParentClass, L"ECG viewer test", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                cx, cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_hParent)
        return;
    RECT rcCtrl = {0, 0, cx, cy};
    // A null pInit and an empty vector both end as a null pointer with size 0.
    const BYTE* p = pInit && !pInit->empty() ? pInit->data() : nullptr;
    UINT cb = pInit ? UINT(pInit->size()) : 0;
    // CLSID_NULL selects the ECG viewer class; 3123 is the control ID of the child window.
    m_pSite = COleControlSite::Create(clsid == CLSID_NULL ? CLSID_EcgViewer : clsid, m_hParent, rcCtrl, 3123,
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP, p, cb, &m_hrCreate);
    Pump();
}

CEcgTestHost::~CEcgTestHost()
{
    // The site goes before its parent window, unless DestroyParent has already taken the window
    // and cleared m_hParent.
    if (m_pSite)
        m_pSite->Destroy();
    if (m_hParent)
        DestroyWindow(m_hParent);
    Pump();
}

void CEcgTestHost::DestroyParent()
{
    if (m_hParent)
        DestroyWindow(m_hParent);
    m_hParent = nullptr;
    Pump();
}

void CEcgTestHost::Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

HRESULT CEcgTestHost::Call(DISPID id, std::vector<VARIANT> args, VARIANT* pResult, UINT* puArgErr, WORD wFlags)
{
    IDispatch* pDisp = Dispatch();
    if (!pDisp)
        return E_NOINTERFACE;
    // DISPPARAMS holds the arguments last to first, so {item, colour} is sent as {colour, item}.
    // The index in puArgErr counts in that reversed order.
    std::vector<VARIANT> rev(args.rbegin(), args.rend());
    DISPPARAMS dp = {rev.empty() ? nullptr : rev.data(), nullptr, UINT(rev.size()), 0};
    UINT argErr = 0xFFFFFFFF;
    if (pResult)
        VariantInit(pResult);
    HRESULT hr = pDisp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &dp, pResult, nullptr, &argErr);
    if (puArgErr)
        *puArgErr = argErr;
    // The VARIANTs were copied bit by bit, so a BSTR here is the caller's own string and is freed
    // now. Arguments that hold a string can therefore be sent only once.
    for (VARIANT& v : rev)
        VariantClear(&v);
    return hr;
}

short CEcgTestHost::Short(DISPID id, std::vector<VARIANT> args)
{
    VARIANT r;
    HRESULT hr = Call(id, std::move(args), &r);
    // The failure value is kept apart from 0, which the control's setters return for a refusal.
    short n = SUCCEEDED(hr) && r.vt == VT_I2 ? r.iVal : short(-32768);
    VariantClear(&r);
    return n;
}

CEcgPicture CEcgTestHost::Capture()
{
    HWND hWnd = Control();
    if (!hWnd)
        return CEcgPicture();
    Pump();
    // UpdateWindow sends a pending WM_PAINT at once, so the pixels read next show the latest
    // settings.
    UpdateWindow(hWnd);
    return CEcgPicture::OfWindow(hWnd);
}

VARIANT VI2(short v) { VARIANT r; VariantInit(&r); r.vt = VT_I2; r.iVal = v; return r; }
VARIANT VI4(long v) { VARIANT r; VariantInit(&r); r.vt = VT_I4; r.lVal = v; return r; }
VARIANT VUI4(unsigned long v) { VARIANT r; VariantInit(&r); r.vt = VT_UI4; r.ulVal = v; return r; }
VARIANT VR4(float v) { VARIANT r; VariantInit(&r); r.vt = VT_R4; r.fltVal = v; return r; }
VARIANT VR8(double v) { VARIANT r; VariantInit(&r); r.vt = VT_R8; r.dblVal = v; return r; }
VARIANT VStr(const wchar_t* psz) { VARIANT r; VariantInit(&r); r.vt = VT_BSTR; r.bstrVal = SysAllocString(psz); return r; }

FARPROC EcgViewerExport(const char* pszName)
{
    HMODULE h = LoadLibraryW(L"EcgViewer.dll");  // the same module COM loads; kept loaded
    return h ? GetProcAddress(h, pszName) : nullptr;
}

