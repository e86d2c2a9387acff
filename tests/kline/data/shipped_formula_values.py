#!/usr/bin/env python3
"""Last values of the shipped technical formulas on the bar fixture of ShippedFormulaTest.cpp, worked out from the
indicators' textbook definitions independently of the program's formula engine. Prints the rows of the test's
table: python3 tests/kline/data/shipped_formula_values.py

The fixture is long (240 bars) so that the start of the exponential and recursive averages no longer shows in the
last bar; windows at the end are always full.
"""
import math
import struct

N = 240


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


C, O, H, L, V = [], [], [], [], []
for i in range(N):
    c = 10 + 3 * math.sin(i * 0.17) + 0.02 * i + ((i * 37) % 11) * 0.05
    o = c - 0.3 * math.cos(i * 0.29)
    h = max(o, c) + 0.2 + ((i * 13) % 7) * 0.03
    lo = min(o, c) - 0.2 - ((i * 17) % 5) * 0.04
    C.append(f32(c)); O.append(f32(o)); H.append(f32(h)); L.append(f32(lo)); V.append(f32(1000 + (i * 73) % 500))


def op(f, *xs):
    return [None if any(x[i] is None for x in xs) else f(*(x[i] for x in xs)) for i in range(N)]


def const(v):
    return [v] * N


def ref(x, n):
    return [x[i - n] if i >= n else None for i in range(N)]


def window(x, n, f):
    out = []
    for i in range(N):
        w = x[max(0, i - n + 1):i + 1]
        out.append(None if len(w) < n or any(v is None for v in w) else f(w))
    return out


def ma(x, n): return window(x, n, lambda w: sum(w) / n)
def total(x, n): return window(x, n, sum)
def hhv(x, n): return window(x, n, max)
def llv(x, n): return window(x, n, min)
def avedev(x, n): return window(x, n, lambda w: sum(abs(v - sum(w) / n) for v in w) / n)
def count(x, n): return window(x, n, lambda w: sum(1 for v in w if v))


def recursive(x, step):
    out, y = [], None
    for v in x:
        if v is None:
            out.append(y)
            continue
        y = v if y is None else step(v, y)
        out.append(y)
    return out


def ema(x, n): return recursive(x, lambda v, y: (2 * v + (n - 1) * y) / (n + 1))
def sma(x, n, m): return recursive(x, lambda v, y: (m * v + (n - m) * y) / n)


def cumulative(x):
    out, s = [], None
    for v in x:
        if v is not None:
            s = v if s is None else s + v
        out.append(s)
    return out


lc = ref(C, 1)
results = {}

results["EXPMA"] = {"exp1": ema(C, 12), "exp2": ema(C, 50)}
tr = total(op(lambda h, l, p: max(h - l, abs(h - p), abs(p - l)), H, L, lc), 14)
hd = op(lambda h, p: h - p, H, ref(H, 1))
ld = op(lambda p, l: p - l, ref(L, 1), L)
dmp = total(op(lambda a, b: a if a > 0 and a > b else 0, hd, ld), 14)
dmm = total(op(lambda a, b: b if b > 0 and b > a else 0, hd, ld), 14)
pdi = op(lambda a, t: a * 100 / t, dmp, tr)
mdi = op(lambda a, t: a * 100 / t, dmm, tr)
adx = ma(op(lambda m, p: abs(m - p) / (m + p) * 100, mdi, pdi), 6)
results["DMI"] = {"pdi": pdi, "mdi": mdi, "adx": adx, "adxr": op(lambda a, b: (a + b) / 2, adx, ref(adx, 6))}
dif = op(lambda a, b: a - b, ma(C, 10), ma(C, 50))
results["DMA"] = {"dif": dif, "difma": ma(dif, 10)}
mtr = ema(ema(ema(C, 12), 12), 12)
trix = op(lambda a, b: (a - b) / b * 100, mtr, ref(mtr, 1))
results["TRIX"] = {"trix": trix, "matrix": ma(trix, 9)}
dpo = op(lambda c, m: c - m, C, ref(ma(C, 20), 11))
results["DPO"] = {"dpo": dpo, "madpo": ma(dpo, 6)}
rsv = op(lambda c, l, h: (c - l) / (h - l) * 100, C, llv(L, 9), hhv(H, 9))
k = sma(rsv, 3, 1)
results["KD"] = {"k": k, "d": sma(k, 3, 1)}
typ = op(lambda h, l, c: (h + l + c) / 3, H, L, C)
results["CCI"] = {"cci": op(lambda t, m, d: (t - m) / (0.015 * d), typ, ma(typ, 14), avedev(typ, 14))}
results["WR"] = {"wr1": op(lambda h, c, l: 100 * (h - c) / (h - l), hhv(H, 10), C, llv(L, 10)),
                 "wr2": op(lambda h, c, l: 100 * (h - c) / (h - l), hhv(H, 6), C, llv(L, 6))}
results["BIAS"] = {"bias%d" % (k + 1): op(lambda c, m: (c - m) / m * 100, C, ma(C, n)) for k, n in enumerate((6, 12, 24))}
roc = op(lambda c, p: 100 * (c - p) / p, C, ref(C, 12))
results["ROC"] = {"roc": roc, "maroc": ma(roc, 6)}
mtm = op(lambda c, p: c - p, C, ref(C, 12))
results["MTM"] = {"mtm": mtm, "mtmma": ma(mtm, 6)}
psy = op(lambda n: n / 12 * 100, count(op(lambda c, p: c > p, C, lc), 12))
results["PSY"] = {"psy": psy, "psyma": ma(psy, 6)}
results["BRAR"] = {
    "br": op(lambda a, b: a / b * 100, total(op(lambda h, p: max(0, h - p), H, lc), 26),
             total(op(lambda p, l: max(0, p - l), lc, L), 26)),
    "ar": op(lambda a, b: a / b * 100, total(op(lambda h, o: h - o, H, O), 26), total(op(lambda o, l: o - l, O, L), 26))}
mid = ref(op(lambda h, l: (h + l) / 2, H, L), 1)
results["CR"] = {"cr": op(lambda a, b: a / b * 100, total(op(lambda h, m: max(0, h - m), H, mid), 26),
                          total(op(lambda m, l: max(0, m - l), mid, L), 26))}
ptyp = ref(typ, 1)
up = total(op(lambda t, p, v: t * v if t > p else 0, typ, ptyp, V), 14)
dn = total(op(lambda t, p, v: t * v if t < p else 0, typ, ptyp, V), 14)
results["MFI"] = {"mfi": op(lambda u, d: 100 - 100 / (1 + u / d), up, dn)}
obv = cumulative(op(lambda c, p, v: v if c > p else (-v if c < p else 0), C, lc, V))
results["OBV"] = {"obv": obv, "maobv": ma(obv, 30)}
th = total(op(lambda c, p, v: v if c > p else 0, C, lc, V), 26)
tl = total(op(lambda c, p, v: v if c < p else 0, C, lc, V), 26)
tq = total(op(lambda c, p, v: v if c == p else 0, C, lc, V), 26)
vr = op(lambda a, b, q: 100 * (a * 2 + q) / (b * 2 + q), th, tl, tq)
results["VR"] = {"vr": vr, "mavr": ma(vr, 6)}
volume = op(lambda m, v: m / v, ma(V, 14), V)
hl = op(lambda h, l: h + l, H, L)
midp = op(lambda s, p: 100 * (s - p) / s, hl, ref(hl, 1))
rng = op(lambda h, l: h - l, H, L)
emv = ma(op(lambda m, v, r, a: m * v * r / a, midp, volume, rng, ma(rng, 14)), 14)
results["EMV"] = {"emv": emv, "maemv": ma(emv, 9)}
wvad = op(lambda s: s / 10000, total(op(lambda c, o, h, l, v: (c - o) / (h - l) * v, C, O, H, L, V), 24))
results["WVAD"] = {"wvad": wvad, "mawvad": ma(wvad, 6)}
results["MA"] = {"ma%d" % (k + 1): ma(C, n) for k, n in enumerate((5, 10, 20, 60))}
dif = op(lambda a, b: a - b, ema(C, 12), ema(C, 26))
dea = ema(dif, 9)
results["MACD"] = {"dif": dif, "dea": dea, "macd": op(lambda a, b: (a - b) * 2, dif, dea)}
rsv = op(lambda c, l, h: (c - l) / (h - l) * 100, C, llv(L, 9), hhv(H, 9))
k = sma(rsv, 3, 1)
d = sma(k, 3, 1)
results["KDJ"] = {"k": k, "d": d, "j": op(lambda a, b: 3 * a - 2 * b, k, d)}
up1 = op(lambda c, p: max(c - p, 0), C, lc)
ab1 = op(lambda c, p: abs(c - p), C, lc)
results["RSI"] = {"rsi%d" % (k + 1): op(lambda a, b: a / b * 100, sma(up1, n, 1), sma(ab1, n, 1))
                  for k, n in enumerate((6, 12, 24))}
results["VOL"] = {"vvol": V, "mavol1": ma(V, 5), "mavol2": ma(V, 10)}

pl, po = ref(L, 1), ref(O, 1)
aa = op(lambda h, p: abs(h - p), H, lc)
bb = op(lambda l, p: abs(l - p), L, lc)
cc = op(lambda h, q: abs(h - q), H, pl)
dd = op(lambda p, q: abs(p - q), lc, po)
r = op(lambda a, b, c, d: a + b / 2 + d / 4 if a > b and a > c else (b + a / 2 + d / 4 if b > c and b > a else c + d / 4),
       aa, bb, cc, dd)
x = op(lambda c, p, o, q: c - p + (c - o) / 2 + p - q, C, lc, O, po)
si = op(lambda x, r, a, b: 16 * x / r * max(a, b), x, r, aa, bb)
asi = total(si, 26)
results["ASI"] = {"asi": asi, "asit": ma(asi, 10)}
results["牛熊分界"] = {"fjx": ema(op(lambda h, l, c: (h + l + c * 2) / 4, H, L, C), 55)}
rsv = op(lambda c, l, h: (c - l) / (h - l) * 100, C, llv(L, 27), hhv(H, 27))
qsx = sma(rsv, 5, 1)
results["个股操盘"] = {"qsx": qsx, "qsma": sma(qsx, 3, 1)}


def crossed(a, b):
    return [i for i in range(1, N) if None not in (a[i], b[i], a[i - 1], b[i - 1]) and a[i - 1] <= b[i - 1] and a[i] > b[i]]


# The bars where the signal drawings of the trading formulas put their arrows.
rsv = op(lambda c, l, h: (c - l) / (h - l) * 100, C, llv(L, 9), hhv(H, 9))
k = sma(rsv, 3, 1)
j = op(lambda a, b: 3 * a - 2 * b, k, sma(k, 3, 1))
bias = op(lambda c, m: (c - m) / m * 100, C, ma(C, 24))
signals = {
    "大盘抄底": [i for i in crossed(j, const(0)) if bias[i] is not None and bias[i] < 0],
    "大盘逃顶": [i for i in crossed(const(100), j) if bias[i] is not None and bias[i] > 0],
}
for name, n1, n2 in (("短线操盘", 5, 13), ("中线操盘", 13, 34)):
    kx, mx = ema(C, n1), ema(C, n2)
    signals[name + " up"] = crossed(kx, mx)
    signals[name + " down"] = crossed(mx, kx)
    results[name] = {"kx": kx, "mx": mx}

for name in sorted(results):
    for line, values in results[name].items():
        print('    {L"%s", L"%s", %.6g},' % (name, line, values[-1]))
for name in sorted(signals):
    print("    // %s: %s" % (name, signals[name]))
