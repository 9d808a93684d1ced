/*
 * Turns the embedded lead recording into millivolt samples and derives filtered copies from it.
 * Source() locates the resource on its first call, lets Parse() check and convert the bytes, and
 * keeps the result; Filtered() then builds a new signal of the same rate and length and leaves the
 * one it was called on alone. Both rely on the samples lying lead after lead in one vector.
 * Filtering runs in double precision, one lead at a time, through the in-place Biquad passes.
 */
#include "CEcgSignal.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "EcgViewerModule.h"
#include "EcgViewerResources.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2], normalised by a0.
struct Biquad
{
    double b0, b1, b2, a1, a2;

    static Biquad LowPass(double f0, double q, double fs)
    {
        double w0 = 2.0 * kPi * f0 / fs, cw = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
        double a0 = 1.0 + alpha;
        return {(1.0 - cw) / 2.0 / a0, (1.0 - cw) / a0, (1.0 - cw) / 2.0 / a0, -2.0 * cw / a0, (1.0 - alpha) / a0};
    }
    // The zeros sit on f0 itself, yet the gain at 0 Hz stays 1: the b sum and the 1 + a1 + a2 sum
    // are both (2 - 2 cw) / a0, which Run() relies on for its start.
    static Biquad Notch(double f0, double q, double fs)
    {
        double w0 = 2.0 * kPi * f0 / fs, cw = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
        double a0 = 1.0 + alpha;
        return {1.0 / a0, -2.0 * cw / a0, 1.0 / a0, -2.0 * cw / a0, (1.0 - alpha) / a0};
    }

    // One pass, started in the steady state of the first sample (both filters have unit DC gain), so
    // the picture shows no start-up transient.
    void Run(std::vector<double>& x, bool bBackward) const
    {
        int n = static_cast<int>(x.size());
        if (n == 0)
            return;
        int i0 = bBackward ? n - 1 : 0, step = bBackward ? -1 : 1;
        double x1 = x[i0], x2 = x[i0], y1 = x[i0], y2 = x[i0];
        for (int k = 0, i = i0; k < n; ++k, i += step) {
            double xn = x[i];
            double yn = b0 * xn + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The old inputs move into x1 and x2 before x[i] is overwritten, so the filter can
            // work in place.
            x2 = x1; x1 = xn; y2 = y1; y1 = yn;
            x[i] = yn;
        }
    }
    // The backward pass cancels the delay of the forward one but applies the gain twice: a
    // Butterworth low-pass that has 0.707 at its cut-off ends at 0.5 there.
    void ZeroPhase(std::vector<double>& x) const
    {
        Run(x, false);
        Run(x, true);
    }
};

constexpr double kButterworthQ = 0.70710678118654752;

}  // namespace

const wchar_t* CEcgSignal::LeadName(int nLead)
{
    static const wchar_t* const names[kLeads] = {L"I", L"II", L"III", L"aVR", L"aVL", L"aVF",
                                                 L"V1", L"V2", L"V3", L"V4", L"V5", L"V6"};
    return nLead >= 0 && nLead < kLeads ? names[nLead] : L"";
}

namespace {
// The resource's header; the int16 samples follow, lead by lead.
struct LeadResourceHeader
{
    char magic[4];     // "ECGL"
    uint16_t version;  // 1
    uint16_t leads;    // 12
    uint32_t rate;     // Hz
    uint32_t samples;  // per lead
    uint32_t nanovoltsPerUnit;
};
static_assert(sizeof(LeadResourceHeader) == 20, "packed as the extractor writes it");
}  // namespace

bool CEcgSignal::Parse(const void* pData, size_t cbData, CEcgSignal& out)
{
    LeadResourceHeader h;
    if (!pData || cbData < sizeof(h))
        return false;
    std::memcpy(&h, pData, sizeof(h));
    // The limits come before the multiplication: at most 12 x 1,000,000 samples, so the byte count
    // fits a 32-bit size_t.
    if (std::memcmp(h.magic, "ECGL", 4) != 0 || h.version != 1 || h.leads != kLeads || h.rate < 100 ||
        h.rate > 20000 || h.samples == 0 || h.samples > 1000000 || h.nanovoltsPerUnit == 0)
        return false;
    const size_t count = size_t(h.leads) * h.samples;
    // The length must match exactly: 10 s at 1000 Hz need 20 + 12 x 10000 x 2 = 240020 bytes.
    if (cbData != sizeof(h) + count * sizeof(int16_t))
        return false;
    CEcgSignal s;
    s.m_nRate = int(h.rate);
    s.m_nSamples = int(h.samples);
    s.m_samples.resize(count);
    const unsigned char* p = static_cast<const unsigned char*>(pData) + sizeof(h);
    // Nanovolts to millivolts: at 1250 nV a unit, a stored 800 becomes 1 mV.
    const double mvPerUnit = h.nanovoltsPerUnit * 1e-6;
    for (size_t i = 0; i < count; ++i) {
        int16_t v;
        std::memcpy(&v, p + i * sizeof(v), sizeof(v));  // the resource need not be 2-byte aligned
        s.m_samples[i] = float(v * mvPerUnit);
    }
    out = std::move(s);
    return true;
}

const CEcgSignal& CEcgSignal::Source()
{
    static const CEcgSignal source = [] {
        CEcgSignal s;
        HMODULE hModule = EcgModuleInstance();
        HRSRC hRes = FindResourceW(hModule, MAKEINTRESOURCEW(IDR_ECGVIEWER_LEADS), MAKEINTRESOURCEW(10));  // RT_RCDATA
        HGLOBAL hData = hRes ? LoadResource(hModule, hRes) : nullptr;
        const void* p = hData ? LockResource(hData) : nullptr;
        if (p)
            Parse(p, SizeofResource(hModule, hRes), s);  // a malformed one leaves s empty
        return s;
    }();
    return source;
}

CEcgSignal CEcgSignal::Filtered(const Filter& f) const
{
    CEcgSignal out;
    out.m_nRate = m_nRate;
    out.m_nSamples = m_nSamples;
    out.m_samples.resize(m_samples.size());
    const int n = m_nSamples;
    const double fs = m_nRate;
    const Biquad baseline = Biquad::LowPass(0.67, kButterworthQ, fs);
    const Biquad lowPass40 = Biquad::LowPass(40.0, kButterworthQ, fs);
    const Biquad mains = Biquad::Notch(50.0, 8.0, fs);
    std::vector<double> x(n), b(n);
    for (int lead = 0; lead < kLeads && n > 0; ++lead) {
        const float* src = Lead(lead);
        for (int i = 0; i < n; ++i)
            x[i] = b[i] = src[i];
        baseline.ZeroPhase(b);
        // Subtracting sample by sample works because the zero-phase b has no delay against x.
        for (int i = 0; i < n; ++i)
            x[i] -= b[i];  // x is now the signal without its baseline
        double gain = f.dBaseline;
        // Type 1 with smoothness 0 matches no branch and keeps x as it is, like type 0.
        if (f.nType == 1 && f.nSmoothness > 0) {
            Biquad::LowPass(f.nSmoothness == 1 ? 40.0 : 20.0, kButterworthQ, fs).ZeroPhase(x);
        } else if (f.nType == 2) {
            lowPass40.ZeroPhase(x);
            mains.ZeroPhase(x);
            gain = 0.0;
        } else if (f.nType == 3) {
            lowPass40.ZeroPhase(x);
            mains.ZeroPhase(x);
            // m starts as a copy because x is still needed whole. With dQrs 2, m 0.2 and x 1.0 the
            // result is 0.2 + 2 x 0.8 = 1.8 mV.
            std::vector<double> m = x;
            Biquad::LowPass(10.0, kButterworthQ, fs).ZeroPhase(m);
            for (int i = 0; i < n; ++i)
                x[i] = m[i] + f.dQrs * (x[i] - m[i]);
        }
        float* dst = out.Lead(lead);
        for (int i = 0; i < n; ++i)
            dst[i] = float(x[i] + gain * b[i]);
    }
    return out;
}
