// Every transfer syntax and pixel model the viewer decodes, against the values an independent
// decoder (pydicom with numpy, GDCM or Pillow, run at build time by make-decode-data.py) found in
// the same file: equal values for lossless files, correlation and PSNR for lossy ones.
#include <gtest/gtest.h>
#include "CDicomImage.h"
#include "DemoStore.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
// One row of a case table, shared by the decode and the render tests. The name leads to the files
// on disk and, through CaseName, to the name gtest reports; the description only goes into the
// trace of a failure.
struct DecodeCase
{
    // In kRenderCases the name is that of a .grey file instead, and the .dcm is found by dropping
    // the part after the last hyphen.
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
    {"syntax-jpeg-spectral-selection", "JPEG spectral selection (retired) by dcmcjpeg, against Pillow"},
    {"syntax-jpeg-progressive", "JPEG progressive (retired) by dcmcjpeg, against Pillow"},
    {"syntax-jpeg-extended", "JPEG extended 12-bit by dcmcjpeg"},
    {"syntax-jpeg-extended-sample", "JPEG extended 12-bit, pydicom's sample"},
    {"syntax-jpeg-ls-lossless", "JPEG-LS lossless, pydicom's sample"},
    {"syntax-jpeg-ls-lossless-made", "JPEG-LS lossless by dcmcjpls, signed"},
    {"syntax-jpeg-ls-near-lossless", "JPEG-LS near-lossless by dcmcjpls"},
    {"syntax-j2k-lossless", "JPEG 2000 lossless, pydicom's sample"},
    {"syntax-j2k-lossless-made", "JPEG 2000 lossless by gdcmconv"},
    {"syntax-j2k-lossy", "JPEG 2000 lossy, pydicom's sample"},
    {"syntax-j2k-lossy-signed-14", "JPEG 2000 lossy, signed 14-bit, 512 x 512"},
    {"syntax-j2k-sign-mismatch", "JPEG 2000 whose codestream and Pixel Representation disagree on the sign"},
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
    {"colour-jpeg-baseline-no-transform", "JPEG baseline RGB without the colour transform (Adobe marker)"},
    {"colour-jpeg-baseline-odd-size", "JPEG baseline YBR_FULL, 3 x 3"},
    {"colour-rle-rgb-32bit", "32-bit RGB in RLE"},
    {"colour-jpeg-ls-rgb", "JPEG-LS lossless RGB by dcmcjpls"},
    {"colour-j2k-ybr-rct", "JPEG 2000 YBR_RCT, pydicom's sample"},
    {"colour-j2k-ybr-rct-made", "JPEG 2000 YBR_RCT by gdcmconv"},
    {"colour-j2k-ybr-ict", "JPEG 2000 YBR_ICT by gdcmconv, irreversible"},
};

const DecodeCase kModelCases[] = {
    {"model-monochrome2-signed", "MONOCHROME2, signed 16-bit with a rescale"},
    {"model-monochrome1", "MONOCHROME1"},
    {"model-bits-stored-12", "12 of 16 bits, the unused bits set"},
    {"model-bits-stored-12-signed", "12 of 16 bits, signed, the unused bits set"},
    {"model-bits-stored-10-high-bit-12", "10 bits ending at bit 12"},
    {"model-1-bit", "1-bit segmentation"},
    {"model-1-bit-big-endian", "1-bit segmentation, big endian"},
    {"model-32-bit-dose", "32-bit RT dose with Dose Grid Scaling"},
    {"model-32-bit-dose-frames", "32-bit RT dose, first of 15 frames"},
    {"model-32-bit-dose-rle", "32-bit RT dose in RLE"},
    {"model-modality-lut", "Modality LUT Sequence"},
    {"model-signed-extremes", "signed 16-bit with -32768 and 32767, rescaled"},
    {"model-unsigned-extremes", "unsigned 16-bit with 0 and 65535"},
    {"model-bits-stored-13-high-bit-14-signed", "13 of 16 bits ending at bit 14, signed, the unused bits set"},
    {"model-8-bit-6-signed", "6 of 8 bits ending at bit 6, signed, the unused bit set"},
    {"model-rescale-fractional", "a rescale slope and intercept with fractions"},
    {"model-rescale-negative", "a negative rescale slope"},
    {"model-palette", "PALETTE COLOR"},
    {"model-palette-segmented", "PALETTE COLOR with segmented tables"},
};

// What the viewer renders: a window, MONOCHROME1, Presentation LUT Shape INVERSE, the file's
// windows and its VOI LUT.
const DecodeCase kRenderCases[] = {
    {"model-monochrome2-signed-window", "MONOCHROME2 in a window"},
    {"model-monochrome1-window", "MONOCHROME1 in a window: inverted"},
    {"model-presentation-inverse-window", "Presentation LUT Shape INVERSE: inverted"},
    {"model-voi-voi0", "the file's first window"},
    {"model-voi-voi1", "the file's second window"},
    {"model-voi-voi2", "the file's VOI LUT"},
    {"model-signed-extremes-window", "the first and last stored values of a signed 16-bit table"},
    {"model-unsigned-extremes-window", "the first and last stored values of an unsigned 16-bit table"},
    {"model-bits-stored-13-high-bit-14-signed-window", "signed values in 13 bits ending at bit 14"},
    {"model-8-bit-6-signed-window", "signed values in 6 of 8 bits"},
    {"model-monochrome1-inverse-window", "MONOCHROME1 with Presentation LUT Shape INVERSE: inverted once"},
    {"model-rescale-fractional-window", "a rescale with fractions, in a window"},
    {"model-rescale-negative-range", "a negative rescale slope, in the window of the values' range"},
    {"model-threshold-window", "a window of width 1: black at or below its centre - 0.5, white above"},
    {"model-overlay-window", "an overlay plane, drawn white by DCMTK"},
};

// Widens the name char by char, which is right only for ASCII, so case names must stay ASCII.
std::wstring DecodeFile(const std::string& name, const char* ext)
{
    std::string file = name + ext;
    return ExeFolder() + L"\\viewer-data\\decode\\" + std::wstring(file.begin(), file.end());
}

// What a .ref file holds. The kind "lossless" asks for equal values; any other kind is compared by
// correlation and PSNR.
struct Reference
{
    // nBits is the depth the reference's values are in. It is handed to DecodedValues so that both
    // sides are on the same scale.
    int nColumns = 0, nRows = 0, nSamples = 0, nBits = 8;
    std::string strModel, strKind;
    std::vector<double> values;
};

// Reads one text line of six fields, then the samples as raw doubles in the byte order of the
// machine.
bool ReadReference(const std::wstring& path, Reference& ref)
{
    // Binary, because raw doubles follow the header: text mode on Windows would turn CR LF pairs
    // into LF and stop at a 0x1A byte.
    std::ifstream in(path.c_str(), std::ios::binary);
    std::string header;
    if (!std::getline(in, header))
        return false;
    std::istringstream fields(header);
    fields >> ref.nColumns >> ref.nRows >> ref.nSamples >> ref.strModel >> ref.strKind >> ref.nBits;
    // The cast comes first so that the whole product is worked out in size_t, not int. 512 x 512
    // with 3 samples gives 786432 values, which are 6291456 bytes to read.
    ref.values.resize(size_t(ref.nColumns) * ref.nRows * ref.nSamples);
    in.read(reinterpret_cast<char*>(ref.values.data()), std::streamsize(ref.values.size() * sizeof(double)));
    // A file with too few samples fails the read, and a header with a missing or unreadable field
    // fails the second half, so a damaged reference is never compared.
    return bool(in) && fields;
}

// Turns the viewer's error text into bytes that gtest's narrow message stream can print.
std::string Utf8(const CString& s)
{
    // The first call only measures. As the length is passed explicitly, no terminating null is
    // counted, and an empty text gives 0 and so an empty result.
    int n = WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), &bytes[0], n, nullptr, nullptr);
    return bytes;
}

// Holds no state. It is a type of its own so that the decode tables and the render table each run
// their own test body.
class ViewerDecodeTest : public testing::TestWithParam<DecodeCase>
{
};

// The checks that later steps depend on (a loaded image, equal sizes, equal counts) are ASSERTs
// and end the test; colour and model are EXPECTs, so the values are still compared when one of
// those is wrong.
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
    // Three samples a pixel must be reported as colour, any other count as not colour.
    EXPECT_EQ(ref.nSamples == 3, pImage->IsColour());

    std::vector<double> values;
    int nSamples = 0;
    std::string strModel;
    // The second argument is true only where the reference's own values are in YBR_FULL. The model
    // that comes back is checked against the reference's below.
    ASSERT_TRUE(pImage->DecodedValues(ref.nBits, ref.strModel == "YBR_FULL", values, &nSamples, &strModel));
    ASSERT_EQ(ref.nSamples, nSamples);
    EXPECT_EQ(ref.strModel, strModel);
    // The loops below index both vectors with one counter, so they must not run with different
    // lengths.
    ASSERT_EQ(ref.values.size(), values.size());

    if (ref.strKind == "lossless") {
        // Equal, but for the last bits of a rescale to fractions, which the x87 works out in more
        // bits than the reference's doubles.
        size_t nDiffer = 0, nFirst = 0;
        // The tolerance is relative above 1 and absolute below it: 1e-9 for a value of 0.5, about
        // 3.3e-5 for 32768. The counter is only reached for a sample that differs, so nFirst keeps
        // the first of them.
        for (size_t i = 0; i < values.size(); ++i)
            if (std::fabs(values[i] - ref.values[i]) > 1e-9 * std::max(1.0, std::fabs(ref.values[i])) &&
                nDiffer++ == 0)
                nFirst = i;
        // One check for the whole image, so a wrong decode gives one message with a count and an
        // example rather than a failure for each sample.
        EXPECT_EQ(0u, nDiffer) << "first at sample " << nFirst << ": " << values[nFirst] << " where the reference has "
                               << ref.values[nFirst];
        return;
    }
    // Lossy: both decoders must agree closely, relative to the image's own range of values.
    double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0, squared = 0;
    // The range comes from the reference alone, so a stray value from the viewer can't widen it
    // and flatter the PSNR.
    double lo = ref.values[0], hi = ref.values[0];
    for (size_t i = 0; i < values.size(); ++i) {
        double a = values[i], b = ref.values[i];
        sumA += a; sumB += b; sumAA += a * a; sumBB += b * b; sumAB += a * b;
        squared += (a - b) * (a - b);
        lo = std::min(lo, b);
        hi = std::max(hi, b);
    }
    double n = double(values.size());
    // The mean of the products less the product of the means. For a = {0, 2} and b = {0, 4} that
    // is 4 - 1 * 2 = 2; the variances are 1 and 4, so the correlation is 2 / sqrt(4) = 1.
    double covariance = sumAB / n - sumA / n * sumB / n;
    // Both images need some contrast: with a variance of zero the quotient has no meaning.
    double correlation = covariance / std::sqrt((sumAA / n - sumA / n * sumA / n) * (sumBB / n - sumB / n * sumB / n));
    double mse = squared / n;
    // Equal images would divide by zero, so 999 stands for a perfect match. For a = {0, 2} and b =
    // {0, 4} the squared error averages 2 over a range of 4, giving 10 * log10(16 / 2), about 9
    // dB.
    double psnr = mse == 0 ? 999 : 10 * std::log10((hi - lo) * (hi - lo) / mse);
    std::printf("%s: correlation %.5f, PSNR %.1f dB over a range of %.0f\n", c.name, correlation, psnr, hi - lo);
    // Correlation doesn't notice a constant offset or a gain, as the pair {0, 2} and {0, 4} shows,
    // so it can't stand alone.
    EXPECT_GE(correlation, 0.99);
    // 40 dB means a root mean square error of at most 1% of the range, for example 40 over a range
    // of 4000.
    EXPECT_GE(psnr, 40.0);
}

// gtest takes only letters, digits and underscores in a parameter name, and no name twice in a
// suite. "model-voi-voi0" becomes "model_voi_voi0", so two names in one table must differ in more
// than punctuation.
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
INSTANTIATE_TEST_SUITE_P(PixelModels, ViewerDecodeTest, testing::ValuesIn(kModelCases), CaseName);

// NAME.grey: the grey the reference worked out, with the VOI (or the window) it was worked out in.
struct GreyReference
{
    // nVoi says where the window comes from: 0 and up is the file's own VOI of that index, -2 the
    // window the viewer works out from the values, and -1 the centre and width given here.
    int nColumns = 0, nRows = 0, nVoi = -1;
    double dCenter = 0, dWidth = 0;
    std::vector<unsigned char> grey;
};

// Laid out like a .ref file, a text line and then raw data, but with one byte a pixel.
bool ReadGrey(const std::string& name, GreyReference& ref)
{
    std::ifstream in(DecodeFile(name, ".grey").c_str(), std::ios::binary);
    std::string header;
    if (!std::getline(in, header))
        return false;
    std::istringstream(header) >> ref.nColumns >> ref.nRows >> ref.nVoi >> ref.dCenter >> ref.dWidth;
    ref.grey.resize(size_t(ref.nColumns) * ref.nRows);
    in.read(reinterpret_cast<char*>(ref.grey.data()), std::streamsize(ref.grey.size()));
    // False when the file holds fewer bytes than columns times rows.
    return bool(in);
}

// Renders at dCenter / dWidth and compares with the reference: grey pixels, each within 1.
void ExpectRendersTheReference(const CDicomImage& image, double dCenter, double dWidth, const GreyReference& ref)
{
    std::vector<DWORD> pixels;
    // An ASSERT in this helper returns from the helper only; the calling test goes on after it.
    ASSERT_TRUE(image.Render(dCenter, dWidth, pixels));
    ASSERT_EQ(ref.grey.size(), pixels.size());
    int nWorst = 0;
    size_t nAt = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Both sides become int before the subtraction: in unsigned arithmetic 10 - 11 would wrap
        // to a huge number instead of giving -1.
        int d = std::abs(int(pixels[i] & 0xFF) - int(ref.grey[i]));
        // The shift isn't masked, so the top byte must be zero as well as red equal to blue:
        // 0x00808080 gives 0x80 on both sides.
        EXPECT_EQ(pixels[i] & 0xFF, pixels[i] >> 16) << "grey, not colour";
        // Strictly greater, so the pixel reported is the first with the worst difference.
        if (d > nWorst) {
            nWorst = d;
            nAt = i;
        }
    }
    EXPECT_LE(nWorst, 1) << "at pixel " << nAt << ": " << (pixels[nAt] & 0xFF) << " where " << int(ref.grey[nAt])
                         << " was worked out";
}

class ViewerRenderTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(ViewerRenderTest, RendersTheGreyTheReferenceWorksOut)
{
    const DecodeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    GreyReference ref;
    ASSERT_TRUE(ReadGrey(c.name, ref)) << "no reference for " << c.name;
    // NAME-window, NAME-range or NAME-voiN: the file is NAME.dcm.
    std::string file = c.name;
    // "model-signed-extremes-window" becomes "model-signed-extremes", and "model-voi-voi2" becomes
    // "model-voi". Each render case needs a hyphen, as erase throws when rfind finds none.
    file.erase(file.rfind('-'));
    CString strError;
    std::unique_ptr<CDicomImage> pImage = CDicomImage::Load(DecodeFile(file, ".dcm"), &strError);
    ASSERT_TRUE(pImage) << Utf8(strError);
    ASSERT_EQ(ref.nColumns, pImage->Width());
    ASSERT_EQ(ref.nRows, pImage->Height());
    // With nVoi at -1 these go to Render unchanged; the branches below let the image supply them
    // instead.
    double dCenter = ref.dCenter, dWidth = ref.dWidth;
    if (ref.nVoi == -2) {  // the window of the values' range, which the viewer opens a file without one in
        pImage->DefaultWindow(&dCenter, &dWidth);
        // The viewer's own window is checked first and then used for the rendering, so a failure
        // here tells a wrong window from a wrong grey table.
        EXPECT_DOUBLE_EQ(ref.dCenter, dCenter);
        EXPECT_DOUBLE_EQ(ref.dWidth, dWidth);
    } else if (ref.nVoi >= 0) {
        ASSERT_TRUE(pImage->SelectFileVoi(ref.nVoi, &dCenter, &dWidth));
        // Only VOIs 0 and 1 are windows with a known centre and width (600 / 1600 and 1200 / 800).
        // VOI 2 is the LUT, which is judged by its pixels alone.
        if (ref.nVoi < 2) {
            EXPECT_EQ(ref.nVoi == 0 ? 600 : 1200, dCenter);
            EXPECT_EQ(ref.nVoi == 0 ? 1600 : 800, dWidth);
        }
    }
    ExpectRendersTheReference(*pImage, dCenter, dWidth, ref);
}

// The file's VOI LUT is rendered by DCMTK, its windows by the viewer's own table: going from one to
// the other and back, each renders as it does alone, and the file's VOIs stay three.
TEST(ViewerVoiTest, TheFilesLutAndItsWindowsRenderAsAloneInAnyOrder)
{
    CString strError;
    std::unique_ptr<CDicomImage> pImage = CDicomImage::Load(DecodeFile("model-voi", ".dcm"), &strError);
    ASSERT_TRUE(pImage) << Utf8(strError);
    // One image is kept for the whole loop, so state left by one VOI would show in the next. The
    // order enters the LUT from both windows and leaves it to both.
    for (int nVoi : {0, 2, 1, 2, 0}) {
        SCOPED_TRACE("VOI " + std::to_string(nVoi));
        EXPECT_EQ(3, pImage->FileVoiCount());
        GreyReference ref;
        ASSERT_TRUE(ReadGrey("model-voi-voi" + std::to_string(nVoi), ref));
        // Fresh for each pass, so that no window is carried over from the VOI before.
        double dCenter = 0, dWidth = 0;
        ASSERT_TRUE(pImage->SelectFileVoi(nVoi, &dCenter, &dWidth));
        ExpectRendersTheReference(*pImage, dCenter, dWidth, ref);
    }
}

INSTANTIATE_TEST_SUITE_P(Rendering, ViewerRenderTest, testing::ValuesIn(kRenderCases), CaseName);
}
