/*
 * Looks elements up in a shared DCMTK data set and turns them into overlay text or numbers. Of is
 * the way in: it attaches the file and builds the text decoder once from its character set, which
 * Display then uses for every charset-dependent value. Numbers goes through Where to choose
 * between the top level and a sequence item. Lookups that fail give an empty string, false or zero
 * rather than an error.
 */
#include "CDicomAttributes.h"
#include "CValueFormatter.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include <cstdlib>

namespace {
DcmTagKey TagKey(UINT nTag) { return DcmTagKey(static_cast<Uint16>(nTag >> 16), static_cast<Uint16>(nTag & 0xFFFF)); }

// The VRs whose text the Specific Character Set applies to.
bool IsCharsetText(DcmEVR vr)
{
    return vr == EVR_PN || vr == EVR_SH || vr == EVR_LO || vr == EVR_ST || vr == EVR_LT || vr == EVR_UT || vr == EVR_UC;
}
}

CDicomAttributes::CDicomAttributes() : m_pFile(new DcmFileFormat) {}
CDicomAttributes::~CDicomAttributes() = default;

std::unique_ptr<CDicomAttributes> CDicomAttributes::Of(std::shared_ptr<DcmFileFormat> pFile)
{
    std::unique_ptr<CDicomAttributes> p(new CDicomAttributes);
    // Without a file the empty one made by the constructor stays, so m_pFile is never null and the
    // other methods need no check.
    if (pFile)
        p->m_pFile = std::move(pFile);
    OFString charset;
    // The result is not checked: if the element is absent, the string stays empty and the decoder
    // takes its default repertoire.
    p->m_pFile->getDataset()->findAndGetOFStringArray(DCM_SpecificCharacterSet, charset);
    p->m_decoder = CCharsetDecoder(charset.c_str());
    return p;
}

DcmItem* CDicomAttributes::Where(UINT nSequence, int nItem) const
{
    DcmDataset* ds = m_pFile->getDataset();
    if (!nSequence)
        return ds;
    DcmSequenceOfItems* seq = nullptr;
    // An index outside the sequence, negative ones included, gives nullptr, which Numbers reports
    // as false.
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
    // OFFalse keeps the search to this item's own elements, so a same-numbered tag nested deeper
    // is not taken by mistake.
    if (!pItem || pItem->findAndGetElement(TagKey(nTag), pElement, OFFalse).bad() || !pElement)
        return false;
    for (unsigned long i = 0; i < pElement->getVM(); ++i) {
        OFString text;
        if (pElement->getOFString(text, i).bad())
            return false;
        char* end = nullptr;
        double v = strtod(text.c_str(), &end);
        // Trailing spaces are padding, so "1.5 " reads as 1.5, while "12abc" stops at "a" and
        // fails the whole element. Values read before a failure stay in the vector, so use it only
        // when the result is true.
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
