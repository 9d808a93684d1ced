// Twelve leads of a resting ECG in millivolts: the source recording and its filtered copies.
//
// Source: a real 12-lead recording (10 s at 1000 Hz, 1.25 uV resolution), compiled into the DLL as
// resource IDR_ECGVIEWER_LEADS: the build extracts it with pydicom from the DICOM ECG that Debian's
// python3-pydicom ships (extract-leads.py, which also describes the resource's layout). Leads in the
// order I II III aVR aVL aVF V1..V6. Like any real recording it carries its own baseline wander
// (~0.03 mV rms below 0.67 Hz in lead II) and high-frequency noise (~0.016 mV rms above 40 Hz in
// lead II); it has almost no mains pickup.
//
// Filters (all zero-phase: each biquad runs forward and then backward, as diagnostic ECG filtering
// requires so that ST segments are not shifted). B is the baseline wander, x - B the signal without it:
//   baseline B   = Butterworth low-pass 0.67 Hz of the signal (the AHA cut-off for baseline removal)
//   type 0 none  : y = b*B + (x - B)                       b = baseline amplitude 0..2
//                                                          (0 removes the wander, 1 as recorded, 2 doubled)
//   type 1 I     : y = b*B + LP(x - B)                     LP = Butterworth low-pass, smoothness
//                                                          0 none, 1 40 Hz, 2 20 Hz (muscle noise)
//   type 2 II    : y = Notch50(LP40(x - B))                the monitoring band 0.67-40 Hz with the
//                                                          mains notch (Q = 8), wander always removed;
//                                                          only the drawing's colour level is set
//   type 3 III   : s = Notch50(LP40(x - B)); m = LP10(s)   P/T band m, QRS band s - m
//                  y = b3*B + m + q*(s - m)                q = QRS amplitude, b3 = baseline amplitude
// The biquads are the RBJ audio-EQ-cookbook forms, designed for the recording's sampling rate.
#pragma once
#include <cstddef>
#include <vector>

class CEcgSignal
{
public:
    static constexpr int kLeads = 12;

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
    // The recording of the lead resource, read once per process. Without a readable resource (a
    // broken build) it has no samples, and the control draws paper without traces.
    static const CEcgSignal& Source();
    // Reads a lead resource image; false (and out unchanged) when it is malformed.
    static bool Parse(const void* pData, std::size_t cbData, CEcgSignal& out);

    int Rate() const { return m_nRate; }        // samples per second
    int Samples() const { return m_nSamples; }  // per lead
    const float* Lead(int nLead) const { return m_samples.data() + std::size_t(nLead) * m_nSamples; }
    // This signal with a filter applied.
    CEcgSignal Filtered(const Filter& f) const;

private:
    CEcgSignal() = default;
    float* Lead(int nLead) { return m_samples.data() + std::size_t(nLead) * m_nSamples; }
    int m_nRate = 1000;
    int m_nSamples = 0;
    std::vector<float> m_samples;
};
