"""Sounds synthesised with numpy: the looping tune and the effects. WAV is written directly;
MP3 goes through Debian's lame with fixed flags (no tags beyond its own info frame)."""
import io
import os
import subprocess
import wave

import numpy as np

SR = 44100


def _t(dur):
    return np.arange(int(SR * dur)) / SR


def _noise(n, seed):
    return np.random.default_rng(seed).uniform(-1, 1, n)


def _env(n, attack, decay_tau, sustain=0.0):
    t = np.arange(n) / SR
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    d = sustain + (1 - sustain) * np.exp(-np.maximum(t - attack, 0) / decay_tau)
    return a * d


def _sweep(f0, f1, dur, curve="exp"):
    """Phase of a sine whose frequency moves from f0 to f1 over dur."""
    t = _t(dur)
    if curve == "exp":
        f = f0 * (f1 / f0) ** (t / dur)
    else:
        f = f0 + (f1 - f0) * t / dur
    return 2 * np.pi * np.cumsum(f) / SR


def _filter(x, lo=None, hi=None):
    """Zero-phase band filter by FFT: gentle fourth-order shoulders at lo and hi (Hz)."""
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / SR)
    g = np.ones_like(f)
    if hi:
        g /= 1 + (f / hi) ** 4
    if lo:
        g *= (f / lo) ** 4 / (1 + (f / lo) ** 4)
    return np.fft.irfft(X * g, len(x))


def _fade(x, ms=4):
    n = min(len(x) // 2, int(SR * ms / 1000))
    if n:
        x[:n] *= np.linspace(0, 1, n)
        x[-n:] *= np.linspace(1, 0, n)
    return x


def _norm(x, peak=0.89):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def _tone(freq, dur, harmonics=((1, 1.0),), attack=0.005, decay=0.2, sustain=0.0, vib=0.0):
    t = _t(dur)
    ph = 2 * np.pi * freq * t
    if vib:
        ph += vib * np.sin(2 * np.pi * 5.5 * t)
    x = sum(a * np.sin(k * ph) for k, a in harmonics)
    return x * _env(len(t), attack, decay, sustain)


SQUARE = tuple((k, 1.0 / k) for k in (1, 3, 5, 7, 9))
SOFT = ((1, 1.0), (2, 0.35), (3, 0.15))


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


# --- effects -------------------------------------------------------------------------------------

def tap():
    n = int(SR * 0.07)
    x = np.sin(_sweep(1400, 700, 0.07)) * _env(n, 0.001, 0.018)
    x += 0.3 * _filter(_noise(n, 1), lo=2000) * _env(n, 0.0005, 0.004)
    return _fade(_norm(x, 0.7))


def buy():
    a = _tone(midi(83), 0.09, SQUARE, 0.002, 0.05, 0.3)
    b = _tone(midi(88), 0.5, SQUARE, 0.002, 0.16)
    x = np.zeros(int(SR * 0.6))
    x[:len(a)] += a
    off = int(SR * 0.08)
    x[off:off + len(b)] += b
    sh = _tone(midi(100), 0.4, SOFT, 0.01, 0.12) * 0.25
    x[off:off + len(sh)] += sh
    return _fade(_norm(x, 0.8))


def hurt():
    dur = 0.4
    n = int(SR * dur)
    ph = _sweep(320, 110, dur)
    x = np.sign(np.sin(ph + 0.6 * np.sin(2 * np.pi * 28 * _t(dur)))) * 0.5
    x = _filter(x, hi=2500) + 0.25 * _filter(_noise(n, 2), hi=1500)
    return _fade(_norm(x * _env(n, 0.003, 0.13), 0.85))


def shoot():
    dur = 0.28
    n = int(SR * dur)
    x = np.sin(_sweep(1900, 260, dur)) + 0.4 * np.sin(2 * _sweep(1900, 260, dur))
    x = x * _env(n, 0.001, 0.07) + 0.15 * _filter(_noise(n, 3), lo=3000) * _env(n, 0.0005, 0.03)
    return _fade(_norm(x, 0.8))


def hole():
    dur = 1.8
    n = int(SR * dur)
    t = _t(dur)
    swirl = 0.5 + 0.5 * np.sin(2 * np.pi * np.cumsum(2 + 10 * t / dur) / SR)
    wind = _filter(_noise(n, 4), lo=300, hi=2200) * (0.4 + 0.6 * swirl)
    drop = np.sin(_sweep(520, 50, dur)) * 0.6
    rumble = _filter(_noise(n, 5), hi=120) * 2.5
    env = np.minimum(1, t / 0.15) * np.exp(-np.maximum(t - 0.9, 0) / 0.35)
    return _fade(_norm((wind + drop + rumble) * env, 0.85), 20)


def lightning():
    dur = 1.4
    n = int(SR * dur)
    t = _t(dur)
    r = np.random.default_rng(6)
    crack = np.zeros(n)
    pos = np.cumsum(r.exponential(SR * 0.004, 400)).astype(int)
    pos = pos[pos < int(SR * 0.35)]
    crack[pos] = r.uniform(-1, 1, len(pos))
    crack = _filter(crack, lo=800) * 6
    zap = _filter(_noise(n, 7), lo=2500, hi=9000) * np.exp(-t / 0.12)
    buzz = np.sign(np.sin(2 * np.pi * 120 * t)) * 0.2 * np.exp(-t / 0.25)
    thunder = _filter(_noise(n, 8), hi=180) * 4 * np.minimum(1, np.maximum(t - 0.08, 0) / 0.1) * np.exp(-t / 0.5)
    x = _norm(crack + zap + buzz + thunder, 1.0)
    return _fade(_norm(np.tanh(4.0 * x), 0.9), 10)


def big_explosion():
    dur = 2.0
    n = int(SR * dur)
    t = _t(dur)
    boom = np.sin(_sweep(130, 32, 0.9)) * _env(int(SR * 0.9), 0.002, 0.35)
    x = np.zeros(n)
    x[:len(boom)] += boom * 1.2
    x += _filter(_noise(n, 9), hi=900) * 3.0 * np.exp(-t / 0.45)
    x += _filter(_noise(n, 10), lo=1500) * 0.6 * np.exp(-t / 0.05)
    x = np.tanh(x * 1.6)
    return _fade(_norm(x, 0.92), 30)


def small_explosion():
    dur = 0.55
    n = int(SR * dur)
    t = _t(dur)
    x = np.sin(_sweep(180, 50, dur)) * np.exp(-t / 0.08)
    x += _filter(_noise(n, 11), hi=2500) * 2.2 * np.exp(-t / 0.09)
    x += _filter(_noise(n, 12), lo=3000) * 0.5 * np.exp(-t / 0.015)
    return _fade(_norm(np.tanh(x * 1.4), 0.85), 10)


def game_over():
    notes = [(67, 0.0, 0.32), (66, 0.34, 0.32), (65, 0.68, 0.36), (64, 1.06, 0.9)]
    dur = 3.0
    x = np.zeros(int(SR * dur))
    for m, start, d in notes:
        tone = _tone(midi(m), d + 0.3, SQUARE, 0.01, d * 0.8, 0.0, vib=0.25 if d > 0.5 else 0.0)
        i = int(SR * start)
        x[i:i + len(tone)] += tone * 0.6
    for m in (48, 52, 55):
        tone = _tone(midi(m), 1.6, SOFT, 0.02, 0.7)
        i = int(SR * 1.06)
        x[i:i + len(tone)] += tone * 0.35
    return _fade(_norm(_filter(x, hi=5000), 0.85), 30)


# --- the tune ------------------------------------------------------------------------------------

BPM = 120
BEAT = 60.0 / BPM
CHORDS = [(48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (59, 62, 67))]  # C Am F G
# Melody of 8 bars in eighth notes (None = rest), then a brighter answer of 8 bars.
MEL_A = [72, None, 72, 74, 76, None, 74, 72, 69, None, 72, None, 71, 69, 67, None,
         65, None, 69, 72, 74, None, 72, 69, 71, None, 74, None, 79, None, None, None,
         72, None, 72, 74, 76, None, 79, 76, 69, None, 72, 76, 74, 72, 69, None,
         65, 67, 69, 72, 71, None, 69, 67, 67, None, 71, 74, 72, None, None, None]
MEL_B = [76, None, 79, None, 81, 79, 76, None, 76, None, 72, 74, 76, None, 72, None,
         77, None, 76, 74, 72, None, 69, None, 74, None, 76, 74, 71, None, 67, None,
         76, None, 79, None, 84, 83, 81, None, 79, None, 76, 79, 81, None, 76, None,
         77, 76, 74, 72, 74, None, 77, 76, 74, None, 71, None, 67, 69, 71, 74]


def tune():
    """20 bars at 120 bpm, 40 s; tails that run past the end wrap round to the start, so it loops."""
    bars = 20
    length = int(SR * bars * 4 * BEAT)
    buf = np.zeros(length + SR * 2)

    def put(x, start_s, gain):
        i = int(round(start_s * SR))
        buf[i:i + len(x)] += x * gain

    melody = MEL_A + MEL_B + MEL_A[:32]
    for bar in range(bars):
        root, triad = CHORDS[bar % 4]
        t0 = bar * 4 * BEAT
        # bass: root on 1 and 3, fifth on the offbeats
        for k, (n, d) in enumerate(((root, 0.9), (root + 7, 0.4), (root, 0.9), (root + 12, 0.4))):
            put(_tone(midi(n), d * BEAT * 1.2, ((1, 1.0), (2, 0.5), (3, 0.2)), 0.005, 0.25, 0.3),
                t0 + k * BEAT, 0.32)
        # chord arpeggio in sixteenths, soft
        for k in range(16):
            n = triad[[0, 1, 2, 1][k % 4]] + (12 if k % 8 >= 4 else 0)
            put(_tone(midi(n), 0.2, SOFT, 0.004, 0.07), t0 + k * BEAT / 4, 0.09)
        # drums
        for b in range(4):
            tb = t0 + b * BEAT
            if b in (0, 2):
                kick = np.sin(_sweep(150, 45, 0.18)) * _env(int(SR * 0.18), 0.001, 0.07)
                put(kick, tb, 0.55)
            else:
                sn = _filter(_noise(int(SR * 0.16), 100 + bar * 4 + b), lo=900, hi=7000)
                put(sn * _env(len(sn), 0.001, 0.045), tb, 0.22)
            for h in (0, 0.5):
                hat = _filter(_noise(int(SR * 0.05), 300 + bar * 8 + b * 2 + int(h * 2)), lo=7000)
                put(hat * _env(len(hat), 0.0005, 0.012), tb + h * BEAT, 0.07)
        # lead
        for k in range(8):
            idx = bar * 8 + k
            n = melody[idx % len(melody)]
            if n is None:
                continue
            d = 1
            while d < 3 and melody[(idx + d) % len(melody)] is None and k + d < 8:
                d += 1
            put(_tone(midi(n), d * BEAT / 2 + 0.12, SQUARE, 0.008, 0.22 * d, 0.35, vib=0.12),
                t0 + k * BEAT / 2, 0.2)
    out = buf[:length].copy()
    tail = buf[length:]
    out[:len(tail)] += tail
    return _norm(_filter(out, hi=9000), 0.85)


# --- files ---------------------------------------------------------------------------------------

def _wav_bytes(x):
    pcm = np.clip(np.rint(x * 32767), -32768, 32767).astype("<i2").tobytes()
    b = io.BytesIO()
    with wave.open(b, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm)
    return b.getvalue()


def write_wav(x, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(_wav_bytes(x))
    os.replace(path + ".tmp", path)


def write_mp3(x, path, kbps):
    """lame reads the WAV from stdin; its output holds no date and no ID3 tag."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", str(kbps), "--cbr", "--noreplaygain",
                    "-", path + ".tmp"], input=_wav_bytes(x), check=True)
    os.replace(path + ".tmp", path)


SOUNDS = [  # (file under sounds/, synthesiser, mp3 bitrate or None for WAV)
    ("BGM01.mp3", tune, 128),
    ("TAP.wav", tap, None),
    ("buyitem.mp3", buy, 96),
    ("HURT.wav", hurt, None),
    ("SHOOT.wav", shoot, None),
    ("EFF_HOLE.mp3", hole, 96),
    ("EFF_LIGHTING.mp3", lightning, 96),
    ("EFF_EXPLODE.mp3", big_explosion, 96),
    ("EXPLODE.mp3", small_explosion, 96),
    ("GAMEOVER.mp3", game_over, 96),
]


def make(name, out_dir):
    for n, fn, kbps in SOUNDS:
        if n == name:
            x = fn()
            path = os.path.join(out_dir, "sounds", n)
            if kbps:
                write_mp3(x, path, kbps)
            else:
                write_wav(x, path)
            return path
    raise KeyError(name)
