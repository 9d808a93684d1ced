// The scaler against bilinear interpolation worked out in doubles for each screen pixel, on
// images whose widths leave every remainder of the scaler's four- and sixteen-pixel steps, grey and
// colour, scaled up and down, placed partly off the screen: within 2.5 levels inside (weights in
// 1/256ths, and each of the two passes truncates), black outside it, and at 1:1 and in
// nearest-neighbour mode each image pixel exactly.
#include "CImageScaler.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct ScaleCase
{
    const char* what;
    int w, h;
    double zoom, offsetX, offsetY;
    int cx, cy;
};

const ScaleCase kCases[] = {
    {"up 1.25 centred", 37, 23, 1.25, 5.0, 3.0, 60, 40},
    {"up 3.7 off the left and top", 19, 17, 3.7, -11.3, -7.6, 53, 47},
    {"down 0.6 off the right and bottom", 101, 67, 0.6, 20.4, 15.2, 70, 50},
    {"up 1.01 one pixel wide", 1, 9, 1.01, 2.0, 1.0, 7, 13},
    {"up 2 screen narrower than the image", 45, 31, 2.0, -3.0, 0.0, 33, 70},
};

// A pattern with steps and slopes in every channel.
DWORD Colour(int x, int y) { return DWORD((x * 37 + y * 11) & 255) << 16 | DWORD((x * 5 + y * 53) & 255) << 8 | DWORD((x * y * 7) & 255); }
BYTE Grey(int x, int y) { return static_cast<BYTE>((x * 41 + y * 29 + (x * y & 15) * 9) & 255); }

// Channel c of the image at continuous position (u, v), between pixel centres, the edge pixel beyond.
double Bilinear(const std::vector<DWORD>& img, int w, int h, double u, double v, int c)
{
    auto at = [&](int x, int y) { return double(img[size_t(y) * w + x] >> (8 * c) & 255); };
    double fx = std::min(std::max(u - 0.5, 0.0), double(w - 1)), fy = std::min(std::max(v - 0.5, 0.0), double(h - 1));
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    double ax = fx - x0, ay = fy - y0;
    return (at(x0, y0) * (1 - ax) + at(x1, y0) * ax) * (1 - ay) + (at(x0, y1) * (1 - ax) + at(x1, y1) * ax) * ay;
}

class ImageScalerTest : public testing::TestWithParam<ScaleCase>
{
};

TEST_P(ImageScalerTest, EveryScreenPixelIsTheImageInterpolatedOrBlack)
{
    const ScaleCase& c = GetParam();
    std::vector<DWORD> colour(size_t(c.w) * c.h);
    std::vector<BYTE> grey(colour.size());
    std::vector<DWORD> greyAsColour(colour.size());
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            colour[size_t(y) * c.w + x] = Colour(x, y);
            grey[size_t(y) * c.w + x] = Grey(x, y);
            greyAsColour[size_t(y) * c.w + x] = Grey(x, y) * 0x010101u;
        }
    for (bool bGrey : {false, true}) {
        SCOPED_TRACE(bGrey ? "grey" : "colour");
        const std::vector<DWORD>& image = bGrey ? greyAsColour : colour;
        CImageScaler scaler;
        if (bGrey)
            scaler.SetSource(grey.data(), c.w, c.h);
        else
            scaler.SetSource(colour.data(), c.w, c.h);
        std::vector<DWORD> screen(size_t(c.cx) * c.cy, 0xDEADBEEF);  // every pixel must be written
        scaler.Draw(c.zoom, c.offsetX, c.offsetY, CImageScaler::Bilinear, screen.data(), c.cx, c.cy);
        int nWrong = 0;
        double worst = 0;
        for (int sy = 0; sy < c.cy; ++sy)
            for (int sx = 0; sx < c.cx; ++sx) {
                const double u = (sx + 0.5 - c.offsetX) / c.zoom, v = (sy + 0.5 - c.offsetY) / c.zoom;
                const DWORD got = screen[size_t(sy) * c.cx + sx];
                if (u < 0 || v < 0 || u >= c.w || v >= c.h) {
                    nWrong += got != 0;
                    continue;
                }
                for (int ch = 0; ch < 3; ++ch) {
                    const double d = std::abs(double(got >> (8 * ch) & 255) - Bilinear(image, c.w, c.h, u, v, ch));
                    worst = std::max(worst, d);
                    nWrong += d > 2.5;
                }
                nWrong += (got >> 24) != 0;
            }
        EXPECT_EQ(0, nWrong) << c.what << ", worst " << worst;
    }
}

std::string CaseName(const testing::TestParamInfo<ScaleCase>& info)
{
    std::string s = info.param.what;
    for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageScalerTest, testing::ValuesIn(kCases), CaseName);

TEST(ImageScalerExact, OneToOneAndNearestShowEachImagePixelItself)
{
    const int w = 29, h = 13;
    std::vector<DWORD> colour(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            colour[size_t(y) * w + x] = Colour(x, y);
    CImageScaler scaler;
    scaler.SetSource(colour.data(), w, h);
    for (double zoom : {1.0, 2.6}) {
        std::vector<DWORD> screen(size_t(80) * 40, 0xDEADBEEF);
        scaler.Draw(zoom, 3.0, 2.0, zoom == 1 ? CImageScaler::Bilinear : CImageScaler::Nearest, screen.data(), 80, 40);
        for (int sy = 0; sy < 40; ++sy)
            for (int sx = 0; sx < 80; ++sx) {
                const double u = (sx + 0.5 - 3.0) / zoom, v = (sy + 0.5 - 2.0) / zoom;
                const bool inside = u >= 0 && v >= 0 && u < w && v < h;
                const DWORD want = inside ? Colour(int(u), int(v)) : 0;
                ASSERT_EQ(want, screen[size_t(sy) * 80 + sx]) << "zoom " << zoom << " at " << sx << ", " << sy;
            }
    }
}
}
