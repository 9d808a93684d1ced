#include "CDicomAttributes.h"
#include "CDicomParser.h"
#include "CValueFormatter.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include <algorithm>
#include <cstdlib>

namespace {
DcmTagKey TagKey(UINT nTag) { return DcmTagKey(static_cast<Uint16>(nTag >> 16), static_cast<Uint16>(nTag & 0xFFFF)); }

// Headers are small: the first 256 KB hold them but for a few with large private or icon data,
// for which four times as much is read again, up to the whole file.
const DWORD kFirstRead = 256 * 1024;
const LONGLONG kMaxHeaderBytes = 64LL * 1024 * 1024;

bool ReadHead(HANDLE h, DWORD nBytes, std::vector<char>& data)
{
    LARGE_INTEGER zero = {};
    if (!::SetFilePointerEx(h, zero, nullptr, FILE_BEGIN))
        return false;
    data.resize(nBytes);
    DWORD nRead = 0;
    if (!::ReadFile(h, data.data(), nBytes, &nRead, nullptr))
        return false;
    data.resize(nRead);
    return true;
}

// The VRs whose text the Specific Character Set applies to.
bool IsCharsetText(DcmEVR vr)
{
    return vr == EVR_PN || vr == EVR_SH || vr == EVR_LO || vr == EVR_ST || vr == EVR_LT || vr == EVR_UT || vr == EVR_UC;
}
}

CDicomAttributes::CDicomAttributes() : m_pFile(new DcmFileFormat) {}
CDicomAttributes::~CDicomAttributes() = default;

std::unique_ptr<CDicomAttributes> CDicomAttributes::Read(const std::wstring& strPath)
{
    std::unique_ptr<CDicomAttributes> p(new CDicomAttributes);
    HANDLE h = ::CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return p;
    LARGE_INTEGER size = {};
    if (::GetFileSizeEx(h, &size)) {
        LONGLONG nLimit = std::min(size.QuadPart, kMaxHeaderBytes);
        std::vector<char> data;
        for (LONGLONG nWant = std::min<LONGLONG>(kFirstRead, nLimit);; nWant = std::min(nWant * 4, nLimit)) {
            if (!ReadHead(h, static_cast<DWORD>(nWant), data))
                break;
            std::unique_ptr<DcmFileFormat> pFile(new DcmFileFormat);
            // Through the viewer's reader, which keeps a hostile file's nesting off this stack.
            OFString strSyntax;
            bool bEnd = false;
            CString strRefused;
            OFCondition cond = CDicomParser::Read(*pFile, data, &strSyntax, &bEnd, &strRefused, true);
            // What was read before a failure is kept: a damaged file still shows the names it holds.
            p->m_pFile = std::move(pFile);
            if (cond.good() || !strRefused.IsEmpty() || nWant >= nLimit)
                break;
        }
    }
    ::CloseHandle(h);
    p->TakeCharset();
    return p;
}

std::unique_ptr<CDicomAttributes> CDicomAttributes::Of(std::shared_ptr<DcmFileFormat> pFile)
{
    std::unique_ptr<CDicomAttributes> p(new CDicomAttributes);
    if (pFile)
        p->m_pFile = std::move(pFile);
    p->TakeCharset();
    return p;
}

void CDicomAttributes::TakeCharset()
{
    OFString charset;
    m_pFile->getDataset()->findAndGetOFStringArray(DCM_SpecificCharacterSet, charset);
    m_decoder = CCharsetDecoder(charset.c_str());
}

DcmItem* CDicomAttributes::Where(UINT nSequence, int nItem) const
{
    DcmDataset* ds = m_pFile->getDataset();
    if (!nSequence)
        return ds;
    DcmSequenceOfItems* seq = nullptr;
    if (ds->findAndGetSequence(TagKey(nSequence), seq).bad() || !seq || nItem < 0 ||
        static_cast<unsigned long>(nItem) >= seq->card())
        return nullptr;
    return seq->getItem(static_cast<unsigned long>(nItem));
}

bool CDicomAttributes::Has(UINT nTag) const
{
    return m_pFile->getDataset()->tagExists(TagKey(nTag));
}

CString CDicomAttributes::Display(UINT nTag) const
{
    DcmElement* pElement = nullptr;
    if (m_pFile->getDataset()->findAndGetElement(TagKey(nTag), pElement).bad() || !pElement)
        return CString();
    // Not normalised by DCMTK, which would trim about every 0x5C byte, the second byte of many GBK
    // characters included: the formatter trims each value once it is text.
    OFString value;
    if (pElement->getOFStringArray(value, OFFalse).bad())
        return CString();
    DcmVR vr(pElement->getVR());
    CString text = IsCharsetText(vr.getEVR()) ? m_decoder.Decode(value.c_str(), vr.getEVR() == EVR_PN)
                                               : CCharsetDecoder().Decode(value.c_str());
    CString strVR;
    for (const char* q = vr.getVRName(); *q; ++q)
        strVR += static_cast<wchar_t>(*q);
    return CValueFormatter::Format(strVR, text);
}

bool CDicomAttributes::Numbers(UINT nTag, std::vector<double>& values, UINT nSequence, int nItem) const
{
    values.clear();
    DcmItem* pItem = Where(nSequence, nItem);
    DcmElement* pElement = nullptr;
    if (!pItem || pItem->findAndGetElement(TagKey(nTag), pElement, OFFalse).bad() || !pElement)
        return false;
    for (unsigned long i = 0; i < pElement->getVM(); ++i) {
        OFString text;
        if (pElement->getOFString(text, i).bad())
            return false;
        char* end = nullptr;
        double v = strtod(text.c_str(), &end);
        while (end && *end == ' ')
            ++end;
        if (!end || *end || end == text.c_str())
            return false;
        values.push_back(v);
    }
    return !values.empty();
}

int CDicomAttributes::ItemCount(UINT nSequence) const
{
    DcmSequenceOfItems* seq = nullptr;
    if (m_pFile->getDataset()->findAndGetSequence(TagKey(nSequence), seq).bad() || !seq)
        return 0;
    return static_cast<int>(seq->card());
}
