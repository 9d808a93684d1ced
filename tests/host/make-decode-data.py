#!/usr/bin/python3
"""Files in every transfer syntax and pixel model the viewer decodes, with the values an independent
decoder finds in them: Debian's pydicom test files, and files made from them here with Debian's
dcmtk tools (dcmcjpeg, dcmcjpls, dcmcrle), GDCM (gdcmconv) and OpenJPEG (opj_compress). The values
come from pydicom with numpy, GDCM (python3-gdcm) or Pillow, never from DCMTK.

make-decode-data.py OUTDIR

For each case NAME it writes NAME.dcm and NAME.ref: a line "columns rows samples model kind bits",
then the values as little-endian float64, pixel by pixel (a colour pixel's samples together).
model is MONOCHROME (modality values), RGB or YBR_FULL; kind is lossless (values must be equal) or
lossy (correlation and PSNR); bits is what colour samples are scaled to.
"""
import io
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
import pydicom
from pydicom.data import get_testdata_file
from pydicom.encaps import encapsulate, generate_pixel_data_frame
from pydicom.pixel_data_handlers import util
from pydicom.uid import (ExplicitVRLittleEndian, ImplicitVRLittleEndian, JPEG2000, JPEG2000Lossless,
                         JPEGBaseline8Bit)

OUT = sys.argv[1]
WORK = tempfile.mkdtemp()


def sample(name):
    return get_testdata_file(name)


def read_with(path, handler):
    """The file's pixel array as one decoder alone reads it."""
    import pydicom.config as config
    handlers = {
        "numpy": "pydicom.pixel_data_handlers.numpy_handler",
        "rle": "pydicom.pixel_data_handlers.rle_handler",
        "gdcm": "pydicom.pixel_data_handlers.gdcm_handler",
        "pillow": "pydicom.pixel_data_handlers.pillow_handler",
    }
    module = __import__(handlers[handler], fromlist=["x"])
    saved = config.pixel_data_handlers
    config.pixel_data_handlers = [module]
    try:
        ds = pydicom.dcmread(path, force=True)
        if "TransferSyntaxUID" not in ds.file_meta:  # a bare dataset, as written above
            ds.file_meta.TransferSyntaxUID = ImplicitVRLittleEndian
        return ds, ds.pixel_array
    finally:
        config.pixel_data_handlers = saved


def modality_values(ds, arr):
    if "ModalityLUTSequence" in ds:
        return util.apply_modality_lut(arr, ds).astype(np.float64)
    values = arr.astype(np.float64)
    if "RescaleSlope" in ds or "RescaleIntercept" in ds:
        return values * float(ds.get("RescaleSlope", 1)) + float(ds.get("RescaleIntercept", 0))
    if "DoseGridScaling" in ds:
        return values * float(ds.DoseGridScaling)
    return values


def write_ref(name, values, columns, rows, samples, model, kind, bits=8):
    with open(os.path.join(OUT, name + ".ref"), "wb") as f:
        f.write(b"%d %d %d %s %s %d\n" % (columns, rows, samples, model.encode(), kind.encode(), bits))
        f.write(np.ascontiguousarray(values, dtype="<f8").tobytes())


def case(name, path, handler, kind, model=None, bits=8, convert=None):
    """NAME.dcm, a copy of PATH, and its reference as HANDLER decodes it."""
    dest = os.path.join(OUT, name + ".dcm")
    if os.path.abspath(path) != os.path.abspath(dest):
        shutil.copy(path, dest)
    ds, arr = read_with(dest, handler)
    if "NumberOfFrames" in ds and int(ds.NumberOfFrames) > 1:
        arr = arr[0]
    rows, columns = int(ds.Rows), int(ds.Columns)
    pi = str(ds.PhotometricInterpretation)
    if int(ds.SamplesPerPixel) == 1 and pi != "PALETTE COLOR":
        write_ref(name, modality_values(ds, arr), columns, rows, 1, "MONOCHROME", kind)
        return
    if pi == "PALETTE COLOR":
        arr = util.apply_color_lut(arr, ds)
        pi = "RGB"
    if convert:
        arr = util.convert_color_space(arr, convert, model)
    write_ref(name, arr.astype(np.float64), columns, rows, 3, model or pi, kind, bits)


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def tmp(name):
    return os.path.join(WORK, name)


def made(name):
    return os.path.join(OUT, name + ".dcm")


def codestream_file(source_ds, codestream, syntax, path, fragments=1, model=None):
    """SOURCE_DS with its pixel data replaced by one encapsulated codestream, in FRAGMENTS items."""
    ds = source_ds.copy()
    step = (len(codestream) + fragments - 1) // fragments
    step += step & 1
    parts = [codestream[i:i + step] for i in range(0, len(codestream), step)]
    ds.PixelData = encapsulate([codestream], fragments_per_frame=len(parts), has_bot=False)
    ds["PixelData"].is_undefined_length = True
    ds["PixelData"].VR = "OB"
    ds.file_meta.TransferSyntaxUID = syntax
    if model:
        ds.PhotometricInterpretation = model
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


def main():
    os.makedirs(OUT, exist_ok=True)
    ct, mr = sample("CT_small.dcm"), sample("MR_small.dcm")
    ct_ds = pydicom.dcmread(ct)

    # Transfer syntaxes, monochrome.
    case("syntax-implicit-le", sample("MR_small_implicit.dcm"), "numpy", "lossless")
    case("syntax-explicit-le", mr, "numpy", "lossless")
    case("syntax-explicit-be", sample("MR_small_bigendian.dcm"), "numpy", "lossless")
    case("syntax-deflate", sample("image_dfl.dcm"), "numpy", "lossless")
    bare = pydicom.dcmread(ct)
    bare.preamble = None
    del bare.file_meta
    bare.is_little_endian, bare.is_implicit_VR = True, True
    bare.save_as(tmp("no-meta.dcm"), write_like_original=True)
    with open(tmp("no-meta.dcm"), "rb") as f:
        assert f.read(4) != b"\0" * 4
    case("syntax-no-meta", tmp("no-meta.dcm"), "numpy", "lossless")
    case("syntax-rle", sample("MR_small_RLE.dcm"), "rle", "lossless")
    run("dcmcrle", ct, tmp("ct-rle.dcm"))
    case("syntax-rle-made", tmp("ct-rle.dcm"), "rle", "lossless")
    run("dcmcjpeg", "+el", ct, tmp("ct-jpeg14.dcm"))
    case("syntax-jpeg-lossless", tmp("ct-jpeg14.dcm"), "gdcm", "lossless")
    run("dcmcjpeg", "+e1", ct, tmp("ct-jpeg-sv1.dcm"))
    case("syntax-jpeg-lossless-sv1", tmp("ct-jpeg-sv1.dcm"), "gdcm", "lossless")
    # Baseline needs 8-bit samples, extended at most 12.
    eight = pydicom.dcmread(ct)
    grey = np.clip((eight.pixel_array.astype(np.float64) + 1024 - 900) / 4, 0, 255).astype(np.uint8)
    eight.BitsAllocated, eight.BitsStored, eight.HighBit, eight.PixelRepresentation = 8, 8, 7, 0
    eight.RescaleIntercept, eight.RescaleSlope = 0, 1
    eight.PixelData = grey.tobytes()
    eight.save_as(tmp("ct8.dcm"))
    run("dcmcjpeg", "+eb", tmp("ct8.dcm"), tmp("ct8-baseline.dcm"))
    case("syntax-jpeg-baseline", tmp("ct8-baseline.dcm"), "pillow", "lossy")
    twelve = pydicom.dcmread(mr)
    twelve.BitsStored, twelve.HighBit, twelve.PixelRepresentation = 12, 11, 0
    twelve.PixelData = np.clip(twelve.pixel_array, 0, 4095).astype("<u2").tobytes()
    twelve.save_as(tmp("mr12.dcm"))
    run("dcmcjpeg", "+ee", tmp("mr12.dcm"), tmp("mr12-extended.dcm"))
    case("syntax-jpeg-extended", tmp("mr12-extended.dcm"), "gdcm", "lossy")
    case("syntax-jpeg-extended-sample", sample("JPGExtended.dcm"), "gdcm", "lossy")
    case("syntax-jpeg-ls-lossless", sample("MR_small_jpeg_ls_lossless.dcm"), "gdcm", "lossless")
    run("dcmcjpls", "+el", ct, tmp("ct-jls.dcm"))
    case("syntax-jpeg-ls-lossless-made", tmp("ct-jls.dcm"), "gdcm", "lossless")
    run("dcmcjpls", "+en", "+md", "2", tmp("mr12.dcm"), tmp("mr-jls-near.dcm"))
    case("syntax-jpeg-ls-near-lossless", tmp("mr-jls-near.dcm"), "gdcm", "lossy")
    case("syntax-j2k-lossless", sample("MR_small_jp2klossless.dcm"), "gdcm", "lossless")
    run("gdcmconv", "--j2k", ct, tmp("ct-j2k.dcm"))
    case("syntax-j2k-lossless-made", tmp("ct-j2k.dcm"), "gdcm", "lossless")
    case("syntax-j2k-lossy", sample("JPEG2000.dcm"), "gdcm", "lossy")
    raw = pydicom.dcmread(ct).pixel_array.astype("<i2")
    raw.tofile(tmp("ct.rawl"))
    run("opj_compress", "-i", tmp("ct.rawl"), "-F", "128,128,1,16,s", "-o", tmp("ct.j2k"), "-I", "-q", "55")
    with open(tmp("ct.j2k"), "rb") as f:
        codestream_file(ct_ds, f.read(), JPEG2000, tmp("ct-opj-lossy.dcm"))
    case("syntax-j2k-lossy-opj", tmp("ct-opj-lossy.dcm"), "gdcm", "lossy")
    # One frame in several fragments.
    ct_j2k = pydicom.dcmread(tmp("ct-j2k.dcm"))
    stream = next(generate_pixel_data_frame(ct_j2k.PixelData))
    codestream_file(ct_ds, stream, JPEG2000Lossless, tmp("ct-j2k-fragments.dcm"), fragments=3)
    case("syntax-j2k-fragments", tmp("ct-j2k-fragments.dcm"), "gdcm", "lossless")
    ct_jls = pydicom.dcmread(tmp("ct-jls.dcm"))
    stream = next(generate_pixel_data_frame(ct_jls.PixelData))
    codestream_file(ct_ds, stream, ct_jls.file_meta.TransferSyntaxUID, tmp("ct-jls-fragments.dcm"), fragments=4)
    case("syntax-jpeg-ls-fragments", tmp("ct-jls-fragments.dcm"), "gdcm", "lossless")

    # Colour models and colour in compressed syntaxes.
    rgb = sample("SC_rgb_jpeg_dcmd.dcm")  # uncompressed RGB, 256 x 256
    case("colour-rgb", rgb, "numpy", "lossless")
    planar = pydicom.dcmread(rgb)
    planar.PlanarConfiguration = 1
    planar.PixelData = np.ascontiguousarray(planar.pixel_array.transpose(2, 0, 1)).tobytes()
    planar.save_as(tmp("rgb-planar.dcm"))
    case("colour-rgb-planar", tmp("rgb-planar.dcm"), "numpy", "lossless")
    case("colour-rgb-big-endian-planar", sample("ExplVR_BigEnd.dcm"), "numpy", "lossless")
    ybr = pydicom.dcmread(rgb)
    ybr.PixelData = util.convert_color_space(ybr.pixel_array, "RGB", "YBR_FULL").tobytes()
    ybr.PhotometricInterpretation = "YBR_FULL"
    ybr.save_as(tmp("ybr-full.dcm"))
    case("colour-ybr-full", tmp("ybr-full.dcm"), "numpy", "lossless")
    case("colour-ybr-full-422", sample("SC_ybr_full_422_uncompressed.dcm"), "numpy", "lossless", model="YBR_FULL")
    case("colour-rle-rgb", sample("SC_rgb_rle.dcm"), "rle", "lossless")
    case("colour-rle-rgb-16bit", sample("SC_rgb_rle_16bit.dcm"), "rle", "lossless", bits=16)
    case("colour-rle-rgb-2frame", sample("SC_rgb_rle_2frame.dcm"), "rle", "lossless")
    # pydicom keeps Pillow's YCbCr as it is: converted to RGB here, as the viewer shows it.
    case("colour-jpeg-baseline-ybr-full-422", sample("SC_rgb_dcmtk_+eb+cy+np.dcm"), "pillow", "lossy",
         model="RGB", convert="YBR_FULL")
    case("colour-jpeg-baseline-ybr-full", sample("SC_rgb_jpeg_dcmtk.dcm"), "pillow", "lossy", model="RGB",
         convert="YBR_FULL")
    case("colour-jpeg-baseline-rgb", sample("SC_rgb_dcmtk_+eb+cr.dcm"), "pillow", "lossy", model="RGB")
    case("colour-jpeg-lossless-rgb", sample("SC_rgb_jpeg_gdcm.dcm"), "gdcm", "lossless")
    run("dcmcjpls", "+el", rgb, tmp("rgb-jls.dcm"))
    case("colour-jpeg-ls-rgb", tmp("rgb-jls.dcm"), "gdcm", "lossless")
    case("colour-j2k-ybr-rct", sample("GDCMJ2K_TextGBR.dcm"), "gdcm", "lossless", model="RGB")
    run("gdcmconv", "--j2k", rgb, tmp("rgb-j2k.dcm"))
    case("colour-j2k-ybr-rct-made", tmp("rgb-j2k.dcm"), "gdcm", "lossless", model="RGB")
    run("gdcmconv", "--j2k", "--lossy", "--irreversible", "-q", "50", rgb, tmp("rgb-j2k-ict.dcm"))
    case("colour-j2k-ybr-ict", tmp("rgb-j2k-ict.dcm"), "gdcm", "lossy", model="RGB")
    make_unshowable(ct, ct_ds)
    shutil.rmtree(WORK)


def make_unshowable(ct, ct_ds):
    """Files the viewer cannot show, each for one reason: message-REASON.dcm."""
    shutil.copy(sample("rtplan.dcm"), made("message-no-image"))
    shutil.copy(sample("test-SR.dcm"), made("message-report"))
    hidden = pydicom.dcmread(ct)
    del hidden.PixelData
    item = pydicom.Dataset()
    item.EncryptedContentTransferSyntaxUID = ExplicitVRLittleEndian
    item.EncryptedContent = b"\x30\x80" + bytes(62)
    hidden.EncryptedAttributesSequence = [item]
    hidden.save_as(made("message-encrypted"))
    unknown = pydicom.dcmread(ct)
    unknown.file_meta.TransferSyntaxUID = "1.2.826.0.1.3680043.9.9999.1"
    unknown.save_as(made("message-unknown-syntax"), write_like_original=True)
    codestream_file(ct_ds, bytes(range(256)) * 8, "1.2.840.10008.1.2.4.100", made("message-mpeg2"))
    short = pydicom.dcmread(ct)
    short.PixelData = short.PixelData[:len(short.PixelData) - 2000]
    short.save_as(made("message-short-pixels"))
    # Damaged fragments: the codestream's header overwritten, the stream cut to a quarter.
    for name, source in (("message-damaged-j2k", "ct-j2k.dcm"), ("message-damaged-jpeg-ls", "ct-jls.dcm"),
                         ("message-damaged-jpeg", "ct-jpeg14.dcm")):
        ds = pydicom.dcmread(tmp(source))
        stream = bytearray(next(generate_pixel_data_frame(ds.PixelData)))
        stream[2:40] = bytes(range(100, 138))
        codestream_file(ct_ds, bytes(stream), ds.file_meta.TransferSyntaxUID, made(name))
    ds = pydicom.dcmread(tmp("ct-jls.dcm"))
    stream = next(generate_pixel_data_frame(ds.PixelData))
    codestream_file(ct_ds, stream[:len(stream) // 4], ds.file_meta.TransferSyntaxUID, made("message-cut-jpeg-ls"))
    rle = pydicom.dcmread(tmp("ct-rle.dcm"))
    stream = bytearray(next(generate_pixel_data_frame(rle.PixelData)))
    stream[0] = 9  # nine segments where a 16-bit grey image has two
    codestream_file(ct_ds, bytes(stream), rle.file_meta.TransferSyntaxUID, made("message-damaged-rle"))


if __name__ == "__main__":
    main()
