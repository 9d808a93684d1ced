#include "CDicomImage.h"
#include "CDicomCodecs.h"
#include "CDicomFileSource.h"
#include "CDicomParser.h"
#include "CMonochromeRenderer.h"
#include "CSegmentedPalette.h"
#include "CJpeg2000Decoder.h"
#include "CRleFragments.h"
#include "CRgbFrame.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include "dcmtk/dcmdata/dcpixseq.h"
#include "dcmtk/dcmdata/dcpxitem.h"
#include "dcmtk/dcmimgle/dcmimage.h"
#include "dcmtk/dcmimage/diregist.h"  // colour models for DicomImage
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {
// Larger files are refused before they are read: no image a workstation shows comes near it.
const LONGLONG kMaxFileBytes = 512LL * 1024 * 1024;
const long kMaxSide = 16384;
// Counted over all frames: a 4096 × 4096 image reaches the limit exactly with 4 frames, which
// still passes, and a fifth is refused.
const double kMaxPixels = 64.0 * 1024 * 1024;

// The group is in the high word and the element in the low one: 0x00280030 is (0028,0030).
DcmTagKey TagKey(UINT nTag) { return DcmTagKey(static_cast<Uint16>(nTag >> 16), static_cast<Uint16>(nTag & 0xFFFF)); }

// The file kept open for the values left in it; nullptr, with the message, when it cannot be read.
std::shared_ptr<CDicomFileSource> OpenFile(const std::wstring& strPath, CString* pError)
{
    DWORD nError = 0;
    std::shared_ptr<CDicomFileSource> pSource = CDicomFileSource::Open(strPath, &nError);
    if (!pSource) {
        pError->Format(L"无法打开文件（错误 %lu）", nError);
        return nullptr;
    }
    if (pSource->Size() > kMaxFileBytes) {
        pError->Format(L"文件太大（%lld 字节）", static_cast<long long>(pSource->Size()));
        return nullptr;
    }
    return pSource;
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
    // Terms must match whole. An unknown one falls through to Latin-1, so its text still appears,
    // if perhaps with the wrong letters.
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
    // The fallback above also changes nCodePage, so this call converts with the same code page
    // that n was counted for.
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(nCodePage, 0, text.c_str(), static_cast<int>(text.size()), &wide[0], n);
    return CString(wide.c_str());
}
}


namespace {
// A file without a meta header begins with a dataset's first element: a group of the header's
// usual elements, in either byte order.
bool LooksLikeDataset(const char* pHead, size_t nBytes)
{
    if (nBytes < 8)
        return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pHead);
    unsigned little = p[0] | p[1] << 8, big = p[0] << 8 | p[1];
    for (unsigned group : {little, big})
        if (group == 0x0002 || group == 0x0008)
            return true;
    return false;
}

// Whether the process could still allocate well over a file of nBytes: then a refused allocation
// while reading it was for a length the file declares, not the memory the file needs.
bool RoomForMoreThan(size_t nBytes)
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    return ::GlobalMemoryStatusEx(&status) && status.ullAvailVirtual / 4 > nBytes + (64u << 20);
}

// Why DCMTK could not read the file, said for the user; bEnd: the reading had reached the file's
// end; nFileBytes: the file's size.
CString ReadFailureText(const OFCondition& cond, bool bEnd, size_t nFileBytes)
{
    if (cond == EC_MemoryExhausted)
        return RoomForMoreThan(nFileBytes) ? L"文件已损坏：数据元素声明的长度远大于文件" : L"内存不足，无法读取文件";
    if (bEnd)
        return L"文件不完整：文件在数据元素读完之前就结束了";
    if (cond == EC_ElemLengthExceeds32BitField || cond == EC_ElemLengthLargerThanItem || cond == EC_SequEnd ||
        cond == EC_ItemEnd || cond == EC_StreamNotifyClient || cond == EC_PrematureSequDelimitationItem ||
        cond == EC_EndOfStream)
        return L"文件不完整或已损坏：数据元素的长度与文件不符";
    if (cond == EC_InvalidVR || cond == EC_UnknownVR)
        return L"文件已损坏：数据元素的值表示无效";
    return L"文件已损坏：无法读出其中的数据元素";
}

// Whether the reading met a value declaring more bytes than any file the viewer reads: no file cut
// short has such a length, so the file is damaged rather than incomplete.
bool DeclaresImpossibleLength(DcmFileFormat& file)
{
    DcmStack stack;
    while (file.nextObject(stack, OFTrue).good())
        if (stack.top()->isLeaf() && stack.top()->getLengthField() != DCM_UndefinedLength &&
            stack.top()->getLengthField() > kMaxFileBytes)
            return true;
    return false;
}

// The families of compressed pixel data that no registered decoder reads, named for the user.
CString UnsupportedSyntaxName(const char* uid)
{
    struct Family { const char* prefix; const wchar_t* name; };
    static const Family kFamilies[] = {
        {"1.2.840.10008.1.2.4.100", L"MPEG-2 视频"}, {"1.2.840.10008.1.2.4.101", L"MPEG-2 视频"},
        {"1.2.840.10008.1.2.4.10", L"MPEG-4 视频"},  {"1.2.840.10008.1.2.4.11", L"HEVC 视频"},
        {"1.2.840.10008.1.2.4.92", L"JPEG 2000 多分量"}, {"1.2.840.10008.1.2.4.93", L"JPEG 2000 多分量"},
        {"1.2.840.10008.1.2.4.94", L"JPIP 引用"},     {"1.2.840.10008.1.2.4.95", L"JPIP 引用"},
    };
    for (const Family& f : kFamilies)
        if (std::strncmp(uid, f.prefix, std::strlen(f.prefix)) == 0)
            return f.name;
    return L"压缩格式";
}

bool IsDecodable(E_TransferSyntax xfer)
{
    switch (xfer) {
    case EXS_RLELossless:
    case EXS_JPEGProcess1:
    case EXS_JPEGProcess2_4:
    case EXS_JPEGProcess6_8:
    case EXS_JPEGProcess10_12:
    case EXS_JPEGProcess14:
    case EXS_JPEGProcess14SV1:
    case EXS_JPEGLSLossless:
    case EXS_JPEGLSLossy:
    case EXS_JPEG2000LosslessOnly:
    case EXS_JPEG2000:
        return true;
    default:
        return false;
    }
}

const wchar_t* CodingName(E_TransferSyntax xfer)
{
    switch (xfer) {
    case EXS_RLELossless: return L"RLE";
    case EXS_JPEGLSLossless:
    case EXS_JPEGLSLossy: return L"JPEG-LS";
    case EXS_JPEG2000LosslessOnly:
    case EXS_JPEG2000: return L"JPEG 2000";
    default: return L"JPEG";
    }
}

CString ImageStatusText(EI_Status status)
{
    switch (status) {
    case EIS_MissingAttribute: return L"缺少显示影像所需的属性（如光度解释、位数）";
    case EIS_InvalidValue: return L"影像属性的值无效";
    case EIS_NotSupportedValue: return L"不支持的影像属性值（颜色模型或位数）";
    case EIS_MemoryFailure: return L"内存不足，无法显示影像";
    default: return L"影像数据无效";
    }
}

// Stored bytes of one native frame: 4:2:2 keeps two samples a pixel, 1-bit pixels share bytes.
double NativeFrameBytes(DcmDataset& ds, Uint16 nRows, Uint16 nColumns, Uint16 nSamples, Uint16 nBitsAllocated)
{
    OFString model;
    ds.findAndGetOFString(DCM_PhotometricInterpretation, model);
    double samples = nSamples;
    if (nSamples == 3 && (model == "YBR_FULL_422" || model == "YBR_PARTIAL_422"))
        samples = 2;
    return double(nRows) * nColumns * samples * nBitsAllocated / 8.0;
}

// A dataset with the file's elements but one decoded frame of pixel data.
DcmDataset* CopyWithoutPixels(DcmDataset& ds)
{
    DcmDataset* pCopy = new DcmDataset;
    for (unsigned long i = 0; i < ds.card(); ++i) {
        DcmElement* pElement = ds.getElement(i);
        if (pElement->getTag() != DCM_PixelData && pElement->getTag() != DCM_NumberOfFrames)
            pCopy->insert(static_cast<DcmElement*>(pElement->clone()));
    }
    return pCopy;
}

// Sizes samples to nBytes; false, with the message, when there is no memory for them.
bool Allocate(std::vector<BYTE>& samples, size_t nBytes, CString* pError)
{
    try {
        samples.resize(nBytes);
        return true;
    } catch (const std::bad_alloc&) {
        *pError = ImageStatusText(EIS_MemoryFailure);
        return false;
    }
}

// CopyWithoutPixels with room for nBytes of decoded pixels at *ppWords; nullptr, with the message,
// without memory.
DcmDataset* FrameDataset(DcmDataset& ds, Uint32 nBytes, Uint16** ppWords, CString* pError)
{
    std::unique_ptr<DcmDataset> pFrame(CopyWithoutPixels(ds));
    DcmPixelData* pDecoded = new DcmPixelData(DcmTag(DCM_PixelData, EVR_OW));
    pFrame->insert(pDecoded);
    if (pDecoded->createUint16Array(nBytes / 2, *ppWords).bad()) {
        *pError = ImageStatusText(EIS_MemoryFailure);
        return nullptr;
    }
    return pFrame.release();
}

// A multi-frame file's fragments stay in the file until a frame is decoded, which reads its own
// into DCMTK's items: they are let go again after it, so that a run through the frames never holds
// them all. A fragment small enough to be read with the header stays.
void LetFragmentsGo(DcmPixelData& pixels, E_TransferSyntax xfer)
{
    DcmPixelSequence* pSequence = nullptr;
    if (pixels.getEncapsulatedRepresentation(xfer, nullptr, pSequence).bad() || !pSequence)
        return;
    for (unsigned long i = 0; i < pSequence->card(); ++i) {
        DcmPixelItem* pItem = nullptr;
        if (pSequence->getItem(pItem, i).good() && pItem)
            pItem->compact();
    }
}
}

CDicomImage::CDicomImage() = default;
CDicomImage::~CDicomImage() = default;

std::unique_ptr<CDicomImage> CDicomImage::Load(const std::wstring& strPath, CString* pError)
{
    CString strIgnored;
    if (!pError)
        pError = &strIgnored;
    CDicomCodecs::EnsureRegistered();
    // The file stays open while values left in it may still be read: what is shown later is what
    // the file held when it was opened, as no one can write it meanwhile.
    std::shared_ptr<CDicomFileSource> pSource = OpenFile(strPath, pError);
    if (!pSource)
        return nullptr;
    // A DICOM file: a 128-byte preamble, then "DICM" and the meta header; or a bare dataset.
    char head[132];
    const DWORD nHead = pSource->ReadAt(0, head, sizeof head);
    if (nHead < std::min<LONGLONG>(pSource->Size(), sizeof head)) {
        pError->Format(L"读取文件失败（错误 %lu）", ::GetLastError());
        return nullptr;
    }
    bool bMeta = nHead >= 132 && std::memcmp(&head[128], "DICM", 4) == 0;
    if (!bMeta && !LooksLikeDataset(head, nHead)) {
        *pError = L"不是 DICOM 文件";
        return nullptr;
    }
    std::unique_ptr<CDicomImage> p(new CDicomImage);
    p->m_strPath = strPath;
    // An element stored as UN with a tag the dictionary knows (Dose Grid Scaling, say) is read as
    // what it is.
    dcmEnableUnknownVRConversion.set(OFTrue);
    p->m_pFile.reset(new DcmFileFormat);
    OFString strSyntax;
    bool bEnd = false;
    CString strRefused;
    OFCondition cond = CDicomParser::ReadLeavingLongValues(*p->m_pFile, pSource, &strSyntax, &bEnd, &strRefused);
    if (!strRefused.IsEmpty()) {
        *pError = strRefused;
        return nullptr;
    }
    if (!strSyntax.empty() && DcmXfer(strSyntax.c_str()).getXfer() == EXS_Unknown) {
        pError->Format(L"未知的传输语法（%hs），无法读取", strSyntax.c_str());
        return nullptr;
    }
    if (cond.bad()) {
        *pError = DeclaresImpossibleLength(*p->m_pFile) ? CString(L"文件已损坏：数据元素声明的长度远大于文件")
                                                        : ReadFailureText(cond, bEnd, static_cast<size_t>(pSource->Size()));
        return nullptr;
    }
    DcmDataset& ds = *p->m_pFile->getDataset();
    p->m_nCodePage = CodePageOf(ds);

    bool bPixels = ds.tagExists(DCM_PixelData);
    if (!bPixels && ds.tagExists(DCM_EncryptedAttributesSequence)) {
        *pError = L"文件已加密（加密的属性），无法显示";
        return nullptr;
    }
    if (!bPixels && (ds.tagExists(DCM_FloatPixelData) || ds.tagExists(DCM_DoubleFloatPixelData))) {
        *pError = L"不支持浮点像素数据";
        return nullptr;
    }
    DcmXfer xfer(ds.getOriginalXfer());
    if (xfer.isEncapsulated() && !IsDecodable(xfer.getXfer())) {
        pError->Format(L"不支持的传输语法：%s（%hs）", UnsupportedSyntaxName(xfer.getXferID()).GetString(),
                       xfer.getXferID());
        return nullptr;
    }
    Uint16 nRows = 0, nColumns = 0;
    if (ds.findAndGetUint16(DCM_Rows, nRows).bad() || ds.findAndGetUint16(DCM_Columns, nColumns).bad()) {
        *pError = bPixels ? L"文件中没有影像（缺少行数或列数）" : L"文件中没有影像（没有像素数据）";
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
    if (!bPixels) {
        *pError = L"文件中没有影像（没有像素数据）";
        return nullptr;
    }
    if (!CSegmentedPalette::ExpandTables(ds)) {
        *pError = L"调色板数据已损坏：分段的颜色查找表无法展开";
        return nullptr;
    }
    Float64 dScale = 0;
    if (!ds.tagExists(DCM_RescaleSlope) && ds.findAndGetFloat64(DCM_DoseGridScaling, dScale).good() && dScale > 0)
        p->m_dValueScale = dScale;
    p->m_nFrames = static_cast<int>(nFrames);
    // Only a multi-frame file's compressed frames are worth leaving in the file, each read when it
    // is shown; anything else is read into DCMTK's values now and the file let go.
    if (nFrames == 1 || !xfer.isEncapsulated()) {
        p->m_pFile->loadAllDataIntoMemory();
        pSource->Close();
    }
    if (!p->DecodeFrame(0, pError))
        return nullptr;
    return p;
}

DicomImage* CDicomImage::MakeImage(unsigned long nFlags) const
{
    if (m_pFrame)
        return new DicomImage(m_pFrame.get(), EXS_LittleEndianExplicit, nFlags, 0, 1);
    DcmDataset* pDataset = m_pFile->getDataset();
    return new DicomImage(pDataset, pDataset->getOriginalXfer(), nFlags, static_cast<unsigned long>(m_nFrame), 1);
}

DicomImage* CDicomImage::Image() const
{
    if (!m_pImage) {
        std::unique_ptr<DicomImage> pImage(MakeImage(m_nImageFlags));
        if (pImage->getStatus() != EIS_Normal)
            return nullptr;
        m_pImage = std::move(pImage);
    }
    return m_pImage.get();
}

bool CDicomImage::DecodeFrame(int nFrame, CString* pError)
{
    DcmDataset& ds = *m_pFile->getDataset();
    DcmXfer xfer(ds.getOriginalXfer());
    Uint16 nRows = 0, nColumns = 0, nSamples = 1, nBitsAllocated = 0;
    ds.findAndGetUint16(DCM_Rows, nRows);
    ds.findAndGetUint16(DCM_Columns, nColumns);
    ds.findAndGetUint16(DCM_SamplesPerPixel, nSamples);
    ds.findAndGetUint16(DCM_BitsAllocated, nBitsAllocated);
    long nFrames = 1;
    Sint32 nFrameValue = 0;
    if (ds.findAndGetSint32(DCM_NumberOfFrames, nFrameValue).good() && nFrameValue > 1)
        nFrames = nFrameValue;
    if (nFrame < 0 || nFrame >= nFrames) {
        pError->Format(L"没有第 %d 帧（文件中共 %ld 帧）", nFrame + 1, nFrames);
        return false;
    }
    DcmPixelData* pPixels = nullptr;
    {
        DcmElement* pElement = nullptr;
        if (ds.findAndGetElement(DCM_PixelData, pElement).bad() || !pElement) {
            *pError = L"文件中没有影像（没有像素数据）";
            return false;
        }
        pPixels = static_cast<DcmPixelData*>(pElement);
    }
    std::unique_ptr<DcmDataset> pFrame;
    unsigned long nFlags = CIF_UsePartialAccessToPixelData;
    if (!xfer.isEncapsulated()) {
        // Fewer bytes than the geometry needs: the file was cut short.
        double dNeeded = NativeFrameBytes(ds, nRows, nColumns, nSamples, nBitsAllocated) * nFrames;
        if (double(pPixels->getLength()) < std::floor(dNeeded)) {
            pError->Format(L"文件不完整：像素数据 %lu 字节，影像需要 %.0f 字节",
                           static_cast<unsigned long>(pPixels->getLength()), std::ceil(dNeeded));
            return false;
        }
        OFString model;
        ds.findAndGetOFString(DCM_PhotometricInterpretation, model);
        // DCMTK reads a 4:2:2 frame by the size of a full one: such pixel data is read whole.
        if (model == "YBR_FULL_422" || model == "YBR_PARTIAL_422")
            nFlags = 0;
        // An RGB frame is shown from its samples, unless a big-endian file's words need DCMTK to
        // put its bytes in order.
        if (model == "RGB" && CRgbFrame::Fits(ds) && xfer.getByteOrder() == EBO_LittleEndian) {
            const Uint32 nBytes = Uint32(nRows) * nColumns * 3;
            std::vector<BYTE> samples;
            if (!Allocate(samples, nBytes, pError))
                return false;
            if (pPixels->getPartialValue(samples.data(), nBytes * static_cast<Uint32>(nFrame), nBytes).bad()) {
                *pError = ImageStatusText(EIS_InvalidValue);
                return false;
            }
            return ShowRgb(std::move(samples), nFrame);
        }
    } else {
        Uint32 nFrameBytes = 0;
        if (pPixels->getUncompressedFrameSize(&ds, nFrameBytes).bad() || nFrameBytes == 0) {
            *pError = ImageStatusText(EIS_MissingAttribute);
            return false;
        }
        const Uint32 nBufferBytes = (nFrameBytes + 1) / 2 * 2;
        // An 8-bit colour frame is decoded into bytes of its own: most come out RGB, shown as they
        // are; any other frame into a dataset for DCMTK's image.
        std::vector<BYTE> samples;
        Uint16* pWords = nullptr;
        if (CRgbFrame::Fits(ds)) {
            if (!Allocate(samples, nBufferBytes, pError))
                return false;
        } else {
            pFrame.reset(FrameDataset(ds, nBufferBytes, &pWords, pError));
            if (!pFrame)
                return false;
        }
        Uint32 nStart = 0;
        OFString model;
        OFCondition cond = xfer.getXfer() == EXS_RLELossless && !CRleFragments::AreSound(*pPixels)
                               ? EC_CannotChangeRepresentation
                               : pPixels->getUncompressedFrame(&ds, static_cast<Uint32>(nFrame), nStart,
                                                          pWords ? static_cast<void*>(pWords) : samples.data(),
                                                          nBufferBytes, model);
        if (nFrames > 1)
            LetFragmentsGo(*pPixels, xfer.getXfer());
        if (cond.bad()) {
            if (cond == EC_J2KGeometryMismatch)
                *pError = L"像素数据与影像属性不符：JPEG 2000 数据的尺寸或分量数不同";
            else if (nFrames > 1)
                pError->Format(L"像素数据已损坏：第 %d 帧的 %s 压缩数据无法解码", nFrame + 1, CodingName(xfer.getXfer()));
            else
                pError->Format(L"像素数据已损坏：%s 压缩数据无法解码", CodingName(xfer.getXfer()));
            return false;
        }
        if (!samples.empty() && model == "RGB") {
            if (nFrames == 1)
                ds.findAndDeleteElement(DCM_PixelData);  // no other frame will be decoded from it
            return ShowRgb(std::move(samples), nFrame);
        }
        if (!samples.empty()) {  // decoded in another model, which DCMTK's image converts
            pFrame.reset(FrameDataset(ds, nBufferBytes, &pWords, pError));
            if (!pFrame)
                return false;
            std::memcpy(pWords, samples.data(), nBufferBytes);
        }
        pFrame->putAndInsertString(DCM_PhotometricInterpretation, model.c_str());
        nFlags = 0;
    }
    std::unique_ptr<DcmDataset> pOldFrame = std::move(m_pFrame);
    int nOldFrame = m_nFrame;
    m_pFrame = std::move(pFrame);
    m_nFrame = nFrame;
    // A plain monochrome frame is rendered from its stored values, where they are held: DCMTK's
    // image is made only for the rest.
    std::unique_ptr<CMonochromeRenderer> pMonochrome =
        CMonochromeRenderer::Make(m_pFrame ? *m_pFrame : ds, m_pFrame ? 0 : nFrame);
    std::unique_ptr<DicomImage> pImage(pMonochrome ? nullptr : MakeImage(nFlags));
    EI_Status status = pImage ? pImage->getStatus() : EIS_Normal;
    if (status != EIS_Normal) {
        m_pFrame = std::move(pOldFrame);
        m_nFrame = nOldFrame;
        *pError = ImageStatusText(status);
        return false;
    }
    m_pMonochrome = std::move(pMonochrome);
    m_pImage = std::move(pImage);
    m_pRgb.reset();
    m_nImageFlags = nFlags;
    m_bColour = m_pImage && !m_pImage->isMonochrome();
    // What is held twice goes once the image has its values: a one-frame file's compressed pixel
    // data (no other frame will be decoded from it), and a monochrome frame's decoded pixels, which
    // DCMTK's image has converted into its own (a colour image is made again from them for YBR).
    if (m_pFrame && nFrames == 1)
        ds.findAndDeleteElement(DCM_PixelData);
    if (m_pFrame && m_pImage && !m_bColour)
        m_pFrame->findAndDeleteElement(DCM_PixelData);
    m_nWidth = m_pImage ? static_cast<int>(m_pImage->getWidth()) : m_pMonochrome->Width();
    m_nHeight = m_pImage ? static_cast<int>(m_pImage->getHeight()) : m_pMonochrome->Height();
    return true;
}

bool CDicomImage::ShowRgb(std::vector<BYTE> samples, int nFrame)
{
    DcmDataset& ds = *m_pFile->getDataset();
    Uint16 nRows = 0, nColumns = 0, nPlanar = 0;
    ds.findAndGetUint16(DCM_Rows, nRows);
    ds.findAndGetUint16(DCM_Columns, nColumns);
    ds.findAndGetUint16(DCM_PlanarConfiguration, nPlanar);
    m_pRgb.reset(new CRgbFrame(std::move(samples), nColumns, nRows, nPlanar == 1));
    m_pImage.reset();
    m_pMonochrome.reset();
    m_pFrame.reset();
    m_nFrame = nFrame;
    m_nImageFlags = 0;
    m_bColour = true;
    m_nWidth = nColumns;
    m_nHeight = nRows;
    return true;
}

bool CDicomImage::HasElement(UINT nTag) const
{
    // Looks at the top level of the dataset, not inside sequences; an element that is present but
    // empty counts as existing.
    return m_pFile->getDataset()->tagExists(TagKey(nTag));
}

CString CDicomImage::ElementText(UINT nTag) const
{
    OFString value;
    // Several values arrive as one string with backslashes between them; a missing element gives
    // an empty text.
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
    // Value 0 is the distance between rows, value 1 that between columns. Writing the tests as !(r
    // > 0) also rejects NaN, and on failure the outputs stay untouched.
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
        // A missing value ends the loop with the arrays partly filled, so callers may use them
        // only when the result is true.
        if (ds.findAndGetFloat64(DCM_ImageOrientationPatient, v, i).bad())
            return false;
        (i < 3 ? row[i] : column[i - 3]) = v;
    }
    return true;
}

namespace {
// The file's windows: as many as it gives both a centre and a usable width for.
int WindowCount(DcmDataset& ds)
{
    int n = 0;
    for (;; ++n) {
        Float64 c = 0, w = 0;
        if (ds.findAndGetFloat64(DCM_WindowCenter, c, n).bad() || ds.findAndGetFloat64(DCM_WindowWidth, w, n).bad() ||
            !(w >= 1))
            return n;
    }
}

// The file's VOI LUTs, as DCMTK counts them.
int VoiLutCount(DcmDataset& ds)
{
    DcmElement* pElement = nullptr;
    if (ds.findAndGetElement(DCM_VOILUTSequence, pElement).bad() || !pElement || pElement->ident() != EVR_SQ ||
        pElement->getLength() == 0)
        return 0;
    return static_cast<int>(static_cast<DcmSequenceOfItems*>(pElement)->card());
}
}

int CDicomImage::FileVoiCount() const
{
    if (m_bColour)
        return 0;
    DcmDataset& ds = *m_pFile->getDataset();
    return WindowCount(ds) + (m_pImage ? static_cast<int>(m_pImage->getVoiLutCount()) : VoiLutCount(ds));
}

bool CDicomImage::SelectFileVoi(int n, double* pCenter, double* pWidth)
{
    DcmDataset& ds = *m_pFile->getDataset();
    int nWindows = WindowCount(ds);
    if (n < 0 || n >= FileVoiCount())
        return false;
    if (n < nWindows) {
        Float64 c = 0, w = 0;
        ds.findAndGetFloat64(DCM_WindowCenter, c, n);
        ds.findAndGetFloat64(DCM_WindowWidth, w, n);
        *pCenter = c;
        *pWidth = w;
        m_nVoiLut = -1;
    } else {
        m_nVoiLut = n - nWindows;
    }
    return true;
}

void CDicomImage::DefaultWindow(double* pCenter, double* pWidth)
{
    m_nVoiLut = -1;
    double dMin = 0, dMax = 0;
    if (m_pMonochrome) {
        m_pMonochrome->ValueRange(&dMin, &dMax);
        dMin *= m_dValueScale;
        dMax *= m_dValueScale;
    } else if (!m_bColour && m_pImage->getMinMaxValues(dMin, dMax, 0)) {
        dMin *= m_dValueScale;
        dMax *= m_dValueScale;
    } else {
        dMin = 0;
        dMax = 255;
    }
    *pCenter = (dMin + dMax) / 2;
    *pWidth = dMax - dMin > 0 ? dMax - dMin : 1;
    if (FileVoiCount() > 0)
        SelectFileVoi(0, pCenter, pWidth);
}

bool CDicomImage::Render(double dCenter, double dWidth, std::vector<DWORD>& pixels) const
{
    size_t nPixels = static_cast<size_t>(m_nWidth) * m_nHeight;
    if (m_pRgb) {
        m_pRgb->Render(pixels);
        return true;
    }
    if (m_bColour) {
        const BYTE* p = static_cast<const BYTE*>(m_pImage->getOutputData(8, 0, 0));
        if (!p)
            return false;
        pixels.resize(nPixels);
        for (size_t i = 0; i < nPixels; ++i, p += 3)
            pixels[i] = DWORD(p[0]) << 16 | DWORD(p[1]) << 8 | p[2];
        return true;
    }
    const BYTE* p = RenderGrey(dCenter, dWidth);
    if (!p)
        return false;
    pixels.resize(nPixels);
    for (size_t i = 0; i < nPixels; ++i)
        pixels[i] = p[i] * 0x010101u;
    return true;
}

BYTE* CDicomImage::GreyBuffer() const
{
    const size_t nPixels = static_cast<size_t>(m_nWidth) * m_nHeight;
    if (m_nGreyPixels != nPixels) {
        m_grey.reset(new BYTE[nPixels]);
        m_nGreyPixels = nPixels;
    }
    return m_grey.get();
}

const BYTE* CDicomImage::RenderGrey(double dCenter, double dWidth) const
{
    if (m_bColour)
        return nullptr;
    // Into a buffer kept with the image: a new one for each window would cost a window drag frame
    // its fresh pages, a few milliseconds at 3000 x 3000.
    const size_t nPixels = static_cast<size_t>(m_nWidth) * m_nHeight;
    // The window is in the values the user sees; the rendering applies it to the rescaled values.
    const double dStoredCenter = dCenter / m_dValueScale, dStoredWidth = std::max(dWidth / m_dValueScale, 1.0);
    if (m_pMonochrome && m_nVoiLut < 0) {
        m_pMonochrome->Render(dStoredCenter, dStoredWidth, GreyBuffer());
        return m_grey.get();
    }
    DicomImage* pImage = Image();
    if (!pImage)
        return nullptr;
    if (m_nVoiLut >= 0) {
        if (!pImage->setVoiLut(static_cast<unsigned long>(m_nVoiLut)))
            return nullptr;
    } else if (!pImage->setWindow(dStoredCenter, dStoredWidth)) {
        return nullptr;
    }
    if (!pImage->getOutputData(GreyBuffer(), static_cast<unsigned long>(nPixels), 8, 0, 0))
        return nullptr;
    return m_grey.get();
}

namespace {
template <typename T>
void AppendValues(const void* pData, size_t n, double dScale, std::vector<double>& values)
{
    const T* p = static_cast<const T*>(pData);
    for (size_t i = 0; i < n; ++i)
        values.push_back(p[i] * dScale);
}
}

bool CDicomImage::DecodedValues(int nBits, bool bKeepYbr, std::vector<double>& values, int* pSamples,
                                std::string* pModel) const
{
    values.clear();
    size_t nPixels = static_cast<size_t>(m_nWidth) * m_nHeight;
    if (m_pMonochrome) {
        m_pMonochrome->Values(m_dValueScale, values);
        *pSamples = 1;
        *pModel = "MONOCHROME";
        return true;
    }
    if (!m_bColour) {
        const DiPixel* pInter = m_pImage->getInterData();
        if (!pInter || pInter->getCount() < nPixels)
            return false;
        const void* pData = pInter->getData();
        switch (pInter->getRepresentation()) {
        case EPR_Uint8: AppendValues<Uint8>(pData, nPixels, m_dValueScale, values); break;
        case EPR_Sint8: AppendValues<Sint8>(pData, nPixels, m_dValueScale, values); break;
        case EPR_Uint16: AppendValues<Uint16>(pData, nPixels, m_dValueScale, values); break;
        case EPR_Sint16: AppendValues<Sint16>(pData, nPixels, m_dValueScale, values); break;
        case EPR_Uint32: AppendValues<Uint32>(pData, nPixels, m_dValueScale, values); break;
        case EPR_Sint32: AppendValues<Sint32>(pData, nPixels, m_dValueScale, values); break;
        }
        *pSamples = 1;
        *pModel = "MONOCHROME";
        return true;
    }
    if (m_pRgb) {
        if (nBits < 1 || nBits > 32)
            return false;
        m_pRgb->Values(nBits, values);
        *pSamples = 3;
        *pModel = "RGB";
        return true;
    }
    OFString model;
    (m_pFrame ? m_pFrame.get() : m_pFile->getDataset())->findAndGetOFString(DCM_PhotometricInterpretation, model);
    bool bYbr = model.compare(0, 3, "YBR") == 0;
    // YBR stays YBR when asked, to compare with decoders that do not convert it.
    std::unique_ptr<DicomImage> pKept;
    if (bKeepYbr && bYbr)
        pKept.reset(MakeImage(m_nImageFlags | CIF_KeepYCbCrColorModel));
    DicomImage* pImage = pKept ? pKept.get() : m_pImage.get();
    const void* pData = pImage->getStatus() == EIS_Normal ? pImage->getOutputData(nBits, 0, 0) : nullptr;
    if (!pData)
        return false;
    *pModel = bKeepYbr && bYbr ? "YBR_FULL" : "RGB";
    *pSamples = 3;
    if (nBits <= 8)
        AppendValues<Uint8>(pData, nPixels * 3, 1, values);
    else if (nBits <= 16)
        AppendValues<Uint16>(pData, nPixels * 3, 1, values);
    else
        AppendValues<Uint32>(pData, nPixels * 3, 1, values);
    return true;
}

bool CDicomImage::SelectFrame(int nFrame)
{
    if (nFrame < 0 || nFrame >= m_nFrames)
        return false;
    if (nFrame == m_nFrame)
        return true;
    // One frame decoded at a time, so that a long run never holds all its frames at once.
    CString strError;
    return DecodeFrame(nFrame, &strError);
}
