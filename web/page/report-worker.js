'use strict';

// The report's requests of the score page's worker (after score-worker.js in the worker's source).

// {args, date, copies, sent}: copyspeed-score's command line without --format (with the report's
// --title, the copies' names after "--"), the report's date (YYYY-MM-DD), the copies and the sent
// text's File or null. Answers {type: 'report', status, output}: the bytes `copyspeed-score
// --format html` writes for the same files, or {type: 'refused', ...}. Every file is read whole,
// for its SHA-256.
requests.report = (program, { args, date, copies, sent }) => {
  const readers = copies.map((copy) => chunkReader(copy));
  const pieces = [];
  const result = program.reportPile(
    args,
    date,
    (index, offset) => readers[index](offset),
    sent ? chunkReader(sent) : () => null,
    (piece) => pieces.push(piece),
  );
  if (result.refused) {
    return { type: 'refused', ...result.refused };
  }
  return { type: 'report', status: result.status, output: pieces.join('') };
};
