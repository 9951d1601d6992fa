# Sounds of the game: effects synthesized with sox, lines spoken in Mandarin by espeak-ng, two music loops.
import os
import subprocess
import tempfile

RATE = '22050'

VOICES = {'voice-m': ['-v', 'cmn+m3', '-p', '40', '-s', '165'],
          'voice-f': ['-v', 'cmn+f3', '-p', '65', '-s', '170'],
          'voice-n': ['-v', 'cmn', '-p', '50', '-s', '165']}

# sox synth arguments per effect: short, distinct and quiet enough to sit under the music
EFFECTS = {
    'click': ['synth', '0.05', 'sine', '1800', 'fade', '0', '0.05', '0.04', 'vol', '0.5'],
    'throw': ['synth', '0.18', 'pinknoise', 'lowpass', '3000', 'fade', '0', '0.18', '0.15', 'vol', '0.6'],
    'deal': ['synth', '0.6', 'pinknoise', 'tremolo', '22', '90', 'lowpass', '2500', 'fade', '0.02', '0.6', '0.05',
             'vol', '0.4'],
    'chime': ['synth', '0.5', 'sine', '880', 'sine', '1320', 'remix', '-', 'fade', '0', '0.5', '0.45', 'vol', '0.5'],
    'flip': ['synth', '0.12', 'whitenoise', 'highpass', '1500', 'fade', '0', '0.12', '0.1', 'vol', '0.5'],
    'tick': ['synth', '0.04', 'square', '1200', 'fade', '0', '0.04', '0.03', 'vol', '0.3'],
    'tick2': ['synth', '0.12', 'sine', '1000', 'fade', '0', '0.12', '0.1', 'vol', '0.5'],
    'win': ['synth', '1.2', 'pluck', '523', 'pluck', '659', 'pluck', '784', 'remix', '-', 'fade', '0', '1.2', '0.6',
            'vol', '0.6'],
    'lose': ['synth', '1.0', 'sine', '440-220', 'fade', '0', '1.0', '0.5', 'vol', '0.5'],
    'rise': ['synth', '0.6', 'sine', '400-1200', 'fade', '0', '0.6', '0.3', 'vol', '0.5'],
    'plane': ['synth', '1.2', 'brownnoise', 'synth', '1.2', 'sine', 'amod', '120', 'fade', '0.2', '1.2', '0.4',
              'vol', '0.6'],
    'bomb': ['synth', '1.0', 'brownnoise', 'lowpass', '400', 'fade', '0', '1.0', '0.9', 'vol', '0.9'],
    'rocket': ['synth', '1.0', 'whitenoise', 'synth', '1.0', 'sine', 'fmod', '300-1500', 'lowpass', '4000', 'fade',
               '0.05', '1.0', '0.4', 'vol', '0.6'],
    'warn': ['synth', '0.3', 'square', '880', 'tremolo', '12', '100', 'fade', '0', '0.3', '0.05', 'vol', '0.3'],
    'coins': ['synth', '0.5', 'pluck', '1568', 'pluck', '2093', 'remix', '-', 'tremolo', '16', '80', 'fade', '0',
              '0.5', '0.3', 'vol', '0.5'],
    'sparkle': ['synth', '0.7', 'sine', '1600-2600', 'tremolo', '18', '70', 'fade', '0', '0.7', '0.5', 'vol', '0.4'],
    'thunder': ['synth', '1.0', 'brownnoise', 'tremolo', '7', '80', 'lowpass', '900', 'fade', '0', '1.0', '0.6',
                'vol', '0.7'],
}

# pentatonic tunes for the two loops: (note frequency in Hz or 0 for a rest, length in beats)
TUNES = {
    'room': ([392, 440, 523, 587, 659, 587, 523, 440, 392, 330, 392, 440, 523, 440, 392, 0], 0.30, 196),
    'table': ([523, 587, 659, 784, 659, 587, 523, 587, 659, 523, 440, 392, 440, 523, 587, 0], 0.24, 262),
}


def run(cmd, **kw):
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120, **kw)
    if r.returncode != 0:
        raise RuntimeError('%s failed (%d): %s' % (cmd[0], r.returncode, r.stderr.decode(errors='replace').strip()))


def speak(kind, text, out):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, 'v.wav')
        run(['espeak-ng'] + VOICES[kind] + ['-w', wav, text])
        # espeak pads its lines with silence; a table voice must follow the play at once
        run(['sox', wav, '-r', RATE, '-c', '1', out, 'silence', '1', '0.02', '1%', 'reverse', 'silence', '1', '0.02',
             '1%', 'reverse', 'pad', '0', '0.05', 'norm', '-3'])


def effect(name, out):
    run(['sox', '-n', '-r', RATE, '-c', '1', out] + EFFECTS[name])


def music(name, out):
    notes, beat, bass = TUNES[name]
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for rep in range(2):
            for i, f in enumerate(notes):
                p = os.path.join(tmp, 'n%d_%d.wav' % (rep, i))
                if f:
                    run(['sox', '-n', '-r', RATE, '-c', '1', p, 'synth', str(beat), 'pluck', str(f), 'fade', '0',
                         str(beat), str(beat * 0.3), 'vol', '0.5'])
                else:
                    run(['sox', '-n', '-r', RATE, '-c', '1', p, 'trim', '0', str(beat)])
                parts.append(p)
        melody = os.path.join(tmp, 'melody.wav')
        run(['sox'] + parts + [melody])
        length = beat * len(notes) * 2
        drone = os.path.join(tmp, 'drone.wav')
        run(['sox', '-n', '-r', RATE, '-c', '1', drone, 'synth', str(length), 'sine', str(bass), 'tremolo', '2', '40',
             'vol', '0.15'])
        run(['sox', '-m', melody, drone, out, 'norm', '-4'])


def build_sound(path, kind, text, out_dir):
    out = os.path.join(out_dir, path)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp = out[:-4] + '.tmp.ogg'
    if kind in VOICES:
        speak(kind, text, tmp)
    elif kind.startswith('fx:'):
        effect(kind[3:], tmp)
    elif kind.startswith('music:'):
        music(kind[6:], tmp)
    else:
        raise ValueError('unknown sound kind ' + kind)
    os.replace(tmp, out)
