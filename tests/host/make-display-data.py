#!/usr/bin/python3
"""Files for the viewer's display tests and the demo, made with pydicom and numpy: multi-frame
images with their frame rates, names stored in the specific character sets with the text each
must show, images calibrated each way a length can be measured, and the demo's colour
ultrasound cine and CR.

make-display-data.py OUTDIR
"""
import os
import subprocess
import sys

import numpy as np
import pydicom
from pydicom.dataelem import RawDataElement
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.data import get_testdata_file
from pydicom.tag import Tag
from pydicom.uid import ExplicitVRLittleEndian, generate_uid


def new_image(modality, pixels, photometric="MONOCHROME2"):
    """A data set holding pixels (frames x rows x columns [x 3]) of 8 bits, little endian explicit."""
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Modality = modality
    ds.PatientName = "Display^Test"
    ds.PatientID = "D1"
    ds.StudyDate = "20270102"
    ds.SeriesNumber = 1
    ds.InstanceNumber = 1
    frames = pixels.shape[0]
    ds.Rows, ds.Columns = pixels.shape[1], pixels.shape[2]
    ds.SamplesPerPixel = 3 if photometric == "RGB" else 1
    if photometric == "RGB":
        ds.PlanarConfiguration = 0
    ds.PhotometricInterpretation = photometric
    ds.BitsAllocated = ds.BitsStored = 8
    ds.HighBit = 7
    ds.PixelRepresentation = 0
    if frames > 1:
        ds.NumberOfFrames = frames
    ds.PixelData = pixels.astype(np.uint8).tobytes()
    return ds


def raw(ds, tag, vr, value):
    """An element written with exactly these bytes, padded to an even length."""
    if len(value) % 2:
        value += b" "
    ds[tag] = RawDataElement(Tag(tag), vr, len(value), value, 0, False, True)


def save(ds, out, name):
    ds.save_as(os.path.join(out, name), write_like_original=False)


def write_expected(out, name, rows):
    with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
        for tag, text in rows:
            f.write("%08x\tpresent\t%s\n" % (tag, text))


def frames(out):
    # 15 frames, each a level of its own (frame k: 16 k + 8), at 30 frames a second.
    pixels = np.zeros((15, 48, 64), np.uint8)
    for k in range(15):
        pixels[k] = 16 * k + 8
    ds = new_image("XA", pixels)
    ds.FrameTime = "33.3333"
    ds.WindowCenter = "127.5"
    ds.WindowWidth = "256"
    ds.PixelSpacing = ["0.5", "0.5"]
    save(ds, out, "frames15.dcm")
    # Detail finer than the screen once shrunk: one-pixel black and white squares.
    checker = ((np.indices((512, 512)).sum(axis=0) % 2) * 255).astype(np.uint8)[None]
    ds = new_image("OT", checker)
    ds.WindowCenter = "127.5"
    ds.WindowWidth = "256"
    save(ds, out, "checker.dcm")
    # The frame rate each way a file can give it (and the one that applies first).
    small = np.zeros((3, 8, 8), np.uint8)
    for name, attrs in (("rate-frame-time.dcm", {"FrameTime": "40", "CineRate": "10"}),
                        ("rate-cine.dcm", {"CineRate": "15", "RecommendedDisplayFrameRate": "12"}),
                        ("rate-recommended.dcm", {"RecommendedDisplayFrameRate": "12"}),
                        ("rate-none.dcm", {}),
                        ("rate-absurd.dcm", {"FrameTime": "0.001", "CineRate": "5000"})):
        ds = new_image("XA", small)
        for k, v in attrs.items():
            setattr(ds, k, v)
        save(ds, out, name)


def charsets(out):
    """Names stored in each character set, and the text the corners must show for them."""
    cases = [
        # GB18030: two-byte ideographs and a four-byte one (U+3400).
        ("charset-gb18030.dcm", "GB18030",
         "Wang^XiaoMing=王^小明=".encode("gb18030"), "王小明 (Wang XiaoMing)",
         "㐀第一医院".encode("gb18030"), "㐀第一医院"),
        ("charset-gbk.dcm", "GBK", "=李^四".encode("gbk"), "李四",
         "乗".encode("gbk") + b" CT", "乗 CT"),  # 0x5C as the second byte of a character
        # ISO 2022 IR 58: GB2312 in G1, designated by ESC $ ) A before each ideographic run.
        ("charset-ir58.dcm", "\\ISO 2022 IR 58",
         b"Zhang^XiaoDong=\x1b$)A\xd5\xc5^\x1b$)A\xd0\xa1\xb6\xab=", "张小东 (Zhang XiaoDong)",
         b"\x1b$)A\xb5\xda\xd2\xbb\xd2\xbd\xd4\xba", "第一医院"),
        # ISO 2022 IR 87: JIS X 0208 in G0, back to ASCII by ESC ( B.
        ("charset-ir87.dcm", "\\ISO 2022 IR 87",
         b"Yamada^Tarou=\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B=\x1b$B$d$^$@\x1b(B^\x1b$B$?$m$&\x1b(B",
         "山田太郎 (Yamada Tarou)", b"ABC", "ABC"),
        # ISO 2022 IR 149: KS X 1001 in G1.
        ("charset-ir149.dcm", "\\ISO 2022 IR 149",
         b"Hong^Gildong=\x1b$)C\xfb\xf3^\x1b$)C\xd1\xce\xd4\xd7=\x1b$)C\xc8\xab^\x1b$)C\xb1\xe6\xb5\xbf",
         "洪吉洞 (Hong Gildong)", b"\x1b$)C\xbc\xad\xbf\xef", "서울"),
        ("charset-latin1.dcm", "ISO_IR 100", "Müller^José".encode("latin-1"), "Müller José",
         "Clínica Ñ".encode("latin-1"), "Clínica Ñ"),
        ("charset-utf8.dcm", "ISO_IR 192", "Wang^Wei=王^伟=".encode("utf-8"), "王伟 (Wang Wei)",
         "협력 医院 Ä".encode("utf-8"), "협력 医院 Ä"),
    ]
    for name, charset, pn, pn_text, lo, lo_text in cases:
        write_names(out, name, charset, pn, pn_text, lo, lo_text)
    # The same names read in every way a data set can be stored before its pixels: the corners read
    # them on their own, whatever decodes the pixels.
    name, charset, pn, pn_text, lo, lo_text = cases[0]
    for syntax, little, implicit, meta in (("deflate", True, False, True), ("big-endian", False, False, True),
                                           ("implicit", True, True, True), ("no-meta", True, True, False)):
        path = os.path.join(out, "names-%s.dcm" % syntax)
        ds = pydicom.dcmread(os.path.join(out, name))
        ds.is_little_endian, ds.is_implicit_VR = little, implicit
        ds.file_meta.TransferSyntaxUID = {"deflate": pydicom.uid.DeflatedExplicitVRLittleEndian,
                                          "big-endian": pydicom.uid.ExplicitVRBigEndian}.get(
                                              syntax, pydicom.uid.ImplicitVRLittleEndian)
        if meta:
            ds.save_as(path, write_like_original=False)
        else:
            del ds.file_meta
            ds.preamble = None
            ds.save_as(path, write_like_original=True)
        write_expected(out, "names-%s.tags" % syntax, [(0x00100010, pn_text), (0x00080080, lo_text)])


def write_names(out, name, charset, pn, pn_text, lo, lo_text):
    """A file holding the name and institution as these bytes, and the text each must show."""
    ds = new_image("OT", np.zeros((1, 8, 8), np.uint8))
    del ds.PatientName
    raw(ds, 0x00080005, "CS", charset.encode("ascii"))
    # Placeholders of the values' lengths, replaced in the written file: pydicom would
    # re-encode some values on the way out (splitting a GBK character at its 0x5C byte).
    raw(ds, 0x00100010, "PN", b"\x01" * len(pn))
    raw(ds, 0x00080080, "LO", b"\x02" * len(lo))
    save(ds, out, name)
    path = os.path.join(out, name)
    with open(path, "rb") as f:
        data = f.read()
    data = data.replace(b"\x01" * len(pn), pn).replace(b"\x02" * len(lo), lo)
    with open(path, "wb") as f:
        f.write(data)
    write_expected(out, name.replace(".dcm", ".tags"), [(0x00100010, pn_text), (0x00080080, lo_text)])


def calibrations(out):
    """One image for each way a length is measured, with the suffix its label must carry."""
    base = np.tile(np.arange(64, dtype=np.uint8) * 4, (1, 64, 1))
    cases = [
        ("cal-pixel.dcm", "CT", {"PixelSpacing": ["0.5", "0.5"]}),
        ("cal-detector.dcm", "CR", {"ImagerPixelSpacing": ["0.2", "0.2"]}),
        ("cal-detector-same.dcm", "DX", {"ImagerPixelSpacing": ["0.2", "0.2"], "PixelSpacing": ["0.2", "0.2"]}),
        ("cal-magnified.dcm", "CR", {"ImagerPixelSpacing": ["0.2", "0.2"],
                                     "EstimatedRadiographicMagnificationFactor": "1.25"}),
        ("cal-calibrated.dcm", "DX", {"ImagerPixelSpacing": ["0.2", "0.2"], "PixelSpacing": ["0.16", "0.16"]}),
        ("cal-none.dcm", "OT", {}),
    ]
    for name, modality, attrs in cases:
        ds = new_image(modality, base)
        for k, v in attrs.items():
            setattr(ds, k, v)
        save(ds, out, name)
    ds = new_image("US", base)
    ds.PixelSpacing = ["0.3", "0.3"]  # ignored where the image has ultrasound regions
    ds.SequenceOfUltrasoundRegions = [
        us_region(0, 0, 31, 63, 3, 3, 0.01, 0.02),   # left half: 0.1 mm across, 0.2 mm down
        us_region(32, 0, 63, 63, 4, 3, 0.005, 0.02),  # right half: time across, not a length
    ]
    save(ds, out, "cal-us.dcm")


def us_region(x0, y0, x1, y1, units_x, units_y, delta_x, delta_y):
    r = Dataset()
    r.RegionSpatialFormat = 1
    r.RegionDataType = 1
    r.RegionFlags = 0
    r.RegionLocationMinX0, r.RegionLocationMinY0 = x0, y0
    r.RegionLocationMaxX1, r.RegionLocationMaxY1 = x1, y1
    r.PhysicalUnitsXDirection, r.PhysicalUnitsYDirection = units_x, units_y
    r.PhysicalDeltaX, r.PhysicalDeltaY = delta_x, delta_y
    return r


def demo_ultrasound(out):
    """A colour ultrasound cine: a grey speckled sector with a colour flow box that pulses, 24
    frames of 320 x 240 at 30 a second, calibrated 0.02 cm a pixel inside the sector's region."""
    h, w, n = 240, 320, 24
    rng = np.random.default_rng(25)
    yy, xx = np.mgrid[0:h, 0:w]
    r = np.hypot(xx - w / 2, yy + 20)
    angle = np.degrees(np.arctan2(xx - w / 2, yy + 20))
    sector = (r > 40) & (r < 250) & (np.abs(angle) < 40)
    tissue = 90 + 60 * np.sin(r / 9) * np.cos(angle / 7)
    pixels = np.zeros((n, h, w, 3), np.uint8)
    for k in range(n):
        speckle = rng.normal(0, 30, (h, w))
        grey = np.clip(np.where(sector, tissue + speckle, 0), 0, 255)
        frame = np.repeat(grey[:, :, None], 3, axis=2)
        # Flow towards the probe in red, away in blue, its speed beating with the frames.
        box = sector & (xx > 130) & (xx < 200) & (yy > 90) & (yy < 160)
        beat = 0.5 + 0.5 * np.sin(2 * np.pi * k / n)
        flow = np.sin((xx - 165) / 12.0) * beat
        frame[box & (flow > 0.15)] = np.stack([200 * flow, 30 * flow, 0 * flow], -1)[box & (flow > 0.15)]
        frame[box & (flow < -0.15)] = np.stack([0 * flow, 60 * -flow, 220 * -flow], -1)[box & (flow < -0.15)]
        pixels[k] = np.clip(frame, 0, 255)
    ds = new_image("US", pixels, "RGB")
    ds.PatientName = "Chen^Jing=陈^静="
    ds.SpecificCharacterSet = "ISO_IR 192"
    ds.PatientID = "US2027"
    ds.PatientAge = "034Y"
    ds.PatientSex = "F"
    ds.StudyTime = "093012"
    ds.InstitutionName = "第一医院 超声科"
    ds.FrameTime = "33.333"
    ds.SequenceOfUltrasoundRegions = [us_region(0, 0, w - 1, h - 1, 3, 3, 0.02, 0.02)]
    save(ds, out, "us-cine.dcm")
    # The same cine stored JPEG baseline by Debian's dcmtk, a frame to decode at every step.
    subprocess.run(["dcmcjpeg", "+eb", os.path.join(out, "us-cine.dcm"), os.path.join(out, "us-cine-jpeg.dcm")],
                   check=True)


def demo_radiograph(out):
    """A chest CR of 500 x 600 with its Imager Pixel Spacing only: lengths on it are at the detector.
    Air is dark, soft tissue grey, lungs dark within it, the heart, spine, ribs and clavicles light."""
    h, w = 600, 500
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float64)
    cx = w / 2

    def ellipse(x0, y0, rx, ry, power=2):
        return (np.abs((xx - x0) / rx) ** power + np.abs((yy - y0) / ry) ** power) <= 1

    img = np.where(ellipse(cx, 330, 215, 330, 4), 2500.0, 150.0)
    lungs = ellipse(cx - 105, 300, 80, 185, 2.5) | ellipse(cx + 105, 300, 80, 185, 2.5)
    img[lungs] = 900
    img[ellipse(cx + 35, 390, 95, 85)] = 2300                       # the heart
    img[np.abs(xx - cx) < 22] += 650                                # the spine
    for k in range(9):                                              # ribs, bowed downwards
        y0 = 150 + 42 * k
        rib = np.abs(yy - (y0 + 0.0022 * (xx - cx) ** 2)) < 6
        img[rib & (np.abs(xx - cx) > 25) & ellipse(cx, 300, 200, 250)] += 420
    clavicle = np.abs(yy - (110 + 0.0012 * (xx - cx) ** 2 - 0.18 * np.abs(xx - cx))) < 9
    img[clavicle & (np.abs(xx - cx) > 20) & (np.abs(xx - cx) < 170)] += 600
    # A detector's blur: four box passes of 5 pixels either way.
    for _ in range(4):
        for axis in (0, 1):
            img = sum(np.roll(img, d, axis) for d in range(-2, 3)) / 5.0
    img += np.random.default_rng(7).normal(0, 25, img.shape)
    ds = new_image("CR", np.zeros((1, h, w), np.uint8))
    ds.BitsAllocated, ds.BitsStored, ds.HighBit = 16, 12, 11
    ds.PixelData = np.clip(img, 0, 4095).astype(np.uint16).tobytes()
    ds.PatientName = "Li^Ming=李^明="
    ds.SpecificCharacterSet = "ISO_IR 192"
    ds.PatientID = "CR2027"
    ds.PatientAge = "058Y"
    ds.BodyPartExamined = "CHEST"
    ds.ImagerPixelSpacing = ["0.139", "0.139"]
    ds.WindowCenter = "1700"
    ds.WindowWidth = "3000"
    save(ds, out, "cr-chest.dcm")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    frames(out)
    charsets(out)
    calibrations(out)
    demo_ultrasound(out)
    demo_radiograph(out)


if __name__ == "__main__":
    main()
