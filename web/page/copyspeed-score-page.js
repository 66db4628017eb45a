'use strict';

// The page around copyspeed-score's own run (compiled to WebAssembly): the fields become its
// command line, the chosen files its FILE arguments, and its CSV the table and the bars.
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
  const STATUS_SIGNS = {
    legal: '\u2713 legal',
    illegal: '\u2717 illegal',
    'too-long': '\u2717 too long',
    overflow: '\u2717 overflow',
    unreadable: '? unreadable',
  };

  const element = (id) => document.getElementById(id);
  const scoring = createCopyspeedScore();

  // What was chosen, read: {name, bytes}, bytes null for a file that could not be read.
  let copies = [];
  let sent = null;
  // Settled once the files last chosen are read.
  let reading = Promise.resolve();
  let shownRun = 0;

  async function readFile(file) {
    try {
      return { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
    } catch {
      return { name: file.name, bytes: null };
    }
  }

  function commandLine(format) {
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
    words.push('--format', format, '--');
    for (const copy of copies) {
      words.push(copy.name);
    }
    return words;
  }

  // copyspeed-score's output for the current files and fields: {output, status} or {error}.
  async function run(format) {
    await reading;
    const module = await scoring;
    const contents = copies.map((copy) => copy.bytes);
    return module.runScore(commandLine(format), contents, sent ? sent.bytes : null);
  }

  // The output that the download gives, or a rejection with the message of a refused field.
  async function output(format) {
    const result = await run(format);
    if (result.error !== undefined) {
      throw new Error(result.error);
    }
    return result.output;
  }

  function parseCsv(text) {
    const rows = [];
    let row = [];
    let field = '';
    let quoted = false;
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') {
          field += '"';
          ++i;
        } else if (c === '"') {
          quoted = false;
        } else {
          field += c;
        }
      } else if (c === '"') {
        quoted = true;
      } else if (c === ',') {
        row.push(field);
        field = '';
      } else if (c === '\n') {
        row.push(field);
        rows.push(row);
        row = [];
        field = '';
      } else {
        field += c;
      }
    }
    return rows;
  }

  const escapeHtml = (text) =>
    text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

  function showErrors(message) {
    for (const old of document.querySelectorAll('.error')) {
      old.remove();
    }
    if (!message) {
      return;
    }
    // The message names the option first: "copyspeed-score: --speed: ...".
    const named = message.slice(PROGRAM.length + 2).split(':')[0];
    const field = [...SETTINGS, ...GRADING, { id: 'sent', option: '--sent' }].find(
      (candidate) => candidate.option === named,
    );
    const shown = document.createElement('p');
    shown.className = 'error';
    shown.setAttribute('role', 'alert');
    shown.textContent = message;
    if (field) {
      element(field.id).parentElement.append(shown);
    } else {
      element('summary').after(shown);
    }
  }

  function renderTable(header, rows) {
    // The column names as the CSV has them, free to break after an underscore.
    const head = header
      .map((name) => `<th class="${name}" scope="col">${name.replaceAll('_', '_<wbr>')}</th>`)
      .join('');
    const body = rows
      .map((cells) => {
        const status = cells[1];
        const tds = cells.map((cell, i) => {
          const name = header[i];
          let text = cell;
          let extra = '';
          if (name === 'status') {
            text = STATUS_SIGNS[cell] || cell;
          } else if (name === 'passed' && cell !== '') {
            extra = ` passed-${cell}`;
          }
          const title = name === 'file' ? ` title="${escapeHtml(cell)}"` : '';
          return `<td class="${name}${extra}"${title}>${escapeHtml(text)}</td>`;
        });
        return `<tr class="status-${status}">${tds.join('')}</tr>`;
      })
      .join('');
    element('scores').innerHTML = `<thead><tr>${head}</tr></thead><tbody>${body}</tbody>`;
  }

  // A round step for the speed axis: 1, 2 or 5 times a power of ten.
  function tickStep(span) {
    const rough = span / 5;
    const power = 10 ** Math.floor(Math.log10(rough));
    return [1, 2, 5, 10].map((m) => m * power).find((step) => step >= rough);
  }

  // A bar per copy of its apparent speed; a copy without one has a short mark in its status's
  // colour at the axis. With a sent text, the passed bars are green and the others grey.
  function renderChart(header, rows, graded) {
    const column = (name) => header.indexOf(name);
    const speeds = rows.map((cells) =>
      cells[1] === 'legal' ? Number(cells[column('apparent_wpm')]) : null,
    );
    const known = speeds.filter((speed) => speed !== null);
    // The speed the keyer really sent (the actual speed, the same for every copy), for the eye.
    const sentAt = rows.find((cells) => cells[1] === 'legal')?.[column('actual_wpm')];
    const width = 800;
    const height = 240;
    const left = 44;
    const top = 16;
    const bottom = 18;
    const marked = sentAt === undefined ? known : [...known, Number(sentAt)];
    let low = Math.min(0, ...marked);
    let high = Math.max(0, ...marked);
    if (high === low) {
      high = low + 1;
    }
    const step = tickStep(high - low);
    low = Math.floor(low / step) * step;
    high = Math.ceil(high / step) * step;
    const y = (value) => top + ((high - value) / (high - low)) * (height - top - bottom);
    const slot = (width - left) / rows.length;
    const gap = slot > 4 ? slot * 0.2 : 0;
    const parts = [];
    for (let tick = low; tick <= high + step / 2; tick += step) {
      const at = y(tick).toFixed(1);
      parts.push(`<line class="grid" x1="${left}" x2="${width}" y1="${at}" y2="${at}"/>`);
      parts.push(
        `<text x="${left - 4}" y="${at}" text-anchor="end" dominant-baseline="middle">` +
          `${Number(tick.toFixed(6))}</text>`,
      );
    }
    const zero = y(0);
    rows.forEach((cells, i) => {
      const x = (left + i * slot + gap / 2).toFixed(2);
      const w = Math.max(slot - gap, 0.5).toFixed(2);
      const name = escapeHtml(cells[0]);
      const speed = speeds[i];
      if (speed === null) {
        parts.push(
          `<rect class="missing" x="${x}" y="${(zero - 3).toFixed(1)}" width="${w}" height="6" ` +
            `fill="var(--${cells[1]})"><title>${name}: ${cells[1]}</title></rect>`,
        );
        return;
      }
      let mark = '';
      let verdict = '';
      if (graded) {
        const passed = cells[column('passed')] === 'yes';
        mark = passed ? ' passed' : ' failed';
        verdict = passed ? ', passed' : ', not passed';
      }
      // A copy at no speed still has a visible bar.
      const barHeight = Math.max(Math.abs(y(speed) - zero), 1.5);
      const barTop = speed < 0 ? zero : zero - barHeight;
      parts.push(
        `<rect class="bar${mark}" x="${x}" y="${barTop.toFixed(2)}" width="${w}" ` +
          `height="${barHeight.toFixed(2)}"><title>${name}: ${cells[column('apparent_wpm')]} ` +
          `WPM${verdict}</title></rect>`,
      );
    });
    if (sentAt !== undefined) {
      const at = y(Number(sentAt)).toFixed(1);
      parts.push(`<line class="sent" x1="${left}" x2="${width}" y1="${at}" y2="${at}"/>`);
      parts.push(`<text x="${width - 2}" y="${(Number(at) - 3).toFixed(1)}" text-anchor="end">` +
        `actual speed ${escapeHtml(sentAt)}</text>`);
    }
    parts.push(`<line class="axis" x1="${left}" x2="${width}" y1="${zero}" y2="${zero}"/>`);
    parts.push(`<line class="axis" x1="${left}" x2="${left}" y1="${top}" y2="${height - bottom}"/>`);
    parts.push(
      `<text x="${left}" y="${height - 4}">apparent speed (WPM) of each copy, in the order chosen</text>`,
    );
    element('chart').innerHTML =
      `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}" role="img" ` +
      `aria-label="Apparent speed of each copy">${parts.join('')}</svg>`;
    const swatch = (colour, text) =>
      `<span class="swatch" style="background:${colour}"></span>${text}`;
    element('chart-caption').innerHTML = graded
      ? swatch('var(--passed)', 'passed') + swatch('var(--failed)', 'not passed') +
        swatch('var(--illegal)', 'not scored (illegal, too long, overflow, unreadable)')
      : swatch('#4a78c2', 'legal') +
        swatch('var(--illegal)', 'not scored (illegal, too long, overflow, unreadable)');
    element('chart-figure').hidden = false;
  }

  function summaryOf(rows, graded, header) {
    const counts = {};
    for (const cells of rows) {
      counts[cells[1]] = (counts[cells[1]] || 0) + 1;
    }
    const parts = Object.keys(STATUS_SIGNS)
      .filter((status) => counts[status])
      .map((status) => `${counts[status]} ${status.replace('-', ' ')}`);
    let text = `${rows.length} ${rows.length === 1 ? 'copy' : 'copies'}: ${parts.join(', ')}`;
    if (graded) {
      const passed = rows.filter((cells) => cells[header.indexOf('passed')] === 'yes').length;
      text += `; ${passed} passed`;
    }
    return `${text}.`;
  }

  function clearOutcome(summary) {
    element('scores').innerHTML = '';
    element('chart').innerHTML = '';
    element('chart-figure').hidden = true;
    element('summary').textContent = summary;
    element('download-csv').disabled = true;
    element('download-json').disabled = true;
  }

  // Scores the current files and fields and shows the outcome; `started` is when the choice or
  // the change was made.
  async function update(started) {
    const ticket = ++shownRun;
    await Promise.all([reading, scoring]);
    // A later change is shown instead: a pile is not scored for nothing.
    if (ticket !== shownRun) {
      return;
    }
    const result = await run('csv');
    if (ticket !== shownRun) {
      return;
    }
    // Before any copy is chosen, a missing keyer speed or FILE is no mistake yet: the page waits.
    const waiting = /^[^:]+: (FILE: none given|--speed: required)/;
    if (result.error !== undefined && copies.length === 0 && waiting.test(result.error)) {
      showErrors('');
      clearOutcome('Choose or drop the copy files.');
      return;
    }
    showErrors(result.error);
    if (result.error !== undefined) {
      clearOutcome('Nothing is scored until the setting is mended.');
      return;
    }
    const [header, ...rows] = parseCsv(result.output);
    const graded = header.includes('passed');
    renderTable(header, rows);
    renderChart(header, rows, graded);
    element('download-csv').disabled = false;
    element('download-json').disabled = false;
    const summary = summaryOf(rows, graded, header);
    element('summary').textContent = summary;
    // The frame after the next: the table has then been laid out and painted once.
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        const seconds = (performance.now() - started) / 1000;
        window.copyspeedScore.lastSeconds = seconds;
        element('summary').textContent = `${summary} Scored in ${seconds.toFixed(2)} s.`;
      }),
    );
  }

  function chooseCopies(files) {
    const started = performance.now();
    const list = [...files];
    // Read at once, taken in the order chosen: a later choice read sooner still comes last.
    const read = Promise.all(list.map(readFile));
    reading = Promise.all([reading, read]).then(([, files]) => {
      copies = files;
    });
    element('summary').textContent = `Reading ${list.length} files\u2026`;
    update(started);
  }

  function chooseSent(file) {
    const started = performance.now();
    const read = file ? readFile(file) : Promise.resolve(null);
    reading = Promise.all([reading, read]).then(([, text]) => {
      sent = text;
      for (const field of GRADING) {
        element(field.id).disabled = !text;
      }
    });
    update(started);
  }

  async function download(format, name, type) {
    let text;
    try {
      text = await output(format);
    } catch (error) {
      showErrors(error.message);
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  window.copyspeedScore = {
    csv: () => output('csv'),
    json: () => output('json'),
    lastSeconds: null,
  };

  element('copies').addEventListener('change', (event) => chooseCopies(event.target.files));
  element('sent').addEventListener('change', (event) => chooseSent(event.target.files[0]));
  // A pile is scored again once typing pauses, not at every key.
  let typed = null;
  for (const field of [...SETTINGS, ...GRADING]) {
    element(field.id).addEventListener('input', () => {
      clearTimeout(typed);
      const started = performance.now();
      typed = setTimeout(() => update(started), 150);
    });
  }
  element('settings').addEventListener('submit', (event) => event.preventDefault());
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

  update(performance.now());
})();
