// Run before a program under node whose files are node's own (-sNODERAWFS=1, --pre-js): its
// standard streams are terminals where node's are, not always, as NODERAWFS would have them, and
// a file opened that is no regular file (a pipe, a device) is written without a position, which
// a pipe refuses.
Module['onRuntimeInitialized'] = () => {
  const fs = require('fs');
  const tty = require('tty');
  for (const fd of [0, 1, 2]) {
    FS.streams[fd].tty = tty.isatty(fd);
  }
  const open = FS.open;
  FS.open = (...args) => {
    const stream = open(...args);
    if (stream.nfd !== undefined && !fs.fstatSync(stream.nfd).isFile()) {
      stream.seekable = false;
    }
    return stream;
  };
};
