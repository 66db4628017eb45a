'use strict';

// The examiner's report and the aligned views on the score page, on top of its own scoring
// (window.copyspeedScorePage): "Download report" gives the bytes of `copyspeed-score --format
// html` for the same files, settings and title, dated today; a copy's row opens its aligned view,
// from the JSON of its details. Every name and text goes in as text, never as markup.
(() => {
  const { worker, commandLine, visibleName } = window.copyspeedScorePage;
  const element = (id) => document.getElementById(id);
  const MARK_CLASSES = { R: 'mark-r', M: 'mark-m', X: 'mark-x', '=': 'mark-s' };
  const MARK_WORDS = { R: 'replaced', M: 'missed', X: 'extra', '=': 'solid' };
  let pile = null; // the last pile scored: {copies, sent}
  let details = []; // its JSON records with their details, once asked for
  // The worker answers one request at a time and a new one ends the one under way: the report
  // waits for the details to be in.
  let detailsAsked = Promise.resolve();

  // Today's date where the page is, as the command line writes its own.
  function today() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
  }

  function titleOptions() {
    const title = element('report-title').value;
    return title === '' ? [] : ['--title', title];
  }

  const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

  // The report of the last pile, as a promise of its text. The worker answers one request at a
  // time: the report waits for the page's scoring and the views' details to be in, and asks again
  // when a new scoring ended it.
  async function report() {
    for (let attempt = 0; attempt < 5; attempt += 1) {
      let awaited;
      do {
        awaited = detailsAsked;
        await awaited;
      } while (awaited !== detailsAsked);
      while (worker.busy()) {
        await pause(50);
      }
      if (!pile) {
        throw new Error('no files are scored yet');
      }
      const args = [...commandLine(), ...titleOptions(), '--',
        ...pile.copies.map((copy) => copy.name)];
      const answer = await worker.request('report',
        { args, date: today(), copies: pile.copies, sent: pile.sent });
      if (answer.type === 'report') {
        return answer.output;
      }
      if (answer.type !== 'cancelled') {
        throw new Error(answer.message ?? `the report was ${answer.type}`);
      }
    }
    throw new Error('the report was ended by new scoring again and again');
  }

  async function downloadReport() {
    const status = element('report-status');
    let content;
    try {
      status.textContent = 'Making the report\u2026';
      content = await report();
    } catch (error) {
      status.textContent = `No report: ${error.message}.`;
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([content], { type: 'text/html;charset=utf-8' }));
    link.download = 'copyspeed-score-report.html';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    status.textContent = `The report of ${pile.copies.length} files is made.`;
  }

  // One row of the view, each run of columns of one mark in a span of its class.
  function viewRow(label, row, marks) {
    const line = document.createDocumentFragment();
    line.append(label);
    let from = 0;
    while (from < row.length) {
      const kind = MARK_CLASSES[marks[from]];
      let to = from;
      while (to < row.length && MARK_CLASSES[marks[to]] === kind) {
        to += 1;
      }
      const text = row.slice(from, to).join('');
      if (kind) {
        const span = document.createElement('span');
        span.className = kind;
        span.textContent = text;
        line.append(span);
      } else {
        line.append(text);
      }
      from = to;
    }
    line.append('\n');
    return line;
  }

  function showView(index) {
    const record = details[index];
    const region = element('aligned-view');
    element('aligned-name').textContent = visibleName(record.file);
    const view = element('aligned-rows');
    view.replaceChildren();
    const summary = element('aligned-summary');
    if (!record.alignment) {
      summary.textContent = 'This copy is not graded: it has no aligned view.';
    } else {
      // The rows whole: the view scrolls sideways where the page is narrow.
      const { sent, copy, marks } = record.alignment;
      const chars = (text) => Array.from(text);
      const marksList = chars(marks);
      view.append(viewRow('Sent  : ', chars(sent), marksList),
        viewRow('Copy  : ', chars(copy), marksList), viewRow('Marks : ', marksList, marksList));
      const counts = Object.entries(MARK_WORDS)
        .map(([mark, word]) => `${marksList.filter((m) => m === mark).length} ${word}`);
      const confusions = record.confusions.length === 0
        ? 'none'
        : record.confusions.map((c) => `${c.sent}>${c.copied} ${c.count}`).join(', ');
      summary.textContent = `Errors ${record.errors}: ${counts.join(', ')}. Errors by minute = ` +
        `${record.errors_by_minute.join(' ')}. Confusions = ${confusions}.`;
    }
    region.hidden = false;
    element('aligned-heading').focus();
  }

  // Each file's name in the table becomes a button that opens its view.
  function offerViews() {
    const rows = element('scores').querySelectorAll('tbody tr');
    rows.forEach((row, index) => {
      const cell = row.querySelector('th.file');
      if (!cell || !details[index]) {
        return;
      }
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'view-button';
      button.textContent = visibleName(details[index].file);
      button.setAttribute('aria-controls', 'aligned-view');
      button.addEventListener('click', () => showView(index));
      cell.replaceChildren(button);
    });
  }

  async function askDetails(copies, sent) {
    const args = [...commandLine(), '--details', '--', ...copies.map((copy) => copy.name)];
    const answer = await worker.request('score', { args, copies, sent, formats: ['json'] });
    if (answer.type !== 'scored' || pile.copies !== copies) {
      return;
    }
    details = answer.outputs.json.split('\n').filter((line) => line !== '')
      .map((line) => JSON.parse(line));
    offerViews();
  }

  document.addEventListener('copyspeed-scored', ({ detail }) => {
    pile = { copies: detail.copies, sent: detail.sent };
    element('download-report').disabled = false;
    element('aligned-view').hidden = true;
    details = [];
    detailsAsked = detail.sent ? askDetails(detail.copies, detail.sent) : Promise.resolve();
  });

  element('download-report').addEventListener('click', downloadReport);
  element('aligned-close').addEventListener('click', () => {
    element('aligned-view').hidden = true;
  });
  window.copyspeedScore.html = report;
})();
