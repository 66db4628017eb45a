// Node's own standard descriptors for the stream mode (web/node_stream_mode.cpp), read and written
// directly: emscripten's would report them as terminals and turn bytes that are no UTF-8 into
// U+FFFD. Errors come back as emscripten's negative errno values, for strerror.
mergeInto(LibraryManager.library, {
  $copyspeedNodeCall__deps: ['$ERRNO_CODES'],
  // Calls `io` until it does not fail with EAGAIN (a descriptor that someone made non-blocking);
  // what it returns, or the negative errno of its error.
  $copyspeedNodeCall: function (io) {
    for (;;) {
      try {
        return io();
      } catch (error) {
        if (error.code !== 'EAGAIN') {
          return -(ERRNO_CODES[error.code] || ERRNO_CODES.EIO);
        }
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 5);
      }
    }
  },

  // One read of at most `capacity` bytes of standard input into `buffer`: how many, 0 at the
  // end of the input.
  copyspeed_node_read__deps: ['$copyspeedNodeCall'],
  copyspeed_node_read: function (buffer, capacity) {
    return copyspeedNodeCall(() => require('fs').readSync(0, HEAPU8, buffer, capacity, null));
  },

  // One write of at most `length` bytes to descriptor `fd`: how many were written.
  copyspeed_node_write__deps: ['$copyspeedNodeCall'],
  copyspeed_node_write: function (fd, data, length) {
    return copyspeedNodeCall(() => require('fs').writeSync(fd, HEAPU8, data, length));
  },
});
