// The page's wrapper of the ECG viewer ActiveX control: one method per dispatch member, each a
// method call through InvokeHelper with the member's exact argument types. Results of a failed
// call are 0; the page never guards a call.
#pragma once
#include "Afx.h"
#include "DovarozApi.h"
#include "StoreRecords.h"

class DOVAROZ_API CECGView : public CWnd
{
    DECLARE_DYNCREATE(CECGView)
public:
    CECGView();
    ~CECGView() override;

    // Creates the control by its class identifier (the class name is not used), without a
    // persisted state.
    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, void* pContext = nullptr) override;

    short SetPreviewFlag(short nFlag);
    short SetDisplayFormat(short nFormat);
    short SetGridType(short nGridType);
    short GetGridType();
    short SetItemColor(short nItem, COLORREF clr);
    COLORREF GetItemColor(short nItem);
    short SetFilterType(short nFilterType);
    short SetSmoothness(short nSmoothness);
    short SetColorLevel(short nFilterType, short nLevel);
    short SetBaselineAmplitude(short nAmplitude);
    short SetSmoothFilter3Params(float fQrsAmplitude, float fBaseline, short nColorLevel, float fGamma);

    // A filter type with the parameters it takes of its entry: SetFilterType, then each of them.
    // Nothing for a type outside 0 to 3.
    void ShowFilter(short nFilterType, const EcgFilterParam& entry);
};
