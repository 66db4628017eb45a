// Run before the program under node (--pre-js): standard input, output and error become node's
// own descriptors, read and written as plain bytes. emscripten's defaults would report them as
// terminals, turn bytes that are no UTF-8 into U+FFFD and lose a write's error.
Module['onRuntimeInitialized'] = () => {
  const fs = require('fs');
  // Calls `io` until it does not fail with EAGAIN (a descriptor someone made non-blocking); its
  // other errors as emscripten's errno values.
  const retried = (io) => {
    for (;;) {
      try {
        return io();
      } catch (error) {
        if (error.code !== 'EAGAIN') {
          throw new FS.ErrnoError(ERRNO_CODES[error.code] || ERRNO_CODES.EIO);
        }
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 5);
      }
    }
  };
  for (const fd of [0, 1, 2]) {
    const stream = FS.getStream(fd);
    stream.tty = undefined;
    stream.seekable = false;
    stream.stream_ops = {
      read: (_, buffer, offset, length) =>
        retried(() => fs.readSync(fd, buffer, offset, length, null)),
      write: (_, buffer, offset, length) =>
        retried(() => fs.writeSync(fd, buffer, offset, length)),
    };
  }
};
