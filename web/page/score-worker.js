'use strict';

// The score page's worker: copyspeed-score's program (compiled to WebAssembly, the script before
// this one in the worker's source) runs here, off the page's thread. The page sends requests
// {id, type, ...}; `requests[type]` answers each, synchronously, with reply(message) for what it
// reports on the way ({type: 'progress', ...}) and its return value as the last message. A
// feature adds its own request by adding a function to `requests` in a script of its own, after
// this one. A request is cancelled by ending the worker: the page starts another.

// The most of a file held at once: files are read a chunk at a time, and only as far as the
// program reads them.
const CHUNK_BYTES = 1 << 20;
// Progress is reported at most this often, and at the end.
const PROGRESS_MILLISECONDS = 50;

const requests = {};

// The chunk of `file` from `offset` (a Uint8Array, empty at the end), or null when the file
// cannot be read (it was removed or changed since it was chosen).
function chunkReader(file) {
  const reader = new FileReaderSync();
  return (offset) => {
    try {
      return new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + CHUNK_BYTES)));
    } catch {
      return null;
    }
  };
}

// {args, copies, sent, formats}: copyspeed-score's command line without --format (the copies'
// names after "--"), the copies (Files, in the order of their names), the sent text's File or
// null, and the formats wanted ("csv", "json", "text"). Answers {type: 'scored', status,
// outputs: {FORMAT: text}} or {type: 'refused', option, reason, message}.
requests.score = (program, { args, copies, sent, formats }, reply) => {
  const readers = copies.map(chunkReader);
  const outputs = formats.map(() => []);
  let reported = 0;
  let reportedAt = performance.now();
  const result = program.scorePile(
    args,
    formats,
    (index, offset) => readers[index](offset),
    sent ? chunkReader(sent) : () => null,
    (format, piece, done) => {
      outputs[format].push(piece);
      const now = performance.now();
      if (done > reported && (now - reportedAt >= PROGRESS_MILLISECONDS || done === copies.length)) {
        reported = done;
        reportedAt = now;
        reply({ type: 'progress', done, total: copies.length });
      }
    },
  );
  if (result.refused) {
    return { type: 'refused', ...result.refused };
  }
  return {
    type: 'scored',
    status: result.status,
    outputs: Object.fromEntries(formats.map((format, i) => [format, outputs[i].join('')])),
  };
};

// What went wrong, in words: the program's C++ exceptions reach here as bare numbers.
function describe(error) {
  if (typeof error === 'number') {
    return 'the program stopped on an internal error; the pile may be more than this ' +
      "browser's memory holds";
  }
  return error?.message ?? String(error);
}

const program = createCopyspeedScore();

self.addEventListener('message', async ({ data: request }) => {
  const reply = (message) => self.postMessage({ id: request.id, ...message });
  try {
    const answer = requests[request.type];
    if (!answer) {
      throw new Error(`no request "${request.type}"`);
    }
    reply(answer(await program, request, reply));
  } catch (error) {
    reply({ type: 'failed', message: describe(error) });
  }
});
