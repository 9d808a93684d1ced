// A test container: a top-level window holding the real ECG viewer control (created by class
// identifier from the registered EcgViewer.dll) through the framework's COleControlSite.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "COleControlSite.h"
#include "CEcgPicture.h"

class CEcgTestHost
{
public:
    // The 20 bytes that the ECG page's dialog template carries for the control.
    static const std::vector<BYTE>& TemplateInitData();

    explicit CEcgTestHost(int cx = 368, int cy = 380, const std::vector<BYTE>* pInit = &TemplateInitData(),
                          REFCLSID clsid = CLSID_NULL);
    ~CEcgTestHost();
    CEcgTestHost(const CEcgTestHost&) = delete;
    CEcgTestHost& operator=(const CEcgTestHost&) = delete;

    bool Ok() const { return m_pSite != nullptr; }
    HRESULT CreateResult() const { return m_hrCreate; }
    COleControlSite* Site() const { return m_pSite; }
    IDispatch* Dispatch() const { return m_pSite ? m_pSite->GetDispatch() : nullptr; }
    HWND Parent() const { return m_hParent; }
    HWND Control() const { return m_pSite ? m_pSite->GetWindow() : nullptr; }
    // Destroys the parent window first (the control's window goes with it), the site later.
    void DestroyParent();

    // Calls a member through IDispatch::Invoke with the arguments in call order.
    HRESULT Call(DISPID id, std::vector<VARIANT> args, VARIANT* pResult = nullptr, UINT* puArgErr = nullptr,
                 WORD wFlags = DISPATCH_METHOD);
    short Short(DISPID id, std::vector<VARIANT> args);  // VT_I2 result (or -32768 on failure)
    // Repaints and captures the control's window through its window DC.
    CEcgPicture Capture();

    // Pump pending messages of this thread.
    static void Pump();

private:
    HWND m_hParent = nullptr;
    COleControlSite* m_pSite = nullptr;
    HRESULT m_hrCreate = E_FAIL;
};

// Argument builders.
VARIANT VI2(short v);
VARIANT VI4(long v);
VARIANT VUI4(unsigned long v);
VARIANT VR4(float v);
VARIANT VR8(double v);
VARIANT VStr(const wchar_t* psz);  // caller's vector frees it via Call
// Looks up a test export of the loaded EcgViewer.dll.
FARPROC EcgViewerExport(const char* pszName);
