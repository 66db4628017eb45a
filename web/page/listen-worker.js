'use strict';

// The score page's listening worker: copyspeed-listen (compiled to WebAssembly, the script before
// this one in the worker's source) hears recordings here, off the page's thread. Requests:
//
// - {id, type: 'file', args, name, file} (a File or a Uint8Array): a WAV file is read a chunk
//   at a time through the program's own reader, as often as the hearing plays it, its first pass
//   reported as {type: 'progress', stage: 'reading', done, total} and the rest as
//   {type: 'progress', stage: 'hearing'}, and answered {type: 'heard',
//   output, status, complaint, speed}; any other file is answered {type: 'other', output, status,
//   complaint}, what the program says of a file it cannot read, for the page to decode it first.
// - {id, type: 'samples', args, name, channels, rate} (the browser's decoding: a Float32Array per
//   channel), or {..., tooLong: true}: answered {type: 'heard', ...}.
//
// Either is answered {type: 'refused', message} for a refused command line, or {type: 'failed',
// message}. `args` are copyspeed-listen's options (--name=value), `name` the file's name.

// A chunk of a file read at a time: the hearing reads a file several times over, and a read from
// the worker costs a round trip to the browser (4 MiB: a 10-minute recording heard some 30 %
// sooner than with 1 MiB).
const CHUNK_BYTES = 1 << 22;
const WAV_HEAD_BYTES = 12;

const listener = createCopyspeedListen();

// The bytes of `file` from `offset`, up to a chunk (empty at the end), or null when the file
// cannot be read (it was removed or changed since it was chosen).
function chunkReader(file) {
  if (file instanceof Uint8Array) {
    return (offset) => file.subarray(offset, offset + CHUNK_BYTES);
  }
  let reader = null;
  return (offset) => {
    if (offset >= file.size) {
      return new Uint8Array(0);
    }
    try {
      reader ??= new FileReaderSync();
      return new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + CHUNK_BYTES)));
    } catch {
      return null;
    }
  };
}

const sizeOf = (file) => (file instanceof Uint8Array ? file.byteLength : file.size);

// The channels mixed by their mean and held to full scale, as the command line mixes a
// decoded file's channels.
function mixed(channels) {
  if (channels.length === 1) {
    return channels[0];
  }
  const length = Math.min(...channels.map((channel) => channel.length));
  const mix = new Float32Array(length);
  for (let i = 0; i < length; ++i) {
    let sum = 0;
    for (const channel of channels) {
      sum += channel[i];
    }
    mix[i] = Math.min(1, Math.max(-1, sum / channels.length));
  }
  return mix;
}

const answered = (answer) => (answer.refused !== undefined
  ? { type: 'refused', message: answer.refused }
  : { output: answer.output, status: answer.status, complaint: answer.complaint, speed: answer.speed });

const requests = {
  file(program, { args, name, file }, reply) {
    const read = chunkReader(file);
    const head = read(0);
    if (head !== null && !program.startsAsWav(head.subarray(0, WAV_HEAD_BYTES))) {
      return { type: 'other', ...answered(program.listenTo(args, name, { tooLong: false })) };
    }
    const total = sizeOf(file);
    let heard = false;
    const chunkAt = (offset) => {
      const chunk = offset === 0 ? head : read(offset);
      if (chunk !== null && !heard) {
        const done = offset + chunk.byteLength;
        reply({ type: 'progress', stage: 'reading', done, total });
        if (done >= total) {
          heard = true;
          reply({ type: 'progress', stage: 'hearing' });
        }
      }
      return chunk;
    };
    return { type: 'heard', ...answered(program.listenTo(args, name, { chunkAt, size: total })) };
  },

  samples(program, { args, name, channels, rate, tooLong }, reply) {
    if (tooLong) {
      return { type: 'heard', ...answered(program.listenTo(args, name, { tooLong: true })) };
    }
    reply({ type: 'progress', stage: 'hearing' });
    const samples = mixed(channels);
    return { type: 'heard', ...answered(program.listenTo(args, name, { samples, rate })) };
  },
};

// What went wrong, in words: the program's C++ exceptions reach here as bare numbers.
function describe(error) {
  if (typeof error === 'number') {
    return "copyspeed-listen: the recording is more than this browser's memory holds";
  }
  return error?.message ?? String(error);
}

self.addEventListener('message', async ({ data: request }) => {
  const reply = (message) => self.postMessage({ id: request.id, ...message });
  try {
    const answer = requests[request.type];
    if (!answer) {
      throw new Error(`no request "${request.type}"`);
    }
    reply(answer(await listener, request, reply));
  } catch (error) {
    reply({ type: 'failed', message: describe(error) });
  }
});
