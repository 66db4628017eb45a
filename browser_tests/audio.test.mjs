// The score page's audio in headless Chromium, from file://, against copyspeed-send: the bytes
// of window.copyspeedAudio.wav and of the "Download WAV" button are the command line's for the
// same text and options, a refused value is refused with its message at its field, and "Play"
// plays the sent text with its time shown until Stop.
//
// Usage: node --test browser_tests/audio.test.mjs   (after scripts/build-web.sh and the native
//        build; the programs are found at build-web/copyspeed-score.html and
//        build/copyspeed-send, or where COPYSPEED_SCORE_PAGE and COPYSPEED_SEND say)

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { ROOT, SCORE_PAGE, openScorePage, setField, sharedBrowser } from './browser.mjs';

const PROGRAM = path.resolve(ROOT, process.env.COPYSPEED_SEND ?? 'build/copyspeed-send');
const LEGAL = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/';

// copyspeed-send's standard output and error and its status for a text on standard input.
function commandLine(text, args) {
  const run = spawnSync(PROGRAM, args, { input: text, maxBuffer: 1 << 30 });
  return { stdout: run.stdout, stderr: run.stderr.toString('utf8'), status: run.status };
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// Texts and options drawn with a fixed seed (a linear congruential generator).
function randomCases(count) {
  let seed = 29;
  const next = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const cases = [];
  for (let i = 0; i < count; ++i) {
    const words = Array.from({ length: 1 + next(5) }, () =>
      Array.from({ length: 1 + next(6) }, () => LEGAL[next(LEGAL.length)]).join(''));
    const speed = 5 + next(96);
    const rate = [8000, 22050, 44100, 48000, 96000][next(5)];
    cases.push({
      text: words.join(i % 2 ? '\n' : ' '),
      options: { speed, farnsworth: 5 + next(speed - 4), tone: 100 + next(Math.min(3900, rate / 2 - 101)),
        rise: next(21), rate },
    });
  }
  return cases;
}

const argumentsOf = (options) => Object.entries(options).map(([name, value]) => `--${name}=${value}`);

const shared = sharedBrowser('audio', [SCORE_PAGE, PROGRAM]);

function openPage() {
  return openScorePage(shared.chromium.browser, () => window.copyspeedAudio !== undefined);
}

// The page's bytes for a text and options: their length and SHA-256, or the message it rejects with.
function pageWav(page, text, options) {
  return page.evaluate(async (t, o) => {
    try {
      const bytes = await window.copyspeedAudio.wav(t, o);
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      return { length: bytes.length, sha256: [...digest].map((b) => b.toString(16).padStart(2, '0')).join('') };
    } catch (error) {
      return { error: error.message };
    }
  }, text, options);
}

describe('the score page\'s audio', () => {
  test('copyspeedAudio.wav gives the command line\'s bytes', async () => {
    const page = await openPage();
    const cases = [{ text: 'PARIS PARIS\n', options: { speed: 20 } },
      { text: 'PARIS PARIS', options: { speed: 25, farnsworth: 10 } }, ...randomCases(8)];
    for (const { text, options } of cases) {
      const expected = commandLine(text, argumentsOf(options));
      assert.equal(expected.status, 0, expected.stderr);
      const shown = await pageWav(page, text, options);
      assert.deepEqual(shown, { length: expected.stdout.length, sha256: sha256(expected.stdout) },
        JSON.stringify({ text, options }));
    }
    // The worked example: 288,000 samples after the header.
    assert.equal((await pageWav(page, 'PARIS PARIS', { speed: 20 })).length, 44 + 2 * 288000);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a refused value rejects with the command line\'s message', async () => {
    const page = await openPage();
    const cases = [
      ['E', { speed: 4 }], ['E', { speed: 20, tone: 4000, rate: 8000 }], ['E', { speed: 20, rise: 'x' }],
      ['PAR#S', { speed: 20 }], ['  ', { speed: 20 }], ['E', {}], ['E', { speed: 20, loud: 1 }],
    ];
    for (const [text, options] of cases) {
      const expected = commandLine(text, argumentsOf(options));
      assert.notEqual(expected.status, 0);
      const lines = expected.stderr.split('\n').filter((line) => line !== '' && !line.startsWith('Try '));
      assert.deepEqual(await pageWav(page, text, options), { error: lines.join('\n') },
        JSON.stringify({ text, options }));
    }
    await page.close();
  });

  test('Download WAV gives the bytes of the sent text, a refusal stands at its field', async () => {
    const page = await openPage();
    const sent = path.join(shared.scratch, 'sent.txt');
    fs.writeFileSync(sent, 'CQ CQ DE W1AW\nK\n');
    assert.equal(await page.$eval('#audio-download', (button) => button.disabled), true);
    await (await page.$('#sent')).uploadFile(sent);
    await setField(page, 'speed', '18');
    await setField(page, 'audio-farnsworth', '12');
    await setField(page, 'audio-rate', '22050');
    await page.waitForFunction(() => !document.getElementById('audio-download').disabled);
    const folder = fs.mkdtempSync(path.join(shared.scratch, 'downloads-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.click('#audio-download');
    const file = path.join(folder, 'copyspeed-send.wav');
    for (let waited = 0; !fs.existsSync(file) && waited < 200; ++waited) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const expected = commandLine(fs.readFileSync(sent), ['--speed', '18', '--farnsworth', '12', '--rate', '22050']);
    assert.ok(fs.readFileSync(file).equals(expected.stdout));
    assert.equal(await page.$eval('#audio-status', (p) => p.textContent), expected.stderr.trim());

    await setField(page, 'audio-tone', '20000');
    await page.click('#audio-download');
    await page.waitForFunction(() => document.getElementById('audio-tone-error').textContent !== '');
    const refused = commandLine('E', ['--speed', '18', '--tone', '20000']).stderr.split('\n')[0];
    assert.equal(await page.$eval('#audio-tone-error', (p) => p.textContent), refused);
    assert.equal(await page.$eval('#audio-tone', (input) => input.getAttribute('aria-invalid')), 'true');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('Play shows the time sent until Stop', async () => {
    const page = await openPage();
    const sent = path.join(shared.scratch, 'paris.txt');
    fs.writeFileSync(sent, 'PARIS PARIS\n');
    await (await page.$('#sent')).uploadFile(sent);
    await setField(page, 'speed', '20');
    await page.waitForFunction(() => !document.getElementById('audio-play').disabled);
    await page.click('#audio-play');
    await page.waitForFunction(() => !document.getElementById('audio-stop').disabled);
    assert.match(await page.$eval('#audio-time', (p) => p.textContent), /^Sent \d+\.\d s of 6\.0 s$/);
    assert.equal(await page.$eval('#audio-play', (button) => button.disabled), true);
    await page.click('#audio-stop');
    await page.waitForFunction(() => !document.getElementById('audio-play').disabled);
    assert.equal(await page.$eval('#audio-stop', (button) => button.disabled), true);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
