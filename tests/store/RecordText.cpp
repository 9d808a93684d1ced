/*
 * Turns store records into single-line text for comparison. The Of overloads nest: a modality
 * record contains the text of its patient and label records, and all of them build on the same few
 * helpers for integers, hex values, strings and floats. Fields are written in a fixed order
 * without names, so a changed order or format matters to whoever compares with text made earlier.
 */
#include "RecordText.h"
#include <cstring>
#include <cwchar>

namespace {
std::wstring N(long long n) { return std::to_wstring(n); }
// Padded to eight digits: 255 gives 0x000000FF, ten characters that fit the buffer with their
// terminator.
std::wstring Hex(unsigned n)
{
    wchar_t buf[16];
    swprintf(buf, 16, L"0x%08X", n);
    return buf;
}
}

std::wstring CRecordText::Text(const CString& s)
{
    std::wstring out = L"\"";
    for (int i = 0; i < s.GetLength(); ++i) {
        wchar_t ch = s[i];
        if (ch < 0x20 || ch == L'\\' || ch == L'"' || (ch >= 0xD800 && ch <= 0xDFFF) || ch >= 0xFFFE) {
            wchar_t buf[16];
            swprintf(buf, 16, L"\\u%04X", static_cast<unsigned>(ch));
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + L"\"";
}

std::wstring CRecordText::Float(float f)
{
    unsigned bits;
    // Copying the bits keeps apart values that compare equal, such as 0.0 and -0.0, and lets a NaN
    // match itself. 1.0f gives 0x3F800000.
    std::memcpy(&bits, &f, sizeof bits);
    return Hex(bits);
}

std::wstring CRecordText::Of(const LocalInfo& r)
{
    return L"LocalInfo{" + N(r.LockTime) + L"," + N(r.PatRecordMax) + L"," + N(r.StudyRefreshTime) + L"," +
           N(r.FourthValue) + L"}";
}

std::wstring CRecordText::Of(const AddedModalityList& r)
{
    // The count comes first, so an empty list reads AddedModalityList[0]{} and differs from a list
    // holding one empty string.
    std::wstring s = L"AddedModalityList[" + N(r.GetSize()) + L"]{";
    for (INT_PTR i = 0; i < r.GetSize(); ++i)
        s += (i ? L"," : L"") + Text(r[i]);
    return s + L"}";
}

std::wstring CRecordText::Of(const ModalityPatientInfo& r)
{
    return L"ModalityPatientInfo{" + Text(r.topLeftText) + L"," + Text(r.topRightText) + L"," + Text(r.bottomLeftText) +
           L"," + Text(r.bottomRightText) + L"," + N(r.showZoom) + L"," + N(r.showImageSeriesNumber) + L"," +
           N(r.showImageSize) + L"," + N(r.showWindowLevel) + L"," + N(r.showOrientation) + L"," +
           Hex(r.overlayColour) + L"," + N(r.overlayFontHeight) + L"}";
}

std::wstring CRecordText::Of(const DicomLabelInfo& r)
{
    const LOGFONTW& f = r.labelFont;
    std::wstring face;
    for (int i = 0; i < LF_FACESIZE; ++i)  // the whole array: a read must leave no stale characters
        face += (i ? L"." : L"") + N(static_cast<unsigned short>(f.lfFaceName[i]));
    return L"DicomLabelInfo{" + N(r.pointStyle) + L"," + N(r.pointSize) + L"," + N(r.lineStyle) + L"," + N(r.lineSize) +
           L"," + N(r.arrowStyle) + L"," + N(r.arrowSize) + L"," + N(r.unit) + L"," + N(r.precision) + L"," +
           Hex(r.labelColour) + L",font{" + N(f.lfHeight) + L"," + N(f.lfWidth) + L"," + N(f.lfEscapement) + L"," +
           N(f.lfOrientation) + L"," + N(f.lfWeight) + L"," + N(f.lfItalic) + L"," + N(f.lfUnderline) + L"," +
           N(f.lfStrikeOut) + L"," + N(f.lfCharSet) + L"," + N(f.lfOutPrecision) + L"," + N(f.lfClipPrecision) + L"," +
           N(f.lfQuality) + L"," + N(f.lfPitchAndFamily) + L"," + face + L"}}";
}

std::wstring CRecordText::Of(const DicomModalityInfo& r)
{
    return L"DicomModalityInfo{" + N(r.headerFlag) + L"," + Of(r.patientInfo) + L"," + Of(r.labelInfo) + L"}";
}

std::wstring CRecordText::Of(const EcgSettingInfo& r)
{
    std::wstring s = L"EcgSettingInfo{" + N(r.format) + L"," + N(r.gridType) + L"," + N(r.filterType) + L"," +
                     N(r.reserved) + L"," + N(r.magnifierWidth) + L"," + N(r.magnifierHeight) + L"," +
                     Float(r.magnifierRatio) + L",colours[" + N(static_cast<long long>(r.itemColors.size())) + L"]{";
    for (const EcgItemColor& c : r.itemColors)
        s += L"(" + N(c.item) + L"," + N(c.red) + L"," + N(c.green) + L"," + N(c.blue) + L")";
    s += L"},filters[" + N(static_cast<long long>(r.filterParams.size())) + L"]{";
    for (const EcgFilterParam& p : r.filterParams)
        s += L"(" + N(p.filterType) + L"," + Float(p.smoothOrQrs) + L"," + Float(p.baseline) + L"," + N(p.colorLevel) +
             L"," + Float(p.gamma) + L")";
    return s + L"}}";
}

std::string CRecordText::Utf8(const std::wstring& s)
{
    // The first call only measures. The length is passed explicitly, so no terminator is counted;
    // an empty string yields 0 and skips the second call.
    int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}
