// The score page's hearing of a recording in headless Chromium, from file://, against the native
// copyspeed-listen: window.copyspeedAudio.listen gives the command line's JSON object for the
// same bytes and options (recordings made by copyspeed-send at several speeds, rates and
// Farnsworth spacings, one with no Morse, one that is no recording; FLAC, Ogg and MP3 files
// decoded by the browser) and rejects a refused option with its message; a recording chosen in the page shows
// the command line's figures and says them through a live region, by mouse and by keyboard
// alone, with its progress while a long one is heard.
//
// Usage: node --test browser_tests/listen.test.mjs   (after scripts/build-web.sh and the native
//        build; the programs are found at build-web/copyspeed-score.html, build/copyspeed-listen
//        and build/copyspeed-send, or where COPYSPEED_SCORE_PAGE, COPYSPEED_LISTEN and
//        COPYSPEED_SEND say)

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { ROOT, SCORE_PAGE, openScorePage, sharedBrowser } from './browser.mjs';

const LISTEN = path.resolve(ROOT, process.env.COPYSPEED_LISTEN ?? 'build/copyspeed-listen');
const SEND = path.resolve(ROOT, process.env.COPYSPEED_SEND ?? 'build/copyspeed-send');

const argumentsOf = (options) => Object.entries(options).map(([name, value]) => `--${name}=${value}`);

// copyspeed-listen's output, error and status for `bytes` on standard input, or for a file.
function listened(args, bytes) {
  const run = spawnSync(LISTEN, args, { input: bytes, cwd: shared.scratch, maxBuffer: 1 << 30 });
  return { stdout: run.stdout.toString('utf8'), stderr: run.stderr.toString('utf8'), status: run.status };
}

// copyspeed-send's WAV file for a text.
function sent(text, options) {
  const run = spawnSync(SEND, ['--quiet', ...argumentsOf(options)], { input: text, maxBuffer: 1 << 30 });
  assert.equal(run.status, 0, run.stderr.toString('utf8'));
  return run.stdout;
}

// A WAV file of 16-bit samples at `rate` from `sample(n)`, full scale 1.
function wavOf(count, rate, sample) {
  const bytes = Buffer.alloc(44 + 2 * count);
  bytes.write('RIFF', 0);
  bytes.writeUInt32LE(36 + 2 * count, 4);
  bytes.write('WAVEfmt ', 8);
  bytes.writeUInt32LE(16, 16);
  bytes.writeUInt16LE(1, 20);
  bytes.writeUInt16LE(1, 22);
  bytes.writeUInt32LE(rate, 24);
  bytes.writeUInt32LE(2 * rate, 28);
  bytes.writeUInt16LE(2, 32);
  bytes.writeUInt16LE(16, 34);
  bytes.write('data', 36);
  bytes.writeUInt32LE(2 * count, 40);
  for (let n = 0; n < count; ++n) {
    bytes.writeInt16LE(Math.round(32767 * sample(n)), 44 + 2 * n);
  }
  return bytes;
}

// copyspeed-send's WAV file rewritten by sox in another `format` (encoding, sample size, channels).
function soxed(wav, format) {
  const run = spawnSync('sox', ['-t', 'wav', '-', ...format, '-t', 'wav', '-'], { input: wav, maxBuffer: 1 << 30 });
  assert.equal(run.status, 0, String(run.stderr));
  return run.stdout;
}

// The recordings, each heard with the options given; the names are what they show.
const RECORDINGS = [
  { name: 'the worked example, keyer set to 22', bytes: () => sent('PARIS PARIS\n', { speed: 20 }), options: { speed: 22 } },
  { name: 'Farnsworth at 8000 Hz', bytes: () => sent('CQ CQ DE W1AW K', { speed: 30, farnsworth: 12, rate: 8000, tone: 800 }), options: {} },
  { name: 'slow at 22050 Hz, hard rises', bytes: () => sent('QTH BOSTON MA 579, NAME ANN?', { speed: 8, rate: 22050, tone: 450, rise: 0 }), options: { speed: 8 } },
  { name: 'fast at 44100 Hz, ratio out of range', bytes: () => sent('RST 599 5NN TU/73', { speed: 55, rate: 44100, tone: 1200 }), options: { speed: 5 } },
  { name: 'stereo, 24 bits', bytes: () => soxed(sent('73 ES GL', { speed: 16, rate: 32000 }), ['-b', '24', '-c', '2']), options: { speed: 15 } },
  { name: 'float, 8000 Hz', bytes: () => soxed(sent('DE W1AW', { speed: 13, farnsworth: 7, rate: 8000 }), ['-e', 'floating-point', '-b', '32']), options: {} },
  { name: 'read in several chunks: 40 seconds at 48000 Hz', bytes: () => sent('PARIS '.repeat(13), { speed: 20 }), options: { speed: 21 } },
  { name: 'a ratio just inside its range', bytes: () => sent('VVV VVV TEST', { speed: 19, rate: 16000 }), options: { speed: 10 } },
  { name: 'no Morse: a second of hiss', bytes: () => wavOf(16000, 16000, (n) => 0.1 * Math.sin(n * n * 0.37)), options: { speed: 20 } },
  { name: 'no recording at all', bytes: () => Buffer.from('PARIS PARIS\n*\n'), options: {} },
  { name: 'a WAV file cut short in its header', bytes: () => sent('E', { speed: 20 }).subarray(0, 30), options: {} },
];

// The bytes of the recording of that name in the table.
const recording = (name) => RECORDINGS.find((entry) => entry.name === name).bytes();

const shared = sharedBrowser('listen', [SCORE_PAGE, LISTEN, SEND]);

function openPage() {
  return openScorePage(shared.chromium.browser, () => window.copyspeedAudio?.listen !== undefined);
}

// The page's listen for bytes and options: the JSON object, or the message it rejects with.
function pageListen(page, bytes, options) {
  return page.evaluate(async (data, o) => {
    try {
      const binary = atob(data);
      return await window.copyspeedAudio.listen(Uint8Array.from(binary, (c) => c.charCodeAt(0)), o);
    } catch (error) {
      return { error: error.message };
    }
  }, Buffer.from(bytes).toString('base64'), options);
}

// Chooses a recording, its live region emptied first so that what shown() waits for is new.
async function choose(page, file) {
  await page.$eval('#listen-status', (p) => {
    p.textContent = '';
  });
  await (await page.$('#recording')).uploadFile(file);
}

// What the page shows once a recording is heard: the figures as "Term = value" lines, the live
// region's text and the refusal under it.
async function shown(page) {
  await page.waitForFunction(() => document.getElementById('listen-working').hidden &&
    !/^$|\u2026$/.test(document.getElementById('listen-status').textContent));
  return page.evaluate(() => ({
    figures: [...document.querySelectorAll('#listen-figures div')]
      .map((row) => `${row.querySelector('dt').textContent} = ${row.querySelector('dd').textContent}`),
    status: document.getElementById('listen-status').textContent,
    error: document.getElementById('listen-error').textContent,
  }));
}

async function setSpeed(page, value) {
  await page.$eval('#speed', (input, text) => {
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    input.dispatchEvent(new Event('change', { bubbles: true }));
  }, value);
}

describe('the score page\'s hearing of a recording', () => {
  test('copyspeedAudio.listen gives the command line\'s JSON', async () => {
    const page = await openPage();
    const statuses = new Set();
    for (const recording of RECORDINGS) {
      const bytes = recording.bytes();
      const expected = listened(['--format', 'json', ...argumentsOf(recording.options), '-'], bytes);
      const line = JSON.parse(expected.stdout);
      statuses.add(line.status);
      assert.deepEqual(await pageListen(page, bytes, recording.options), line, recording.name);
    }
    // The table covers every status the command line gives.
    assert.deepEqual([...statuses].sort(), ['decoded', 'no-morse', 'ratio-out-of-range', 'unreadable']);
    const paris = await pageListen(page, recording('the worked example, keyer set to 22'), { speed: 22 });
    assert.equal(paris.ratio, 0.909);
    assert.equal(paris.text, 'PARIS PARIS');
    // The same bytes as an ArrayBuffer and as a Blob.
    const forms = await page.evaluate(async (data) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const { listen } = window.copyspeedAudio;
      return [await listen(bytes.buffer, { speed: 22 }), await listen(new Blob([bytes]), { speed: 22 })];
    }, Buffer.from(recording('the worked example, keyer set to 22')).toString('base64'));
    assert.deepEqual(forms, [paris, paris]);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // Files in other formats, made by sox from copyspeed-send's WAV file, each decoded by the
  // browser: at the file's own rate where the page reads it from the header; an MP3 file with a
  // byte before its first frame at 48000 Hz, resampled. A lossless file gives the command line's
  // figures exactly; a lossy one the same text, units and tone, and speeds within 0.5 %.
  const COMPRESSED = [
    { file: 'cq.flac', exact: true, note: 'Decoded by this browser at the file\u2019s own rate, 44100 Hz.' },
    { file: 'cq.ogg', note: 'Decoded by this browser at the file\u2019s own rate, 44100 Hz.' },
    { file: 'cq.mp3', note: 'Decoded by this browser at the file\u2019s own rate, 44100 Hz.' },
    { file: 'cq22.mp3', rate: 22050, note: 'Decoded by this browser at the file\u2019s own rate, 22050 Hz.' },
    { file: 'junk.mp3', rate: 22050, junk: true, note: /^Decoded by this browser, resampled to 48000 Hz/ },
  ];

  test('other formats are decoded by the browser, at their own rate where their header says it', async (t) => {
    const page = await openPage();
    for (const { file, exact, note, rate = 44100, junk } of COMPRESSED) {
      const wav = path.join(shared.scratch, `cq${rate}.wav`);
      fs.writeFileSync(wav, sent('CQ CQ DE K2XYZ K', { speed: 24, rate, tone: 650 }));
      const where = path.join(shared.scratch, file);
      const converted = spawnSync('sox', [wav, junk ? path.join(shared.scratch, 'plain.mp3') : where]);
      if (converted.error || converted.status !== 0) {
        t.diagnostic(`${file} left out: sox cannot write it here`);
        continue;
      }
      if (junk) {
        fs.writeFileSync(where, Buffer.concat([Buffer.from('J'), fs.readFileSync(path.join(shared.scratch, 'plain.mp3'))]));
      }
      const bytes = fs.readFileSync(where);
      // The truth: the command line on the WAV file the other was made from.
      const truth = JSON.parse(listened(['--format', 'json', '--speed', '25', '-'], fs.readFileSync(wav)).stdout);
      const heard = await pageListen(page, bytes, { speed: 25 });
      const native = listened(['--format', 'json', '--speed', '25', '-'], bytes);
      if (exact && native.status !== 2) {
        assert.deepEqual(heard, JSON.parse(native.stdout), file);
      }
      for (const field of ['file', 'status', 'text', 'units', 'tone_hz']) {
        assert.equal(heard[field], truth[field], `${file}: ${field}`);
      }
      for (const field of ['character_wpm', 'overall_wpm', 'ratio']) {
        assert.ok(Math.abs(heard[field] - truth[field]) <= 0.005 * truth[field],
          `${file}: ${field} ${heard[field]} against ${truth[field]}`);
      }
      await choose(page, where);
      const { figures } = await shown(page);
      assert.equal(figures[0], 'Text = CQ CQ DE K2XYZ K', file);
      const said = await page.$eval('#listen-note', (p) => p.textContent);
      if (note instanceof RegExp) {
        assert.match(said, note, file);
      } else {
        assert.equal(said, note, file);
      }
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a refused option rejects with the command line\'s message', async () => {
    const page = await openPage();
    const bytes = recording('the worked example, keyer set to 22');
    for (const options of [{ speed: 4 }, { speed: '22x' }, { speed: 101 }, { loud: 1 }, { format: 'xml' }]) {
      const expected = listened([...argumentsOf(options), '-'], bytes);
      assert.equal(expected.status, 2);
      assert.deepEqual(await pageListen(page, bytes, options), { error: expected.stderr.split('\n')[0] },
        JSON.stringify(options));
    }
    await page.close();
  });

  test('a recording chosen shows the command line\'s figures and says them in a live region', async () => {
    const page = await openPage();
    assert.equal(await page.$eval('#listen-status', (p) => p.getAttribute('role')), 'status');
    const cases = [
      { file: 'hiss.wav', speed: '20', bytes: recording('no Morse: a second of hiss'), hint: '' },
      { file: 'fast.wav', speed: '5', bytes: recording('fast at 44100 Hz, ratio out of range'), hint: 'The ratio to 5 WPM is outside 0.1 to 1.9, which the ratio screen does not take: is the keyer speed right?' },
      { file: 'farnsworth.wav', speed: '', bytes: recording('Farnsworth at 8000 Hz'), hint: '' },
      { file: 'paris.wav', speed: '22', bytes: recording('the worked example, keyer set to 22'), hint: 'With the keyer set to 22 WPM, type 0.909 at copyspeed\u2019s ratio screen.' },
    ];
    for (const { file, speed, bytes, hint } of cases) {
      const where = path.join(shared.scratch, file);
      fs.writeFileSync(where, bytes);
      const expected = listened([...(speed ? ['--speed', speed] : []), file]);
      await setSpeed(page, speed);
      await choose(page, where);
      const { figures, status, error } = await shown(page);
      const lines = expected.stdout.trimEnd().split('\n');
      assert.deepEqual(figures, lines, file);
      assert.equal(error, '');
      for (const line of lines) {
        assert.ok(status.includes(line), `${status} holds ${line}`);
      }
      assert.ok(status.startsWith(`${file}: `), status);
      assert.equal(await page.$eval('#listen-ratio', (p) => p.textContent), hint, file);
    }
    // The speed changed afterwards: heard again with the new ratio.
    await setSpeed(page, '40');
    await page.waitForFunction(() => document.getElementById('listen-figures').textContent.includes('Ratio to 40 WPM'));
    const again = await shown(page);
    assert.deepEqual(again.figures, listened(['--speed', '40', 'paris.wav']).stdout.trimEnd().split('\n'));
    assert.equal(again.figures.at(-1), 'Ratio to 40 WPM = 0.500');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a name or file never becomes markup, and an unreadable file says why', async () => {
    const page = await openPage();
    const name = '<img src=x onerror="window.injected=1">.wav';
    const where = path.join(shared.scratch, name);
    fs.writeFileSync(where, '<b>not audio</b>');
    await choose(page, where);
    const { figures, status, error } = await shown(page);
    assert.deepEqual(figures, []);
    assert.equal(status, `${name}: unreadable.`);
    const expected = listened([name]);
    assert.equal(expected.status, 2);
    assert.equal(error, expected.stderr.trim());
    assert.equal(await page.evaluate(() => document.querySelectorAll('#listen img, #listen b').length), 0);
    assert.equal(await page.evaluate(() => window.injected), undefined);
    // A file other than WAV of more bytes than the page decodes (sparse: nothing is written) is
    // refused before the browser decodes it: the browser decodes a file whole, in memory.
    const huge = 'huge.mp3';
    const hugePath = path.join(shared.scratch, huge);
    fs.closeSync(fs.openSync(hugePath, 'w'));
    fs.truncateSync(hugePath, 2 ** 28 + 1);
    await choose(page, hugePath);
    const refused = await shown(page);
    assert.equal(refused.error, 'copyspeed-listen: huge.mp3: longer than this program reads');
    assert.equal(await page.$eval('#listen-note', (p) => p.textContent),
      'Not a WAV file, and longer than copyspeed-listen decodes: not decoded.');
    // A refused speed: the command line's message, nothing heard.
    await setSpeed(page, '200');
    await page.waitForFunction(() => document.getElementById('listen-error').textContent.includes('--speed'));
    assert.equal((await shown(page)).error,
      listened(['--speed', '200', name]).stderr.split('\n')[0]);
    await page.close();
  });

  test('a long recording shows its progress while it is read and heard, and can be cancelled', async () => {
    const page = await openPage();
    // 12 minutes at 48000 Hz: more samples than a recording held in memory may have (2^25), heard
    // from the file in plays as the command line hears it.
    const where = path.join(shared.scratch, 'long.wav');
    fs.writeFileSync(where, sent(`${'PARIS '.repeat(240)}\n`, { speed: 20 }));
    await page.evaluate(() => {
      window.stagesSeen = [];
      new MutationObserver(() => {
        const progress = document.getElementById('listen-progress');
        window.stagesSeen.push(`${document.getElementById('listen-stage').textContent}` +
          ` ${progress.hasAttribute('value') ? progress.value / progress.max : 'indeterminate'}`);
      }).observe(document.getElementById('listen'), { subtree: true, childList: true, attributes: true, characterData: true });
    });
    await choose(page, where);
    const { figures } = await shown(page);
    assert.deepEqual(figures, listened(['long.wav']).stdout.trimEnd().split('\n'));
    assert.equal(figures.find((line) => line.startsWith('Overall')), 'Overall speed = 20.000 WPM');
    const seen = await page.evaluate(() => window.stagesSeen);
    const reading = seen.filter((line) => line.startsWith('Reading the recording\u2026 0.'));
    assert.ok(reading.length >= 5, seen.join('\n'));
    assert.ok(seen.includes('Hearing the recording\u2026 indeterminate'), seen.join('\n'));

    // Cancelled at its first progress: nothing shown, the chooser has the focus again.
    const again = path.join(shared.scratch, 'long again.wav');
    fs.copyFileSync(where, again);
    await page.evaluate(() => {
      new MutationObserver((changes, observer) => {
        if (document.getElementById('listen-progress').value > 0) {
          observer.disconnect();
          document.getElementById('listen-cancel').click();
        }
      }).observe(document.getElementById('listen-progress'), { attributes: true });
    });
    await choose(page, again);
    await page.waitForFunction(() => document.getElementById('listen-status').textContent.endsWith('cancelled.'));
    assert.equal(await page.$eval('#listen-status', (p) => p.textContent), 'Hearing long again.wav cancelled.');
    assert.equal(await page.$eval('#listen-figures', (dl) => dl.hidden), true);
    assert.equal(await page.$eval('#listen-working', (p) => p.hidden), true);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'recording');
    // The next recording is heard by a fresh worker.
    const next = path.join(shared.scratch, 'after.wav');
    fs.writeFileSync(next, recording('the worked example, keyer set to 22'));
    await choose(page, next);
    assert.equal((await shown(page)).figures[0], 'Text = PARIS PARIS');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a recording dropped on its zone or elsewhere on the page is heard; copies still go to theirs', async () => {
    const page = await openPage();
    const bytes = Buffer.from(recording('the worked example, keyer set to 22')).toString('base64');
    // Drops a file of `bytes` named `name` on the element `selector`, as a drag from the desktop would.
    const dropOn = (selector, name, data) => page.evaluate((where, file, b64) => {
      const transfer = new DataTransfer();
      const binary = atob(b64);
      transfer.items.add(new File([Uint8Array.from(binary, (c) => c.charCodeAt(0))], file));
      const target = document.querySelector(where);
      for (const type of ['dragenter', 'dragover', 'drop']) {
        target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }
    }, selector, name, data);
    await setSpeed(page, '22');
    await dropOn('#listen-drop', 'dropped.wav', bytes);
    let seen = await shown(page);
    assert.equal(seen.figures.at(-1), 'Ratio to 22 WPM = 0.909');
    assert.ok(seen.status.startsWith('dropped.wav: '));
    await dropOn('#outcome-heading', 'elsewhere.wav', bytes);
    await page.waitForFunction(() => document.getElementById('listen-status').textContent.startsWith('elsewhere.wav: Text'));
    seen = await shown(page);
    assert.equal(seen.figures[0], 'Text = PARIS PARIS');
    // A copy dropped on the copies' zone is scored, not heard.
    await dropOn('#drop', 'copy.txt', Buffer.from('PARIS PARIS\n').toString('base64'));
    await page.waitForFunction(() => document.querySelector('#scores tbody tr') !== null);
    assert.ok((await page.$eval('#listen-status', (p) => p.textContent)).startsWith('elsewhere.wav: '));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('360 pixels wide: a long text and a long name fit, nothing scrolls sideways', async () => {
    const page = await openPage();
    await page.setViewport({ width: 360, height: 640 });
    const where = path.join(shared.scratch, `${'a-very-long-name-of-a-recording-'.repeat(4)}.wav`);
    fs.writeFileSync(where, sent(`${'CQ '.repeat(30)}DE W1AW/QRP`, { speed: 35 }));
    await setSpeed(page, '35');
    await choose(page, where);
    const { figures } = await shown(page);
    assert.equal(figures.at(-1), 'Ratio to 35 WPM = 1.000');
    const outside = await page.evaluate(() => [...document.body.querySelectorAll('*')].filter((e) =>
      e.getClientRects().length > 0 &&
      e.getBoundingClientRect().right > document.documentElement.clientWidth + 0.5)
      .map((e) => `${e.tagName} ${e.id}`));
    assert.deepEqual(outside, []);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth > document.documentElement.clientWidth), false);
    await page.close();
  });

  test('keyboard alone: the file chooser, the speed and the figures', async () => {
    const page = await openPage();
    const where = path.join(shared.scratch, 'keyboard.wav');
    fs.writeFileSync(where, recording('the worked example, keyer set to 22'));
    await page.focus('#speed');
    await page.keyboard.type('22');
    // Tab from the speed onwards until the recording's chooser has the focus.
    for (let i = 0; i < 40 && await page.evaluate(() => document.activeElement.id) !== 'recording'; ++i) {
      await page.keyboard.press('Tab');
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), 'recording');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.press('Space')]);
    await chooser.accept([where]);
    const { figures, status } = await shown(page);
    assert.equal(figures.at(-1), 'Ratio to 22 WPM = 0.909');
    assert.ok(status.includes('Ratio to 22 WPM = 0.909'));
    assert.equal(await page.$eval('#listen-ratio', (p) => p.textContent),
      'With the keyer set to 22 WPM, type 0.909 at copyspeed\u2019s ratio screen.');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'recording');
    await page.close();
  });
});
