// Every transfer syntax and pixel model the viewer decodes, against the values an independent
// decoder (pydicom with numpy, GDCM or Pillow, run at build time by make-decode-data.py) found in
// the same file: equal values for lossless files, correlation and PSNR for lossy ones.
#include <gtest/gtest.h>
#include "CDicomImage.h"
#include "DemoStore.h"
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
struct DecodeCase
{
    const char* name;  // NAME.dcm and NAME.ref in the decode data folder
    const char* what;
};

const DecodeCase kSyntaxCases[] = {
    {"syntax-implicit-le", "implicit VR little endian"},
    {"syntax-explicit-le", "explicit VR little endian"},
    {"syntax-explicit-be", "explicit VR big endian"},
    {"syntax-deflate", "deflated explicit VR little endian"},
    {"syntax-no-meta", "a bare dataset without preamble and meta header"},
    {"syntax-rle", "RLE lossless, pydicom's sample"},
    {"syntax-rle-made", "RLE lossless by dcmcrle"},
    {"syntax-jpeg-lossless", "JPEG lossless process 14 by dcmcjpeg"},
    {"syntax-jpeg-lossless-sv1", "JPEG lossless SV1 by dcmcjpeg"},
    {"syntax-jpeg-baseline", "JPEG baseline by dcmcjpeg, against Pillow"},
    {"syntax-jpeg-extended", "JPEG extended 12-bit by dcmcjpeg"},
    {"syntax-jpeg-extended-sample", "JPEG extended 12-bit, pydicom's sample"},
    {"syntax-jpeg-ls-lossless", "JPEG-LS lossless, pydicom's sample"},
    {"syntax-jpeg-ls-lossless-made", "JPEG-LS lossless by dcmcjpls, signed"},
    {"syntax-jpeg-ls-near-lossless", "JPEG-LS near-lossless by dcmcjpls"},
    {"syntax-j2k-lossless", "JPEG 2000 lossless, pydicom's sample"},
    {"syntax-j2k-lossless-made", "JPEG 2000 lossless by gdcmconv"},
    {"syntax-j2k-lossy", "JPEG 2000 lossy, pydicom's sample"},
    {"syntax-j2k-lossy-opj", "JPEG 2000 irreversible by opj_compress"},
    {"syntax-j2k-fragments", "JPEG 2000, one frame in three fragments"},
    {"syntax-jpeg-ls-fragments", "JPEG-LS, one frame in four fragments"},
};

const DecodeCase kColourCases[] = {
    {"colour-rgb", "RGB by pixel"},
    {"colour-rgb-planar", "RGB by plane"},
    {"colour-rgb-big-endian-planar", "RGB by plane, big endian"},
    {"colour-ybr-full", "YBR_FULL"},
    {"colour-ybr-full-422", "YBR_FULL_422, uncompressed"},
    {"colour-rle-rgb", "RGB in RLE"},
    {"colour-rle-rgb-16bit", "16-bit RGB in RLE"},
    {"colour-rle-rgb-2frame", "RGB in RLE, two frames"},
    {"colour-jpeg-baseline-ybr-full-422", "JPEG baseline YBR_FULL_422, against Pillow"},
    {"colour-jpeg-baseline-ybr-full", "JPEG baseline YBR_FULL, against Pillow"},
    {"colour-jpeg-baseline-rgb", "JPEG baseline with RGB components, against Pillow"},
    {"colour-jpeg-lossless-rgb", "JPEG lossless RGB"},
    {"colour-jpeg-ls-rgb", "JPEG-LS lossless RGB by dcmcjpls"},
    {"colour-j2k-ybr-rct", "JPEG 2000 YBR_RCT, pydicom's sample"},
    {"colour-j2k-ybr-rct-made", "JPEG 2000 YBR_RCT by gdcmconv"},
    {"colour-j2k-ybr-ict", "JPEG 2000 YBR_ICT by gdcmconv, irreversible"},
};

std::wstring DecodeFile(const std::string& name, const char* ext)
{
    std::string file = name + ext;
    return ExeFolder() + L"\\viewer-data\\decode\\" + std::wstring(file.begin(), file.end());
}

struct Reference
{
    int nColumns = 0, nRows = 0, nSamples = 0, nBits = 8;
    std::string strModel, strKind;
    std::vector<double> values;
};

bool ReadReference(const std::wstring& path, Reference& ref)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::string header;
    if (!std::getline(in, header))
        return false;
    std::istringstream fields(header);
    fields >> ref.nColumns >> ref.nRows >> ref.nSamples >> ref.strModel >> ref.strKind >> ref.nBits;
    ref.values.resize(size_t(ref.nColumns) * ref.nRows * ref.nSamples);
    in.read(reinterpret_cast<char*>(ref.values.data()), std::streamsize(ref.values.size() * sizeof(double)));
    return bool(in) && fields;
}

std::string Utf8(const CString& s)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), &bytes[0], n, nullptr, nullptr);
    return bytes;
}

class ViewerDecodeTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(ViewerDecodeTest, DecodesTheValuesTheReferenceDecoderFinds)
{
    const DecodeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    Reference ref;
    ASSERT_TRUE(ReadReference(DecodeFile(c.name, ".ref"), ref)) << "no reference for " << c.name;
    CString strError;
    std::unique_ptr<CDicomImage> pImage = CDicomImage::Load(DecodeFile(c.name, ".dcm"), &strError);
    ASSERT_TRUE(pImage) << Utf8(strError);
    ASSERT_EQ(ref.nColumns, pImage->Width());
    ASSERT_EQ(ref.nRows, pImage->Height());
    EXPECT_EQ(ref.nSamples == 3, pImage->IsColour());

    std::vector<double> values;
    int nSamples = 0;
    std::string strModel;
    ASSERT_TRUE(pImage->DecodedValues(ref.nBits, ref.strModel == "YBR_FULL", values, &nSamples, &strModel));
    ASSERT_EQ(ref.nSamples, nSamples);
    EXPECT_EQ(ref.strModel, strModel);
    ASSERT_EQ(ref.values.size(), values.size());

    if (ref.strKind == "lossless") {
        size_t nDiffer = 0, nFirst = 0;
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] != ref.values[i] && nDiffer++ == 0)
                nFirst = i;
        EXPECT_EQ(0u, nDiffer) << "first at sample " << nFirst << ": " << values[nFirst] << " where the reference has "
                               << ref.values[nFirst];
        return;
    }
    // Lossy: both decoders must agree closely, relative to the image's own range of values.
    double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0, squared = 0;
    double lo = ref.values[0], hi = ref.values[0];
    for (size_t i = 0; i < values.size(); ++i) {
        double a = values[i], b = ref.values[i];
        sumA += a; sumB += b; sumAA += a * a; sumBB += b * b; sumAB += a * b;
        squared += (a - b) * (a - b);
        lo = std::min(lo, b);
        hi = std::max(hi, b);
    }
    double n = double(values.size());
    double covariance = sumAB / n - sumA / n * sumB / n;
    double correlation = covariance / std::sqrt((sumAA / n - sumA / n * sumA / n) * (sumBB / n - sumB / n * sumB / n));
    double mse = squared / n;
    double psnr = mse == 0 ? 999 : 10 * std::log10((hi - lo) * (hi - lo) / mse);
    std::printf("%s: correlation %.5f, PSNR %.1f dB over a range of %.0f\n", c.name, correlation, psnr, hi - lo);
    EXPECT_GE(correlation, 0.99);
    EXPECT_GE(psnr, 40.0);
}

std::string CaseName(const testing::TestParamInfo<DecodeCase>& info)
{
    std::string s = info.param.name;
    for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Syntaxes, ViewerDecodeTest, testing::ValuesIn(kSyntaxCases), CaseName);
INSTANTIATE_TEST_SUITE_P(ColourModels, ViewerDecodeTest, testing::ValuesIn(kColourCases), CaseName);
}
