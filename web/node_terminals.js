// Run before a program under node whose files are node's own (-sNODERAWFS=1, --pre-js): its
// standard streams are terminals where node's are, not always, as NODERAWFS would have them.
Module['onRuntimeInitialized'] = () => {
  const tty = require('tty');
  for (const fd of [0, 1, 2]) {
    FS.streams[fd].tty = tty.isatty(fd);
  }
};
