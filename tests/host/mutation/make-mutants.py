#!/usr/bin/python3
"""Hostile DICOM files for the viewer's mutation run, made from sample files by seeded mutations:
bits flipped, files cut at element boundaries, lengths set huge or odd, sequences nested deep,
undefined lengths left open, the transfer syntax swapped and fragments lost. The same seed and the
same samples give the same files.

make-mutants.py OUTDIR COUNT SEED SAMPLE_DIR...

Writes OUTDIR/NNNNN.dcm and OUTDIR/manifest.tsv, one line a file:
name <TAB> declared image bytes <TAB> expected outcome ("any") <TAB> sample <TAB> what was done
"""
import os
import random
import struct
import sys

MAX_SAMPLE_BYTES = 1 << 20  # larger samples would make the run slow, not harder
MAX_WALK_DEPTH = 100

# Transfer syntaxes a swapped file may claim, the unknown and the private among them.
SYNTAXES = [
    b"1.2.840.10008.1.2", b"1.2.840.10008.1.2.1", b"1.2.840.10008.1.2.2", b"1.2.840.10008.1.2.1.99",
    b"1.2.840.10008.1.2.5", b"1.2.840.10008.1.2.4.50", b"1.2.840.10008.1.2.4.51", b"1.2.840.10008.1.2.4.57",
    b"1.2.840.10008.1.2.4.70", b"1.2.840.10008.1.2.4.80", b"1.2.840.10008.1.2.4.81", b"1.2.840.10008.1.2.4.90",
    b"1.2.840.10008.1.2.4.91", b"1.2.840.10008.1.2.4.100", b"1.2.840.10008.1.2.4.201", b"1.2.3.4.5.6.7",
    b"", b"1.2.840.10008.1.2.1\x00garbage",
]
HUGE_LENGTHS = [0xFFFFFFFE, 0xFFFFFFF0, 0x7FFFFFFF, 0x80000000, 0x10000000, 0x00FFFFFF, 0xFFFFFFFD]
IMPLICIT, EXPLICIT_LE, EXPLICIT_BE = b"1.2.840.10008.1.2", b"1.2.840.10008.1.2.1", b"1.2.840.10008.1.2.2"
LONG_VRS = {b"OB", b"OD", b"OF", b"OL", b"OV", b"OW", b"SQ", b"SV", b"UC", b"UN", b"UR", b"UT", b"UV"}
UNDEFINED = 0xFFFFFFFF
# Value representations of the elements an image needs, for implicit files (where no VR is written).
IMPLICIT_VRS = {0x00280010: b"US", 0x00280011: b"US", 0x00280100: b"US", 0x00280101: b"US", 0x00280102: b"US",
                0x00280103: b"US", 0x00280002: b"US", 0x00280006: b"US", 0x7FE00010: b"OW"}


class Element:
    """Where one element sits in the file: its header, its value and its nesting depth."""

    def __init__(self, start, tag, vr, length_at, length_size, value_at, length, depth, big):  # noqa: PLR0913
        self.start, self.tag, self.vr = start, tag, vr
        self.length_at, self.length_size, self.value_at = length_at, length_size, value_at
        self.length, self.depth, self.big = length, depth, big


def dataset_start(data):
    """Offset and encoding of the data set: after the meta group when there is one."""
    if len(data) >= 132 and data[128:132] == b"DICM":
        pos, syntax = 132, EXPLICIT_LE
        while pos + 8 <= len(data):
            group, elem = struct.unpack_from("<HH", data, pos)
            if group != 2:
                break
            vr = data[pos + 4:pos + 6]
            if vr in LONG_VRS:
                (length,) = struct.unpack_from("<I", data, pos + 8)
                value = pos + 12
            else:
                (length,) = struct.unpack_from("<H", data, pos + 6)
                value = pos + 8
            if elem == 0x0010:
                syntax = bytes(data[value:value + length]).rstrip(b"\x00 ")
            pos = value + length
        return 132, pos, syntax
    # No meta header: explicit when the first element carries a VR.
    vr = data[4:6]
    if vr.isalpha() and vr.isupper():
        big = struct.unpack_from("<H", data, 0)[0] > 0x00FF
        return None, 0, EXPLICIT_BE if big else EXPLICIT_LE
    return None, 0, IMPLICIT


def walk(data, pos, end, explicit, big, depth, out, in_meta=False):
    """Every element from pos up to end (or to an item's or sequence's delimiter) in order of the file."""
    order = ">" if big else "<"
    if depth > MAX_WALK_DEPTH:
        return end  # what is nested deeper is left as it is
    while pos + 8 <= end:
        group, elem = struct.unpack_from(order + "HH", data, pos)
        tag = (group << 16) | elem
        if group == 0xFFFE:  # item, item delimiter, sequence delimiter
            (length,) = struct.unpack_from(order + "I", data, pos + 4)
            out.append(Element(pos, tag, b"", pos + 4, 4, pos + 8, length, depth, big))
            pos += 8
            if elem in (0xE00D, 0xE0DD):
                return pos
            if length == UNDEFINED:
                pos = walk(data, pos, end, explicit, big, depth + 1, out)
            else:
                walk(data, pos, min(end, pos + length), explicit, big, depth + 1, out)
                pos += length
            continue
        if explicit:
            vr = bytes(data[pos + 4:pos + 6])
            if vr in LONG_VRS:
                if pos + 12 > end:
                    return end
                (length,) = struct.unpack_from(order + "I", data, pos + 8)
                length_at, length_size, value_at = pos + 8, 4, pos + 12
            else:
                (length,) = struct.unpack_from(order + "H", data, pos + 6)
                length_at, length_size, value_at = pos + 6, 2, pos + 8
        else:
            (length,) = struct.unpack_from(order + "I", data, pos + 4)
            vr = IMPLICIT_VRS.get(tag, b"SQ" if length == UNDEFINED else b"")
            length_at, length_size, value_at = pos + 4, 4, pos + 8
        out.append(Element(pos, tag, vr, length_at, length_size, value_at, length, depth, big))
        if length == UNDEFINED:
            pos = walk(data, value_at, end, explicit, big, depth + 1, out)
        elif vr == b"SQ" or (not explicit and vr == b"" and is_implicit_sequence(data, value_at, length, big)):
            walk(data, value_at, min(end, value_at + length), explicit, big, depth + 1, out)
            pos = value_at + length
        else:
            pos = value_at + length
    return pos


def is_implicit_sequence(data, at, length, big):
    return length >= 8 and data[at:at + 4] == (b"\xfe\xff\x00\xe0" if big else b"\xfe\xff\x00\xe0")


def elements(data):
    """The meta group's and the data set's elements, or only the meta group's for a deflated set."""
    meta, body, syntax = dataset_start(data)
    out = []
    if meta is not None:
        walk(data, meta, body, True, False, 0, out)
    if syntax == b"1.2.840.10008.1.2.1.99":
        return out, body, syntax
    try:
        walk(data, body, len(data), syntax != IMPLICIT, syntax == EXPLICIT_BE, 0, out)
    except struct.error:
        pass
    return out, body, syntax


def put_length(data, e, value):
    order = ">" if e.big else "<"
    if e.length_size == 2:
        struct.pack_into(order + "H", data, e.length_at, value & 0xFFFF)
    else:
        struct.pack_into(order + "I", data, e.length_at, value & 0xFFFFFFFF)


def declared_image_bytes(data, els):
    """Rows x columns x frames x samples x bits allocated / 8, as the (mutated) file declares them."""
    values = {}
    for e in els:
        if e.depth == 0 and e.tag in (0x00280002, 0x00280010, 0x00280011, 0x00280100) and e.length == 2:
            values[e.tag] = struct.unpack_from(">H" if e.big else "<H", data, e.value_at)[0]
        elif e.depth == 0 and e.tag == 0x00280008 and 0 < e.length < 16:
            text = bytes(data[e.value_at:e.value_at + e.length]).strip(b"\x00 ")
            values[e.tag] = int(text) if text.isdigit() else 1
    return (values.get(0x00280010, 0) * values.get(0x00280011, 0) * max(values.get(0x00280008, 1), 1) *
            max(values.get(0x00280002, 1), 1) * max(values.get(0x00280100, 8), 1) // 8)


def flip_bits(rng, data, els, body):
    n = rng.choice([1, 1, 2, 4, 8, 32])
    # Most flips land in the header and the elements, where a flip changes how the file is read.
    pixel = next((e.value_at for e in els if e.tag == 0x7FE00010 and e.depth == 0), len(data))
    where = []
    for _ in range(n):
        hi = pixel if rng.random() < 0.8 and pixel > 128 else len(data)
        at = rng.randrange(128 if hi > 128 else 0, hi)
        data[at] ^= 1 << rng.randrange(8)
        where.append(at)
    return "%d bits flipped at %s" % (n, ",".join(str(w) for w in sorted(where)[:6]))


def cut(rng, data, els, body):
    e = rng.choice(els)
    at = rng.choice([e.start, e.value_at, e.start + rng.randrange(1, 8)])
    del data[at:]
    return "cut at %d (element %08x)" % (at, e.tag)


def set_length(rng, data, els, body):
    e = rng.choice([x for x in els if x.tag != 0xFFFEE00D and x.tag != 0xFFFEE0DD] or els)
    remaining = len(data) - e.value_at
    choice = rng.choice(["huge", "huge", "odd", "one more", "one less", "past end", "zero", "undefined"])
    value = {"huge": rng.choice(HUGE_LENGTHS), "odd": e.length | 1 if e.length != UNDEFINED else 3,
             "one more": e.length + 1, "one less": max(e.length - 1, 0), "past end": remaining + 2,
             "zero": 0, "undefined": UNDEFINED}[choice]
    put_length(data, e, value)
    return "length of %08x (%s) %d -> %d (%s)" % (e.tag, e.vr.decode("latin-1"), e.length, value & 0xFFFFFFFF, choice)


def nest_deep(rng, data, els, body, syntax):
    """A private sequence nested deep, inserted in tag order (before group 0x0009's successors)."""
    if syntax not in (EXPLICIT_LE, IMPLICIT):
        return None
    depth = rng.choice([64, 1000, 5000, 20000])
    explicit = syntax == EXPLICIT_LE
    defined = rng.random() < 0.3
    creator = struct.pack("<HH", 9, 0x10) + ((b"LO" + struct.pack("<H", 8)) if explicit else struct.pack("<I", 8))
    creator += b"HOSTILE "
    head = struct.pack("<HH", 9, 0x1001) + ((b"SQ\x00\x00") if explicit else b"")
    if defined:
        # Defined lengths all the way down: each sequence holds one item holding the next sequence.
        headers, inner = [], 0
        for _ in range(depth):
            headers.append(head + struct.pack("<I", 8 + inner) + struct.pack("<HHI", 0xFFFE, 0xE000, inner))
            inner += len(head) + 4 + 8
        nested = b"".join(reversed(headers))
    else:
        opening = head + struct.pack("<I", UNDEFINED) + struct.pack("<HHI", 0xFFFE, 0xE000, UNDEFINED)
        closing = struct.pack("<HHI", 0xFFFE, 0xE00D, 0) + struct.pack("<HHI", 0xFFFE, 0xE0DD, 0)
        left_open = rng.random() < 0.3
        nested = opening * depth + (b"" if left_open else closing * depth)
    at = next((e.start for e in els if e.depth == 0 and e.start >= body and e.tag > 0x00090010), len(data))
    data[at:at] = creator + nested
    return "sequence nested %d deep (%s) at %d" % (depth, "defined lengths" if defined else "undefined lengths", at)


def leave_open(rng, data, els, body):
    """An undefined length with its delimiter gone, or an element given an undefined length."""
    delimiters = [e for e in els if e.tag in (0xFFFEE00D, 0xFFFEE0DD)]
    if delimiters and rng.random() < 0.6:
        e = rng.choice(delimiters)
        del data[e.start:e.start + 8]
        return "delimiter %08x at %d removed" % (e.tag, e.start)
    candidates = [e for e in els if e.length_size == 4 and e.tag >> 16 != 0xFFFE] or els
    e = rng.choice(candidates)
    put_length(data, e, UNDEFINED)
    return "element %08x given an undefined length" % e.tag


def swap_syntax(rng, data, els, body):
    e = next((x for x in els if x.tag == 0x00020010), None)
    if e is None:
        return None
    uid = rng.choice(SYNTAXES)
    value = uid + (b"\x00" if len(uid) % 2 else b"")
    data[e.value_at:e.value_at + e.length] = value
    put_length(data, e, len(value))
    fixed = rng.random() < 0.7
    group_length = next((x for x in els if x.tag == 0x00020000), None)
    if fixed and group_length is not None and group_length.length == 4:
        old = struct.unpack_from("<I", data, group_length.value_at)[0]
        struct.pack_into("<I", data, group_length.value_at, (old + len(value) - e.length) & 0xFFFFFFFF)
    return "transfer syntax -> %s%s" % (uid.decode("latin-1"), "" if fixed else " (group length left)")


def lose_fragment(rng, data, els, body):
    pixel = next((e for e in els if e.tag == 0x7FE00010 and e.length == UNDEFINED), None)
    if pixel is None:
        return None
    items = [e for e in els if e.start > pixel.start and e.tag == 0xFFFEE000 and e.depth == pixel.depth + 1]
    if not items:
        return None
    e = rng.choice(items)
    how = rng.choice(["dropped", "cut", "emptied", "offset table wrong"])
    if how == "dropped":
        del data[e.start:e.value_at + e.length]
    elif how == "cut" and e.length > 4:
        keep = rng.randrange(0, e.length)
        del data[e.value_at + keep:e.value_at + e.length]
        put_length(data, e, keep)
    elif how == "offset table wrong" and items[0].length >= 4:
        struct.pack_into("<I", data, items[0].value_at, rng.choice([0xFFFFFFF0, 3, 1 << 24]))
    else:
        how = "emptied"
        del data[e.value_at:e.value_at + e.length]
        put_length(data, e, 0)
    return "fragment at %d %s" % (e.start, how)


def damage_pixels(rng, data, els, body):
    """The pixel data's own bytes damaged, the file's structure left whole: what a decoder meets."""
    fragments = [e for e in els if e.tag == 0xFFFEE000 and e.length not in (0, UNDEFINED)
                 and any(p.tag == 0x7FE00010 and p.length == UNDEFINED and p.start < e.start for p in els)]
    native = [e for e in els if e.tag == 0x7FE00010 and e.length not in (0, UNDEFINED)]
    target = rng.choice(fragments[1:] or fragments or native or [None])
    if target is None:
        return None
    end = min(len(data), target.value_at + target.length)
    if end <= target.value_at:
        return None
    how = rng.choice(["bits flipped", "bytes overwritten", "bytes zeroed", "markers"])
    at = rng.randrange(target.value_at, end)
    run = min(end - at, rng.choice([1, 4, 64, 1024]))
    if how == "bits flipped":
        for _ in range(rng.choice([1, 4, 16])):
            data[rng.randrange(target.value_at, end)] ^= 1 << rng.randrange(8)
    elif how == "bytes overwritten":
        data[at:at + run] = bytes(rng.randrange(256) for _ in range(run))
    elif how == "bytes zeroed":
        data[at:at + run] = bytes(run)
    else:  # JPEG and JPEG 2000 markers where the stream does not expect them
        marker = rng.choice([b"\xff\xd9", b"\xff\xd8", b"\xff\xc4", b"\xff\xdd\x00\x00", b"\xff\x4f\xff\x51", b"\xff\xff"])
        data[at:at + len(marker)] = marker[:end - at]
    return "pixel data at %d: %s (%d bytes)" % (at, how, run)


MUTATIONS = [flip_bits, cut, set_length, nest_deep, leave_open, swap_syntax, lose_fragment, damage_pixels,
             damage_pixels]


def mutate(rng, original):
    data = bytearray(original)
    els, body, syntax = elements(bytes(data))
    if not els:
        return data, flip_bits(rng, data, [], body)
    steps = []
    for _ in range(rng.choice([1, 1, 1, 2, 3])):
        for _attempt in range(8):
            m = rng.choice(MUTATIONS)
            try:
                done = m(rng, data, els, body, syntax) if m is nest_deep else m(rng, data, els, body)
            except (struct.error, IndexError, ValueError):
                done = None  # an earlier step left what this one reads inconsistent: try another
            if done:
                steps.append(done)
                break
        # Later steps see the file as the earlier ones left it.
        try:
            els, body, syntax = elements(bytes(data))
        except (struct.error, IndexError, ValueError):
            els = []
        if not els:
            break
    return data, "; ".join(steps)


def samples(dirs):
    found = []
    for d in dirs:
        for name in sorted(os.listdir(d)):
            path = os.path.join(d, name)
            if name.lower().endswith(".dcm") and os.path.isfile(path) and 132 <= os.path.getsize(path) <= MAX_SAMPLE_BYTES:
                found.append(path)
    return found


def main():
    out, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    sources = samples(sys.argv[4:])
    os.makedirs(out, exist_ok=True)
    rng = random.Random(seed)
    contents = {path: open(path, "rb").read() for path in sources}
    with open(os.path.join(out, "manifest.tsv"), "w", encoding="utf-8", newline="\n") as manifest:
        for i in range(count):
            source = sources[i % len(sources)]
            data, what = mutate(rng, contents[source])
            name = "%05d.dcm" % i
            with open(os.path.join(out, name), "wb") as f:
                f.write(data)
            try:
                declared = declared_image_bytes(bytes(data), elements(bytes(data))[0])
            except (struct.error, IndexError, ValueError):
                declared = 0
            what = "".join(c if " " <= c < "\x7f" else "?" for c in what)
            manifest.write("%s\t%d\tany\t%s\t%s\n" % (name, declared, os.path.basename(source), what))
    print("mutants: %d files from %d samples (seed %d) in %s" % (count, len(sources), seed, out))


if __name__ == "__main__":
    main()
