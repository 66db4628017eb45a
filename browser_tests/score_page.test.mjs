// copyspeed-score's page in headless Chromium, from file://, against the command line: the same
// files chosen through the page's file inputs and the same settings typed into its fields give
// the command line's CSV and JSON byte for byte, in the functions and in the downloads.
//
// Usage: node --test browser_tests/score_page.test.mjs   (after scripts/build-web.sh and the
//        native build; the programs are found at build-web/copyspeed-score.html and
//        build/copyspeed-score, or where COPYSPEED_SCORE_PAGE and COPYSPEED_SCORE say)

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { ROOT, SCORE_PAGE, newPage, openScorePage, setField, sharedBrowser } from './browser.mjs';

const PROGRAM = path.resolve(ROOT, process.env.COPYSPEED_SCORE ?? 'build/copyspeed-score');
// The screenshot of the graded pile that the README shows; the others, on narrow screens and in
// the system's themes, beside it.
const SCREENSHOT = path.resolve(ROOT,
  process.env.COPYSPEED_SCORE_SCREENSHOT ?? 'build-web/score-page.png');
const screenshot = (name) => path.join(path.dirname(SCREENSHOT), `score-page-${name}.png`);

// The command line's standard output, standard error and exit status.
function commandLine(folder, args) {
  const run = spawnSync(PROGRAM, args, { cwd: folder });
  return { stdout: run.stdout.toString('utf8'), stderr: run.stderr.toString('utf8'), status: run.status };
}

// The copy files of a pile, each name with its bytes: every status, and names that need quoting.
function pileOfCopies() {
  const zeros = '0'.repeat(1490);
  return [
    ['plain.txt', 'PARIS PARIS\n'],
    ['two lines.txt', 'CQ CQ\r\nDE W1AW\r\n'],
    ['comma, here.txt', '73 ES GL\n'],
    ['say "hi".txt', 'HI HI?\n'],
    ["it's.txt", 'QRL?\n'],
    ['é ü ñ.txt', 'TEST 123/\n'],
    ['日本語.txt', 'PARIS\n'],
    ['-starts with a dash.txt', 'QSL 5NN\n'],
    ['lower case.txt', 'paris paris\n'],
    ['no line end.txt', 'PARIS'],
    ['ends at the star.txt', 'PARIS\n*\nnot read: ***\n'],
    ['empty.txt', ''],
    ['exactly 2000.txt', `${'E'.repeat(2000)}\n`],
    ['illegal.txt', 'PA*S-\n'],
    ['tab.txt', 'A\tB\n'],
    ['invalid utf-8.txt', Buffer.from([0x41, 0x42, 0xff, 0xc3, 0x43, 0x0a])],
    ['too long.txt', `${'E'.repeat(2001)}\n`],
    ['overflow.txt', `${zeros}\n`],
    ['overflow, illegal.txt', `${zeros}*\n`],
    ['é too long.txt', `${'é'.repeat(2001)}\n`],
  ];
}

function writeFiles(folder, files) {
  fs.mkdirSync(folder, { recursive: true });
  return files.map(([name, bytes]) => {
    fs.writeFileSync(path.join(folder, name), bytes);
    return name;
  });
}

const shared = sharedBrowser('score-page', [SCORE_PAGE, PROGRAM]);

async function openPage() {
  const page = await openScorePage(shared.chromium.browser, () => window.copyspeedScore !== undefined);
  return { page, problems: page.errors };
}

async function choose(page, id, folder, names) {
  const input = await page.$(`#${id}`);
  await input.uploadFile(...names.map((name) => path.join(folder, name)));
}

async function rowsShown(page, count) {
  await page.waitForFunction(
    (n) => document.querySelectorAll('#scores tbody tr').length === n,
    {},
    count,
  );
}

// Waits until `condition` holds in the page, for at most a few seconds: the assertions after it
// then say what differs.
async function settle(page, condition, argument) {
  try {
    await page.waitForFunction(condition, { timeout: 5000 }, argument);
  } catch {
    // shown by the assertions that follow
  }
}

// Each row as the table shows it: its status class and its cells.
function tableRows(page) {
  return page.$$eval('#scores tbody tr', (rows) =>
    rows.map((row) => ({
      status: row.className.replace('status-', ''),
      cells: [...row.cells].map((cell) => cell.textContent),
    })),
  );
}

// The JSON Lines' records, as the page reads them too.
function jsonRecords(text) {
  return text.split('\n').filter((line) => line !== '').map((line) => JSON.parse(line));
}

// A record's field as a cell shows it: a number is the same number, a list its items.
function sameAsShown(value, cell) {
  if (value === null) {
    return cell === '';
  }
  if (typeof value === 'number') {
    return Number(cell) === value;
  }
  if (typeof value === 'boolean') {
    return cell === (value ? 'yes' : 'no');
  }
  if (Array.isArray(value)) {
    return cell === value.join(' ');
  }
  return cell === value;
}

function assertTableShows(shown, header, records) {
  assert.equal(shown.length, records.length);
  for (const [i, record] of records.entries()) {
    assert.equal(shown[i].status, record.status, `row ${i + 1}`);
    for (const [column, name] of header.entries()) {
      if (name !== 'status') {
        assert.ok(sameAsShown(record[name], shown[i].cells[column]),
          `row ${i + 1}, ${name}: ${shown[i].cells[column]} for ${JSON.stringify(record[name])}`);
      }
    }
  }
}

async function downloaded(page, button, name) {
  const folder = fs.mkdtempSync(path.join(shared.scratch, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.click(button);
  const file = path.join(folder, name);
  for (let waited = 0; !fs.existsSync(file) && waited < 100; ++waited) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return fs.readFileSync(file);
}

describe('copyspeed-score page', () => {
  test('the two pages link to each other', async () => {
    const page = await newPage(shared.chromium.browser);
    await page.goto(pathToFileURL(path.join(path.dirname(SCORE_PAGE), 'copyspeed.html')).href);
    await Promise.all([page.waitForNavigation(), page.click('a[href="copyspeed-score.html"]')]);
    assert.equal(await page.title(), 'copyspeed-score');
    await Promise.all([page.waitForNavigation(), page.click('a[href="copyspeed.html"]')]);
    assert.equal(await page.title(), 'copyspeed');
    await page.close();
  });

  test('twenty copies: the CSV and JSON, returned and downloaded, are the command line\'s', async () => {
    const folder = path.join(shared.scratch, 'pile');
    const names = writeFiles(folder, pileOfCopies());
    const settings = ['--bits-per-word', '48', '--speed', '23', '--ratio', '0.9'];
    const csv = commandLine(folder, [...settings, '--format', 'csv', '--', ...names]);
    const json = commandLine(folder, [...settings, '--format', 'json', '--', ...names]);
    assert.equal(csv.status, 1);
    // Every status is in the pile, so that each way of showing one is compared.
    const records = jsonRecords(json.stdout);
    assert.deepEqual([...new Set(records.map((record) => record.status))].sort(),
      ['illegal', 'legal', 'overflow', 'too-long']);

    const { page, problems } = await openPage();
    await setField(page, 'bits-per-word', '48');
    await setField(page, 'speed', '23');
    await setField(page, 'ratio', '0.9');
    await choose(page, 'copies', folder, names);
    await rowsShown(page, names.length);

    assert.equal(await page.evaluate(() => window.copyspeedScore.csv()), csv.stdout);
    assert.equal(await page.evaluate(() => window.copyspeedScore.json()), json.stdout);
    assert.deepEqual(await downloaded(page, '#download-csv', 'copyspeed-score.csv'),
      Buffer.from(csv.stdout, 'utf8'));
    assert.deepEqual(await downloaded(page, '#download-json', 'copyspeed-score.jsonl'),
      Buffer.from(json.stdout, 'utf8'));

    // The table: the JSON's fields as columns, a row per record, the status in each row's class.
    const header = Object.keys(records[0]);
    assert.deepEqual(await page.$$eval('#scores thead th', (cells) => cells.map((c) => c.textContent)),
      header);
    assertTableShows(await tableRows(page), header, records);
    // A bar for each legal copy, a mark at the axis for each other.
    const legal = records.filter((record) => record.status === 'legal').length;
    assert.equal(await page.$$eval('#chart-figure rect.bar', (bars) => bars.length), legal);
    assert.equal(await page.$$eval('#chart-figure rect.missing', (marks) => marks.length),
      records.length - legal);
    // Each bar and mark is labelled with its file.
    assert.deepEqual(await page.$$eval('#chart-figure rect', (rects) =>
      rects.map((rect) => rect.getAttribute('aria-label').split(':')[0])),
    records.map((record) => record.file));
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a sent text: the grading columns are the command line\'s, and the passed bars marked', async () => {
    const folder = path.join(shared.scratch, 'graded');
    const sentText = 'CQ CQ DE W1AW W1AW\nTHE QUICK BROWN FOX 1234567890\n';
    const names = writeFiles(folder, [
      ['sent.txt', sentText],
      ['exact.txt', sentText],
      ['lower case, blanks.txt', 'cq cq de w1aw   w1aw the quick brown fox 1234567890'],
      ['two errors.txt', 'CQ CQ DE W1AW W1AW\nTHE QUIK BROWN FOX 1234567899\n'],
      ['broken up.txt', 'CQ XX DE XX W1AW XX QUICK XX FOX XX 12345\n'],
      ['solid, but more.txt', `${sentText}QRT QRT 73\n`],
      ['illegal.txt', 'CQ * DE\n'],
      ['nothing.txt', '\n'],
    ]).slice(1);
    const settings = ['--speed', '5', '--ratio', '0.5', '--sent', 'sent.txt',
      '--solid-minutes', '2', '--max-errors', '3'];
    const csv = commandLine(folder, [...settings, '--format', 'csv', '--', ...names]);
    const json = commandLine(folder, [...settings, '--format', 'json', '--', ...names]);
    const records = jsonRecords(json.stdout);
    const passed = records.filter((record) => record.passed === true).length;
    const failed = records.filter((record) => record.passed === false).length;
    assert.ok(passed > 0 && failed > 1, csv.stdout);
    // Each grading field changes the outcome here, so that one left out shows.
    for (const option of ['--solid-minutes', '--max-errors']) {
      const without = settings.filter((_, i) => settings[i] !== option && settings[i - 1] !== option);
      assert.notEqual(commandLine(folder, [...without, '--format', 'csv', '--', ...names]).stdout,
        csv.stdout, option);
    }

    const { page, problems } = await openPage();
    await setField(page, 'speed', '5');
    await setField(page, 'ratio', '0.5');
    await choose(page, 'sent', folder, ['sent.txt']);
    await setField(page, 'solid-minutes', '2');
    await setField(page, 'max-errors', '3');
    await choose(page, 'copies', folder, names);
    await rowsShown(page, names.length);
    await page.waitForFunction(() => document.querySelector('#scores th.passed') !== null);

    assert.equal(await page.evaluate(() => window.copyspeedScore.csv()), csv.stdout);
    assert.equal(await page.evaluate(() => window.copyspeedScore.json()), json.stdout);
    assert.equal(await page.$$eval('#chart-figure rect.bar.passed', (bars) => bars.length), passed);
    assert.equal(await page.$$eval('#chart-figure rect.bar.failed', (bars) => bars.length), failed);
    await page.screenshot({ path: SCREENSHOT, fullPage: true });

    // Without the sent text again, the grading is gone.
    await page.$eval('#sent', (input) => {
      input.value = '';
      input.dispatchEvent(new Event('change', { bubbles: true }));
    });
    await page.waitForFunction(() => document.querySelector('#scores th.passed') === null);
    assert.equal(await page.evaluate(() => window.copyspeedScore.csv()),
      commandLine(folder, ['--speed', '5', '--ratio', '0.5', '--format', 'csv', '--', ...names])
        .stdout);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('files dropped on the page are scored as the command line scores them', async () => {
    const folder = path.join(shared.scratch, 'dropped');
    const files = [['dropped, one.txt', 'PARIS PARIS\n'], ['two.txt', 'PA*S-\n']];
    const names = writeFiles(folder, files);
    const csv = commandLine(folder, ['--speed', '20', '--format', 'csv', '--', ...names]);

    const { page, problems } = await openPage();
    await setField(page, 'speed', '20');
    // What the browser hands the page when files are dropped on it.
    await page.$eval('#drop', (drop, dropped) => {
      const transfer = new DataTransfer();
      for (const [name, text] of dropped) {
        transfer.items.add(new File([text], name));
      }
      drop.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, files);
    await rowsShown(page, names.length);
    assert.equal(await page.evaluate(() => window.copyspeedScore.csv()), csv.stdout);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a name with controls or bidirectional controls shows them as visible escapes', async () => {
    const folder = path.join(shared.scratch, 'unseen');
    // Each name, and how the table and the chart show it.
    const cases = [
      ['exe.\u202Etxt.copy', 'exe.<U+202E>txt.copy'],
      ['bell\u0007 and \u2066isolate\u2069.txt', 'bell<U+0007> and <U+2066>isolate<U+2069>.txt'],
      ['mark\u200F\u200E.txt', 'mark<U+200F><U+200E>.txt'],
      ['arabic\u061C mark.txt', 'arabic<U+061C> mark.txt'],
      ['plain é.txt', 'plain é.txt'],
    ];
    const names = writeFiles(folder, cases.map(([name]) => [name, 'PARIS\n']));
    const json = commandLine(folder, ['--speed', '20', '--format', 'json', '--', ...names]);
    const { page, problems } = await openPage();
    await setField(page, 'speed', '20');
    await choose(page, 'copies', folder, names);
    await rowsShown(page, names.length);
    const shown = await page.$$eval('#scores tbody th.file', (cells) => cells.map((cell) => cell.textContent));
    const labels = await page.$$eval('#chart-figure [role="img"][aria-label]',
      (bars) => bars.map((bar) => bar.getAttribute('aria-label')));
    for (const [i, [, visible]] of cases.entries()) {
      assert.equal(shown[i], visible);
      assert.ok(labels.some((label) => label.startsWith(`${visible}: `)), `${visible} in ${labels}`);
    }
    // The downloads keep the names as they are.
    assert.equal(await page.evaluate(() => window.copyspeedScore.json()), json.stdout);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a refused setting shows the command line\'s message and scores nothing', async () => {
    const folder = path.join(shared.scratch, 'refused');
    const names = writeFiles(folder, [
      ['a.txt', 'PARIS PARIS\n'],
      ['sent.txt', 'PARIS\n'],
      ['long sent.txt', 'E'.repeat(100001)],
    ]);
    const cases = [
      { fields: { speed: '4' }, args: ['--speed', '4'], at: 'speed', mend: { speed: '20' } },
      { fields: { speed: '20', ratio: '1,5' }, args: ['--speed', '20', '--ratio', '1,5'],
        at: 'ratio', mend: { ratio: '1.5' } },
      { fields: { speed: '20', 'bits-per-word': '40000' },
        args: ['--bits-per-word', '40000', '--speed', '20'], at: 'bits-per-word',
        mend: { 'bits-per-word': '' } },
      // An empty field gives no option: the keyer speed is then missing.
      { fields: { speed: '' }, args: [], at: 'speed', mend: { speed: '20' } },
      { fields: { speed: '20', 'max-errors': '2001' }, sent: 'sent.txt',
        args: ['--speed', '20', '--sent', 'sent.txt', '--max-errors', '2001'], at: 'max-errors',
        mend: { 'max-errors': '2000' } },
      { fields: { speed: '20' }, sent: 'long sent.txt',
        args: ['--speed', '20', '--sent', 'long sent.txt'], at: 'sent', mendSent: 'sent.txt' },
    ];
    // Where the form's fields and the outcome's heading stand: a message shown moves none.
    const layout = (page) => page.$$eval('input, #outcome-heading', (elements) =>
      elements.map((e) => `${e.id} ${Math.round(e.getBoundingClientRect().x)} ` +
        `${Math.round(e.getBoundingClientRect().y)}`));
    const messages = (page) => page.$$eval('.error', (shown) =>
      shown.filter((e) => e.textContent !== '').map((e) => e.textContent));
    for (const c of cases) {
      const expected = commandLine(folder, [...c.args, '--format', 'csv', '--', 'a.txt']);
      assert.equal(expected.status, 2);
      assert.equal(expected.stdout, '');
      // The page says it in the form's words: the reason, at the field of its option.
      const option = `--${c.at}`;
      const prefix = `copyspeed-score: ${option}: `;
      const message = expected.stderr.split('\n')[0];
      assert.ok(message.startsWith(prefix), message);
      const reason = message.slice(prefix.length);

      const { page, problems } = await openPage();
      // Nothing is refused before there is something to score.
      assert.deepEqual(await messages(page), []);
      if (c.sent) {
        await choose(page, 'sent', folder, [c.sent]);
      }
      await choose(page, 'copies', folder, ['a.txt']);
      // The first run over, whatever it gave.
      await page.evaluate(() => window.copyspeedScore.csv().catch(() => null));
      const before = await layout(page);
      for (const [id, value] of Object.entries(c.fields)) {
        await setField(page, id, value);
      }
      await settle(page, (text) =>
        [...document.querySelectorAll('.error')].some((e) => e.textContent === text), reason);
      assert.deepEqual(await messages(page), [reason], c.args.join(' '));
      // Tied to the field it is about, which is marked invalid.
      assert.deepEqual(await page.$eval(`#${c.at}`, (input) => [
        document.getElementById(input.getAttribute('aria-describedby')).textContent,
        input.getAttribute('aria-invalid'),
      ]), [reason, 'true']);
      assert.deepEqual(await layout(page), before, c.args.join(' '));
      assert.equal(await page.$$eval('#scores tbody tr', (rows) => rows.length), 0);
      assert.equal(await page.$$eval('#chart-figure rect', (rects) => rects.length), 0);
      assert.equal(await page.$eval('#download-csv', (button) => button.disabled), true);
      await assert.rejects(page.evaluate(() => window.copyspeedScore.csv()),
        (error) => error.message.includes(message));

      // Mended, the copy is scored and the message goes.
      for (const [id, value] of Object.entries(c.mend || {})) {
        await setField(page, id, value);
      }
      if (c.mendSent) {
        await choose(page, 'sent', folder, [c.mendSent]);
      }
      await rowsShown(page, 1);
      assert.deepEqual(await messages(page), []);
      assert.equal(await page.$eval(`#${c.at}`, (input) => input.hasAttribute('aria-invalid')),
        false);
      assert.deepEqual(problems, []);
      await page.close();
    }
  });
});

describe('copyspeed-score page, its worker', () => {
  test('a long pile is scored off the page\'s thread: the page answers, shows its progress and cancels', async () => {
    const folder = path.join(shared.scratch, 'long');
    const sentText = `${'PARIS CQ DE W1AW '.repeat(6000)}`.slice(0, 100000);
    const copy = `${sentText.slice(0, 1990)}\n`;
    const names = writeFiles(folder, [['sent.txt', sentText],
      ...Array.from({ length: 400 }, (_, i) => [`copy ${i}.txt`, copy])]).slice(1);
    const { page, problems } = await openPage();
    await setField(page, 'speed', '20');
    await choose(page, 'sent', folder, ['sent.txt']);
    await choose(page, 'copies', folder, names);
    await page.waitForFunction(() => document.getElementById('progress').value > 0);
    // The page runs its own script while the pile is scored: the run is not over yet.
    const during = await page.evaluate(() => ({
      shown: getComputedStyle(document.getElementById('scoring')).visibility === 'visible',
      value: document.getElementById('progress').value,
      max: document.getElementById('progress').max,
      text: document.getElementById('progress-text').textContent,
    }));
    assert.equal(during.shown, true);
    assert.equal(during.max, names.length);
    assert.ok(during.value > 0 && during.value < names.length, JSON.stringify(during));
    assert.match(during.text, new RegExp(`^${during.value} of ${names.length} files scored$`));
    await page.click('#cancel');
    assert.match(await page.$eval('#summary', (e) => e.textContent), /^Cancelled after \d+ of 400 files/);
    assert.equal(await page.$eval('#scoring', (e) => getComputedStyle(e).visibility), 'hidden');
    assert.equal(await page.$$eval('#scores tbody tr', (rows) => rows.length), 0);
    await assert.rejects(page.evaluate(() => window.copyspeedScore.csv()), /cancelled/);

    // Scored again with a smaller pile, by a fresh worker: the command line's output.
    const few = names.slice(0, 3);
    await choose(page, 'copies', folder, few);
    await rowsShown(page, few.length);
    assert.equal(await page.evaluate(() => window.copyspeedScore.csv()),
      commandLine(folder, ['--speed', '20', '--sent', 'sent.txt', '--format', 'csv', '--', ...few])
        .stdout);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('huge files are read only as far as the command line reads them', async () => {
    const folder = path.join(shared.scratch, 'huge');
    fs.mkdirSync(folder, { recursive: true });
    const huge = 800 * 1024 * 1024;
    // Sparse files: 800 MB each on no disk. One of blank bytes, one whose copy ends at its
    // end-marker line, one with a line past the limit.
    const files = [['zeros.bin', ''], ['ended.txt', 'PARIS PARIS\n*\n'], ['long line.txt', 'E'.repeat(3000)]];
    for (const [name, start] of files) {
      fs.writeFileSync(path.join(folder, name), start);
      fs.truncateSync(path.join(folder, name), huge);
    }
    const names = files.map(([name]) => name);
    const json = commandLine(folder, ['--speed', '20', '--format', 'json', '--', ...names]);
    const { page, problems } = await openPage();
    await setField(page, 'speed', '20');
    await choose(page, 'copies', folder, names);
    await rowsShown(page, names.length);
    assert.equal(await page.evaluate(() => window.copyspeedScore.json()), json.stdout);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a file gone since it was chosen is unreadable, as a missing file is to the command line', async () => {
    const folder = path.join(shared.scratch, 'gone');
    const names = writeFiles(folder, [['here.txt', 'PARIS\n'], ['gone.txt', 'PARIS\n']]);
    const { page, problems } = await openPage();
    await setField(page, 'speed', '20');
    await choose(page, 'copies', folder, names);
    await rowsShown(page, 2);
    fs.rmSync(path.join(folder, 'gone.txt'));
    await setField(page, 'ratio', '0.5');
    await page.waitForFunction(() => document.querySelector('#scores tr.status-unreadable') !== null);
    const csv = commandLine(folder, ['--speed', '20', '--ratio', '0.5', '--format', 'csv', '--', ...names]);
    assert.equal(await page.evaluate(() => window.copyspeedScore.csv()), csv.stdout);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('the worker answers each named request, and says so of a request it does not know', async () => {
    const { page, problems } = await openPage();
    const answers = await page.evaluate(async () => {
      const { worker } = window.copyspeedScorePage;
      const unknown = await worker.request('no-such-request', {});
      const refused = await worker.request('score',
        { args: ['--speed', '4', '--', 'a'], copies: [new File(['PARIS'], 'a')], sent: null, formats: ['csv'] });
      const scored = await worker.request('score',
        { args: ['--speed', '20', '--', 'a'], copies: [new File(['PARIS'], 'a')], sent: null, formats: ['text', 'csv'] });
      return { unknown, refused, scored };
    });
    assert.deepEqual(answers.unknown, { id: answers.unknown.id, type: 'failed', message: 'no request "no-such-request"' });
    assert.equal(answers.refused.type, 'refused');
    assert.equal(answers.refused.option, '--speed');
    assert.equal(answers.refused.reason, "'4' is not a keyer speed setting from 5 to 100");
    assert.equal(answers.scored.type, 'scored');
    assert.equal(answers.scored.status, 0);
    const folder = path.join(shared.scratch, 'requests');
    writeFiles(folder, [['a', 'PARIS']]);
    for (const format of ['text', 'csv']) {
      assert.equal(answers.scored.outputs[format],
        commandLine(folder, ['--speed', '20', '--format', format, '--', 'a']).stdout, format);
    }
    assert.deepEqual(problems, []);
    await page.close();
  });
});

// A graded pile with every status and long names, as the keyboard and layout tests show it.
function gradedPile(folder) {
  const sentText = 'CQ CQ DE W1AW W1AW\nTHE QUICK BROWN FOX 1234567890\n';
  return writeFiles(folder, [
    ['sent.txt', sentText],
    ['exact.txt', sentText],
    ['a rather long name for a copy file, as some examiners write them.txt', 'CQ CQ DE W1AW\n'],
    ['illegal.txt', 'CQ * DE\n'],
    ['too long.txt', `${'E'.repeat(2001)}\n`],
    ['nothing.txt', '\n'],
  ]).slice(1);
}

async function scoreGradedPile(page, folder, names) {
  await setField(page, 'speed', '20');
  await choose(page, 'sent', folder, ['sent.txt']);
  await choose(page, 'copies', folder, names);
  await rowsShown(page, names.length);
  await page.waitForFunction(() => document.querySelector('#scores th.passed') !== null);
}

describe('copyspeed-score page, by keyboard and on any screen', () => {
  test('a keyboard walk: every control in order with a visible focus, files chosen and downloads taken by keys', async () => {
    const folder = path.join(shared.scratch, 'keyboard');
    const names = gradedPile(folder);
    const { page, problems } = await openPage();
    // Tab from the top of the page: each control in turn, its focus drawn.
    const walk = async () => {
      // A click at the page's top corner starts the walk there.
      await page.evaluate(() => document.activeElement?.blur());
      await page.mouse.click(2, 2);
      const seen = [];
      for (let i = 0; i < 60; ++i) {
        await page.keyboard.press('Tab');
        const focused = await page.evaluate(() => {
          const e = document.activeElement;
          const style = getComputedStyle(e);
          return { id: e.id || e.getAttribute('href') || `${e.tagName} ${e.textContent}`,
            outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
            page: e !== document.body };
        });
        if (!focused.page || focused.id === seen[0]?.id) {
          break;
        }
        seen.push(focused);
      }
      // Past the last control the focus may have left the page: back into it.
      await page.mouse.click(2, 2);
      return seen;
    };
    // Every control in the page's own order (no tabindex reorders them), the other features'
    // among them; the scoring's in this order.
    const controls = () => page.$$eval('a[href], button, input, [tabindex="0"]', (elements) =>
      elements.filter((e) => !e.disabled && e.getClientRects().length > 0 &&
        getComputedStyle(e).visibility === 'visible')
        .map((e) => e.id || e.getAttribute('href') || `${e.tagName} ${e.textContent}`)
        .filter((id) => id !== 'cancel'));
    // Cancel is there only while a run is under way, which another feature may start.
    const walked = (seen) => seen.map((f) => f.id).filter((id) => id !== 'cancel');
    const SCORING = ['copyspeed.html', 'bits-per-word', 'speed', 'ratio', 'sent', 'solid-minutes',
      'max-errors', 'copies', 'download-csv', 'download-json', 'table-region'];
    const ours = (walked) => walked.map((f) => f.id).filter((id) => SCORING.includes(id));
    const start = await walk();
    assert.deepEqual(walked(start), await controls());
    assert.deepEqual(ours(start), ['copyspeed.html', 'bits-per-word', 'speed', 'ratio', 'sent',
      'copies']);
    assert.ok(start.every((f) => f.outline), JSON.stringify(start));

    // The keyer speed typed, then the sent text and the copies chosen from the keyboard.
    await page.focus('#speed');
    await page.keyboard.type('20');
    for (const [id, files] of [['sent', ['sent.txt']], ['copies', names]]) {
      await page.focus(`#${id}`);
      // Now and then headless Chromium lets a key pass without opening the chooser: the key
      // again, a few times at most.
      for (let attempt = 1; ; ++attempt) {
        const chooser = page.waitForFileChooser({ timeout: 3000 });
        await page.keyboard.press('Space');
        try {
          await (await chooser).accept(files.map((name) => path.join(folder, name)));
          break;
        } catch (error) {
          if (attempt === 3) {
            throw error;
          }
        }
      }
    }
    await rowsShown(page, names.length);
    await page.waitForFunction(() => document.querySelector('#scores th.passed') !== null);
    // The page at rest: no request of any feature under way in the worker, for a while (a
    // feature may ask again once answered).
    for (let calm = 0; calm < 3;) {
      await new Promise((resolve) => setTimeout(resolve, 150));
      calm = (await page.evaluate(() => window.copyspeedScorePage.worker.busy())) ? 0 : calm + 1;
    }
    const graded = await walk();
    assert.deepEqual(walked(graded), await controls());
    assert.deepEqual(ours(graded), SCORING);
    assert.ok(graded.every((f) => f.outline), JSON.stringify(graded));
    // The scoring is announced in the live region.
    const json = commandLine(folder, ['--speed', '20', '--sent', 'sent.txt', '--format', 'json',
      '--', ...names]);
    const records = jsonRecords(json.stdout);
    assert.equal(await page.$eval('#summary', (e) => `${e.getAttribute('role')}: ${e.textContent}`),
      `status: ${records.length} files scored: ${records.filter((r) => r.status === 'legal').length} ` +
      `legal, 1 illegal, 1 too long; ${records.filter((r) => r.passed).length} passed.`);

    // Enter on a download gives the file; the arrow keys scroll the table's region.
    const folderOut = fs.mkdtempSync(path.join(shared.scratch, 'downloads-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folderOut });
    await page.focus('#download-json');
    await page.keyboard.press('Enter');
    const file = path.join(folderOut, 'copyspeed-score.jsonl');
    for (let waited = 0; !fs.existsSync(file) && waited < 100; ++waited) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.equal(fs.readFileSync(file, 'utf8'), json.stdout);
    await page.setViewport({ width: 500, height: 700 });
    await page.focus('#table-region');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => document.getElementById('table-region').scrollLeft > 0);
    assert.deepEqual(problems, []);
    await page.close();
  });

  // 360 pixels: a phone; 640 at two device pixels to one: 1280 pixels at 200% zoom.
  for (const [width, zoom] of [[360, 1], [640, 2]]) {
    test(`${width} pixels wide: nothing but the table's region scrolls sideways, the chart fits`, async () => {
      const folder = path.join(shared.scratch, `narrow ${width}`);
      const names = gradedPile(folder);
      const { page, problems } = await openPage();
      await page.setViewport({ width, height: 640, deviceScaleFactor: zoom });
      await scoreGradedPile(page, folder, names);
      // Show a refusal too: its message must fit as well.
      await setField(page, 'max-errors', '2001');
      await page.waitForFunction(() => document.getElementById('max-errors-error').textContent !== '');
      await setField(page, 'max-errors', '');
      await rowsShown(page, names.length);
      const layout = await page.evaluate(() => {
        const region = document.getElementById('table-region');
        const outside = [...document.body.querySelectorAll('*')].filter((e) =>
          !region.contains(e) && e.getClientRects().length > 0 &&
          e.getBoundingClientRect().right > document.documentElement.clientWidth + 0.5);
        return {
          pageScrolls: document.documentElement.scrollWidth > document.documentElement.clientWidth,
          outside: outside.map((e) => `${e.tagName} ${e.id} ${e.className.baseVal ?? e.className}`),
          regionScrolls: region.scrollWidth > region.clientWidth,
          chart: document.querySelector('#chart-figure svg').getBoundingClientRect().width,
        };
      });
      assert.deepEqual(layout.outside, []);
      assert.equal(layout.pageScrolls, false);
      assert.equal(layout.regionScrolls, true);
      assert.ok(layout.chart <= width, String(layout.chart));
      await page.screenshot({ path: screenshot(zoom === 1 ? `${width}px` : `zoom-${zoom * 100}`),
        fullPage: true });
      // The column names break only between their words.
      const headers = await page.$$eval('#scores thead th', (cells) => cells.map((cell) => {
        const range = document.createRange();
        range.selectNodeContents(cell);
        const lines = new Set([...range.getClientRects()].map((rect) => Math.round(rect.top)));
        return { name: cell.textContent, lines: lines.size };
      }));
      for (const { name, lines } of headers) {
        assert.ok(lines <= name.split('_').length, `${name} on ${lines} lines`);
      }
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  test('the system\'s themes and settings: dark and light, forced colours, reduced motion', async () => {
    const folder = path.join(shared.scratch, 'themes');
    const names = gradedPile(folder);
    const { page, problems } = await openPage();
    await scoreGradedPile(page, folder, names);
    const colours = () => page.evaluate(() => ({
      page: getComputedStyle(document.documentElement).backgroundColor,
      text: getComputedStyle(document.documentElement).color,
      bar: getComputedStyle(document.querySelector('#chart-figure rect.bar')).fill,
    }));
    const light = await colours();
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    const dark = await colours();
    await page.screenshot({ path: screenshot('dark'), fullPage: true });
    assert.notEqual(light.page, dark.page);
    // A dark page under light text, each theme's own.
    const lightness = (colour) => colour.match(/\d+/g).slice(0, 3).reduce((sum, c) => sum + Number(c), 0);
    assert.ok(lightness(light.page) > lightness(light.text), JSON.stringify(light));
    assert.ok(lightness(dark.page) < lightness(dark.text), JSON.stringify(dark));
    // Puppeteer does not know this one yet; Chromium does.
    const session = await page.createCDPSession();
    await session.send('Emulation.setEmulatedMedia',
      { features: [{ name: 'forced-colors', value: 'active' }] });
    assert.equal(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), true);
    const forced = await colours();
    await page.screenshot({ path: screenshot('forced-colors'), fullPage: true });
    assert.notEqual(forced.bar, forced.page);
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    const moving = await page.evaluate(() => [...document.querySelectorAll('*')].filter((e) => {
      const style = getComputedStyle(e);
      return style.animationName !== 'none' || parseFloat(style.transitionDuration) > 0;
    }).map((e) => e.tagName));
    assert.deepEqual(moving, []);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
