// The real ECG viewer behind a recording front: the container talks to this object, which hands
// every call on to the real control and writes each dispatch call (member, argument types and
// values) into its recorder first.
#pragma once
#include <ole2.h>
#include <ocidl.h>

// A reference is all this header needs of the recorder, so its full definition is included only
// where Record is called.
class CEcgCallRecorder;

// One set of IUnknown methods serves all four interfaces. A container that asks for anything else
// gets E_NOINTERFACE, even where the real control would have answered. Letting another interface
// through takes a base class here, its forwarding methods, a held pointer and a branch in
// QueryInterface.
class CRecordingEcgControl : public IOleObject, public IOleInPlaceObject, public IPersistStreamInit, public IDispatch
{
public:
    // Holds its own references to the inner control's interfaces; starts with one reference.
    CRecordingEcgControl(CEcgCallRecorder& recorder, IUnknown* pInner);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    // Counts references to the front only; the inner control's count moves in the constructor and
    // destructor.
    STDMETHODIMP_(ULONG) AddRef() override;
    // The last release deletes the front, which then releases its hold on the real control.
    STDMETHODIMP_(ULONG) Release() override;

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* p) override { return m_pObject->SetClientSite(p); }
    // The real control was given the container's own site, not a substitute, so what it calls on
    // the container goes there directly and is not recorded.
    STDMETHODIMP GetClientSite(IOleClientSite** pp) override { return m_pObject->GetClientSite(pp); }
    STDMETHODIMP SetHostNames(LPCOLESTR a, LPCOLESTR b) override { return m_pObject->SetHostNames(a, b); }
    // Closing does not let go of the held interfaces; they stay until the front is destroyed.
    STDMETHODIMP Close(DWORD d) override { return m_pObject->Close(d); }
    STDMETHODIMP SetMoniker(DWORD d, IMoniker* p) override { return m_pObject->SetMoniker(d, p); }
    STDMETHODIMP GetMoniker(DWORD a, DWORD b, IMoniker** pp) override { return m_pObject->GetMoniker(a, b, pp); }
    STDMETHODIMP InitFromData(IDataObject* p, BOOL b, DWORD d) override { return m_pObject->InitFromData(p, b, d); }
    STDMETHODIMP GetClipboardData(DWORD d, IDataObject** pp) override { return m_pObject->GetClipboardData(d, pp); }
    // Activation is the real control's work, with the container's own site and parent window. The
    // front has no window, and GetWindow reports the real control's.
    STDMETHODIMP DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index, HWND parent, LPCRECT rc) override
    {
        return m_pObject->DoVerb(verb, msg, site, index, parent, rc);
    }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** pp) override { return m_pObject->EnumVerbs(pp); }
    STDMETHODIMP Update() override { return m_pObject->Update(); }
    STDMETHODIMP IsUpToDate() override { return m_pObject->IsUpToDate(); }
    STDMETHODIMP GetUserClassID(CLSID* p) override { return m_pObject->GetUserClassID(p); }
    STDMETHODIMP GetUserType(DWORD d, LPOLESTR* p) override { return m_pObject->GetUserType(d, p); }
    STDMETHODIMP SetExtent(DWORD d, SIZEL* p) override { return m_pObject->SetExtent(d, p); }
    STDMETHODIMP GetExtent(DWORD d, SIZEL* p) override { return m_pObject->GetExtent(d, p); }
    STDMETHODIMP Advise(IAdviseSink* p, DWORD* pd) override { return m_pObject->Advise(p, pd); }
    STDMETHODIMP Unadvise(DWORD d) override { return m_pObject->Unadvise(d); }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** pp) override { return m_pObject->EnumAdvise(pp); }
    STDMETHODIMP GetMiscStatus(DWORD d, DWORD* p) override { return m_pObject->GetMiscStatus(d, p); }
    STDMETHODIMP SetColorScheme(LOGPALETTE* p) override { return m_pObject->SetColorScheme(p); }

    // IOleWindow / IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* p) override { return m_pInPlace->GetWindow(p); }
    STDMETHODIMP ContextSensitiveHelp(BOOL b) override { return m_pInPlace->ContextSensitiveHelp(b); }
    STDMETHODIMP InPlaceDeactivate() override { return m_pInPlace->InPlaceDeactivate(); }
    STDMETHODIMP UIDeactivate() override { return m_pInPlace->UIDeactivate(); }
    STDMETHODIMP SetObjectRects(LPCRECT a, LPCRECT b) override { return m_pInPlace->SetObjectRects(a, b); }
    STDMETHODIMP ReactivateAndUndo() override { return m_pInPlace->ReactivateAndUndo(); }

    // IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* p) override { return m_pPersist->GetClassID(p); }
    STDMETHODIMP IsDirty() override { return m_pPersist->IsDirty(); }
    // State is read into and written from the real control; the front has none of its own to
    // persist.
    STDMETHODIMP Load(LPSTREAM p) override { return m_pPersist->Load(p); }
    STDMETHODIMP Save(LPSTREAM p, BOOL b) override { return m_pPersist->Save(p, b); }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* p) override { return m_pPersist->GetSizeMax(p); }
    STDMETHODIMP InitNew() override { return m_pPersist->InitNew(); }

    // IDispatch: recorded, then handed on
    STDMETHODIMP GetTypeInfoCount(UINT* p) override { return m_pDispatch->GetTypeInfoCount(p); }
    STDMETHODIMP GetTypeInfo(UINT i, LCID l, ITypeInfo** pp) override { return m_pDispatch->GetTypeInfo(i, l, pp); }
    // The real control resolves the names, so the identifiers a late-bound caller gets are the
    // ones Invoke can pass on. Lookups are not recorded.
    STDMETHODIMP GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override
    {
        return m_pDispatch->GetIDsOfNames(r, n, c, l, d);
    }
    // The only forwarding method that leaves a trace in the recorder.
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pParams, VARIANT* pResult,
                        EXCEPINFO* pExcep, UINT* puArgErr) override;

private:
    // Private, so only Release can end the object: one on the stack, or a delete from outside,
    // does not compile.
    virtual ~CRecordingEcgControl();
    // The first reference belongs to the creator, who gives it back once the container has its
    // own.
    LONG m_cRef = 1;
    // Not owned. Invoke writes through it, so the recorder must still exist whenever a call
    // arrives.
    CEcgCallRecorder& m_recorder;
    // This and the four below are counted references, each released once in the destructor.
    IUnknown* m_pInner = nullptr;
    IOleObject* m_pObject = nullptr;
    // This and the two below are null if the real control lacks the interface. QueryInterface then
    // refuses it, which is why the forwarding methods make no check.
    IOleInPlaceObject* m_pInPlace = nullptr;
    IPersistStreamInit* m_pPersist = nullptr;
    IDispatch* m_pDispatch = nullptr;
};
