/*
 * Drives the ECG viewer control through its dispatch interface. Create makes the control, and the
 * other methods need it to exist, because each one passes a dispatch id, a type list and its
 * arguments to InvokeHelper. ShowFilter sits above them: it looks up what a filter type takes in
 * CEcgSettingRules and calls the matching setters. Nothing is cached here, so the control holds
 * the shown state.
 */
#include "CECGView.h"
#include "CEcgSettingRules.h"
#include "COleControlSite.h"
#include "EcgViewerIds.h"

IMPLEMENT_DYNCREATE(CECGView, CWnd)

namespace {

const BYTE kNone[] = VTS_NONE;
const BYTE kShort[] = VTS_I2;
const BYTE kShortShort[] = VTS_I2 VTS_I2;
const BYTE kShortColour[] = VTS_I2 VTS_UI4;
// The order is that of SetSmoothFilter3Params: amplitude, baseline, colour level, gamma. The
// compiler checks no argument against this list, so change both together.
const BYTE kFilter3[] = VTS_R4 VTS_R4 VTS_I2 VTS_R4;

// One dispatch method returning a short. Shorts travel through the variable arguments as ints and
// floats as doubles; the framework narrows them back to the types the argument list names.
template <class... Args>
short CallShort(CWnd& control, DISPID id, const BYTE* pTypes, Args... args)
{
    short result = 0;
    control.InvokeHelper(id, DISPATCH_METHOD, VT_I2, &result, pTypes, args...);
    return result;
}

}  // namespace

CECGView::CECGView() = default;
CECGView::~CECGView() = default;

BOOL CECGView::Create(LPCWSTR, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                      UINT nID, void*)
{
    return CreateControl(CLSID_EcgViewer, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

short CECGView::SetPreviewFlag(short nFlag) { return CallShort(*this, ECGDISPID_SetPreviewFlag, kShort, nFlag); }

short CECGView::SetDisplayFormat(short nFormat)
{
    return CallShort(*this, ECGDISPID_SetDisplayFormat, kShort, nFormat);
}

short CECGView::SetGridType(short nGridType) { return CallShort(*this, ECGDISPID_SetGridType, kShort, nGridType); }

short CECGView::GetGridType() { return CallShort(*this, ECGDISPID_GetGridType, kNone); }

short CECGView::SetItemColor(short nItem, COLORREF clr)
{
    return CallShort(*this, ECGDISPID_SetItemColor, kShortColour, nItem, static_cast<unsigned long>(clr));
}

// The colour comes back as VT_UI4, so CallShort, which fetches a VT_I2, cannot serve here.
COLORREF CECGView::GetItemColor(short nItem)
{
    unsigned long result = 0;
    InvokeHelper(ECGDISPID_GetItemColor, DISPATCH_METHOD, VT_UI4, &result, kShort, nItem);
    return static_cast<COLORREF>(result);
}

short CECGView::SetFilterType(short nFilterType)
{
    return CallShort(*this, ECGDISPID_SetFilterType, kShort, nFilterType);
}

short CECGView::SetSmoothness(short nSmoothness)
{
    return CallShort(*this, ECGDISPID_SetSmoothness, kShort, nSmoothness);
}

short CECGView::SetColorLevel(short nFilterType, short nLevel)
{
    return CallShort(*this, ECGDISPID_SetColorLevel, kShortShort, nFilterType, nLevel);
}

short CECGView::SetBaselineAmplitude(short nAmplitude)
{
    return CallShort(*this, ECGDISPID_SetBaselineAmplitude, kShort, nAmplitude);
}

short CECGView::SetSmoothFilter3Params(float fQrsAmplitude, float fBaseline, short nColorLevel, float fGamma)
{
    return CallShort(*this, ECGDISPID_SetSmoothFilter3Params, kFilter3, fQrsAmplitude, fBaseline, nColorLevel,
                     fGamma);
}

void CECGView::ShowFilter(short nFilterType, const EcgFilterParam& entry)
{
    using Rules = CEcgSettingRules;
    // Must precede the table lookup, which has entries for 0 to 3 only.
    if (nFilterType < 0 || nFilterType >= Rules::kFilterCount)
        return;
    const Rules::FilterParameters& takes = Rules::kFilterParameters[nFilterType];
    // The type passed in decides everything; entry.filterType is not consulted.
    SetFilterType(nFilterType);
    if (takes.bBaseline)
        SetBaselineAmplitude(Rules::ControlShort(entry.baseline));
    if (takes.bColorLevel)
        SetColorLevel(nFilterType, entry.colorLevel);
    // smoothOrQrs has two meanings: the smoothness for type 1, cut to a short (2.7 goes out as 2),
    // and the QRS amplitude for type 3, sent below as an unrounded float.
    if (takes.bSmoothness)
        SetSmoothness(Rules::ControlShort(entry.smoothOrQrs));
    if (takes.bFilter3)
        SetSmoothFilter3Params(entry.smoothOrQrs, entry.baseline, entry.colorLevel, entry.gamma);
}
