'use strict';

// The score page's audio worker: copyspeed-send (compiled to WebAssembly, the script before this
// one in the worker's source) makes the WAV file here, off the page's thread. A request
// {id, text, args} (the text's bytes as a Uint8Array, the command line's options) is answered
// with {id, bytes, figures} or {id, error, status}, as copyspeed-send would write or refuse it.

const sender = createCopyspeedSend();

// What went wrong, in words: the program's C++ exceptions reach here as bare numbers.
function describe(error) {
  if (typeof error === 'number') {
    return "copyspeed-send: the audio is more than this browser's memory holds";
  }
  return error?.message ?? String(error);
}

self.addEventListener('message', async ({ data: request }) => {
  try {
    const answer = (await sender).wavOfText(request.text, request.args);
    if (answer.bytes) {
      self.postMessage({ id: request.id, bytes: answer.bytes, figures: answer.figures },
        [answer.bytes.buffer]);
    } else {
      self.postMessage({ id: request.id, error: answer.error, status: answer.status });
    }
  } catch (error) {
    self.postMessage({ id: request.id, error: describe(error), status: 1 });
  }
});
