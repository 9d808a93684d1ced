#!/usr/bin/python3
"""The viewer benchmark's images, made with numpy and pydicom and compressed by Debian's DCMTK
tools: a 512 x 512 CT (uncompressed), a 3000 x 3000 CR with 16 bits stored (JPEG-LS lossless, by
dcmcjpls) and a 100-frame 640 x 480 colour ultrasound at 30 frames a second (JPEG baseline, by
dcmcjpeg). Seeded: the same files every time.

make-viewer-bench-data.py OUTDIR
"""
import os
import subprocess
import sys

import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

rng = np.random.default_rng(25)


def dataset(path, modality, rows, cols, samples, bits, frames=1):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = {"CT": "1.2.840.10008.5.1.4.1.1.2", "CR": "1.2.840.10008.5.1.4.1.1.1",
                                    "US": "1.2.840.10008.5.1.4.1.1.3.1"}[modality]
    meta.MediaStorageSOPInstanceUID = generate_uid(entropy_srcs=[path])
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.Modality = modality
    ds.PatientName, ds.PatientID = "Benchmark^" + modality, "BENCH-" + modality
    ds.StudyDate, ds.StudyTime = "20270102", "120000"
    ds.StudyInstanceUID = generate_uid(entropy_srcs=[path, "study"])
    ds.SeriesInstanceUID = generate_uid(entropy_srcs=[path, "series"])
    ds.SeriesNumber, ds.InstanceNumber = 1, 1
    ds.Rows, ds.Columns, ds.SamplesPerPixel = rows, cols, samples
    ds.BitsAllocated, ds.BitsStored, ds.HighBit = bits, bits, bits - 1
    if frames > 1:
        ds.NumberOfFrames = frames
    return ds


def phantom(rows, cols):
    """Discs of different densities on a smooth background: something to window."""
    y, x = np.mgrid[0:rows, 0:cols].astype(np.float32)
    cy, cx = rows / 2, cols / 2
    img = 1.0 - np.hypot((y - cy) / rows, (x - cx) / cols) * 1.6
    for k in range(12):
        a = 2 * np.pi * k / 12
        r = np.hypot(y - (cy + np.sin(a) * rows * 0.28), x - (cx + np.cos(a) * cols * 0.28))
        img += (r < rows * 0.06) * (0.1 * (k - 6))
    return img


def ct(out):
    path = os.path.join(out, "ct-512.dcm")
    ds = dataset(path, "CT", 512, 512, 1, 16)
    ds.PhotometricInterpretation, ds.PixelRepresentation = "MONOCHROME2", 1
    ds.RescaleIntercept, ds.RescaleSlope = -1024, 1
    ds.WindowCenter, ds.WindowWidth = 40, 400
    ds.PixelSpacing = [0.7, 0.7]
    hu = phantom(512, 512) * 1200 + rng.normal(0, 12, (512, 512))
    ds.PixelData = np.clip(hu, -1024, 3071).astype(np.int16).tobytes()
    ds.save_as(path, write_like_original=False)


def cr(out):
    plain = os.path.join(out, "cr-3000-plain.dcm")
    ds = dataset(plain, "CR", 3000, 3000, 1, 16)
    ds.PhotometricInterpretation, ds.PixelRepresentation = "MONOCHROME2", 0
    ds.ImagerPixelSpacing = [0.143, 0.143]
    values = phantom(3000, 3000) * 30000 + 30000 + rng.normal(0, 200, (3000, 3000)).astype(np.float32)
    ds.PixelData = np.clip(values, 0, 65535).astype(np.uint16).tobytes()
    ds.save_as(plain, write_like_original=False)
    subprocess.run(["dcmcjpls", "+el", plain, os.path.join(out, "cr-3000-jpls.dcm")], check=True)
    os.remove(plain)


def us(out):
    plain = os.path.join(out, "us-100-plain.dcm")
    ds = dataset(plain, "US", 480, 640, 3, 8, frames=100)
    ds.PhotometricInterpretation, ds.PixelRepresentation, ds.PlanarConfiguration = "RGB", 0, 0
    ds.FrameTime, ds.CineRate, ds.RecommendedDisplayFrameRate = 33.333, 30, 30
    ds.FrameIncrementPointer = 0x00181063
    y, x = np.mgrid[0:480, 0:640].astype(np.float32)
    frames = np.empty((100, 480, 640, 3), np.uint8)
    for f in range(100):
        # A sector of speckle whose bright band moves from frame to frame, with a colour flow patch.
        r = np.hypot(y, x - 320)
        sector = (np.abs(np.arctan2(x - 320, y)) < 0.7) & (r < 460)
        band = np.exp(-((r - 100 - 3 * f) / 40) ** 2)
        grey = sector * (60 + 150 * band) * rng.uniform(0.6, 1.0, (480, 640))
        frames[f] = np.clip(grey, 0, 255)[..., None].astype(np.uint8)
        flow = sector & (np.hypot(y - 240, x - 320 - 40 * np.sin(f / 8)) < 50)
        frames[f][flow] = (200, 40 + f, 30)
    ds.PixelData = frames.tobytes()
    ds.save_as(plain, write_like_original=False)
    subprocess.run(["dcmcjpeg", "+eb", plain, os.path.join(out, "us-100-jpeg.dcm")], check=True)
    os.remove(plain)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    ct(out)
    cr(out)
    us(out)
    # Read back as a check that the tools wrote what the benchmark expects.
    for name, syntax in (("cr-3000-jpls.dcm", "1.2.840.10008.1.2.4.80"), ("us-100-jpeg.dcm", "1.2.840.10008.1.2.4.50")):
        ds = pydicom.dcmread(os.path.join(out, name), stop_before_pixels=True)
        if ds.file_meta.TransferSyntaxUID != syntax:
            sys.exit("%s: transfer syntax %s, expected %s" % (name, ds.file_meta.TransferSyntaxUID, syntax))


if __name__ == "__main__":
    main()
