#include "CDicomImage.h"
#include "CDicomParser.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include "dcmtk/dcmimgle/dcmimage.h"
#include <cstring>

namespace {
// Larger files are refused before they are read: no image a workstation shows comes near it.
const LONGLONG kMaxFileBytes = 512LL * 1024 * 1024;
const long kMaxSide = 16384;
const double kMaxPixels = 64.0 * 1024 * 1024;

DcmTagKey TagKey(UINT nTag) { return DcmTagKey(static_cast<Uint16>(nTag >> 16), static_cast<Uint16>(nTag & 0xFFFF)); }

bool ReadWholeFile(const std::wstring& strPath, std::vector<char>& data, CString* pError)
{
    HANDLE h = ::CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        pError->Format(L"无法打开文件（错误 %lu）", ::GetLastError());
        return false;
    }
    LARGE_INTEGER size = {};
    bool ok = ::GetFileSizeEx(h, &size) != FALSE;
    if (ok && size.QuadPart > kMaxFileBytes) {
        pError->Format(L"文件太大（%lld 字节）", static_cast<long long>(size.QuadPart));
        ok = false;
    } else if (ok) {
        data.resize(static_cast<size_t>(size.QuadPart));
        DWORD nRead = 0;
        ok = data.empty() || (::ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &nRead, nullptr) &&
                              nRead == data.size());
        if (!ok)
            pError->Format(L"读取文件失败（错误 %lu）", ::GetLastError());
    }
    ::CloseHandle(h);
    return ok;
}

// Code page of the first term of Specific Character Set (0008,0005); the default repertoire is
// ASCII, which Latin-1 contains.
UINT CodePageOf(DcmDataset& ds)
{
    OFString value;
    if (ds.findAndGetOFString(DCM_SpecificCharacterSet, value, 0).bad() || value.empty()) {
        // The first value may be empty ("\ISO 2022 IR 58"): the second names the extension.
        if (ds.findAndGetOFString(DCM_SpecificCharacterSet, value, 1).bad())
            return 28591;
    }
    struct Term { const char* name; UINT codePage; };
    static const Term kTerms[] = {
        {"ISO_IR 192", CP_UTF8},      {"GB18030", 54936},          {"GBK", 936},
        {"ISO 2022 IR 58", 936},      {"ISO_IR 58", 936},          {"ISO_IR 100", 28591},
        {"ISO 2022 IR 100", 28591},   {"ISO_IR 13", 932},          {"ISO 2022 IR 87", 50220},
        {"ISO_IR 149", 949},          {"ISO_IR 144", 28595},       {"ISO_IR 101", 28592},
    };
    for (const Term& t : kTerms)
        if (value == t.name)
            return t.codePage;
    return 28591;
}

CString Decode(const OFString& text, UINT nCodePage)
{
    if (text.empty())
        return CString();
    int n = ::MultiByteToWideChar(nCodePage, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)  // not in that character set after all: shown byte by byte
        n = ::MultiByteToWideChar(nCodePage = 28591, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(nCodePage, 0, text.c_str(), static_cast<int>(text.size()), &wide[0], n);
    return CString(wide.c_str());
}
}

CDicomImage::CDicomImage() = default;
CDicomImage::~CDicomImage() = default;

std::unique_ptr<CDicomImage> CDicomImage::Load(const std::wstring& strPath, CString* pError)
{
    CString strIgnored;
    if (!pError)
        pError = &strIgnored;
    std::vector<char> data;
    if (!ReadWholeFile(strPath, data, pError))
        return nullptr;
    // A DICOM file: a 128-byte preamble, then "DICM" and the meta header.
    if (data.size() < 132 || std::memcmp(&data[128], "DICM", 4) != 0) {
        *pError = L"不是 DICOM 文件";
        return nullptr;
    }
    std::unique_ptr<CDicomImage> p(new CDicomImage);
    p->m_strPath = strPath;
    p->m_pFile.reset(new DcmFileFormat);
    if (!CDicomParser::Read(*p->m_pFile, data, pError))
        return nullptr;
    DcmDataset& ds = *p->m_pFile->getDataset();
    p->m_nCodePage = CodePageOf(ds);

    DcmXfer xfer(ds.getOriginalXfer());
    if (xfer.isEncapsulated()) {
        pError->Format(L"不支持的传输语法：%hs（%hs）", xfer.getXferName(), xfer.getXferID());
        return nullptr;
    }
    Uint16 nRows = 0, nColumns = 0, nBitsAllocated = 0, nSamples = 1;
    if (ds.findAndGetUint16(DCM_Rows, nRows).bad() || ds.findAndGetUint16(DCM_Columns, nColumns).bad()) {
        *pError = L"文件中没有影像（缺少行数或列数）";
        return nullptr;
    }
    if (nRows == 0 || nColumns == 0) {
        pError->Format(L"影像尺寸为零（%u × %u）", nColumns, nRows);
        return nullptr;
    }
    long nFrames = 1;
    Sint32 nFrameValue = 0;
    if (ds.findAndGetSint32(DCM_NumberOfFrames, nFrameValue).good() && nFrameValue > 1)
        nFrames = nFrameValue;
    if (nRows > kMaxSide || nColumns > kMaxSide || double(nRows) * nColumns * nFrames > kMaxPixels) {
        pError->Format(L"影像太大（%u × %u，%ld 帧）", nColumns, nRows, nFrames);
        return nullptr;
    }
    ds.findAndGetUint16(DCM_BitsAllocated, nBitsAllocated);
    ds.findAndGetUint16(DCM_SamplesPerPixel, nSamples);
    DcmElement* pPixels = nullptr;
    if (ds.findAndGetElement(DCM_PixelData, pPixels).bad() || !pPixels) {
        *pError = L"文件中没有像素数据";
        return nullptr;
    }
    // Fewer bytes than the geometry needs: the file was cut short.
    double dNeeded = double(nRows) * nColumns * nSamples * nFrames * nBitsAllocated / 8.0;
    if (double(pPixels->getLength()) < dNeeded) {
        pError->Format(L"文件不完整：像素数据 %lu 字节，影像需要 %.0f 字节",
                       static_cast<unsigned long>(pPixels->getLength()), dNeeded);
        return nullptr;
    }
    p->m_pImage.reset(new DicomImage(p->m_pFile.get(), ds.getOriginalXfer(), CIF_UsePartialAccessToPixelData, 0, 1));
    EI_Status status = p->m_pImage->getStatus();
    if (status != EIS_Normal) {
        pError->Format(L"无法显示影像（%hs）", DicomImage::getString(status));
        return nullptr;
    }
    if (!p->m_pImage->isMonochrome()) {
        *pError = L"只能显示单色影像";
        return nullptr;
    }
    p->m_nWidth = static_cast<int>(p->m_pImage->getWidth());
    p->m_nHeight = static_cast<int>(p->m_pImage->getHeight());
    return p;
}

bool CDicomImage::HasElement(UINT nTag) const
{
    return m_pFile->getDataset()->tagExists(TagKey(nTag));
}

CString CDicomImage::ElementText(UINT nTag) const
{
    OFString value;
    if (m_pFile->getDataset()->findAndGetOFStringArray(TagKey(nTag), value).bad())
        return CString();
    // Padding to an even length is no part of the value.
    size_t n = value.size();
    while (n > 0 && (value[n - 1] == ' ' || value[n - 1] == '\0'))
        --n;
    value.erase(n);
    return Decode(value, m_nCodePage);
}

bool CDicomImage::PixelSpacing(double* pRowMm, double* pColumnMm) const
{
    DcmDataset& ds = *m_pFile->getDataset();
    Float64 r = 0, c = 0;
    if (ds.findAndGetFloat64(DCM_PixelSpacing, r, 0).bad() || ds.findAndGetFloat64(DCM_PixelSpacing, c, 1).bad() ||
        !(r > 0) || !(c > 0))
        return false;
    *pRowMm = r;
    *pColumnMm = c;
    return true;
}

bool CDicomImage::Orientation(double row[3], double column[3]) const
{
    DcmDataset& ds = *m_pFile->getDataset();
    for (int i = 0; i < 6; ++i) {
        Float64 v = 0;
        if (ds.findAndGetFloat64(DCM_ImageOrientationPatient, v, i).bad())
            return false;
        (i < 3 ? row[i] : column[i - 3]) = v;
    }
    return true;
}

void CDicomImage::DefaultWindow(double* pCenter, double* pWidth) const
{
    DcmDataset& ds = *m_pFile->getDataset();
    Float64 c = 0, w = 0;
    if (ds.findAndGetFloat64(DCM_WindowCenter, c, 0).good() && ds.findAndGetFloat64(DCM_WindowWidth, w, 0).good() &&
        w >= 1) {
        *pCenter = c;
        *pWidth = w;
        return;
    }
    double dMin = 0, dMax = 0;
    m_pImage->getMinMaxValues(dMin, dMax, 0);
    *pCenter = (dMin + dMax) / 2;
    *pWidth = dMax - dMin >= 1 ? dMax - dMin : 1;
}

bool CDicomImage::Render(double dCenter, double dWidth, std::vector<BYTE>& grey) const
{
    if (dWidth < 1)
        dWidth = 1;
    if (!m_pImage->setWindow(dCenter, dWidth))
        return false;
    const void* pData = m_pImage->getOutputData(8, 0, 0);
    if (!pData)
        return false;
    const BYTE* p = static_cast<const BYTE*>(pData);
    grey.assign(p, p + static_cast<size_t>(m_nWidth) * m_nHeight);
    return true;
}
