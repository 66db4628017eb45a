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
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { ROOT, launchBrowser, newPage } from './browser.mjs';

const PAGE = path.resolve(ROOT, process.env.COPYSPEED_SCORE_PAGE ?? 'build-web/copyspeed-score.html');
const PROGRAM = path.resolve(ROOT, process.env.COPYSPEED_SCORE ?? 'build/copyspeed-score');
// The screenshot of the graded pile that the README shows.
const SCREENSHOT = path.resolve(ROOT,
  process.env.COPYSPEED_SCORE_SCREENSHOT ?? 'build-web/score-page.png');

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

let chromium;
let scratch;

before(async () => {
  assert.ok(fs.existsSync(PAGE), `${PAGE} is missing: run scripts/build-web.sh`);
  assert.ok(fs.existsSync(PROGRAM), `${PROGRAM} is missing: build the native programs`);
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'copyspeed-score-page-'));
  chromium = await launchBrowser();
});

after(async () => {
  await chromium?.close();
  if (scratch) {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

async function openPage() {
  const page = await newPage(chromium.browser);
  await page.setViewport({ width: 1400, height: 900 });
  await page.goto(pathToFileURL(PAGE).href);
  await page.waitForFunction(() => window.copyspeedScore !== undefined);
  return { page, problems: page.errors };
}

async function setField(page, id, value) {
  await page.$eval(`#${id}`, (input, text) => {
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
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

// The CSV rows (RFC 4180, as the program writes them).
function csvRows(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted && c === '"' && text[i + 1] === '"') {
      field += '"';
      ++i;
    } else if (c === '"') {
      quoted = !quoted;
    } else if (!quoted && c === ',') {
      row.push(field);
      field = '';
    } else if (!quoted && c === '\n') {
      rows.push([...row, field]);
      row = [];
      field = '';
    } else {
      field += c;
    }
  }
  return rows;
}

async function downloaded(page, button, name) {
  const folder = fs.mkdtempSync(path.join(scratch, 'downloads-'));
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
    const page = await newPage(chromium.browser);
    await page.goto(pathToFileURL(path.join(path.dirname(PAGE), 'copyspeed.html')).href);
    await Promise.all([page.waitForNavigation(), page.click('a[href="copyspeed-score.html"]')]);
    assert.equal(await page.title(), 'copyspeed-score');
    await Promise.all([page.waitForNavigation(), page.click('a[href="copyspeed.html"]')]);
    assert.equal(await page.title(), 'copyspeed');
    await page.close();
  });

  test('twenty copies: the CSV and JSON, returned and downloaded, are the command line\'s', async () => {
    const folder = path.join(scratch, 'pile');
    const names = writeFiles(folder, pileOfCopies());
    const settings = ['--bits-per-word', '48', '--speed', '23', '--ratio', '0.9'];
    const csv = commandLine(folder, [...settings, '--format', 'csv', '--', ...names]);
    const json = commandLine(folder, [...settings, '--format', 'json', '--', ...names]);
    assert.equal(csv.status, 1);
    // Every status is in the pile, so that each way of showing one is compared.
    const statuses = new Set(csvRows(csv.stdout).slice(1).map((row) => row[1]));
    assert.deepEqual([...statuses].sort(), ['illegal', 'legal', 'overflow', 'too-long']);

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

    // The table: the CSV's header and cells, the status in each row's class.
    const [header, ...rows] = csvRows(csv.stdout);
    assert.deepEqual(await page.$$eval('#scores thead th', (cells) => cells.map((c) => c.textContent)),
      header);
    const shown = await tableRows(page);
    assert.deepEqual(shown.map((row) => row.status), rows.map((row) => row[1]));
    for (const [i, row] of rows.entries()) {
      assert.deepEqual(shown[i].cells.filter((_, column) => column !== 1),
        row.filter((_, column) => column !== 1), `row ${i + 1}`);
    }
    // A bar for each legal copy, a mark at the axis for each other.
    const legal = rows.filter((row) => row[1] === 'legal').length;
    assert.equal(await page.$$eval('#chart rect.bar', (bars) => bars.length), legal);
    assert.equal(await page.$$eval('#chart rect.missing', (marks) => marks.length),
      rows.length - legal);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a sent text: the grading columns are the command line\'s, and the passed bars marked', async () => {
    const folder = path.join(scratch, 'graded');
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
    const rows = csvRows(csv.stdout).slice(1);
    const passed = rows.filter((row) => row.at(-1) === 'yes').length;
    const failed = rows.filter((row) => row.at(-1) === 'no').length;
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
    assert.equal(await page.$$eval('#chart rect.bar.passed', (bars) => bars.length), passed);
    assert.equal(await page.$$eval('#chart rect.bar.failed', (bars) => bars.length), failed);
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
    const folder = path.join(scratch, 'dropped');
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

  test('a refused setting shows the command line\'s message and scores nothing', async () => {
    const folder = path.join(scratch, 'refused');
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
    for (const c of cases) {
      const expected = commandLine(folder, [...c.args, '--format', 'csv', '--', 'a.txt']);
      assert.equal(expected.status, 2);
      assert.equal(expected.stdout, '');
      const message = expected.stderr.split('\n')[0];

      const { page, problems } = await openPage();
      // Nothing is refused before there is something to score.
      assert.equal(await page.$$eval('.error', (shown) => shown.length), 0);
      if (c.sent) {
        await choose(page, 'sent', folder, [c.sent]);
      }
      await choose(page, 'copies', folder, ['a.txt']);
      for (const [id, value] of Object.entries(c.fields)) {
        await setField(page, id, value);
      }
      await settle(page, (text) =>
        [...document.querySelectorAll('.error')].some((e) => e.textContent === text), message);
      assert.deepEqual(await page.$$eval('.error', (shown) => shown.map((e) => e.textContent)),
        [message], c.args.join(' '));
      // Shown at the field it is about.
      assert.equal(await page.$eval('.error', (e) => e.parentElement.querySelector('input').id),
        c.at);
      assert.equal(await page.$$eval('#scores tbody tr', (rows) => rows.length), 0);
      assert.equal(await page.$$eval('#chart rect', (rects) => rects.length), 0);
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
      assert.equal(await page.$$eval('.error', (shown) => shown.length), 0);
      assert.deepEqual(problems, []);
      await page.close();
    }
  });
});
