// How the viewer reads a multi-frame file's compressed frames and shows an RGB frame: each frame, in
// any order, is the one DCMTK decodes from the whole file read at once; the file stays as it was
// opened while it is shown; a file cut inside a later frame is refused as incomplete; a file with
// more items than a stack holds is still read; samples by plane show as the same samples by pixel,
// and their values scale to other depths as DCMTK's own colour image scales them; a deflated file
// nested thousands deep is refused, its items counted in the inflated bytes.
#include <gtest/gtest.h>
#include "CDicomImage.h"
#include "DemoStore.h"
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include "dcmtk/dcmimgle/dcmimage.h"
#include "dcmtk/dcmimage/diregist.h"
#include <fstream>
#include <iterator>
#include <zlib.h>

namespace {
std::wstring DataFile(const wchar_t* name) { return ExeFolder() + L"\\viewer-data\\" + name; }

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// A file in the temporary folder, removed with this object.
struct TempFile
{
    explicit TempFile(const wchar_t* name)
    {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        wchar_t path[MAX_PATH];
        wsprintfW(path, L"%sframe-reading-%lu-%s", folder, GetCurrentProcessId(), name);
        strPath = path;
    }
    ~TempFile() { DeleteFileW(strPath.c_str()); }
    bool Write(const std::vector<char>& bytes) const
    {
        std::ofstream out(strPath.c_str(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        return bool(out);
    }
    std::wstring strPath;
};

std::vector<char> Bytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Frame nFrame as DCMTK decodes it from the whole file in memory, R G B a pixel.
std::vector<double> DcmtkFrame(const std::wstring& path, int nFrame)
{
    DcmFileFormat file;
    if (file.loadFile(Narrow(path).c_str()).bad() || file.loadAllDataIntoMemory().bad())
        return {};
    DcmDataset& ds = *file.getDataset();
    DcmElement* pElement = nullptr;
    Uint32 nBytes = 0;
    if (ds.findAndGetElement(DCM_PixelData, pElement).bad() ||
        static_cast<DcmPixelData*>(pElement)->getUncompressedFrameSize(&ds, nBytes).bad())
        return {};
    std::vector<Uint8> frame(nBytes + 1);
    Uint32 nStart = 0;
    OFString model;
    if (static_cast<DcmPixelData*>(pElement)
            ->getUncompressedFrame(&ds, static_cast<Uint32>(nFrame), nStart, frame.data(), (nBytes + 1) / 2 * 2, model)
            .bad() ||
        model != "RGB")
        return {};
    Uint16 nPlanar = 0;
    ds.findAndGetUint16(DCM_PlanarConfiguration, nPlanar);
    const size_t nPixels = nBytes / 3;
    std::vector<double> values(nPixels * 3);
    for (size_t i = 0; i < nPixels; ++i)
        for (size_t k = 0; k < 3; ++k)
            values[i * 3 + k] = nPlanar ? frame[k * nPixels + i] : frame[i * 3 + k];
    return values;
}

std::vector<double> Shown(const CDicomImage& image)
{
    std::vector<double> values;
    int nSamples = 0;
    std::string strModel;
    if (!image.DecodedValues(8, false, values, &nSamples, &strModel) || nSamples != 3 || strModel != "RGB")
        values.clear();
    return values;
}

// The screen pixels Render gives, as R G B values.
std::vector<double> Rendered(const CDicomImage& image)
{
    std::vector<DWORD> pixels;
    std::vector<double> values;
    if (!image.Render(0, 1, pixels))
        return values;
    for (DWORD p : pixels)
        for (int shift : {16, 8, 0})
            values.push_back((p >> shift) & 0xFF);
    return values;
}

// Every frame of files, in the order a user may step to them.
void ExpectEveryFrameAsDcmtkDecodesIt(const std::wstring& path, const std::wstring& reference)
{
    CString strError;
    std::unique_ptr<CDicomImage> pImage = CDicomImage::Load(path, &strError);
    ASSERT_TRUE(pImage) << strError.GetString();
    const int nFrames = pImage->FrameCount();
    ASSERT_GT(nFrames, 1);
    // The last frame first (its fragments lie last in the file), back to the start, the middle,
    // and frames shown before again.
    for (int nFrame : {nFrames - 1, 0, nFrames / 2, nFrames - 1, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "frame " << nFrame + 1);
        ASSERT_TRUE(pImage->SelectFrame(nFrame));
        std::vector<double> expected = DcmtkFrame(reference, nFrame);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(expected == Shown(*pImage));
        EXPECT_TRUE(expected == Rendered(*pImage));
    }
}
}

TEST(ViewerFrameReading, EachFrameOfACompressedCineIsTheOneDcmtkDecodesFromTheWholeFile)
{
    for (const wchar_t* name : {L"us-cine-jpeg.dcm", L"decode\\colour-rle-rgb-2frame.dcm"}) {
        SCOPED_TRACE(testing::Message() << name);
        ExpectEveryFrameAsDcmtkDecodesIt(DataFile(name), DataFile(name));
    }
}

// While a multi-frame file is shown no one can write it, and a file deleted meanwhile still shows
// every frame it held; a path in Chinese is read as any other.
TEST(ViewerFrameReading, AFileShownStaysAsItWasOpened)
{
    TempFile copy(L"超声电影.dcm");
    ASSERT_TRUE(copy.Write(Bytes(DataFile(L"us-cine-jpeg.dcm"))));
    CString strError;
    std::unique_ptr<CDicomImage> pImage = CDicomImage::Load(copy.strPath, &strError);
    ASSERT_TRUE(pImage) << strError.GetString();

    HANDLE h = CreateFileW(copy.strPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(INVALID_HANDLE_VALUE, h) << "another program could write the file while it is shown";
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    ASSERT_TRUE(DeleteFileW(copy.strPath.c_str())) << GetLastError();

    const std::wstring reference = DataFile(L"us-cine-jpeg.dcm");
    for (int nFrame : {23, 5, 0}) {
        SCOPED_TRACE(testing::Message() << "frame " << nFrame + 1);
        ASSERT_TRUE(pImage->SelectFrame(nFrame));
        EXPECT_TRUE(DcmtkFrame(reference, nFrame) == Shown(*pImage));
    }
}

// Cut inside frame 3, frame 16 or the last frame: the open says the file is incomplete, rather
// than showing frame 1 and failing (or worse) at a frame whose fragment is not all there.
TEST(ViewerFrameReading, ACineCutInsideALaterFrameIsRefusedAsIncomplete)
{
    std::vector<char> whole = Bytes(DataFile(L"us-cine-jpeg.dcm"));
    ASSERT_GT(whole.size(), 100000u);
    for (double dAt : {0.12, 0.66, 0.995}) {
        SCOPED_TRACE(testing::Message() << "cut at " << dAt);
        TempFile cut(L"cut.dcm");
        ASSERT_TRUE(cut.Write(std::vector<char>(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * dAt))));
        CString strError;
        EXPECT_FALSE(CDicomImage::Load(cut.strPath, &strError));
        EXPECT_NE(-1, strError.Find(L"文件不完整")) << strError.GetString();
    }
}

// More items than the stack of the reading thread holds (here 3000 in a sequence beside the
// frames): the file is read whole instead, and still shows every frame.
TEST(ViewerFrameReading, AFileWithThousandsOfItemsIsStillReadAndShown)
{
    const std::wstring source = DataFile(L"us-cine-jpeg.dcm");
    DcmFileFormat file;
    ASSERT_TRUE(file.loadFile(Narrow(source).c_str()).good());
    ASSERT_TRUE(file.loadAllDataIntoMemory().good());
    DcmSequenceOfItems* pSequence = new DcmSequenceOfItems(DCM_ReferencedImageSequence);
    for (int i = 0; i < 3000; ++i) {
        DcmItem* pItem = new DcmItem;
        pItem->putAndInsertString(DCM_ReferencedSOPInstanceUID, "1.2.3");
        pSequence->append(pItem);
    }
    file.getDataset()->insert(pSequence);
    TempFile many(L"many-items.dcm");
    ASSERT_TRUE(file.saveFile(Narrow(many.strPath).c_str(), file.getDataset()->getOriginalXfer()).good());
    ExpectEveryFrameAsDcmtkDecodesIt(many.strPath, source);
}

// A deflated file whose data set nests 5000 sequences: the items are in the inflated bytes alone,
// so the reading counts them there, and the file is refused as nested too deep rather than
// overflowing the stack of the thread that opens it.
TEST(ViewerFrameReading, ADeflatedFileNestedThousandsDeepIsRefused)
{
    std::string body;
    auto add16 = [&body](unsigned v) {
        body.push_back(char(v & 0xFF));
        body.push_back(char(v >> 8));
    };
    auto add32 = [&](unsigned v) {
        add16(v & 0xFFFF);
        add16(v >> 16);
    };
    const int nLevels = 5000;
    for (int i = 0; i < nLevels; ++i) {  // Referenced Series Sequence, undefined length, one item
        add16(0x0008), add16(0x1115), body += "SQ", add16(0), add32(0xFFFFFFFF);
        add16(0xFFFE), add16(0xE000), add32(0xFFFFFFFF);
    }
    for (int i = 0; i < nLevels; ++i) {  // item and sequence delimiters
        add16(0xFFFE), add16(0xE00D), add32(0);
        add16(0xFFFE), add16(0xE0DD), add32(0);
    }
    z_stream z = {};
    ASSERT_EQ(Z_OK, deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY));  // raw, as DICOM stores it
    std::vector<char> deflated(deflateBound(&z, uLong(body.size())));
    z.next_in = reinterpret_cast<Bytef*>(&body[0]);
    z.avail_in = uInt(body.size());
    z.next_out = reinterpret_cast<Bytef*>(deflated.data());
    z.avail_out = uInt(deflated.size());
    ASSERT_EQ(Z_STREAM_END, deflate(&z, Z_FINISH));
    deflated.resize(z.total_out);
    deflateEnd(&z);

    const std::string syntax = "1.2.840.10008.1.2.1.99";  // deflated explicit VR little endian
    std::string file(128, '\0');
    file += "DICM";
    std::string meta;
    std::swap(body, meta);
    add16(0x0002), add16(0x0001), body += "OB", add16(0), add32(2), add16(0x0100);
    add16(0x0002), add16(0x0010), body += "UI", add16(unsigned(syntax.size())), body += syntax;
    std::swap(body, meta);
    body.clear();
    add16(0x0002), add16(0x0000), body += "UL", add16(4), add32(unsigned(meta.size()));
    file += body + meta;
    file.append(deflated.begin(), deflated.end());

    TempFile nested(L"nested-deflated.dcm");
    ASSERT_TRUE(nested.Write(std::vector<char>(file.begin(), file.end())));
    CString strError;
    EXPECT_FALSE(CDicomImage::Load(nested.strPath, &strError));
    EXPECT_NE(-1, strError.Find(L"嵌套太深")) << strError.GetString();
}

// The same samples by pixel and by plane show the same pixels: uncompressed, and JPEG baseline
// decoded by plane because its Planar Configuration says 1.
TEST(ViewerFrameReading, SamplesByPlaneShowAsTheSameSamplesByPixel)
{
    const std::wstring rgb = DataFile(L"decode\\colour-rgb.dcm");
    const std::wstring jpeg = DataFile(L"decode\\colour-jpeg-baseline-ybr-full-422.dcm");
    TempFile rgbPlanar(L"rgb-planar.dcm"), jpegPlanar(L"jpeg-planar.dcm");
    {
        DcmFileFormat file;
        ASSERT_TRUE(file.loadFile(Narrow(rgb).c_str()).good());
        DcmDataset& ds = *file.getDataset();
        const Uint8* pSamples = nullptr;
        unsigned long nBytes = 0;
        ASSERT_TRUE(ds.findAndGetUint8Array(DCM_PixelData, pSamples, &nBytes).good());
        const size_t nPixels = nBytes / 3;
        std::vector<Uint8> planes(nBytes);
        for (size_t i = 0; i < nPixels; ++i)
            for (size_t k = 0; k < 3; ++k)
                planes[k * nPixels + i] = pSamples[i * 3 + k];
        ASSERT_TRUE(ds.putAndInsertUint8Array(DCM_PixelData, planes.data(), nBytes).good());
        ASSERT_TRUE(ds.putAndInsertUint16(DCM_PlanarConfiguration, 1).good());
        ASSERT_TRUE(file.saveFile(Narrow(rgbPlanar.strPath).c_str(), ds.getOriginalXfer()).good());
    }
    {
        DcmFileFormat file;
        ASSERT_TRUE(file.loadFile(Narrow(jpeg).c_str()).good());
        ASSERT_TRUE(file.getDataset()->putAndInsertUint16(DCM_PlanarConfiguration, 1).good());
        ASSERT_TRUE(file.saveFile(Narrow(jpegPlanar.strPath).c_str(), file.getDataset()->getOriginalXfer()).good());
    }
    const std::pair<std::wstring, std::wstring> kPairs[] = {{rgb, rgbPlanar.strPath}, {jpeg, jpegPlanar.strPath}};
    for (const auto& pair : kPairs) {
        SCOPED_TRACE(Narrow(pair.second));
        CString strError;
        std::unique_ptr<CDicomImage> pByPixel = CDicomImage::Load(pair.first, &strError);
        std::unique_ptr<CDicomImage> pByPlane = CDicomImage::Load(pair.second, &strError);
        ASSERT_TRUE(pByPixel && pByPlane) << strError.GetString();
        std::vector<double> expected = Shown(*pByPixel);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(expected == Shown(*pByPlane));
        EXPECT_TRUE(expected == Rendered(*pByPlane));
        EXPECT_TRUE(expected == Rendered(*pByPixel));
    }
}

// Values asked for at another depth than the samples' 8 bits are those DCMTK's colour image gives.
TEST(ViewerFrameReading, RgbValuesAtOtherDepthsAreDcmtksOwn)
{
    const std::wstring path = DataFile(L"decode\\colour-rgb.dcm");
    CString strError;
    std::unique_ptr<CDicomImage> pImage = CDicomImage::Load(path, &strError);
    ASSERT_TRUE(pImage) << strError.GetString();
    DicomImage dcmtk(Narrow(path).c_str());
    ASSERT_EQ(EIS_Normal, dcmtk.getStatus());
    for (int nBits : {1, 4, 12, 16, 32}) {
        SCOPED_TRACE(testing::Message() << nBits << " bits");
        std::vector<double> values;
        int nSamples = 0;
        std::string strModel;
        ASSERT_TRUE(pImage->DecodedValues(nBits, false, values, &nSamples, &strModel));
        const void* pData = dcmtk.getOutputData(nBits, 0, 0);
        ASSERT_TRUE(pData);
        std::vector<double> expected;
        for (size_t i = 0; i < values.size(); ++i)
            expected.push_back(nBits <= 8    ? static_cast<const Uint8*>(pData)[i]
                               : nBits <= 16 ? static_cast<const Uint16*>(pData)[i]
                                             : static_cast<const Uint32*>(pData)[i]);
        EXPECT_TRUE(expected == values);
    }
}
