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
    if handler == "pillow-frame":  # retired JPEG processes, which pydicom's handlers do not take
        from PIL import Image
        ds = pydicom.dcmread(path)
        frame = next(generate_pixel_data_frame(ds.PixelData))
        return ds, np.asarray(Image.open(io.BytesIO(frame)))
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
    run("dcmcjpeg", "+es", tmp("ct8.dcm"), tmp("ct8-spectral.dcm"))
    case("syntax-jpeg-spectral-selection", tmp("ct8-spectral.dcm"), "pillow-frame", "lossy")
    run("dcmcjpeg", "+ep", tmp("ct8.dcm"), tmp("ct8-progressive.dcm"))
    case("syntax-jpeg-progressive", tmp("ct8-progressive.dcm"), "pillow-frame", "lossy")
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
    case("syntax-j2k-lossy-signed-14", sample("693_J2KI.dcm"), "gdcm", "lossy")
    case("syntax-j2k-sign-mismatch", sample("J2K_pixelrep_mismatch.dcm"), "gdcm", "lossless")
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
    # Uncompressed RGB, 100 x 100, in many colours: pydicom's RLE sample decoded by pydicom.
    colourful = pydicom.dcmread(sample("SC_rgb_rle.dcm"))
    colourful.decompress(handler_name="rle")
    colourful.save_as(tmp("rgb.dcm"))
    rgb = tmp("rgb.dcm")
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
    case("colour-jpeg-baseline-no-transform", sample("SC_jpeg_no_color_transform.dcm"), "pillow", "lossy")
    case("colour-jpeg-baseline-odd-size", sample("SC_rgb_small_odd_jpeg.dcm"), "pillow", "lossy", model="RGB",
         convert="YBR_FULL")
    case("colour-rle-rgb-32bit", sample("SC_rgb_rle_32bit.dcm"), "rle", "lossless", bits=32)
    run("dcmcjpls", "+el", rgb, tmp("rgb-jls.dcm"))
    case("colour-jpeg-ls-rgb", tmp("rgb-jls.dcm"), "gdcm", "lossless")
    case("colour-j2k-ybr-rct", sample("GDCMJ2K_TextGBR.dcm"), "gdcm", "lossless", model="RGB")
    # RGB coded by opj_compress with the component transform: reversible (YBR_RCT) and
    # irreversible (YBR_ICT).
    rgb_ds = pydicom.dcmread(rgb)
    np.ascontiguousarray(rgb_ds.pixel_array.transpose(2, 0, 1)).tofile(tmp("rgb.rawl"))  # plane by plane
    for name, args, model, kind in (("colour-j2k-ybr-rct-made", [], "YBR_RCT", "lossless"),
                                    ("colour-j2k-ybr-ict", ["-I", "-q", "45"], "YBR_ICT", "lossy")):
        run("opj_compress", "-i", tmp("rgb.rawl"), "-F", "100,100,3,8,u", "-mct", "1", *args, "-o", tmp(name + ".j2k"))
        with open(tmp(name + ".j2k"), "rb") as f:
            syntax = JPEG2000 if kind == "lossy" else JPEG2000Lossless
            codestream_file(rgb_ds, f.read(), syntax, tmp(name + ".dcm"), model=model)
        case(name, tmp(name + ".dcm"), "gdcm", kind, model="RGB")
    make_pixel_models(ct, mr)
    make_unshowable(ct, ct_ds)
    shutil.rmtree(WORK)


def linear_window(values, c, w):
    """The linear VOI function to 8 bits: at or below the window's lower limit black, above its upper white."""
    with np.errstate(divide="ignore", invalid="ignore"):  # a width of 1 has no values between its limits
        scaled = ((values - (c - 0.5)) / (w - 1) + 0.5) * 255
    grey = np.where(values <= c - 0.5 - (w - 1) / 2, 0, np.where(values > c - 0.5 + (w - 1) / 2, 255, scaled))
    return np.clip(np.rint(grey), 0, 255).astype(np.uint8)


def write_grey(name, grey, voi, c=0.0, w=0.0):
    """NAME-voiN.grey: the 8-bit grey the viewer must render with the file's VOI number N (or, in
    NAME-window.grey, with the window C, W; in NAME-range.grey, voi -2, with the window of the
    values' range, C and W): a line "columns rows voi center width", then the grey."""
    rows, columns = grey.shape
    kind = "voi%d" % voi if voi >= 0 else "window" if voi == -1 else "range"
    with open(os.path.join(OUT, "%s-%s.grey" % (name, kind)), "wb") as f:
        f.write(b"%d %d %d %r %r\n" % (columns, rows, voi, c, w))
        f.write(np.ascontiguousarray(grey, dtype=np.uint8).tobytes())


def stored_bits(path, name, bits_stored, high_bit, signed, kind="lossless", allocated=16, spread=False):
    """A copy of PATH's 16-bit pixels moved into BITS_STORED of ALLOCATED bits ending at HIGH_BIT
    (with SPREAD, their range first stretched over the stored range), the unused bits set, and its
    reference worked out from the stored words as the standard reads them; returns its values."""
    ds = pydicom.dcmread(path)
    low = high_bit + 1 - bits_stored
    lo, hi = (-(1 << (bits_stored - 1)), (1 << (bits_stored - 1)) - 1) if signed else (0, (1 << bits_stored) - 1)
    values = ds.pixel_array.astype(np.int64)
    if spread:
        values = lo + (values - values.min()) * (hi - lo) // (values.max() - values.min())
    values = np.clip(values, lo, hi)
    mask = (1 << bits_stored) - 1
    words = ((values & mask) << low) | (((1 << allocated) - 1) & ~(mask << low))  # every unused bit set
    dtype = "<u2" if allocated == 16 else "u1"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = allocated, bits_stored, high_bit, int(signed)
    ds.PixelData = words.astype(dtype).tobytes()
    ds.save_as(made(name))
    raw = (np.frombuffer(ds.PixelData, dtype).astype(np.int64) >> low) & mask
    if signed:
        raw = np.where(raw >= 1 << (bits_stored - 1), raw - (1 << bits_stored), raw)
    values = modality_values(ds, raw.reshape(ds.Rows, ds.Columns))
    write_ref(name, values, ds.Columns, ds.Rows, 1, "MONOCHROME", kind)
    return values


def make_pixel_models(ct, mr):
    case("model-monochrome2-signed", ct, "numpy", "lossless")
    ct_ds = pydicom.dcmread(ct)
    values = modality_values(ct_ds, ct_ds.pixel_array)
    c, w = 40.0, 400.0
    write_grey("model-monochrome2-signed", linear_window(values, c, w), -1, c, w)
    mono1 = pydicom.dcmread(ct)
    mono1.PhotometricInterpretation = "MONOCHROME1"
    mono1.save_as(made("model-monochrome1"))
    case("model-monochrome1", made("model-monochrome1"), "numpy", "lossless")
    write_grey("model-monochrome1", 255 - linear_window(values, c, w), -1, c, w)
    inverse = pydicom.dcmread(ct)
    inverse.PresentationLUTShape = "INVERSE"
    inverse.save_as(made("model-presentation-inverse"))
    write_grey("model-presentation-inverse", 255 - linear_window(values, c, w), -1, c, w)

    stored_bits(mr, "model-bits-stored-12", 12, 11, False)
    stored_bits(ct, "model-bits-stored-12-signed", 12, 11, True)
    stored_bits(mr, "model-bits-stored-10-high-bit-12", 10, 12, False)
    make_table_edges(ct)
    case("model-1-bit", sample("liver_1frame.dcm"), "numpy", "lossless")
    case("model-1-bit-big-endian", sample("liver_expb_1frame.dcm"), "numpy", "lossless")
    case("model-32-bit-dose", sample("rtdose_1frame.dcm"), "numpy", "lossless")
    case("model-32-bit-dose-frames", sample("rtdose.dcm"), "numpy", "lossless")
    case("model-32-bit-dose-rle", sample("rtdose_rle_1frame.dcm"), "rle", "lossless")

    # A modality LUT in place of the rescale: stored values 0..n-1 to a curve, on unsigned pixels.
    mlut = pydicom.dcmread(ct)
    stored = (mlut.pixel_array.astype(np.int64) - int(mlut.pixel_array.min())).astype(np.uint16)
    n = int(stored.max()) + 1
    mlut.PixelRepresentation = 0
    mlut.PixelData = stored.astype("<u2").tobytes()
    del mlut.RescaleSlope, mlut.RescaleIntercept
    item = pydicom.Dataset()
    item.LUTDescriptor = [n, 0, 16]
    item["LUTDescriptor"].VR = "US"
    item.ModalityLUTType = "HU"
    item.LUTData = [int(v) for v in np.rint(np.sqrt(np.arange(n) / (n - 1)) * 4000)]
    item["LUTData"].VR = "US"
    mlut.ModalityLUTSequence = [item]
    mlut.save_as(made("model-modality-lut"))
    case("model-modality-lut", made("model-modality-lut"), "numpy", "lossless")

    # Two windows and a VOI LUT, on unsigned 12-bit pixels: the file's three VOIs.
    voi = pydicom.dcmread(tmp("mr12.dcm"))
    voi.WindowCenter, voi.WindowWidth = [600, 1200], [1600, 800]
    item = pydicom.Dataset()
    item.LUTDescriptor = [4096, 0, 16]
    item["LUTDescriptor"].VR = "US"
    item.LUTData = np.rint((np.arange(4096) / 4095.0) ** 0.5 * 65535).astype("<u2").tobytes()
    item["LUTData"].VR = "OW"
    item.LUTExplanation = "gamma 0.5"
    voi.VOILUTSequence = [item]
    voi.save_as(made("model-voi"))
    arr = voi.pixel_array
    for index, (c, w) in enumerate(((600.0, 1600.0), (1200.0, 800.0))):
        write_grey("model-voi", linear_window(arr.astype(np.float64), c, w), index, c, w)
    lut = util.apply_voi_lut(arr, voi, index=0, prefer_lut=True).astype(np.float64)
    write_grey("model-voi", np.rint(lut * 255 / 65535).astype(np.uint8), 2)

    # Palette colour, with normal and with segmented tables, on 8-bit indices.
    index = np.clip((ct_ds.pixel_array.astype(np.float64) - 900) / 4, 0, 255).astype(np.uint8)
    ramp = np.arange(256)
    tables = {"Red": ramp * 257, "Green": (255 - ramp) * 257, "Blue": np.rint(np.abs(np.sin(ramp / 40.0)) * 65535)}
    for segmented in (False, True):
        pal = pydicom.dcmread(ct)
        pal.PhotometricInterpretation = "PALETTE COLOR"
        pal.BitsAllocated, pal.BitsStored, pal.HighBit, pal.PixelRepresentation = 8, 8, 7, 0
        del pal.RescaleSlope, pal.RescaleIntercept
        pal.PixelData = index.tobytes()
        for colour, table in tables.items():
            descriptor = "%sPaletteColorLookupTableDescriptor" % colour
            setattr(pal, descriptor, [256, 0, 16])
            pal[descriptor].VR = "US"
            values = [int(v) for v in table]
            if segmented:
                # A linear segment to the middle, then the rest as discrete values.
                words = [0, 1, values[0], 1, 127, values[127], 0, 128] + values[128:]
                data = "Segmented%sPaletteColorLookupTableData" % colour
            else:
                words = values
                data = "%sPaletteColorLookupTableData" % colour
            setattr(pal, data, np.array(words, "<u2").tobytes())
            pal[data].VR = "OW"
        name = "model-palette-segmented" if segmented else "model-palette"
        pal.save_as(made(name))
        case(name, made(name), "numpy", "lossless", bits=16)


def make_table_edges(ct):
    """The edges of the viewer's table from stored value to grey, each with its values and a rendering."""
    def save(name, ds, c, w, voi=-1):
        ds.save_as(made(name))
        case(name, made(name), "numpy", "lossless")
        write_grey(name, linear_window(modality_values(ds, ds.pixel_array), c, w), voi, c, w)

    # The first and the last entry of a 16-bit table, signed (with the rescale) and unsigned.
    ds = pydicom.dcmread(ct)
    arr = ds.pixel_array.copy()
    arr[0, :4] = [-32768, 32767, -1, 0]
    ds.PixelData = arr.astype("<i2").tobytes()
    save("model-signed-extremes", ds, -1024.0, 65536.0)
    ds = pydicom.dcmread(ct)
    arr = ds.pixel_array.astype(np.int64)
    arr[0, :3] = [0, 65535, 32768]
    ds.PixelRepresentation = 0
    del ds.RescaleSlope, ds.RescaleIntercept
    ds.PixelData = arr.astype("<u2").tobytes()
    save("model-unsigned-extremes", ds, 32768.0, 65536.0)
    # Signed values in odd bits that do not start at bit 0, in 16 and in 8 bits allocated.
    values = stored_bits(ct, "model-bits-stored-13-high-bit-14-signed", 13, 14, True)
    write_grey("model-bits-stored-13-high-bit-14-signed", linear_window(values, 40.0, 400.0), -1, 40.0, 400.0)
    values = stored_bits(ct, "model-8-bit-6-signed", 6, 6, True, allocated=8, spread=True)
    write_grey("model-8-bit-6-signed", linear_window(values, -1030.0, 40.0), -1, -1030.0, 40.0)
    # MONOCHROME1 with the shape that accounts for it: inverted once.
    ds = pydicom.dcmread(ct)
    ds.PhotometricInterpretation = "MONOCHROME1"
    ds.PresentationLUTShape = "INVERSE"
    ds.save_as(made("model-monochrome1-inverse"))
    write_grey("model-monochrome1-inverse", 255 - linear_window(modality_values(ds, ds.pixel_array), 40.0, 400.0),
               -1, 40.0, 400.0)
    # A rescale to fractions, and one that turns the values round (in the window of their range).
    ds = pydicom.dcmread(ct)
    ds.RescaleSlope, ds.RescaleIntercept = "0.37", "-12.6"
    save("model-rescale-fractional", ds, 300.0, 500.0)
    ds = pydicom.dcmread(ct)
    ds.RescaleSlope, ds.RescaleIntercept = -2, 100
    values = modality_values(ds, ds.pixel_array)
    lo, hi = float(values.min()), float(values.max())
    save("model-rescale-negative", ds, (lo + hi) / 2, hi - lo, voi=-2)
    # A window of width 1: a threshold, with no values between its limits.
    save("model-threshold", pydicom.dcmread(ct), 40.0, 1.0)
    # An overlay plane, which DCMTK draws white into its rendering.
    ds = pydicom.dcmread(ct)
    bits = np.zeros((ds.Rows, ds.Columns), np.uint8)
    bits[20:40, 10:100] = 1
    ds.add_new(0x60000010, "US", ds.Rows)
    ds.add_new(0x60000011, "US", ds.Columns)
    ds.add_new(0x60000040, "CS", "G")
    ds.add_new(0x60000050, "SS", [1, 1])
    ds.add_new(0x60000100, "US", 1)
    ds.add_new(0x60000102, "US", 0)
    ds.add_new(0x60003000, "OW", np.packbits(bits.ravel(), bitorder="little").tobytes())
    ds.save_as(made("model-overlay"))
    grey = linear_window(modality_values(ds, ds.pixel_array), 40.0, 400.0)
    write_grey("model-overlay", np.where(bits == 1, 255, grey), -1, 40.0, 400.0)


def make_unshowable(ct, ct_ds):
    """Files the viewer cannot show, each for one reason: message-REASON.dcm."""
    shutil.copy(sample("rtplan.dcm"), made("message-no-image"))
    shutil.copy(sample("test-SR.dcm"), made("message-report"))
    # Its 250-byte codestream ends in the middle of the first tile.
    shutil.copy(sample("JPEG2000-embedded-sequence-delimiter.dcm"), made("message-cut-j2k"))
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
    # Bits that do not fit in the bits allocated: more stored, or a high bit past them.
    for name, stored, high in (("message-bits-stored-over-allocated", 17, 15), ("message-high-bit-over-allocated", 16, 16)):
        odd = pydicom.dcmread(ct)
        odd.BitsStored, odd.HighBit = stored, high
        odd.save_as(made(name))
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
    # An element before the pixels that claims 2 GB in a file of 40 kB: the reader asks for the
    # memory and is refused, and the file, not the memory, is what is wrong.
    huge = pydicom.dcmread(ct)
    huge.add_new(0x00091010, "OB", b"\x5a" * 8)
    huge.add_new(0x00090010, "LO", "DAMAGED")
    path = made("message-huge-length")
    huge.save_as(path, write_like_original=False)
    data = bytearray(open(path, "rb").read())
    at = data.index(b"\x09\x00\x10\x10OB\x00\x00")
    data[at + 8:at + 12] = (0x7FFFFFF0).to_bytes(4, "little")
    open(path, "wb").write(bytes(data))


if __name__ == "__main__":
    main()
