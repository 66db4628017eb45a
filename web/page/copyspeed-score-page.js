'use strict';

// The page around copyspeed-score's own run (compiled to WebAssembly, run in a worker): the
// fields become its command line, the chosen files its FILE arguments, and its JSON the table and
// the bars. Every name and text goes into the page as text, never as markup.
//
// Other features of the page build on `window.copyspeedScorePage`: `worker.request(type, fields,
// onProgress)` asks the page's worker (see score-worker.js), `commandLine()` gives the settings as
// options, and a 'copyspeed-scored' event on the document brings each scored pile.
(() => {
  const PROGRAM = 'copyspeed-score';
  // The fields, each with the option it gives; an empty field gives none (the default).
  const SETTINGS = [
    { id: 'bits-per-word', option: '--bits-per-word' },
    { id: 'speed', option: '--speed' },
    { id: 'ratio', option: '--ratio' },
  ];
  const GRADING = [
    { id: 'solid-minutes', option: '--solid-minutes' },
    { id: 'max-errors', option: '--max-errors' },
  ];
  // The fields that a refusal can be about, the sent text's among them.
  const FIELDS = [...SETTINGS, { id: 'sent', option: '--sent' }, ...GRADING];
  const STATUS_SIGNS = {
    legal: '\u2713 legal',
    illegal: '\u2717 illegal',
    'too-long': '\u2717 too long',
    overflow: '\u2717 overflow',
    unreadable: '? unreadable',
  };
  // The columns whose figures have the screen's three decimals.
  const SPEED_COLUMNS = new Set(['apparent_wpm', 'actual_wpm']);
  const FORMATS = ['json', 'csv'];

  const element = (id) => document.getElementById(id);

  // The worker that runs the program. Requests go to it side by side, each answered in turn;
  // cancel() ends every one under way (by ending the worker; the next request starts another),
  // each then answered {type: 'cancelled'}.
  function workerClient() {
    const source = element('worker-source').textContent;
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    let worker = null;
    const pending = new Map();
    let nextId = 0;

    function settleAll(outcome) {
      const all = [...pending.values()];
      pending.clear();
      for (const request of all) {
        request.resolve(outcome);
      }
    }

    function start() {
      worker = new Worker(url);
      worker.addEventListener('message', ({ data }) => {
        const request = pending.get(data.id);
        if (!request) {
          return;
        }
        if (data.type === 'progress') {
          request.onProgress?.(data);
          return;
        }
        pending.delete(data.id);
        request.resolve(data);
        if (data.type === 'failed') {
          // The program's state after a failure is not to be trusted: a fresh one next time.
          stop();
          settleAll({ type: 'failed', message: data.message });
        }
      });
      worker.addEventListener('error', (event) => {
        event.preventDefault();
        stop();
        settleAll({ type: 'failed', message: event.message || 'the page\u2019s worker did not start' });
      });
    }

    function stop() {
      worker?.terminate();
      worker = null;
    }

    // Resolves with the request's answer ({type, ...}), or {type: 'cancelled'}.
    function request(type, fields, onProgress) {
      try {
        if (!worker) {
          start();
        }
        const id = ++nextId;
        const answer = new Promise((resolve) => {
          pending.set(id, { resolve, onProgress });
        });
        worker.postMessage({ ...fields, id, type });
        return answer;
      } catch (error) {
        stop();
        return Promise.resolve({ type: 'failed', message: error.message });
      }
    }

    function cancel() {
      if (pending.size > 0) {
        stop();
        settleAll({ type: 'cancelled' });
      }
    }

    return { request, cancel, busy: () => pending.size > 0 };
  }

  const worker = workerClient();

  // What was chosen: Files, read only by the worker, a chunk at a time.
  let copies = [];
  let sent = null;
  // The last run's outcome, settled when it is shown: {outputs} or {message}.
  let shown = Promise.resolve({ message: 'nothing scored yet' });
  let started = performance.now();

  function commandLine() {
    const words = [];
    const add = (fields) => {
      for (const field of fields) {
        const value = element(field.id).value;
        if (value !== '') {
          words.push(field.option, value);
        }
      }
    };
    add(SETTINGS);
    if (sent) {
      words.push('--sent', sent.name);
      add(GRADING);
    }
    return words;
  }

  // --- Refusals, each at its field

  function showRefusal(refused) {
    for (const field of FIELDS) {
      const input = element(field.id);
      const about = refused?.option === field.option;
      element(`${field.id}-error`).textContent = about ? refused.reason : '';
      if (about) {
        input.setAttribute('aria-invalid', 'true');
      } else {
        input.removeAttribute('aria-invalid');
      }
    }
    element('refusal').textContent = refused && !FIELDS.some((f) => f.option === refused.option)
      ? refused.reason
      : '';
  }

  // --- Progress of a run

  function showProgress(done, total) {
    const bar = element('progress');
    bar.max = Math.max(total, 1);
    bar.value = done;
    element('progress-text').textContent = `${done} of ${total} files scored`;
  }

  // The progress keeps its place when idle, so that a run shown and gone moves nothing.
  function running(total) {
    element('scoring').classList.remove('idle');
    element('cancel').disabled = false;
    showProgress(0, total);
  }

  function stopped() {
    element('cancel').disabled = true;
    element('scoring').classList.add('idle');
  }

  // --- The outcome

  const text = (value) => (value === null ? '' : String(value));

  // A record's field as its cell shows it: the figures as the CSV writes them.
  function cellText(name, value) {
    if (SPEED_COLUMNS.has(name) && value !== null) {
      return value.toFixed(3);
    }
    if (Array.isArray(value)) {
      return value.join(' ');
    }
    if (typeof value === 'boolean') {
      return value ? 'yes' : 'no';
    }
    return text(value);
  }

  function renderTable(records) {
    const table = element('scores');
    const columns = Object.keys(records[0]);
    const headRow = document.createElement('tr');
    for (const name of columns) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.className = name;
      // Free to break after an underscore, and nowhere inside a word.
      name.split('_').forEach((word, i, words) => {
        th.append(i + 1 < words.length ? `${word}_` : word);
        if (i + 1 < words.length) {
          th.append(document.createElement('wbr'));
        }
      });
      headRow.append(th);
    }
    const body = document.createElement('tbody');
    for (const record of records) {
      const row = document.createElement('tr');
      row.className = `status-${record.status}`;
      for (const name of columns) {
        const cell = document.createElement(name === 'file' ? 'th' : 'td');
        cell.className = name;
        if (name === 'file') {
          cell.scope = 'row';
          cell.title = record.file;
          cell.textContent = record.file;
        } else if (name === 'status') {
          cell.textContent = STATUS_SIGNS[record.status] ?? record.status;
        } else {
          cell.textContent = cellText(name, record[name]);
          if (name === 'passed' && record.passed !== null) {
            cell.classList.add(record.passed ? 'passed-yes' : 'passed-no');
          }
        }
        row.append(cell);
      }
      body.append(row);
    }
    const head = document.createElement('thead');
    head.append(headRow);
    table.replaceChildren(head, body);
    element('table-region').hidden = false;
  }

  // "20 files scored: 17 legal, 3 illegal; 12 passed."
  function summaryOf(records, graded) {
    const counts = {};
    for (const record of records) {
      counts[record.status] = (counts[record.status] ?? 0) + 1;
    }
    const parts = Object.keys(STATUS_SIGNS)
      .filter((status) => counts[status])
      .map((status) => `${counts[status]} ${status.replace('-', ' ')}`);
    let summary = `${records.length} ${records.length === 1 ? 'file' : 'files'} scored: ` +
      parts.join(', ');
    if (graded) {
      summary += `; ${records.filter((record) => record.passed).length} passed`;
    }
    return `${summary}.`;
  }

  function clearOutcome(summary) {
    element('scores').replaceChildren();
    element('table-region').hidden = true;
    scoreChart.clear(element('chart-figure'));
    element('summary').textContent = summary;
    element('download-csv').disabled = true;
    element('download-json').disabled = true;
  }

  // A file's name as the page shows it: a control character or a bidirectional control as a
  // visible <U+XXXX>, as the command line's messages show them, so that no name hides a part of
  // itself or reads backwards.
  const UNSEEN = /[\u0000-\u001F\u007F-\u009F\u061C\u200E\u200F\u2028\u2029\u202A-\u202E\u2066-\u2069]/gu;
  function visibleName(name) {
    return name.replace(UNSEEN,
      (character) => `<U+${character.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}>`);
  }

  function showScored(outputs) {
    const records = outputs.json.split('\n').filter((line) => line !== '').map((line) => JSON.parse(line));
    const graded = sent !== null;
    if (records.length > 0) {
      const shown = records.map((record) => ({ ...record, file: visibleName(record.file) }));
      renderTable(shown);
      scoreChart.render(element('chart-figure'), shown, graded);
    }
    element('download-csv').disabled = false;
    element('download-json').disabled = false;
    const summary = summaryOf(records, graded);
    element('summary').textContent = summary;
    element('timing').textContent = '';
    // The frame after the next: the table has then been laid out and painted once.
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        const seconds = (performance.now() - started) / 1000;
        window.copyspeedScore.lastSeconds = seconds;
        element('timing').textContent = `Scored in ${seconds.toFixed(2)} s.`;
      }),
    );
    document.dispatchEvent(new CustomEvent('copyspeed-scored',
      { detail: { records, outputs, copies, sent } }));
  }

  // The scoring under way, if any: a newer one ends it.
  let scoring = null;

  // Scores the current files and fields and shows the outcome.
  async function update() {
    const args = [...commandLine(), '--', ...copies.map((copy) => copy.name)];
    if (scoring) {
      worker.cancel();
    }
    if (copies.length > 0) {
      running(copies.length);
    }
    const answer = worker.request('score', { args, copies, sent, formats: FORMATS },
      ({ done, total }) => showProgress(done, total));
    scoring = answer;
    let settleShown;
    shown = new Promise((resolve) => {
      settleShown = resolve;
    });
    const result = await answer;
    const latest = scoring === answer;
    if (latest) {
      scoring = null;
    }
    if (result.type === 'cancelled') {
      // Ended by a newer scoring, which shows its own outcome, or by Cancel.
      if (latest) {
        const done = element('progress').value;
        stopped();
        clearOutcome(`Cancelled after ${done} of ${copies.length} files. Change a setting or ` +
          'choose the files again to score them.');
      }
      settleShown({ message: 'the scoring was cancelled' });
      return;
    }
    stopped();
    if (result.type === 'failed') {
      showRefusal(null);
      clearOutcome(`The files could not be scored: ${result.message}.`);
      settleShown({ message: result.message });
      return;
    }
    if (result.type === 'refused') {
      // Before any copy is chosen, a missing keyer speed or FILE is no mistake yet: the page waits.
      const waiting = copies.length === 0 &&
        (result.option === null || (result.option === '--speed' && element('speed').value === ''));
      showRefusal(waiting ? null : result);
      clearOutcome(waiting
        ? 'Choose or drop the copy files.'
        : 'Nothing is scored until the setting is mended.');
      settleShown({ message: result.message });
      return;
    }
    showRefusal(null);
    showScored(result.outputs);
    settleShown({ outputs: result.outputs });
  }

  function rescore() {
    started = performance.now();
    update();
  }

  // The output in `format` of the pile last scored, or a rejection with why there is none.
  async function output(format) {
    const outcome = await shown;
    if (!outcome.outputs) {
      throw new Error(outcome.message);
    }
    return outcome.outputs[format];
  }

  async function download(format, name, type) {
    let content;
    try {
      content = await output(format);
    } catch (error) {
      element('summary').textContent = `Nothing to download: ${error.message}.`;
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([content], { type }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function chooseCopies(files) {
    copies = [...files];
    rescore();
  }

  function chooseSent(file) {
    sent = file ?? null;
    for (const field of GRADING) {
      element(field.id).disabled = !sent;
    }
    rescore();
  }

  window.copyspeedScore = {
    csv: () => output('csv'),
    json: () => output('json'),
    lastSeconds: null,
  };
  window.copyspeedScorePage = { worker, commandLine, visibleName };

  element('copies').addEventListener('change', (event) => chooseCopies(event.target.files));
  element('sent').addEventListener('change', (event) => chooseSent(event.target.files[0]));
  // A pile is scored again once typing pauses, not at every key.
  let typed = null;
  for (const field of [...SETTINGS, ...GRADING]) {
    element(field.id).addEventListener('input', () => {
      clearTimeout(typed);
      started = performance.now();
      typed = setTimeout(update, 150);
    });
  }
  element('settings').addEventListener('submit', (event) => event.preventDefault());
  element('cancel').addEventListener('click', () => worker.cancel());
  element('download-csv').addEventListener('click', () =>
    download('csv', `${PROGRAM}.csv`, 'text/csv;charset=utf-8'),
  );
  element('download-json').addEventListener('click', () =>
    download('json', `${PROGRAM}.jsonl`, 'application/jsonl;charset=utf-8'),
  );

  const drop = element('drop');
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('dragging');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('dragging'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('dragging');
    chooseCopies(event.dataTransfer.files);
  });

  rescore();
})();
