#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (all but the setup reader's,
whose seeds are setup files): valid inputs of each kind, and a few cut short,
garbled or out of range. The files are committed; run this again after a
change here and commit what it wrote. Each target's comment at its top
describes its input."""

import math
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write_corpus(target, seeds):
    folder = os.path.join(HERE, "corpus", target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


# --- curve memories: a byte that chooses kind and situation, then the file ---

def choice(kind, linked=False, stage=1, equalizer=1):
    return bytes([kind | (8 if linked else 0) | ((stage - 1) << 4) | ((equalizer - 1) << 6)])


def lines(values, end=b"\r\n"):
    return b"".join(v.encode("latin-1") + end for v in values)


def single(value):
    """A single in the writer's form: at most 7 significant digits."""
    text = "%.7G" % value
    if "E" in text:
        mantissa, exponent = text.split("E")
        if "." in mantissa:
            mantissa = mantissa.rstrip("0").rstrip(".")
        text = "%sE%s%02d" % (mantissa, exponent[0], abs(int(exponent)))
    elif "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def curve(points, depth):
    return [single(-depth * (0.5 - 0.5 * math.cos(2 * math.pi * i / (points - 1)))) for i in range(points)]


def curve_memory_seeds():
    sif_head = ["1", "2", "0", "10", "400", "-6"]
    return {
        "spectral_graphic": choice(0, equalizer=2) + lines(curve(115, 24.0)),
        "graphic_equalizer_linked": choice(1, linked=True) + lines(str(b * 2) for b in range(20)),
        "spectral_inverse": choice(2, stage=2) + lines(sif_head + curve(460, 40.0)),
        "hi_res_older_forms": choice(3, stage=4) + lines(
            [".25", "-.5", " 91", "1E-05", "-3.5E+01", "0", "-60"] + curve(453, 60.0)),
        "graphic_filter": choice(4, stage=3) + lines(str(40 - 2 * b) for b in range(20)),
        "kind_out_of_range_lf": choice(6) + lines(["-1.5", "-3", "-4.25"], b"\n"),
        "spectral_inverse_short": choice(2) + lines(["0", "1", "2"]),
        "graphic_filter_faulty_line": choice(4) + lines(["1", "2", "3", "4", "abc", "6"]),
        "graphic_equalizer_too_big": choice(1, equalizer=2) + lines(["5", "40000", "7"]),
        "hi_res_beyond_single": choice(3) + lines(["-1", "1E+39", "-2"]),
        "largest_singles": choice(3) + lines(["3.402823E+38", "-3.402823E+38", "1.401298E-45"]),
        "empty_file": choice(0),
    }


# --- unit replies: a byte that chooses the procedure, then the answers ---

def answer(data, errors=0, pace=0):
    return bytes([errors | (pace << 2)]) + struct.pack("<H", len(data)) + data


def status_head(tag, meters=(0,) * 6, status=0, overload=0, slots=(0,) * 4, overload_bits=(0,) * 10):
    head = tag + b"".join(struct.pack("<H", m) for m in meters)
    head += struct.pack("<HH", status, overload)
    head += b"".join(struct.pack("<H", s) for s in slots)
    head += bytes(8)
    for pair in range(5):  # each pair of slots goes high slot first
        head += bytes([overload_bits[2 * pair + 1], overload_bits[2 * pair]])
    assert len(head) == 45
    return head


def status_block(**fields):
    return status_head(b"!MG", **fields) + b"\r"


SOME_STATUS = dict(meters=(100, 200, 0x8123, 400, 20675, 0xFFFF), status=0x0001, overload=0x4000,
                   slots=(1, 2, 3, 0xFC78), overload_bits=(1, 2, 4, 8, 15, 0xF0, 0xFF, 0, 3, 12))
HELLO, VERSION, STATUS, STATUS_POLL, EQ_POLL, DOWNLOAD = range(6)
POLL_BEFORE = 8
STARTED_11K = 16


def unit_reply_seeds():
    ok = answer(b"!OK")
    return {
        "command_ok": bytes([HELLO]) + ok,
        "command_retry_then_ok": bytes([HELLO]) + answer(b"!RT") + ok,
        "command_silent": bytes([HELLO]),
        "command_garbled": bytes([HELLO]) + answer(b"OK!") + answer(b"!O") + answer(b"xRTx") + answer(b"!OK", pace=1),
        "command_line_errors": bytes([HELLO]) + answer(b"!OK", errors=1) + answer(b"!OK", errors=3),
        "command_after_poll": bytes([HELLO | POLL_BEFORE]) + answer(status_block(**SOME_STATUS)) + ok,
        "version_ok": bytes([VERSION]) + answer(b"!VER102331"),
        "version_older_firmware": bytes([VERSION]) + answer(b"!VER102330"),
        "version_garbled": bytes([VERSION]) + answer(b"!VER1x2331") + answer(b"!VE") + answer(b"!VER10233")
        + answer(b"!VER102 3.") + answer(b"!VER102331", pace=2),
        "status_ok": bytes([STATUS]) + answer(status_block(**SOME_STATUS)),
        "status_cut_short": bytes([STATUS]) + answer(status_block(**SOME_STATUS)[:30])
        + answer(status_block(status=0x200)),
        "status_poll": bytes([STATUS_POLL]) + answer(status_block(**SOME_STATUS))
        + answer(status_block(meters=(0xFFFF,) * 6, status=0xFFFF, overload=0xFFFF, slots=(0xFFFF,) * 4,
                              overload_bits=(0xFF,) * 10)),
        "status_poll_flag_change": bytes([STATUS_POLL | STARTED_11K]) + answer(status_block(status=0x200))
        + answer(b"!OK") + answer(status_block(status=0)) + answer(b"!OK")
        + answer(status_block(status=0x200), pace=3),
        "status_poll_wrong_tag_and_errors": bytes([STATUS_POLL | POLL_BEFORE])
        + answer(b"!EG" + status_block()[3:]) + answer(status_block(), errors=1) + answer(status_block(), errors=3),
        "status_poll_trickle": bytes([STATUS_POLL]) + answer(status_block(**SOME_STATUS), pace=1),
        "eq_poll": bytes([EQ_POLL]) + answer(b"!EG" + struct.pack("<HH", 0x1234, 0xFFFF) + b"\r")
        + answer(b"!EG\x00\x00\x00\x80\r"),
        "eq_poll_short_then_wrong": bytes([EQ_POLL | POLL_BEFORE]) + answer(b"!EG\x01\x02") + answer(b"!MG\x01\x02\x03\x04\r"),
        "download_ok": bytes([DOWNLOAD]) + ok * 17,
        "download_retries": bytes([DOWNLOAD | POLL_BEFORE]) + answer(status_block()) + answer(b"!RT") + answer(b"R")
        + ok * 17,
        "download_gives_up": bytes([DOWNLOAD]) + ok * 3 + answer(b"!NO") * 5,
    }


# --- long replies: a byte that chooses the poll and situation, then the answers ---

COEF, SPECTRUM, SIF, BY_TURNS = range(4)
TRACE_SELECT = 4     # times 0..3
STAGE = 16           # times stage - 1
STARTED_11K_LONG = 64
REPLY_PENDING = 128


def coefficient_reply(block_byte, samples, **fields):
    body = b"".join(struct.pack(">i", s)[1:] for s in samples)
    body = body.ljust(768, b"\0")
    return status_head(b"!CV", **fields) + bytes([block_byte]) + body + b"\r"


def spectrum_reply(tag, frame, **fields):
    return status_head(tag, **fields) + bytes(frame).ljust(1024, b"\0") + b"\r"


def ramp(start, step):
    return [(start + step * i) % 256 for i in range(1024)]


def long_reply_seeds():
    wave = [int(8388607 * math.sin(i / 9.0)) for i in range(256)]
    extremes = [8388607, -8388608, 1, -1, 0] * 51 + [0x7FFFFF]
    return {
        "coefficient_blocks": bytes([COEF]) + b"".join(
            answer(coefficient_reply(b, wave, **SOME_STATUS)) for b in range(4)),
        "coefficient_block_number_high_bits": bytes([COEF | STAGE * 3])
        + answer(coefficient_reply(0xFF, extremes)) + answer(coefficient_reply(0xE1, wave)),
        "coefficient_cut_short": bytes([COEF | STAGE]) + answer(coefficient_reply(1, wave)[:500])
        + answer(coefficient_reply(2, wave), pace=3),
        "coefficient_wrong_tag": bytes([COEF | REPLY_PENDING])
        + answer(b"!SY" + coefficient_reply(0, wave)[3:]) + answer(coefficient_reply(0, extremes), errors=2),
        "spectrum_both_traces": bytes([SPECTRUM | TRACE_SELECT * 2])
        + answer(spectrum_reply(b"!SB", ramp(0, 1), overload=0x4000))
        + answer(spectrum_reply(b"!SY", ramp(255, -1), overload=0xC000)),
        "spectrum_flag_change": bytes([SPECTRUM | STARTED_11K_LONG | TRACE_SELECT * 1])
        + answer(spectrum_reply(b"!SY", ramp(1, 1), status=0x200)) + answer(b"!OK")
        + answer(spectrum_reply(b"!SY", ramp(2, 1), status=0)) + answer(b"!OK"),
        "coefficient_flag_change": bytes([COEF | STARTED_11K_LONG]) + answer(coefficient_reply(0, wave, status=0x200))
        + answer(b"!OK") + answer(coefficient_reply(1, wave)),
        "spectrum_trickle": bytes([SPECTRUM | TRACE_SELECT * 1]) + answer(spectrum_reply(b"!SY", ramp(7, 3)), pace=3),
        "spectrum_cut_short_and_errors": bytes([SPECTRUM | REPLY_PENDING])
        + answer(spectrum_reply(b"!SB", ramp(0, 5))[:1069]) + answer(spectrum_reply(b"!SB", ramp(0, 5)), errors=1)
        + answer(spectrum_reply(b"!SB", ramp(0, 5)), errors=3),
        "sif_yellow": bytes([SIF]) + answer(spectrum_reply(b"!SY", ramp(100, 1), overload=0x8000))
        + answer(spectrum_reply(b"!SY", [208, 0, 255, 23] * 256)),
        # Each poll in turn meets the reply the one before it asked for.
        "polls_by_turns": bytes([BY_TURNS | TRACE_SELECT * 2]) + answer(status_block(**SOME_STATUS))
        + answer(b"!EG\x10\x00\x20\x00\r") + answer(coefficient_reply(0, wave))
        + answer(spectrum_reply(b"!SB", ramp(0, 1))) + answer(spectrum_reply(b"!SY", ramp(9, 1)))
        + answer(coefficient_reply(1, wave)) + answer(status_block(status=0x200)),
        "sif_blue_and_wrong_tag": bytes([SIF | REPLY_PENDING]) + answer(spectrum_reply(b"!SB", ramp(0, 2)))
        + answer(spectrum_reply(b"!CV", ramp(0, 2))),
    }


# --- firmware files: product, length offset, then the file's start ---

EXACT = 128  # 262016 + 128 = 262144, the image alone


def firmware(product, offset, header):
    return bytes([product, offset]) + header


def firmware_file_seeds():
    velq = b"VELQ Firmware Version 3.31\r\n"
    return {
        "velq_image_alone": firmware(1, EXACT, velq + bytes(range(64))),
        "velq_full_lead_in": firmware(1, EXACT + 40, velq.ljust(40, b"\0") + bytes(range(256))),
        "velq_one_byte_long": firmware(1, EXACT + 41, velq),
        "velq_one_byte_short": firmware(1, EXACT - 1, velq),
        "kyvo_lower_case": firmware(0, EXACT + 20, b"kyvo2 firmware version 4.02"),
        "velq_file_for_kyvo": firmware(0, EXACT, velq),
        "version_not_a_number": firmware(1, EXACT, b"VELQ Firmware Version x.31"),
        "one_blank_ahead": firmware(1, EXACT, b" VELQ Firmware Version 3.31"),
        "text_crosses_byte_40": firmware(1, EXACT, b" " * 25 + velq),
        "no_header": firmware(1, EXACT, b""),
    }


def main():
    write_corpus("curve_memory", curve_memory_seeds())
    write_corpus("unit_reply", unit_reply_seeds())
    write_corpus("long_reply", long_reply_seeds())
    write_corpus("firmware_file", firmware_file_seeds())


if __name__ == "__main__":
    main()
