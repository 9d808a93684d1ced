#!/usr/bin/python3
"""Extracts the twelve leads of a DICOM 12-lead ECG into the ECG viewer's lead resource.

Run at build time with Debian's python3 (python3-pydicom and python3-numpy). Without --dicom it reads
the resting ECG that Debian's python3-pydicom ships (pydicom/data/test_files/waveform_ecg.dcm).

Output, little-endian (read by CEcgSignal.cpp):
  char[4]  "ECGL"
  uint16   version 1
  uint16   leads (12), in the order I II III aVR aVL aVF V1 V2 V3 V4 V5 V6
  uint32   sampling rate, Hz
  uint32   samples per lead
  uint32   nanovolts per unit (1000: the samples are microvolts)
  int16    samples, lead by lead (all of lead I, then all of lead II, ...)
"""
import argparse
import os
import struct
import sys

import numpy
import pydicom
import pydicom.data

# SCP-ECG lead codes (coding scheme SCPECG) in the order the control draws them.
LEAD_CODES = [
    ("5.6.3-9-1", "I"), ("5.6.3-9-2", "II"), ("5.6.3-9-61", "III"),
    ("5.6.3-9-62", "aVR"), ("5.6.3-9-63", "aVL"), ("5.6.3-9-64", "aVF"),
    ("5.6.3-9-3", "V1"), ("5.6.3-9-4", "V2"), ("5.6.3-9-5", "V3"),
    ("5.6.3-9-6", "V4"), ("5.6.3-9-7", "V5"), ("5.6.3-9-8", "V6"),
]
# Microvolts per unit of a channel's sensitivity.
UNIT_MICROVOLTS = {"uV": 1.0, "mV": 1000.0, "V": 1.0e6}


def default_dicom():
    return os.path.join(os.path.dirname(pydicom.data.__file__), "test_files", "waveform_ecg.dcm")


def fail(message):
    sys.exit("extract-leads: " + message)


def rhythm_group(ds):
    """Index of the multiplex group holding the rhythm (not the median beat)."""
    groups = ds.get("WaveformSequence")
    if not groups:
        fail("no waveform sequence")
    for i, group in enumerate(groups):
        if str(group.get("MultiplexGroupLabel", "")).upper() == "RHYTHM":
            return i
    return 0


def extract(path):
    ds = pydicom.dcmread(path)
    index = rhythm_group(ds)
    group = ds.WaveformSequence[index]
    channels = group.ChannelDefinitionSequence
    # Samples x channels, in each channel's sensitivity unit (baseline and correction applied).
    values = ds.waveform_array(index)
    columns = {}
    for c, channel in enumerate(channels):
        source = channel.ChannelSourceSequence[0]
        units = channel.get("ChannelSensitivityUnitsSequence")
        unit = str(units[0].CodeValue) if units else ""
        if unit not in UNIT_MICROVOLTS:
            fail("channel %d: unit %r is not a voltage" % (c, unit))
        columns[str(source.CodeValue)] = values[:, c] * UNIT_MICROVOLTS[unit]
    leads = []
    for code, name in LEAD_CODES:
        if code not in columns:
            fail("lead %s (%s) missing from %s" % (name, code, path))
        leads.append(numpy.rint(columns[code]))
    data = numpy.stack(leads)
    if data.min() < -32768 or data.max() > 32767:
        fail("samples outside the 16-bit microvolt range")
    rate = float(group.SamplingFrequency)
    if rate != int(rate) or rate <= 0:
        fail("sampling rate %r is not a whole number of hertz" % rate)
    return int(rate), data.astype("<i2")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", nargs="?")
    parser.add_argument("--dicom", default=None, help="the DICOM ECG to read (default: pydicom's waveform_ecg.dcm)")
    parser.add_argument("--print-default", action="store_true", help="print the default DICOM path and stop")
    args = parser.parse_args()
    if args.print_default:
        print(default_dicom())
        return
    if not args.output:
        parser.error("the output file is required")
    path = args.dicom or default_dicom()
    if not os.path.isfile(path):
        fail("%s not found (install python3-pydicom)" % path)
    rate, data = extract(path)
    header = struct.pack("<4sHHIII", b"ECGL", 1, data.shape[0], rate, data.shape[1], 1000)
    tmp = args.output + ".tmp"
    with open(tmp, "wb") as f:
        f.write(header)
        f.write(data.tobytes())
    os.replace(tmp, args.output)
    print("extract-leads: %d leads, %d samples at %d Hz from %s" % (data.shape[0], data.shape[1], rate, path))


if __name__ == "__main__":
    main()
