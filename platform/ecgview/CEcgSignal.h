// Twelve leads of a resting ECG, 10 s at 500 Hz, in millivolts: the synthesised source recording and
// its filtered copies.
//
// Source: a deterministic normal sinus rhythm (about 72 bpm with a slight respiratory variation) made of
// Gaussian P, Q, R, S and T waves with lead-specific amplitudes. Limb leads obey Einthoven's and
// Goldberger's relations (III = II - I, aVR = -(I+II)/2, aVL = I - II/2, aVF = II - I/2). Like a real
// recording it carries baseline wander (respiration, 0.07 and 0.25 Hz), 50 Hz mains pickup and muscle
// noise, so that the filters have something to remove.
//
// Filters (all zero-phase: each biquad runs forward and then backward, as diagnostic ECG filtering
// requires so that ST segments are not shifted):
//   baseline B   = Butterworth low-pass 0.67 Hz of the signal (the AHA cut-off for baseline removal)
//   type 0 none  : y = b*B + (x - B)                       b = baseline amplitude 0..2
//   type 1 I     : y = b*B + LP(x - B)                     LP = Butterworth low-pass, smoothness
//                                                          0 none, 1 40 Hz, 2 20 Hz (muscle noise)
//   type 2 II    : y = Notch50(x)                          mains interference removed, Q = 8
//   type 3 III   : s = Notch50(LP40(x - B)); m = LP10(s)   P/T band m, QRS band s - m
//                  y = b3*B + m + q*(s - m)                q = QRS amplitude, b3 = baseline amplitude
// The biquads are the RBJ audio-EQ-cookbook forms.
#pragma once
#include <vector>

class CEcgSignal
{
public:
    static constexpr int kLeads = 12;
    static constexpr int kRate = 500;
    static constexpr int kSamples = 5000;

    struct Filter
    {
        int nType = 0;
        double dBaseline = 1.0;  // gain of the baseline wander (types 0, 1, 3)
        int nSmoothness = 0;     // type 1
        double dQrs = 1.0;       // type 3
        bool operator==(const Filter& o) const
        {
            return nType == o.nType && dBaseline == o.dBaseline && nSmoothness == o.nSmoothness && dQrs == o.dQrs;
        }
    };

    static const wchar_t* LeadName(int nLead);
    // The unfiltered recording, made once per process.
    static const CEcgSignal& Source();

    const float* Lead(int nLead) const { return m_samples.data() + nLead * kSamples; }
    // This signal with a filter applied.
    CEcgSignal Filtered(const Filter& f) const;

private:
    CEcgSignal() : m_samples(kLeads * kSamples, 0.0f) {}
    float* Lead(int nLead) { return m_samples.data() + nLead * kSamples; }
    std::vector<float> m_samples;
};
