#!/usr/bin/env python3
"""Writes the seed inputs of fuzz/corpus/<target>/seed-*: valid inputs of each
format, built from the layouts the engine reads. Reproducers of findings are
kept beside them as crash-* files and are never rewritten here."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def u16(v): return struct.pack('<H', v & 0xFFFF)
def u32(v): return struct.pack('<I', v & 0xFFFFFFFF)


def crc16_modbus(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def sum16(data, seed):
    s = seed
    for b in data:
        s = (s + b) & 0xFFFF
    return s


def write(target, name, data):
    d = os.path.join(HERE, 'corpus', target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, 'seed-' + name), 'wb') as f:
        f.write(bytes(data))


def prn_header(magic=0x5555, xdpi=720, ydpi=720, bpl=4, height=2, width=16, colors=4, bits=2, reserved=0xABCE):
    return (u32(magic) + u32(xdpi) + u32(ydpi) + u32(bpl) + u32(height) + u32(width) + u32(0) +
            u16(colors) + u16(bits) + u32(1) + u32(0) + u32(reserved) + u32(0))


def seeds_prn_header():
    raster = bytes((i * 37) & 0xFF for i in range(2 * 4 * 4))
    write('prn_header', 'native', b'\x01' + u16(0) + prn_header() + raster)
    write('prn_header', 'zelk-repeat', b'\x03' + u16(50) + prn_header(magic=0x6B6C657A) + raster)
    write('prn_header', 'abcd-single-dot', b'\x02' + u16(0) + prn_header(magic=0xABCD, bpl=2, bits=1) + raster[:16])
    byhx = bytearray(84)
    byhx[0:4] = u32(0x58485942)
    byhx[8:12] = u32(16)      # width
    byhx[12:16] = u32(2)      # height
    byhx[16:18] = u16(4)      # colours
    byhx[20:24] = u32(3)      # bits + 1
    byhx[24:28] = u32(720)
    byhx[28:32] = u32(720)
    byhx[36:40] = u32(4)      # bytes per line
    byhx[44:48] = u32(2)      # pass
    byhx[53] = 1
    write('prn_header', 'byhx', b'\x01' + u16(0) + bytes(byhx) + raster)
    write('prn_header', 'unknown-magic', b'\x01' + u16(0) + prn_header(magic=0x1234))


def seeds_print_data_header():
    write('print_data_header', 'native', prn_header(reserved=0))
    write('print_data_header', 'copies', prn_header(reserved=3))
    write('print_data_header', 'stacked', prn_header(reserved=0x80000000 | (100 << 16) | 4))
    write('print_data_header', 'zelk', prn_header(magic=0x6B6C657A, height=1000, width=7200, bpl=1800))


def para_reply(job, version, length, extra=None):
    r = bytearray(length)
    r[0] = 3
    r[1] = job & 0xFF
    r[3] = job >> 8
    if length > 85:
        r[84] = version & 0xFF
        r[85] = (version >> 8) & 0x3F
    for at, v in (extra or {}).items():
        if at < length:
            r[at] = v
    return bytes(r)


def new_reply_765():
    extra = {113: 85, 158: 200, 746: 0x53, 747: 0x50, 748: 1, 26: 53, 28: 180, 17: 2, 169: 1}
    return para_reply(1, 400, 765, extra)


def seeds_para_reply():
    write('para_reply', 'old', b'\x02' + para_reply(0, 300, 170))
    write('para_reply', 'store-old', b'\x00' + para_reply(0, 300, 170))
    write('para_reply', 'new-v330', b'\x01' + para_reply(1, 330, 170))
    write('para_reply', 'new-v335', b'\x01' + para_reply(1, 335, 236, {158: 170}))
    write('para_reply', 'new-v400', b'\x00' + new_reply_765())
    write('para_reply', 'new-v400-short', b'\x00' + new_reply_765()[:500])


def wave_block(entries):
    b = bytearray(6 + 12 * len(entries))
    b[2:4] = u16(len(b))
    b[4] = len(entries)
    for i, (t, temp) in enumerate(entries):
        e = 6 + 12 * i
        b[e] = t
        b[e + 1] = temp
        b[e + 2:e + 6] = bytes([1, 2, 3, 4])
    return bytes(b)


def seeds_net_reply():
    def reply(cmd, status=0, job=0, word4=0, word6=0, tail=b''):
        return bytes([cmd, job & 0xFF, status, job >> 8]) + u16(word4) + u16(word6) + tail
    write('net_reply', 'job-create-ok', b'\x02\x00' + reply(2))
    write('net_reply', 'job-create-fail', b'\x02\x00' + reply(2, status=1))
    write('net_reply', 'swath-ok', b'\x09\x04' + reply(9, word6=1, tail=u16(0) + u16(7)))
    write('net_reply', 'swath-cancel', b'\x09\x00' + reply(9, status=8, tail=u16(0) + u16(7)))
    write('net_reply', 'swath-too-wide', b'\x09\x00' + reply(9, status=6, tail=u16(0) + u16(7)))
    write('net_reply', 'swath-sn-error', b'\x00\x00' + reply(9, status=1, word6=3, tail=u16(0) + u16(7)))
    write('net_reply', 'debug-cancel', b'\x01\x00' + reply(1, word4=1))
    write('net_reply', 'print-end', b'\x12\x00' + reply(18))
    write('net_reply', 'get-para-new', b'\x03\x00' + new_reply_765())
    write('net_reply', 'get-para-old', b'\x10\x00' + para_reply(0, 300, 170)[:0] + bytes([16, 0, 0, 0]) + para_reply(0, 300, 170)[4:])
    cardef = bytearray(60)
    cardef[0] = 7
    cardef[4:6] = u16(0xABED)
    cardef[58:60] = u16(0xFFF0)
    write('net_reply', 'update-cardef', b'\x07\x00' + bytes(cardef))
    marker = bytes([221, 172, 0x4D, 0x48, 0x49, 0x54, 0x45, 0x4D, 0x5A, 0x6B, 0x71, 0x2E, 0x1F, 0x96, 0xA5, 0xC3])
    xyz = bytearray(152)
    xyz[0] = 7
    xyz[4:20] = marker
    write('net_reply', 'update-xyz', b'\x07\x00' + bytes(xyz))
    block = bytearray(248)
    block[0] = 7
    block[4:20] = marker
    block[20] = 3
    write('net_reply', 'update-mulhead', b'\x07\x00' + bytes(block))
    write('net_reply', 'update-moisture', b'\x07\x00' + bytes([7, 0, 0, 0, 236, 0, 128, 0]) + bytes(range(10)))
    write('net_reply', 'update-external', b'\x07\x00' + bytes([7, 0, 0, 0, 236, 0, 129, 0, 0, 0, 5]))
    wave = wave_block([(ord('G'), 25), (ord('E'), 30)])
    write('net_reply', 'wavetable', bytes([205, 0]) + bytes([205, 0, 0, 0]) + wave + bytes(4))


def seeds_wave_info():
    block = wave_block([(ord('G'), 25), (ord('E'), 30), (0x10, 1)])
    write('wave_info', 'three', bytes([47, 0]) + block)
    write('wave_info', 'text', bytes([47, 5]) + b'A$123' + block)
    full = wave_block([(0x21 + i % 90, i) for i in range(47)])
    write('wave_info', 'full', bytes([47, 0]) + full)
    write('wave_info', 'too-many', bytes([10, 0]) + full)


MAGIC = bytes([0x01, 0x9C, 0xAE, 0x1A])


def seeds_second_channel():
    area = bytes([198, ord('G'), 0, 0]) + MAGIC + u16(46) + u16(1) + u16(1) + bytes(66)
    write('second_channel', 'subcmd-done', b'\x00' + u16(46) + u32(len(area)) + u16(3000) + area)
    write('second_channel', 'subcmd-other', b'\x00' + u16(13) + u32(len(area)) + u16(10) + area)
    write('second_channel', 'subcmd-big-count', b'\x00' + u16(46) + u32(100000) + u16(3000) + area)
    dev = bytes([100, 0, 0, 0, 0, 0]) + u16(16) + bytes(2) + bytes(range(16))
    write('second_channel', 'dev-item', b'\x01' + bytes([(1 << 2) | 0]) + u16(512) + dev)
    write('second_channel', 'dev-item-122', b'\x01' + bytes([(8 << 2) | 0]) + u16(16) + bytes([122, 0, 0, 0, 0, 0, 1, 2, 3, 0]))
    para = bytes([161, 0, 0, 0]) + u32(100) + u32(8) + bytes(range(8))
    write('second_channel', 'para-item', b'\x01' + bytes([(0 << 2) | 1]) + u16(512) + para)
    lst = bytearray(4164)
    lst[0:4] = u32(107)
    lst[32:36] = u32(5)
    lst[64:69] = b'hello'
    lst[4160:4164] = u32(1)
    write('second_channel', 'lists', b'\x02' + bytes(lst) + u16(1400) + bytes([6 | (1 << 5)]) + u16(4) + b'\x01\x02\x03\x04' + bytes(range(56)))


def seeds_keypad_reply():
    write('keypad_reply', 'regs', u16(226) + b'\x01' + u16(8) + bytes([226, 0, 0, 0]) + bytes(range(16)))
    write('keypad_reply', 'pair-short', u16(225) + b'\x01' + u16(8) + bytes([225, 0, 0, 0]) + bytes(6))
    write('keypad_reply', 'write-read', u16(227) + b'\x00' + u16(28) + bytes([227, 0, 5, 0]) + bytes(56))


USB_SIG = [0xABCD, 0xEC38, 0xB92B, 0x7CAE, 0x9899, 0xC2F0, 0xDC35]


def usb_cmd_packets(message, seq=1):
    packets = (len(message) + 46) // 47
    out = []
    done = 0
    index = 0
    while done < len(message):
        remain = len(message) - done
        last = remain < 48
        take = remain if last else 47
        pos = 0xF008 if packets == 1 else (0xF002 if last else (0xF001 if index == 0 else 0xF004))
        h = USB_SIG + [0x0BAA, pos, seq, index, 47, packets, len(message) >> 16, len(message) & 0xFFFF]
        h.append(sum(h) & 0xFFFF)
        w = h + message[done:done + take] + [0] * (47 - take)
        w.append(sum(w) & 0xFFFF)
        out.append(b''.join(u16(x) for x in w))
        done += take
        index += 1
    return out


def seeds_usb_packets():
    msg = list(range(1, 60))
    pk = usb_cmd_packets(msg)
    stream = b''.join(u16(len(p)) + p for p in pk)
    write('usb_packets', 'stream', b'\x00' + u16(8192) + stream)
    cut = b''.join(p for p in pk)
    write('usb_packets', 'stream-chunks', b'\x00' + u16(100) + u16(30) + cut[:30] + u16(200) + cut[30:230] + u16(1000) + cut[230:])
    write('usb_packets', 'garbage-then-packet', b'\x00' + u16(8192) + u16(20 + len(pk[0])) + bytes(20) + pk[0])
    write('usb_packets', 'words', b'\x01' + bytes(6) + pk[0])
    write('usb_packets', 'roundtrip', b'\x02\x40' + b''.join(u16(x * 7) for x in range(120)))


def seeds_white_func():
    names = ['printmode', 'wcset', 'wcseq', 'wmulpass', 'emptypass', 'whiteper', 'varnishper', 'glueper',
             'cutdots'] + ['w_colorarr%d' % i for i in range(1, 7)] + [
        'channel', 'ysame', 'yhome', 'twoheadv', 'Head1InsideVertoffset', 'Head2InsideVertoffset', 'xoffset',
        'yoffset', 'uvoffset', 'printmode_2', 'HighPass', 'vmulpass', 'gmulpass']
    doc = '{\n' + ',\n'.join('\t"%s":\t%d' % (n, i) for i, n in enumerate(names)) + '\n}'
    write('white_func', 'full', bytes([15]) + u32(3) + doc.encode())
    write('white_func', 'old-members', bytes([10]) + u32(2) + ('{' + ','.join('"%s":1' % n for n in names[:23]) + '}').encode())
    write('white_func', 'odd-values', bytes([0]) + u32(1) + b'{"printmode":"x","WCSET":2.75,"wcseq":1e300,"channel":[1],"channel":4,"ysame":-1e20}')
    write('white_func', 'array', bytes([1]) + u32(1) + b'[1,2,3]')
    write('white_func', 'empty', bytes([1]) + u32(1))


def sig_words(words):
    return b''.join(u16(w) for w in words)


PFG_A = [988, 8721, 766, 1, 4562, 47, 758, 8765]
PFG_B = [34565, 56, 563, 8765, 3536, 34, 356, 289]
NP_D = [34565, 56, 563, 8765, 3536, 34, 356, 999]
NP_C = [111, 8721, 766, 1, 4562, 47, 758, 8765]


def seeds_parameter_files():
    pfg = bytearray(4328)
    pfg[4:20] = sig_words(PFG_A)
    pfg[4312:4328] = sig_words(PFG_B)
    pfg[2068 + 4:2068 + 24] = b'A' * 20      # address text without its end
    pfg[20 + 32:20 + 34] = u16(ord('E') << 8 | 1)
    s = sum16(bytes(4) + bytes(pfg[4:4324]), 0xABCC)
    pfg[0:4] = u32(s)
    write('parameter_files', 'pfg', bytes([0, 0]) + u16(0) + bytes(pfg))
    fmt1 = bytearray(pfg)
    fmt1[4258:4260] = u16(1)
    write('parameter_files', 'pfg-format1', bytes([0, 3]) + u16(0) + bytes(fmt1))
    write('parameter_files', 'pfg-short', bytes([0, 1]) + u16(0) + bytes(pfg[:4000]))
    npf = bytearray(1048)
    npf[4:8] = u32(16)
    npf[60:76] = sig_words(NP_D)
    npf[76:92] = sig_words(NP_C)
    npf[0:4] = u32(sum16(npf[4:], 0xABCC))
    write('parameter_files', 'newpara', bytes([1, 0]) + u16(0) + bytes(npf))
    old = bytearray(1032)
    old[44:60] = sig_words(NP_D)
    old[60:76] = sig_words(NP_C)
    old[0:4] = u32(sum16(old[4:], 0xABCC))
    write('parameter_files', 'newpara-old', bytes([2, 0]) + u16(0) + bytes(old))
    table = bytearray(220)
    table[0:16] = sig_words(PFG_A)
    table[200:216] = sig_words(PFG_B)
    for i in range(23):
        table[16 + 8 * i:18 + 8 * i] = u16(i + 1)
        table[20 + 8 * i:22 + 8 * i] = u16(1000 + i)
    table[216:218] = u16(sum16(table[:216], 0xABCC))
    write('parameter_files', 'para-table', bytes([3, 0]) + u16(0) + bytes(table))
    mk = bytearray(16409)
    mk[-2:] = u16(sum16(mk[:-2], 0xABCC))
    write('parameter_files', 'makeup', bytes([4, 4]) + u16(0) + bytes(mk))
    write('parameter_files', 'checked-100', bytes([4, 2]) + u16(100) + bytes(range(100)))


IDLE = None


def seeds_print_cfg():
    rec = bytearray(288)
    rec[156:160] = u32(0xA6CF9968)
    rec[160:164] = u32(0xC0A80001)
    rec[164:168] = u32(0xC0A80019)
    rec[168:172] = u32(0x1AC7834E)
    rec[172:174] = bytes([2, 1])
    write('print_cfg', 'idle-sequence', bytes([1 | 4, 7]) + bytes([0, 2, 3, 5, 7, 10, 12]) + bytes(rec))
    write('print_cfg', 'busy-writes', bytes([1 | 2 | 4, 7]) + bytes([8, 9, 11, 1, 4, 6, 13]) + bytes(rec))
    write('print_cfg', 'bad-sum', bytes([1, 5]) + bytes([0, 1, 2, 6, 7]) + bytes(rec))
    write('print_cfg', 'short', bytes([0, 4]) + bytes([0, 1, 2, 3]) + bytes(100))


def seeds_log_format():
    args = b'\x00' + u32(0xFFFFFFFF) + bytes([(5 << 1) | 1]) + b'hello' + b'\x02' + b'\x00' + u32(65)
    write('log_format', 'every-conversion', b'\x04' + args + b'%d %s %s %c %x %X %D %C %% %5d end%')
    write('log_format', 'long', b'\x01' + bytes([(100 << 1) | 1]) + b'x' * 100 + b'%s%s%s%s%s%s%s' + b'y' * 300)
    write('log_format', 'too-few-args', b'\x00' + b'%d %s %c %x')


def seeds_board_message():
    data = bytes(range(1, 11))
    c = crc16_modbus(data)
    area = bytes(28) + data + bytes([c & 0xFF, c >> 8]) + bytes(8)
    write('board_message', 'reply-ok', b'\x00' + u16(1464) + area)
    write('board_message', 'reply-bad-crc', b'\x00' + u16(1464) + area[:30] + b'\xFF' + area[31:])
    write('board_message', 'reply-short', b'\x00' + u16(1464) + bytes(36))
    write('board_message', 'data-frame', b'\x01' + u16(100) + bytes(range(100)))
    write('board_message', 'data-frame-cut', b'\x01' + u16(7000) + bytes(50))


def seeds_nibble_rle():
    raw = bytes([0, 0, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0xFF, 0, 1] + [0] * 40 + [5])
    write('nibble_rle', 'roundtrip', b'\x00' + u16(0) + raw)
    write('nibble_rle', 'decode', b'\x01' + u16(64) + bytes([0x21, 0x0F, 0x03, 0x40, 0x05, 0x00, 0x00]))
    write('nibble_rle', 'decode-small-room', b'\x01' + u16(2) + bytes([0x11, 0x11, 0x0F, 0x0F, 0x11]))



# The window's files.

def seeds_app_settings():
    full = (b'{\n    "config": {\n        "DPI": 360,\n        "Hori_Bidi_Double": 0,\n'
            b'        "Hori_Double": 0,\n        "Hori_L_R_Flag": 1,\n        "UVMode": 0,\n'
            b'        "itemDelete": 0\n    },\n    "ipconfig": {\n        "IP": "192.168.1.25",\n'
            b'        "Port": 9100\n    }\n}\n')
    # which key, text length * 2 + is-text, number, text, file
    write('app_settings', 'full-port', bytes([8, 0]) + u32(9200) + full)
    write('app_settings', 'full-ip', bytes([7, (10 << 1) | 1]) + u32(0) + b'10.0.0.250' + full)
    write('app_settings', 'dpi-300', bytes([0, 0]) + u32(300) +
          b'{"config":{"DPI":300,"NoStepAndRepeat":1},"ipconfig":{"IP":"1.2.3.4","Port":65535}}')
    write('app_settings', 'missing-keys', bytes([4, 0]) + u32(1) + b'{"config":{"DPI":360},"extra":[1,2,{"a":null}]}')
    write('app_settings', 'bad-values', bytes([8, 0]) + u32(0) +
          b'{"config":{"DPI":"360","Hori_Double":1.5},"ipconfig":{"IP":"999.1.1.1","Port":70000}}')
    write('app_settings', 'not-object', bytes([1, 0]) + u32(1) + b'[1, 2, 3]')
    write('app_settings', 'broken', bytes([2, 0]) + u32(1) + b'{"config": {"DPI": 3')
    write('app_settings', 'empty', bytes([3, 0]) + u32(1))


def seeds_language_ini():
    # language to write + 2, "section<TAB>key" line, file
    write('language_ini', 'english', bytes([3]) + b'Other\tKey\n' + b'[Config]\r\nLanguage=1\r\n[Other]\r\nKey=5\r\n')
    write('language_ini', 'hongkong-lf', bytes([2]) + b'config\tlanguage\n' + b'[Config]\nLanguage=2\n')
    write('language_ini', 'unset', bytes([0]) + b'Config\tOther\n' + b'[Config]\r\nLanguage=7\r\nOther=x\r\n')
    write('language_ini', 'no-section', bytes([4]) + b'Misc\tA\n' + b'Language=0\r\n[Misc]\r\nA = 1 \r\n')
    write('language_ini', 'two-sections', bytes([2]) + b'Config\tB\n' +
          b'[Config]\r\nB=1\r\n\r\n[X]\r\n[ config ]\r\nLanguage=-1\r\n')
    write('language_ini', 'empty', bytes([1]) + b'\n')


def seeds_history_ini():
    # mode (bit 0: the print list, else the chooser; bit 1: empty list), list, file
    write('history_ini', 'print-list', bytes([1, 0]) +
          b'[General]\nprintList=/home/op/Desktop/a.prn, /home/op/Desktop/b b.prt\n')
    write('history_ini', 'print-list-one', bytes([1, 0]) + b'[General]\r\nprintList=/tmp/x.prn\r\n')
    write('history_ini', 'print-list-escaped', bytes([1, 0]) +
          b'[General]\nprintList="/a,b.prn", "\\x4e2d.prn", @Invalid()\n')
    folders = b'/home/op\x00/home/op/Desktop'
    write('history_ini', 'open-folders', bytes([0, len(folders)]) + folders +
          b'[General]\nopenFilesRecoder=/home, /home/op\n')
    write('history_ini', 'open-empty', bytes([2, 0]) + b'[General]\nopenFilesRecoder=@Invalid()\nother=1\n')
    write('history_ini', 'garbage', bytes([1, 0]) + b'[General\nprintList\n=\n[[]]\n')


def gcp_record(width=1000, start=100, min_start=50):
    rec = bytearray(224)
    rec[0] = 2                      # spit type
    rec[2:4] = u16(20)              # spit frequency kHz
    rec[4:6] = u16(100)             # spit times
    rec[12:14] = u16(width)         # print width mm
    rec[16:20] = u32(80)            # wiper width
    rec[20:22] = u16(min_start)     # lowest start
    rec[24:28] = u32(start)         # print start
    for i in range(7):
        rec[28 + 4 * i:32 + 4 * i] = u32(100 * i)
    rec[220:224] = bytes([1, 100, 50, 50])
    return bytes(rec)


def seq_block():
    rec = bytearray(6912)
    rec[0:16] = b'CLEAN SEQUENCE\x00\x00'
    # two modules: id, length, steps (ink 3 bytes, wipe 2, spit 4, station op 1, filler, end)
    m1 = bytes([1, 12, 1, 5, 6, 2, 3, 4, 1, 2, 3, 0x80])
    m2 = bytes([2, 8, 13, 0x40, 5, 10, 20, 0x80])
    payload = m1 + m2
    rec[22:24] = u16(4 + len(payload))
    rec[24:24 + len(payload)] = payload
    return bytes(rec) + u32(4 + len(payload) + 20)


def clean_frame(block):
    import base64
    import hashlib
    return hashlib.md5(block).digest() + base64.b64encode(block)


def seeds_clean_files():
    # mode: bit 0 *.seq, bit 1 frame the block here, bit 2 fit its length, bit 3 signature
    write('clean_files', 'gcp-file', bytes([0]) + clean_frame(gcp_record()))
    write('clean_files', 'gcp-file-crlf', bytes([0]) + clean_frame(gcp_record()) + b'\r\n')
    write('clean_files', 'gcp-block', bytes([2]) + gcp_record(width=500, start=500, min_start=500))
    write('clean_files', 'gcp-start-above-width', bytes([2]) + gcp_record(width=100, start=200))
    write('clean_files', 'gcp-short', bytes([6]) + gcp_record()[:100])
    write('clean_files', 'seq-file', bytes([1]) + clean_frame(seq_block()))
    write('clean_files', 'seq-block', bytes([3]) + seq_block())
    write('clean_files', 'seq-fitted', bytes([1 | 2 | 4 | 8]) + seq_block()[:64])
    write('clean_files', 'bad-digest', bytes([0]) + bytes(16) + b'AAAA')


def seeds_page_file():
    write('page_file', 'main-page', b'{"Params":[{"Uid":"printBtn","Visiable":false},'
          b'{"Uid":"stopBtn","Visiable":true},{"Uid":3,"Visiable":false},{"uid":"x","visiable":false}]}')
    write('page_file', 'nested', b'{"params":{"Uid":"a"},"n":[1.5,-2147483648,4294967297,1e300,true,null,"s\\u00e9"]}')
    write('page_file', 'duplicates', b'{"Params":[],"PARAMS":[{"Uid":"b","Visiable":false}]}')
    write('page_file', 'not-json', b'{"Params":[{"Uid":"a",}]')
    write('page_file', 'array', b'[[[[]]],{}]')


def seeds_xlsx_workbook():
    ct = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
          b'<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
          b'<Default Extension="xml" ContentType="application/xml"/></Types>')
    workbook = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                b'<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                b'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                b'<workbookPr date1904="false"/><sheets>'
                b'<sheet name="Errors" sheetId="1" r:id="rId1"/><sheet name="Chart" sheetId="2" r:id="rId2"/>'
                b'</sheets></workbook>')
    rels = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            b'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            b'<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
            b'Target="worksheets/sheet1.xml"/>'
            b'<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" '
            b'Target="/xl/chartsheets/sheet1.xml"/></Relationships>')
    strings = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
               b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">'
               b'<si><t>Code</t></si><si><t xml:space="preserve"> Meaning </t></si>'
               b'<si><r><rPr><b/></rPr><t>rich</t></r><r><t> text</t></r></si></sst>')
    styles = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              b'<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
              b'<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy-mm-dd hh:mm"/></numFmts>'
              b'<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font>'
              b'<font><b/><i/><u/><sz val="14"/><color rgb="FFFF0000"/><name val="Arial"/></font></fonts>'
              b'<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>'
              b'<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill></fills>'
              b'<borders count="1"><border/></borders>'
              b'<cellXfs count="4"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>'
              b'<xf numFmtId="0" fontId="1" fillId="2" borderId="0" applyFont="1" applyFill="1" applyAlignment="1">'
              b'<alignment horizontal="center" vertical="top"/></xf>'
              b'<xf numFmtId="14" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/>'
              b'<xf numFmtId="164" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/></cellXfs></styleSheet>')
    sheet = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
             b'<dimension ref="A1:D4"/><sheetData>'
             b'<row r="1"><c r="A1" t="s" s="1"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
             b'<row r="2"><c r="A2"><v>101</v></c><c r="B2" t="s"><v>2</v></c><c r="C2" t="b"><v>1</v></c></row>'
             b'<row r="3"><c r="A3" s="2"><v>45000</v></c><c r="B3" s="3"><v>45000.5</v></c>'
             b'<c r="C3" t="inlineStr"><is><t>inline</t></is></c><c r="D3" t="e"><v>#N/A</v></c></row>'
             b'<row r="4"><c r="A4" t="str"><f>A2&amp;"x"</f><v>101x</v></c><c><v>7</v></c></row>'
             b'</sheetData></worksheet>')
    parts = [(b'[Content_Types].xml', ct), (b'xl/workbook.xml', workbook), (b'xl/_rels/workbook.xml.rels', rels),
             (b'xl/sharedStrings.xml', strings), (b'xl/styles.xml', styles), (b'xl/worksheets/sheet1.xml', sheet),
             (b'xl/chartsheets/sheet1.xml', b'<chartsheet/>')]
    # mode 0: "name NUL text NUL ..." stored by the target
    write('xlsx_workbook', 'parts', b'\x00' + b'\x00'.join(n + b'\x00' + t for n, t in parts))
    write('xlsx_workbook', 'parts-no-styles', b'\x00' + b'\x00'.join(
        n + b'\x00' + t for n, t in parts if not n.endswith(b'styles.xml') and not n.endswith(b'sharedStrings.xml')))
    far = sheet.replace(b'<c><v>7</v></c>', b'<c r="XFD1048576"><v>7</v></c>')
    write('xlsx_workbook', 'parts-far-cell', b'\x00' + b'\x00'.join(
        n + b'\x00' + (far if n.endswith(b'sheet1.xml') and b'worksheets' in n else t) for n, t in parts))
    dtd = b'<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "aaaa">]><worksheet><sheetData/></worksheet>'
    write('xlsx_workbook', 'parts-dtd', b'\x00' + b'\x00'.join(
        n + b'\x00' + (dtd if n.endswith(b'sheet1.xml') and b'worksheets' in n else t) for n, t in parts))
    # mode 1: a whole file, deflated as a spreadsheet program stores it
    import io
    import zipfile
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as z:
        for n, t in parts:
            # A fixed time stamp keeps the file the same on every run.
            z.writestr(zipfile.ZipInfo(n.decode(), date_time=(2024, 1, 1, 0, 0, 0)), t, zipfile.ZIP_DEFLATED)
    write('xlsx_workbook', 'file-deflated', b'\x01' + buf.getvalue())
    write('xlsx_workbook', 'file-not-zip', b'\x01' + b'PK\x03\x04' + bytes(40))



def seeds_service_event():
    events = {
        'connect': b'{"cmd":"cmd_connect_device"}',
        'car-move': b'{"cmd":"cmd_car_move","type":3}',
        'cfg-index': b'{"cmd":"cmd_print_cfg_item_changed","type":5,"index":2}',
        'cfg-real': b'{"cmd":"cmd_print_cfg_item_changed","type":13,"index":2.500000000000000}',
        'maint': b'{"cmd":"cmd_machine_maint","type":4}',
        'align-base': b'{"cmd":"cmd_align_pattern","type":1,"color":3,"point":7}',
        'align-calc': b'{"cmd":"cmd_align_pattern","type":3,"value":1.250000000000000,"factor":2}',
        'menu': b'{"cmd":"cmd_menu_change","type":1,"index":0}',
        'advanced': b'{"cmd":"cmd_advanced_align","type":2,"index":1,"value":-0.5}',
        'makeup': b'{"cmd":"cmd_cfg_makeup","type":0,"mode":1}',
        'case-and-extra': b'{"CMD":"cmd_nozzle_test","cmd":"cmd_save_print_config","Type":1e300,"type":[]}',
        'no-cmd': b'{"type":2}',
        'not-json': b'{"cmd":"cmd_car_move",',
    }
    for name, text in events.items():
        write('service_event', name, text)


def branding_record(name=b'PosterJet 1800', logo=b'logo/brand.png', flag=2):
    r = bytearray(16652)
    r[0:4] = u32(flag)          # name shown on receipt
    r[12:16] = u32(2)           # name shown at start
    r[16:20] = u32(3)           # a logo path is present
    r[144:144 + len(name)] = name
    r[164:164 + len(logo)] = logo
    r[-1] = 0x7F
    return bytes(r)


def seeds_branding_record():
    write('branding_record', 'record', branding_record())
    write('branding_record', 'name-fills-field', branding_record(name=b'N' * 20 + b'tail'))
    write('branding_record', 'name-bad-utf8', branding_record(name=b'\xe4\xb8\xad\xff\xfe'))
    write('branding_record', 'larger-segment', branding_record() + b'\x01' * 100)
    write('branding_record', 'small-segment', branding_record()[:16651])
    write('branding_record', 'tiny', b'\x02')



def seeds_help_texts():
    zh = ('{\n    "打印": {\n        "联机": "连接打印机",\n        "速度": 3\n    },\n'
          '    "校准": {\n        "步进校准": "1. 打印图案"\n    }\n}\n').encode('utf-8')
    en = b'{\n    "align": {\n        "stepAlign": "1. Print the pattern"\n    },\n    "print": {\n        "Connect": "Connects"\n    }\n}\n'
    # mode: bit 0 English run, bit 1 the bytes are the English file
    write('help_texts', 'chinese', bytes([0]) + zh)
    write('help_texts', 'english', bytes([3]) + en)
    write('help_texts', 'english-file-chinese-run', bytes([2]) + en)
    write('help_texts', 'not-object', bytes([1]) + b'["print"]')
    write('help_texts', 'empty', bytes([0]))


if __name__ == '__main__':
    for name, fn in sorted(globals().items()):
        if name.startswith('seeds_'):
            fn()
