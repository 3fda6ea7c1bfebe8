"""Synthesises the game's sounds: bells, wood blocks, a gong, coins."""
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 22050
NYQUIST = RATE * .45  # partials above this would fold back as off-key whistles


def t_axis(dur):
    return np.arange(int(round(dur * RATE))) / RATE


def bell(f, dur, decay=1.2, partials=((1, 1), (2.0, .45), (2.76, .3), (5.4, .12), (8.93, .05))):
    t = t_axis(dur)
    s = sum(a * np.sin(2 * np.pi * f * k * t) * np.exp(-t * decay * (1 + k * .6))
            for k, a in partials if f * k < NYQUIST)
    return s * (1 - np.exp(-t * 900))


def wood(f, dur=.09, seed=0):
    t = t_axis(dur)
    r = np.random.default_rng(seed)
    body = np.sin(2 * np.pi * f * t) * np.exp(-t * 60) + .5 * np.sin(2 * np.pi * f * 2.3 * t) * np.exp(-t * 90)
    click = r.standard_normal(len(t)) * np.exp(-t * 500) * .3
    return body + click


def gong(f, dur):
    t = t_axis(dur)
    parts = ((1, 1), (1.48, .5), (2.02, .4), (2.7, .25), (3.9, .12))
    s = sum(a * np.sin(2 * np.pi * f * k * t + np.sin(2 * np.pi * .7 * t) * .3) * np.exp(-t * (.9 + k * .4))
            for k, a in parts)
    swell = 1 - np.exp(-t * 30)
    return s * swell


def pluck(f, dur, seed=1):
    """Plucked string: a noise burst through a Karplus-Strong delay line."""
    n = int(round(dur * RATE))
    period = int(RATE / f)
    buf = np.random.default_rng(seed).uniform(-1, 1, period)
    out = np.zeros(n)
    for i in range(n):
        out[i] = buf[i % period]
        buf[i % period] = .5 * (buf[i % period] + buf[(i + 1) % period]) * .996
    return out


def coin(f, seed):
    t = t_axis(.35)
    r = np.random.default_rng(seed)
    parts = [(f * k, r.uniform(.3, 1)) for k in (1, 1.47, 2.09, 2.56, 3.3)]
    s = sum(a * np.sin(2 * np.pi * p * t) * np.exp(-t * (14 + p / 400)) for p, a in parts if p < NYQUIST)
    return s + r.standard_normal(len(t)) * np.exp(-t * 900) * .3


def mix(length, *events):
    """events: (start seconds, signal, gain)."""
    out = np.zeros(int(round(length * RATE)))
    for start, sig, gain in events:
        i = int(round(start * RATE))
        j = min(len(out), i + len(sig))
        out[i:j] += sig[:j - i] * gain
    return out


def normalise(s, peak=.7):
    m = np.max(np.abs(s))
    return s * (peak / m) if m > 0 else s


def fade_tail(s, dur=.02):
    n = int(dur * RATE)
    s = s.copy()
    s[-n:] *= np.linspace(1, 0, n)
    return s


def write_wav(path, left, right=None):
    right = left if right is None else right
    pcm = np.stack([left, right], axis=1)
    pcm = np.clip(pcm * 32767, -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def write_mp3(path, sig, reverb=True):
    with tempfile.TemporaryDirectory() as tmp:
        dry, wet = f"{tmp}/dry.wav", f"{tmp}/wet.wav"
        write_wav(dry, sig)
        if reverb:
            subprocess.run(["sox", "-R", dry, wet, "reverb", "30", "50", "60", "gain", "-n", "-2"], check=True)
        else:
            wet = dry
        subprocess.run(["lame", "--quiet", "-b", "96", "--resample", "22.05", "--noreplaygain", "-t", wet, path],
                       check=True)


PENTA = [392.0, 440.0, 523.25, 587.33, 659.25, 784.0, 880.0, 1046.5]


def panel_button():
    """Swells for about a tenth of a second, then fades: exactly 0.360 s."""
    t = t_axis(.360)
    env = np.where(t < .1, t / .1, np.exp(-(t - .1) * 14))
    s = (np.sin(2 * np.pi * 523.25 * t) + .5 * np.sin(2 * np.pi * 784 * t) + .2 * np.sin(2 * np.pi * 1046.5 * t)) * env
    s = fade_tail(normalise(s, .55))
    return s, np.roll(s, 40) * .95


def dialog_button():
    """A clatter of three short wooden bursts: exactly 0.485 s."""
    s = mix(.485, (0, wood(900, seed=1), 1), (.11, wood(760, seed=2), .9), (.22, wood(980, seed=3), .8))
    s = fade_tail(normalise(s, .6))
    return s, np.roll(s, 25) * .9


def travel():
    clops = [(k * .19 + (k % 2) * .03, wood(520 - 40 * (k % 2), .12, k), .8) for k in range(6)]
    jingle = [(.02 + k * .19, bell(2400 + 300 * (k % 3), .4, 7), .12) for k in range(6)]
    return normalise(mix(1.4, *clops, *jingle), .6)


def write_all(sounds_dir, snd_dir):
    for name, (l, r) in (("PanelButtonSound", panel_button()), ("DialogButtonSound", dialog_button())):
        write_wav(f"{sounds_dir}/{name}.wav", l, r)
    write_wav(f"{snd_dir}/bs01.wav", travel())
    write_wav(f"{snd_dir}/bs02.wav", fade_tail(normalise(mix(.1, (0, wood(1400, .06, 9), 1)), .45), .01))
    write_mp3(f"{snd_dir}/s01.mp3", normalise(mix(3.2, (0, gong(98, 3.2), 1), (.5, bell(233, 2.6, .9), .2),
                                                   (1.1, bell(196, 2.0, .9), .2)), .75))
    write_mp3(f"{snd_dir}/s02.mp3", normalise(pluck(880, .2), .5), reverb=False)
    write_mp3(f"{snd_dir}/q02.mp3", normalise(mix(.7, (0, coin(3100, 1), 1), (.09, coin(3500, 2), .7),
                                                   (.21, coin(2900, 3), .5)), .6))
    write_mp3(f"{snd_dir}/h01.mp3", normalise(mix(1.6, *[(i * .11, bell(f, 1.2, 2.2), .6)
                                                         for i, f in enumerate(PENTA[2:7])]), .65))
    write_mp3(f"{snd_dir}/c01.mp3", normalise(mix(1.0, (0, wood(180, .2, 4), 1), (.28, wood(200, .2, 5), .9),
                                                   (.56, wood(170, .2, 6), 1)), .7))
    write_mp3(f"{snd_dir}/c02.mp3", normalise(mix(1.3, *[(i * .05, bell(f * 2, .9, 3), .35)
                                                         for i, f in enumerate(PENTA + PENTA[::-1][1:4])]), .6))
    write_mp3(f"{snd_dir}/o01.mp3", normalise(mix(1.2, (0, bell(784, 1.0, 2), 1), (.16, bell(1046.5, 1.0, 2), .9)), .6))
    melody = [(0, 523.25), (.3, 587.33), (.6, 659.25), (.9, 784), (1.2, 659.25), (1.5, 784), (1.8, 1046.5)]
    write_mp3(f"{snd_dir}/z01.mp3", normalise(mix(3.4, (0, gong(110, 3.4), .8),
                                                   *[(t + .2, bell(f, 1.4, 1.8), .5) for t, f in melody]), .7))
    write_mp3(f"{snd_dir}/bs04.mp3", normalise(mix(.7, (0, bell(1318.5, .7, 4.5), 1), (0, wood(660, .05, 7), .3)), .5))


if __name__ == "__main__":
    write_all(*sys.argv[1:3])
