#!/usr/bin/python3
"""Reference data for the viewer's tests, made with pydicom and numpy from Debian's pydicom test
files: the grey values an image must show with its rescale and a window, the element values its
corners must show, and files the viewer must refuse or show with care.

make-viewer-data.py OUTDIR
"""
import decimal
import os
import shutil
import sys

import numpy as np
import pydicom
from pydicom.data import get_testdata_file

# The attributes a corner can hold (the blank line, tag 0, aside).
OVERLAY_TAGS = [
    0x00080020, 0x00080030, 0x00100010, 0x00100020, 0x00100030, 0x00100040, 0x00101010, 0x00101020,
    0x00101030, 0x00101040, 0x00200020, 0x00104000, 0x00200010, 0x00081030, 0x00080050, 0x00080090,
    0x00080060, 0x00200011, 0x00180015, 0x0008103E, 0x00200013, 0x00080008, 0x00204000, 0x00080080,
    0x00180060, 0x00181150, 0x00181152, 0x00181151, 0x00188150, 0x00188151, 0x00181153, 0x00081010,
    0x00200062,
]


def modality_values(ds):
    values = ds.pixel_array.astype(np.float64)
    slope = float(ds.get("RescaleSlope", 1))
    intercept = float(ds.get("RescaleIntercept", 0))
    return values * slope + intercept


def default_window(ds, values):
    if "WindowCenter" in ds and "WindowWidth" in ds:
        c, w = ds.WindowCenter, ds.WindowWidth
        c = float(c[0] if isinstance(c, pydicom.multival.MultiValue) else c)
        w = float(w[0] if isinstance(w, pydicom.multival.MultiValue) else w)
        return c, w
    lo, hi = float(values.min()), float(values.max())
    return (lo + hi) / 2, max(hi - lo, 1.0)


def linear_window(values, c, w):
    """The linear VOI function: at or below the window's lower limit black, above its upper white."""
    lo = c - 0.5 - (w - 1) / 2
    hi = c - 0.5 + (w - 1) / 2
    scaled = ((values - (c - 0.5)) / (w - 1) + 0.5) * 255
    grey = np.where(values <= lo, 0, np.where(values > hi, 255, scaled))
    limits = np.where(values <= lo, 0, np.where(values > hi, 2, 1)).astype(np.uint8)
    return np.clip(np.rint(grey), 0, 255).astype(np.uint8), limits


def write_reference(out, name, ds, window=None):
    values = modality_values(ds)
    c, w = window if window else default_window(ds, values)
    grey, limits = linear_window(values, c, w)
    rows, cols = grey.shape
    with open(os.path.join(out, name), "wb") as f:
        f.write(b"%d %d %r %r\n" % (cols, rows, c, w))
        f.write(grey.tobytes())
        f.write(limits.tobytes())


def name_group(group):
    """One group of a person name, prefix, family, given, middle, suffix, spaced but for ideographs."""
    parts = (group.split("^") + [""] * 5)[:5]
    out = ""
    for part in (parts[3], parts[0], parts[1], parts[2], parts[4]):
        part = part.strip()
        if not part:
            continue
        if out and not ("\u3400" <= out[-1] <= "\u9fff" and "\u3400" <= part[0] <= "\u9fff"):
            out += " "
        out += part
    return out


def display_value(vr, value):
    """A value as the overlay must show it: the reading of each VR, independent of the viewer's."""
    value = value.strip()
    if not value:
        return ""
    if vr == "PN":
        groups = (value.split("=") + ["", ""])[:3]
        alpha, ideo, phon = (name_group(g) for g in groups)
        if ideo:
            return "%s (%s)" % (ideo, alpha) if alpha else ideo
        return alpha or phon
    if vr == "DA" and len(value) == 8 and value.isdigit():
        return "%s-%s-%s" % (value[:4], value[4:6], value[6:])
    if vr == "TM":
        digits = value.split(".")[0].replace(":", "")
        if len(digits) in (2, 4, 6) and digits.isdigit():
            pairs = [digits[i:i + 2] for i in range(0, len(digits), 2)]
            return ":".join(pairs + ["00"] * (len(pairs) == 1))
    if vr == "AS" and len(value) == 4 and value[:3].isdigit():
        return "%d%s" % (int(value[:3]), {"Y": "岁", "M": "个月", "W": "周", "D": "天"}[value[3]])
    if vr == "DS":
        return format(decimal.Decimal(value).normalize(), "f")
    if vr == "IS":
        return str(int(value))
    return value


def element_text(ds, tag):
    if tag not in ds:
        return None
    elem = ds[tag]
    if elem.value is None:
        return ""
    values = elem.value if isinstance(elem.value, pydicom.multival.MultiValue) else [elem.value]
    # A number as the file has it (pydicom keeps a DS's text), a name as its decoded text.
    text = (v.original_string if isinstance(getattr(v, "original_string", None), str) else str(v) for v in values)
    shown = (display_value(elem.VR, t) for t in text)
    return ", ".join(v for v in shown if v)


def write_tags(out, name, ds):
    with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
        for tag in OVERLAY_TAGS:
            text = element_text(ds, tag)
            f.write("%08x\t%s\t%s\n" % (tag, "present" if text is not None else "missing", text or ""))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    ct_path = get_testdata_file("CT_small.dcm")
    mr_path = get_testdata_file("MR_small.dcm")
    for path in (ct_path, mr_path, get_testdata_file("MR_truncated.dcm"),
                 get_testdata_file("MR_small_jp2klossless.dcm")):
        shutil.copy(path, out)
    ct = pydicom.dcmread(ct_path)
    mr = pydicom.dcmread(mr_path)
    write_reference(out, "CT_small.ref", ct)
    write_reference(out, "CT_small-40-400.ref", ct, (40.0, 400.0))
    write_reference(out, "MR_small.ref", mr)
    write_reference(out, "MR_small-900-500.ref", mr, (900.0, 500.0))
    write_tags(out, "CT_small.tags", ct)
    write_tags(out, "MR_small.tags", mr)

    with open(os.path.join(out, "not-dicom.dcm"), "w") as f:
        f.write("This is a text file with a .dcm name, not a DICOM file.\n" * 8)
    zero = pydicom.dcmread(ct_path)
    zero.Rows = 0
    zero.PixelData = b""
    zero.save_as(os.path.join(out, "zero-size.dcm"))
    huge = pydicom.dcmread(ct_path)
    huge.Rows = 60000
    huge.Columns = 60000
    huge.save_as(os.path.join(out, "huge.dcm"))
    # Markup and Chinese in the elements, in UTF-8: shown as the text they are.
    marked = pydicom.dcmread(ct_path)
    marked.SpecificCharacterSet = "ISO_IR 192"
    marked.PatientName = "<b>王小明</b>&amp;"
    marked.InstitutionName = "第一医院 <script>alert(1)</script>"
    marked.save_as(os.path.join(out, "markup-chinese.dcm"))
    with open(os.path.join(out, "markup-chinese.tags"), "w", encoding="utf-8", newline="\n") as f:
        f.write("00100010\tpresent\t%s\n00080080\tpresent\t%s\n" % (element_text(marked, 0x00100010),
                                                                   element_text(marked, 0x00080080)))
    flat = pydicom.dcmread(ct_path)
    del flat.PixelSpacing
    flat.save_as(os.path.join(out, "no-spacing.dcm"))


if __name__ == "__main__":
    main()
