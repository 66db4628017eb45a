'use strict';

// The score page's worker: copyspeed-score's program (compiled to WebAssembly, the script before
// this one in the worker's source) runs here, off the page's thread. The page sends requests
// {id, type, ...}; `requests[type]` answers each, with reply(message) for what it reports on the
// way ({type: 'progress', ...}) and its return value (or what its promise gives) as the last
// message. A
// feature adds its own request by adding a function to `requests` in a script of its own, after
// this one. A request is cancelled by ending the worker: the page starts another.

// The most of a file held at once: files are read a chunk at a time, and only as far as the
// program reads them.
const CHUNK_BYTES = 1 << 20;
// The files' first chunks are read ahead, this many at a time and this much of each (a copy's
// 2,000 characters fit): a synchronous read costs a round trip to the browser for every file,
// the reads ahead go together.
const AHEAD_FILES = 128;
const AHEAD_BYTES = 16 * 1024;

const requests = {};

// The reader of `file` for the program: the chunk from `offset` (a Uint8Array, empty at the
// end), or null when the file cannot be read (it was removed or changed since it was chosen).
// `first`, when given, is its first chunk as read ahead.
function chunkReader(file, first) {
  let reader = null;
  return (offset) => {
    if (offset === 0 && first) {
      return first;
    }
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

// The first chunk of each file, read together; null for a file whose read failed (the reader
// then tries again and says so).
function readAhead(files) {
  return Promise.all(files.map((file) => file.slice(0, AHEAD_BYTES).arrayBuffer()
    .then((bytes) => new Uint8Array(bytes), () => null)));
}

// {args, copies, sent, formats}: copyspeed-score's command line without --format (the copies'
// names after "--"), the copies (Files, in the order of their names), the sent text's File or
// null, and the formats wanted ("csv", "json", "text"). Reports {type: 'progress', done, total}
// and answers {type: 'scored', status, outputs: {FORMAT: text}} or {type: 'refused', option,
// reason, message}.
requests.score = async (program, { args, copies, sent, formats }, reply) => {
  const run = new program.PageRun(args, formats);
  try {
    let refused = run.refused();
    if (!refused && run.graded()) {
      refused = run.grade(chunkReader(sent));
    }
    if (refused) {
      return { type: 'refused', ...refused };
    }
    const outputs = formats.map(() => []);
    const add = (pieces) => pieces.forEach((piece, format) => outputs[format].push(piece));
    add(run.opening());
    // The next batch is read while this one is scored.
    const batchAt = (start) => copies.slice(start, start + AHEAD_FILES);
    let ahead = readAhead(batchAt(0));
    for (let start = 0; start < copies.length; start += AHEAD_FILES) {
      const batch = batchAt(start);
      const firsts = await ahead;
      ahead = readAhead(batchAt(start + AHEAD_FILES));
      batch.forEach((file, i) => add(run.next(chunkReader(file, firsts[i]))));
      reply({ type: 'progress', done: start + batch.length, total: copies.length });
    }
    add(run.closing());
    return {
      type: 'scored',
      status: run.status(),
      outputs: Object.fromEntries(formats.map((format, i) => [format, outputs[i].join('')])),
    };
  } finally {
    run.delete();
  }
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
    reply(await answer(await program, request, reply));
  } catch (error) {
    reply({ type: 'failed', message: describe(error) });
  }
});
