'use strict';

// The score page's audio: the sent text as copyspeed-send sends it (compiled to WebAssembly, run
// in a worker of its own), played through Web Audio, the same samples in an AudioBuffer, or
// downloaded as copyspeed-send's WAV file. The keyer speed is the page's; the audio's own fields
// are copyspeed-send's other options, refused with its messages. Every text goes into the page
// as text, never as markup.
//
// For scripts: `window.copyspeedAudio.wav(text, options)` resolves with the bytes (a Uint8Array)
// that copyspeed-send writes for `text` (a string, or the bytes of a text file) with `options`
// (its options by their names without the dashes: {speed: 20, farnsworth: 13, tone: 600, rise:
// 5, rate: 48000}, a missing one taking its default), or rejects with its message.
(() => {
  const PROGRAM = 'copyspeed-send';
  // The audio's fields, each with the option it gives; an empty field gives none (the default).
  const FIELDS = [
    { id: 'audio-farnsworth', option: 'farnsworth' },
    { id: 'audio-tone', option: 'tone' },
    { id: 'audio-rise', option: 'rise' },
    { id: 'audio-rate', option: 'rate' },
  ];
  const WAV_HEADER_BYTES = 44;

  const element = (id) => document.getElementById(id);

  // The worker, started at the first request; requests answered in turn, each by its id.
  const workerUrl = URL.createObjectURL(
    new Blob([element('audio-worker-source').textContent], { type: 'text/javascript' }));
  let worker = null;
  let nextId = 0;
  const pending = new Map();

  function ask(text, args) {
    if (!worker) {
      worker = new Worker(workerUrl);
      worker.addEventListener('message', ({ data }) => {
        const settle = pending.get(data.id);
        pending.delete(data.id);
        settle?.(data);
      });
      worker.addEventListener('error', (event) => {
        for (const settle of pending.values()) {
          settle({ error: event.message || 'the page\u2019s audio worker did not start' });
        }
        pending.clear();
        worker = null;
      });
    }
    const id = ++nextId;
    return new Promise((resolve) => {
      pending.set(id, resolve);
      worker.postMessage({ id, text, args });
    });
  }

  // The options as copyspeed-send's command line: --name=value each.
  function commandLine(options) {
    return Object.entries(options ?? {})
      .filter(([, value]) => value !== undefined && value !== null)
      .map(([name, value]) => `--${name}=${value}`);
  }

  // {bytes, figures}, or throws an Error with copyspeed-send's message.
  async function send(text, options) {
    const bytes = typeof text === 'string' ? new TextEncoder().encode(text) : new Uint8Array(text);
    const answer = await ask(bytes, commandLine(options));
    if (answer.error !== undefined) {
      const error = new Error(answer.error);
      error.status = answer.status;
      throw error;
    }
    return answer;
  }

  window.copyspeedAudio = { wav: async (text, options) => (await send(text, options)).bytes };

  // --- The controls

  const sentInput = element('sent');
  const speedInput = element('speed');
  const play = element('audio-play');
  const stop = element('audio-stop');
  const download = element('audio-download');
  const making = element('audio-making');
  const status = element('audio-status');
  const time = element('audio-time');

  function ready() {
    return sentInput.files.length > 0 && speedInput.value.trim() !== '';
  }

  function fieldOptions() {
    const options = { speed: speedInput.value };
    for (const field of FIELDS) {
      const value = element(field.id).value;
      if (value !== '') {
        options[field.option] = value;
      }
    }
    return options;
  }

  function clearRefusals() {
    for (const field of FIELDS) {
      element(field.id).removeAttribute('aria-invalid');
      element(`${field.id}-error`).textContent = '';
    }
  }

  // A refusal at the field of the option it names; any other (the speed's, the text's) in the
  // status line.
  function showRefusal(message) {
    const named = /^copyspeed-send: --([a-z-]+): /.exec(message);
    const field = named && FIELDS.find((candidate) => candidate.option === named[1]);
    if (field) {
      element(field.id).setAttribute('aria-invalid', 'true');
      element(`${field.id}-error`).textContent = message;
      status.textContent = 'Not sent: mend the field marked.';
    } else {
      status.textContent = message;
    }
  }

  function updateButtons() {
    const busy = !making.hidden;
    play.disabled = busy || !ready() || playing !== null;
    download.disabled = busy || !ready();
    stop.disabled = playing === null;
  }

  // The sent text's audio for the fields as they stand: {bytes, figures}, or null when refused.
  async function sentAudio() {
    clearRefusals();
    making.hidden = false;
    status.textContent = 'Making the audio\u2026';
    updateButtons();
    try {
      const text = new Uint8Array(await sentInput.files[0].arrayBuffer());
      const audio = await send(text, fieldOptions());
      status.textContent = audio.figures;
      return audio;
    } catch (error) {
      showRefusal(error.message);
      return null;
    } finally {
      making.hidden = true;
      updateButtons();
    }
  }

  const seconds = (value) => `${value.toFixed(1)} s`;

  // What is playing: {context, source}, or null.
  let playing = null;

  function showTime(sent, total) {
    time.textContent = `Sent ${seconds(sent)} of ${seconds(total)}`;
  }

  function stopPlaying() {
    if (playing) {
      const { context } = playing;
      playing = null;
      context.close();
    }
    updateButtons();
  }

  async function startPlaying() {
    const audio = await sentAudio();
    if (!audio) {
      return;
    }
    const view = new DataView(audio.bytes.buffer, audio.bytes.byteOffset, audio.bytes.byteLength);
    const rate = view.getUint32(24, true);
    const count = (audio.bytes.byteLength - WAV_HEADER_BYTES) / 2;
    const context = new AudioContext({ sampleRate: rate });
    const buffer = context.createBuffer(1, Math.max(count, 1), rate);
    const channel = buffer.getChannelData(0);
    for (let i = 0; i < count; ++i) {
      channel[i] = view.getInt16(WAV_HEADER_BYTES + 2 * i, true) / 32768;
    }
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    const total = count / rate;
    const current = { context, source };
    playing = current;
    source.addEventListener('ended', () => {
      if (playing === current) {
        showTime(total, total);
        stopPlaying();
      }
    });
    source.start();
    const began = context.currentTime;
    const tick = () => {
      if (playing === current) {
        showTime(Math.min(context.currentTime - began, total), total);
        requestAnimationFrame(tick);
      }
    };
    showTime(0, total);
    requestAnimationFrame(tick);
    updateButtons();
    stop.focus();
  }

  async function downloadWav() {
    const audio = await sentAudio();
    if (!audio) {
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([audio.bytes], { type: 'audio/wav' }));
    link.download = `${PROGRAM}.wav`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  play.addEventListener('click', startPlaying);
  stop.addEventListener('click', () => {
    stopPlaying();
    play.focus();
  });
  download.addEventListener('click', downloadWav);
  sentInput.addEventListener('change', updateButtons);
  speedInput.addEventListener('input', updateButtons);
  for (const field of FIELDS) {
    element(field.id).addEventListener('input', clearRefusals);
  }
  element('audio-settings').addEventListener('submit', (event) => event.preventDefault());
  updateButtons();
})();
