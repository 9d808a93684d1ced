#include "CEcgSignal.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Wave amplitudes in mV: P, Q, R, S, T.
struct WaveSet { double p, q, r, s, t; };
constexpr WaveSet kLeadI = {0.10, -0.06, 0.80, -0.12, 0.22};
constexpr WaveSet kLeadII = {0.16, -0.08, 1.25, -0.22, 0.34};
constexpr WaveSet kChest[6] = {
    {0.07, 0.00, 0.28, -1.05, 0.08},   // V1
    {0.08, 0.00, 0.55, -1.50, 0.50},   // V2
    {0.08, 0.00, 0.95, -0.95, 0.48},   // V3
    {0.08, -0.04, 1.55, -0.50, 0.42},  // V4
    {0.08, -0.08, 1.40, -0.25, 0.34},  // V5
    {0.08, -0.09, 1.05, -0.12, 0.26},  // V6
};

double Gauss(double t, double mu, double sigma)
{
    double z = (t - mu) / sigma;
    return std::exp(-0.5 * z * z);
}

// One beat centred on its R peak at time 0; t in seconds.
double Beat(const WaveSet& w, double t)
{
    double tWave = t < 0.30 ? Gauss(t, 0.30, 0.070) : Gauss(t, 0.30, 0.045);  // slow rise, faster fall
    return w.p * Gauss(t, -0.17, 0.030) + w.q * Gauss(t, -0.030, 0.009) + w.r * Gauss(t, 0.0, 0.011) +
           w.s * Gauss(t, 0.030, 0.010) + w.t * tWave;
}

// R peak times of the rhythm, seconds.
std::vector<double> RPeaks()
{
    std::vector<double> peaks;
    double t = 0.35;
    for (int k = 0; t < 10.6; ++k) {
        peaks.push_back(t);
        t += 0.83 + 0.03 * std::sin(2.0 * kPi * k / 4.5);
    }
    return peaks;
}

double Clean(const WaveSet& w, const std::vector<double>& peaks, double t)
{
    double v = 0.0;
    for (double r : peaks)
        if (t > r - 0.45 && t < r + 0.65)
            v += Beat(w, t - r);
    return v;
}

// Deterministic noise source (a 32-bit LCG, roughly Gaussian by summing four uniforms).
class Noise
{
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    double Next()
    {
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) {
            m_state = m_state * 1664525u + 1013904223u;
            sum += (m_state >> 8) / double(1u << 24);
        }
        return (sum - 2.0) * 1.732;  // unit variance
    }

private:
    uint32_t m_state;
};

// Wander, mains and muscle noise of one electrode pair.
double Artefacts(int nChannel, double t, Noise& noise)
{
    double phase = 0.7 * nChannel;
    double wander = 0.12 * std::sin(2.0 * kPi * 0.25 * t + phase) + 0.08 * std::sin(2.0 * kPi * 0.07 * t + 2.0 * phase);
    double mains = 0.05 * std::sin(2.0 * kPi * 50.0 * t + phase);
    return wander + mains + 0.025 * noise.Next();
}

// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2], normalised by a0.
struct Biquad
{
    double b0, b1, b2, a1, a2;

    static Biquad LowPass(double f0, double q)
    {
        double w0 = 2.0 * kPi * f0 / CEcgSignal::kRate, cw = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
        double a0 = 1.0 + alpha;
        return {(1.0 - cw) / 2.0 / a0, (1.0 - cw) / a0, (1.0 - cw) / 2.0 / a0, -2.0 * cw / a0, (1.0 - alpha) / a0};
    }
    static Biquad Notch(double f0, double q)
    {
        double w0 = 2.0 * kPi * f0 / CEcgSignal::kRate, cw = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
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
            x2 = x1; x1 = xn; y2 = y1; y1 = yn;
            x[i] = yn;
        }
    }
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

const CEcgSignal& CEcgSignal::Source()
{
    static const CEcgSignal source = [] {
        CEcgSignal s;
        std::vector<double> peaks = RPeaks();
        Noise noise(0x1234567u);
        for (int n = 0; n < kSamples; ++n) {
            double t = double(n) / kRate;
            double i = Clean(kLeadI, peaks, t) + Artefacts(0, t, noise);
            double ii = Clean(kLeadII, peaks, t) + Artefacts(1, t, noise);
            s.Lead(0)[n] = float(i);
            s.Lead(1)[n] = float(ii);
            s.Lead(2)[n] = float(ii - i);
            s.Lead(3)[n] = float(-(i + ii) / 2.0);
            s.Lead(4)[n] = float(i - ii / 2.0);
            s.Lead(5)[n] = float(ii - i / 2.0);
            for (int v = 0; v < 6; ++v)
                s.Lead(6 + v)[n] = float(Clean(kChest[v], peaks, t) + Artefacts(2 + v, t, noise));
        }
        return s;
    }();
    return source;
}

CEcgSignal CEcgSignal::Filtered(const Filter& f) const
{
    CEcgSignal out;
    const Biquad baseline = Biquad::LowPass(0.67, kButterworthQ);
    const Biquad mains = Biquad::Notch(50.0, 8.0);
    std::vector<double> x(kSamples), b(kSamples);
    for (int lead = 0; lead < kLeads; ++lead) {
        const float* src = Lead(lead);
        for (int n = 0; n < kSamples; ++n)
            x[n] = b[n] = src[n];
        if (f.nType == 2) {
            mains.ZeroPhase(x);
        } else {
            baseline.ZeroPhase(b);
            for (int n = 0; n < kSamples; ++n)
                x[n] -= b[n];  // x is now the signal without its baseline
            double gain = f.dBaseline;
            if (f.nType == 1 && f.nSmoothness > 0) {
                Biquad::LowPass(f.nSmoothness == 1 ? 40.0 : 20.0, kButterworthQ).ZeroPhase(x);
            } else if (f.nType == 3) {
                Biquad::LowPass(40.0, kButterworthQ).ZeroPhase(x);
                mains.ZeroPhase(x);
                std::vector<double> m = x;
                Biquad::LowPass(10.0, kButterworthQ).ZeroPhase(m);
                for (int n = 0; n < kSamples; ++n)
                    x[n] = m[n] + f.dQrs * (x[n] - m[n]);
            }
            for (int n = 0; n < kSamples; ++n)
                x[n] += gain * b[n];
        }
        float* dst = out.Lead(lead);
        for (int n = 0; n < kSamples; ++n)
            dst[n] = float(x[n]);
    }
    return out;
}
