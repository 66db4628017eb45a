'use strict';

// The score page's hearing of a recording: copyspeed-listen's own run (compiled to WebAssembly,
// in a worker of its own) says what a recording sent and how fast, and with the page's keyer
// speed set the ratio to type into copyspeed's ratio screen. A WAV file goes through the
// program's own WAV reader, so that it gives exactly what the command line gives; any other
// recording the browser decodes (decodeAudioData), at the file's own sample rate where its
// header says it (FLAC, Ogg Vorbis, Ogg FLAC, MP3; Opus is always decoded at 48000 Hz), else
// at 48000 Hz, resampled by the browser; the page says which. Every name and text goes into
// the page as text, never as markup.
//
// For scripts: `window.copyspeedAudio.listen(bytes, options)` resolves with the JSON object that
// `copyspeed-listen --format json -` writes for `bytes` (a Uint8Array, an ArrayBuffer or a Blob)
// on standard input, with `options` its options by their names without the dashes ({speed:
// 22}, a missing one taking its default), or rejects with its message.
(() => {
  // The rate of a decoding whose file does not say its own.
  const DECODING_RATE = 48000;
  // The rates the command line reads; a file that says another is decoded at DECODING_RATE.
  const RATE_MIN = 8000;
  const RATE_MAX = 192000;
  // The most bytes of a file other than WAV that the browser is given to decode, all in memory
  // (the command line streams such a file instead).
  const DECODED_BYTES_MAX = 2 ** 28;

  const element = (id) => document.getElementById(id);

  // --- The worker: started at the first request, ended by cancel().

  const workerUrl = URL.createObjectURL(
    new Blob([element('listen-worker-source').textContent], { type: 'text/javascript' }));
  let worker = null;
  let nextId = 0;
  const pending = new Map();

  function settleAll(answer) {
    const all = [...pending.values()];
    pending.clear();
    for (const request of all) {
      request.resolve(answer);
    }
  }

  function stopWorker() {
    worker?.terminate();
    worker = null;
  }

  function startWorker() {
    worker = new Worker(workerUrl);
    worker.addEventListener('message', ({ data }) => {
      const request = pending.get(data.id);
      if (!request) {
        return;
      }
      if (data.type === 'progress') {
        request.onProgress?.(data);
        return;
      }
      pending.delete(data.id);
      request.resolve(data);
      if (data.type === 'failed') {
        stopWorker();
        settleAll(data);
      }
    });
    worker.addEventListener('error', (event) => {
      event.preventDefault();
      stopWorker();
      settleAll({ type: 'failed', message: event.message || 'the page\u2019s listening worker did not start' });
    });
  }

  // Resolves with the worker's answer, or {type: 'cancelled'}.
  function ask(fields, onProgress, transfer = []) {
    if (!worker) {
      startWorker();
    }
    const id = ++nextId;
    return new Promise((resolve) => {
      pending.set(id, { resolve, onProgress });
      worker.postMessage({ ...fields, id }, transfer);
    });
  }

  // Counts the cancellations, so that a hearing cancelled while the browser decodes stops there.
  let cancellations = 0;

  function cancel() {
    ++cancellations;
    if (pending.size > 0) {
      stopWorker();
      settleAll({ type: 'cancelled' });
    }
  }

  // --- The sample rate a file other than WAV says in its header, or null.

  const ascii = (bytes, at, text) =>
    [...text].every((character, i) => bytes[at + i] === character.charCodeAt(0));

  // FLAC's STREAMINFO (its first metadata block): 20 bits of rate after 10 bytes.
  const flacRate = (bytes, info) =>
    (bytes[info + 10] << 12) | (bytes[info + 11] << 4) | (bytes[info + 12] >> 4);

  const MP3_RATES = { 3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000] };

  function mp3Rate(bytes, start) {
    // An ID3v2 tag first: 10 bytes, then a size in 7-bit bytes.
    let at = start;
    if (ascii(bytes, at, 'ID3') && bytes.length >= at + 10) {
      const size = (bytes[at + 6] << 21) | (bytes[at + 7] << 14) | (bytes[at + 8] << 7) | bytes[at + 9];
      at += 10 + size + ((bytes[at + 5] & 0x10) ? 10 : 0);
    }
    if (at + 4 > bytes.length || bytes[at] !== 0xff || (bytes[at + 1] & 0xe0) !== 0xe0) {
      return null;
    }
    const version = (bytes[at + 1] >> 3) & 3;
    const layer = (bytes[at + 1] >> 1) & 3;
    const bitrate = bytes[at + 2] >> 4;
    const rate = (bytes[at + 2] >> 2) & 3;
    if (!MP3_RATES[version] || layer === 0 || bitrate === 15 || rate === 3) {
      return null;
    }
    return MP3_RATES[version][rate];
  }

  function ownRate(bytes) {
    if (ascii(bytes, 0, 'fLaC') && bytes.length >= 8 + 13) {
      return flacRate(bytes, 8);
    }
    if (ascii(bytes, 0, 'OggS') && bytes.length > 27) {
      // The first page's first packet: the stream's identification header.
      const packet = 27 + bytes[26];
      if (ascii(bytes, packet, '\u0001vorbis') && bytes.length >= packet + 16) {
        const at = packet + 12;
        return (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)) >>> 0;
      }
      if (ascii(bytes, packet, 'OpusHead')) {
        return 48000;
      }
      if (ascii(bytes, packet, '\u007fFLAC') && bytes.length >= packet + 17 + 13) {
        return flacRate(bytes, packet + 17);
      }
      return null;
    }
    return mp3Rate(bytes, 0);
  }

  // --- Hearing

  // The options as copyspeed-listen's command line: --name=value each.
  const commandLine = (options) => Object.entries(options ?? {})
    .filter(([, value]) => value !== undefined && value !== null)
    .map(([name, value]) => `--${name}=${value}`);

  async function bytesOf(recording) {
    if (recording instanceof Uint8Array) {
      return recording;
    }
    if (recording instanceof ArrayBuffer) {
      return new Uint8Array(recording);
    }
    return new Uint8Array(await recording.arrayBuffer());
  }

  // The browser's decoding of a file other than WAV: {channels, rate, own} (own: at the file's
  // own rate), {tooLong}, or null when the browser cannot decode it.
  async function decoded(recording) {
    const size = recording instanceof Blob ? recording.size : recording.byteLength;
    if (size > DECODED_BYTES_MAX) {
      return { tooLong: true };
    }
    const bytes = await bytesOf(recording);
    const said = ownRate(bytes);
    const own = said !== null && said >= RATE_MIN && said <= RATE_MAX;
    const rate = own ? said : DECODING_RATE;
    try {
      const context = new OfflineAudioContext(1, 1, rate);
      // decodeAudioData takes the buffer away: a copy of the bytes.
      const buffer = await context.decodeAudioData(bytes.slice().buffer);
      const channels = [];
      for (let channel = 0; channel < buffer.numberOfChannels; ++channel) {
        channels.push(buffer.getChannelData(channel).slice());
      }
      return { channels, rate: buffer.sampleRate, own };
    } catch {
      return null;
    }
  }

  // Hears `recording` (a File, Blob, Uint8Array or ArrayBuffer) named `name` with `options`:
  // {type: 'heard', output, status, complaint, speed, decoding} (decoding: null for a WAV file, else
  // {rate, own}, {failed} when the browser could not decode it, or {tooLong} for a file longer than
  // the command line reads), {type: 'refused', message},
  // {type: 'cancelled'} or {type: 'failed', message}. onProgress hears the worker's progress and
  // {stage: 'decoding'}.
  async function hear(recording, name, options, onProgress) {
    const args = commandLine(options);
    const file = recording instanceof ArrayBuffer ? new Uint8Array(recording) : recording;
    const first = await ask({ type: 'file', args, name, file }, onProgress);
    if (first.type !== 'other') {
      return { ...first, decoding: null };
    }
    onProgress?.({ stage: 'decoding' });
    const before = cancellations;
    const decoding = await decoded(recording);
    if (cancellations !== before) {
      return { type: 'cancelled' };
    }
    if (decoding === null) {
      return { ...first, type: 'heard', decoding: { failed: true } };
    }
    if (decoding.tooLong) {
      return { ...(await ask({ type: 'samples', args, name, tooLong: true })), decoding: { tooLong: true } };
    }
    const answer = await ask({ type: 'samples', args, name, channels: decoding.channels, rate: decoding.rate },
      onProgress, decoding.channels.map((channel) => channel.buffer));
    return { ...answer, decoding: { rate: decoding.rate, own: decoding.own } };
  }

  async function listen(bytes, options) {
    const answer = await hear(bytes, '-', options);
    if (answer.type === 'heard') {
      return JSON.parse(answer.output);
    }
    throw new Error(answer.type === 'cancelled' ? 'copyspeed-listen: cancelled' : answer.message);
  }

  window.copyspeedAudio = Object.assign(window.copyspeedAudio ?? {}, { listen });

  // --- The controls

  const speedInput = element('speed');
  const input = element('recording');
  const drop = element('listen-drop');
  const working = element('listen-working');
  const stage = element('listen-stage');
  const progress = element('listen-progress');
  const cancelButton = element('listen-cancel');
  const status = element('listen-status');
  const error = element('listen-error');
  const figures = element('listen-figures');
  const note = element('listen-note');
  const ratioHint = element('listen-ratio');

  const STAGES = {
    reading: 'Reading the recording',
    decoding: 'Decoding the recording',
    hearing: 'Hearing the recording',
  };

  // A figure of the JSON as the command line writes it, with three decimals.
  const decimals = (value) => value.toFixed(3);

  // The figures' rows as the command line's text output names and writes them, from its JSON.
  function rows(heard, speed) {
    const shown = [
      ['Text', heard.text],
      ['Units', String(heard.units)],
      ['Tone', `${heard.tone_hz} Hz`],
      ['Character speed', `${decimals(heard.character_wpm)} WPM`],
      ['Overall speed', `${decimals(heard.overall_wpm)} WPM`],
    ];
    if (speed !== null) {
      shown.push([`Ratio to ${speed} WPM`,
        heard.status === 'ratio-out-of-range' ? 'out of range' : decimals(heard.ratio)]);
    }
    return shown;
  }

  function showFigures(shown) {
    figures.replaceChildren();
    for (const [term, value] of shown) {
      const row = document.createElement('div');
      const name = document.createElement('dt');
      name.textContent = term;
      const figure = document.createElement('dd');
      figure.textContent = value;
      row.append(name, figure);
      figures.append(row);
    }
    figures.hidden = shown.length === 0;
  }

  function decodingNote(decoding) {
    if (decoding === null) {
      return 'Read as a WAV file by copyspeed-listen\u2019s own reader: the command line\u2019s figures.';
    }
    if (decoding.failed) {
      return 'Not a WAV file, and this browser could not decode it.';
    }
    if (decoding.tooLong) {
      return 'Not a WAV file, and longer than copyspeed-listen decodes: not decoded.';
    }
    return decoding.own
      ? `Decoded by this browser at the file\u2019s own rate, ${decoding.rate} Hz.`
      : `Decoded by this browser, resampled to ${decoding.rate} Hz (the file does not say its own ` +
        'rate in a way the page reads): the figures may differ from the command line\u2019s in ' +
        'the last decimals.';
  }

  function showProgress({ stage: now, done, total }) {
    stage.textContent = `${STAGES[now]}\u2026`;
    if (now === 'reading' && total > 0) {
      progress.max = total;
      progress.value = done;
    } else {
      progress.removeAttribute('value');
    }
  }

  // The speed for the ratio: the page's keyer speed, or none while it is empty.
  function speedSetting() {
    const value = speedInput.value.trim();
    return value === '' ? null : value;
  }

  let chosen = null;
  let generation = 0;

  async function hearChosen() {
    if (!chosen) {
      return;
    }
    cancel();
    const mine = ++generation;
    const speed = speedSetting();
    const { file, name } = chosen;
    error.textContent = '';
    showFigures([]);
    note.textContent = '';
    ratioHint.textContent = '';
    status.textContent = `Hearing ${name}\u2026`;
    showProgress({ stage: 'reading', done: 0, total: file.size });
    working.hidden = false;
    const answer = await hear(file, name, speed === null ? {} : { speed }, (report) => {
      if (mine === generation) {
        showProgress(report);
      }
    });
    if (mine !== generation) {
      return;
    }
    working.hidden = true;
    if (answer.type === 'cancelled') {
      status.textContent = `Hearing ${name} cancelled.`;
      return;
    }
    if (answer.type !== 'heard') {
      error.textContent = answer.message;
      status.textContent = `${name} not heard.`;
      return;
    }
    const heard = JSON.parse(answer.output);
    note.textContent = decodingNote(answer.decoding);
    if (heard.status === 'unreadable') {
      error.textContent = answer.complaint;
      status.textContent = `${name}: unreadable.`;
      return;
    }
    if (heard.status === 'no-morse') {
      showFigures([['Status', 'no-morse']]);
      status.textContent = `${name}: Status = no-morse (no Morse code heard in it).`;
      return;
    }
    const shown = rows(heard, answer.speed);
    showFigures(shown);
    if (heard.status === 'decoded' && heard.ratio !== null) {
      ratioHint.textContent = `With the keyer set to ${answer.speed} WPM, type ${decimals(heard.ratio)} ` +
        'at copyspeed\u2019s ratio screen.';
    } else if (heard.status === 'ratio-out-of-range') {
      ratioHint.textContent = `The ratio to ${answer.speed} WPM is outside 0.1 to 1.9, which the ratio ` +
        'screen does not take: is the keyer speed right?';
    }
    status.textContent = `${name}: ${shown.map(([term, value]) => `${term} = ${value}`).join('. ')}.`;
  }

  function choose(file) {
    if (file) {
      chosen = { file, name: file.name };
      hearChosen();
    }
  }

  input.addEventListener('change', () => choose(input.files[0]));
  speedInput.addEventListener('change', hearChosen);
  cancelButton.addEventListener('click', () => {
    cancel();
    input.focus();
  });
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('dragging');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('dragging'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('dragging');
    choose(event.dataTransfer.files[0]);
  });
  // A file dropped anywhere else on the page is a recording too, unless the copies' zone or a
  // file field took it; the browser would otherwise leave the page to show the file.
  const elsewhere = (event) => !event.defaultPrevented && !event.target.closest?.('input[type="file"]') &&
    event.dataTransfer?.types.includes('Files');
  document.addEventListener('dragover', (event) => {
    if (elsewhere(event)) {
      event.preventDefault();
    }
  });
  document.addEventListener('drop', (event) => {
    if (elsewhere(event)) {
      event.preventDefault();
      choose(event.dataTransfer.files[0]);
      element('listen').scrollIntoView({ block: 'nearest' });
    }
  });
  element('listen-settings').addEventListener('submit', (event) => event.preventDefault());
})();
