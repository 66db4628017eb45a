// The page in a real browser: Debian's chromium, headless, the page opened from disk (and once
// over http), keys typed as an operator types them, the screen read from the terminal's buffer
// and held to the native program's stream-mode dump for the same keys.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { PAGE, PAGE_URL, ROOT, launchBrowser, nativeScreen, newPage, serveFile } from './browser.mjs';

const WORKED_EXAMPLE = 'x\r\r20\r1\rPARIS PARIS\r*\rYES\r';
// The screenshot of the ResultsScreen that the README shows.
const SCREENSHOT = path.resolve(ROOT, process.env.COPYSPEED_SCREENSHOT ?? 'build-web/results-screen.png');
const ENDED = 'copyspeed has ended. Reloading the page starts it again.';

let chromium;
before(async () => {
  assert.ok(fs.existsSync(PAGE), `${PAGE} is missing: run scripts/build-web.sh`);
  chromium = await launchBrowser();
});
after(async () => {
  await chromium?.close();
});

// Records, from the start of the document, when the terminal's rows first show the title.
function recordTitleShown() {
  new MutationObserver((_, observer) => {
    const rows = document.querySelector('.xterm-rows');
    if (rows && rows.textContent.includes('COPYSPEED')) {
      window.titleShownAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

async function openPage(url = PAGE_URL) {
  const page = await newPage(chromium.browser);
  page.requests = [];
  page.on('request', (request) => page.requests.push(request.url()));
  await page.evaluateOnNewDocument(recordTitleShown);
  await page.goto(url);
  await page.waitForFunction(() => window.titleShownAt !== undefined, { timeout: 5000 });
  return page;
}

const screen = (page) => page.evaluate(() => window.copyspeedScreen());

// Waits for the screen to show `expected`, then compares, so that a mismatch shows both.
async function assertScreen(page, expected, message) {
  await page
    .waitForFunction((want) => JSON.stringify(window.copyspeedScreen()) === want,
      { timeout: 5000, polling: 20 }, JSON.stringify(expected))
    .catch(() => {});
  assert.deepEqual(await screen(page), expected, message);
}

// A key of its own for a letter outside ASCII, as a French keyboard has é: puppeteer would insert
// the text without a key, which xterm.js in screen-reader mode leaves to an input method.
async function pressLetterKey(page, { letter, code }) {
  const client = await page.createCDPSession();
  await client.send('Input.dispatchKeyEvent', { type: 'keyDown', key: letter, code, text: letter });
  await client.send('Input.dispatchKeyEvent', { type: 'keyUp', key: letter, code });
  await client.detach();
}

// Keys as puppeteer names them: text is typed, [name] pressed, [Control, name] as a chord;
// { letter, code } is a key that types a letter outside ASCII.
async function typeKeys(page, keys) {
  for (const key of keys) {
    if (key.letter) {
      await pressLetterKey(page, key);
    } else if (typeof key === 'string') {
      await page.keyboard.type(key);
    } else if (key.length === 1) {
      await page.keyboard.press(key[0]);
    } else {
      await page.keyboard.down(key[0]);
      await page.keyboard.press(key[1]);
      await page.keyboard.up(key[0]);
    }
  }
}

const statusLine = (page) => page.$eval('#status', (element) => element.textContent);

// The colour of the screenshot's pixel at (x, y), read back through a canvas.
async function pixels(page, points) {
  const png = await page.screenshot({ encoding: 'base64' });
  const reader = await newPage(chromium.browser);
  try {
    return await reader.evaluate(async (data, wanted) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return wanted.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
    }, png, points);
  } finally {
    await reader.close();
  }
}

describe('the page opened from disk', () => {
  it('shows the title within a second of loading, focused, needing nothing beside it', async () => {
    const page = await openPage();
    const shownAt = await page.evaluate(() => window.titleShownAt);
    assert.ok(shownAt < 1000, `the title came ${shownAt} ms after the navigation`);
    assert.deepEqual(await screen(page), nativeScreen(''));
    // One file: nothing is loaded but the page and what it holds (the program as a data: URL),
    // so the page works offline.
    assert.deepEqual(page.requests.filter((url) => !url.startsWith('data:')), [PAGE_URL]);
    // Focus on load: the keys go to the terminal without a click.
    assert.equal(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')), true);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('types the worked example and shows the native ResultsScreen, all 25 rows', async () => {
    const page = await openPage();
    await typeKeys(page, [WORKED_EXAMPLE]);
    const expected = nativeScreen(WORKED_EXAMPLE);
    assert.equal(expected[8], 'All input is legal.');
    await assertScreen(page, expected);
    // The terminal with the page's margin around it.
    const shown = await page.$('main');
    fs.mkdirSync(path.dirname(SCREENSHOT), { recursive: true });
    await shown.screenshot({ path: SCREENSHOT });
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('takes the editing keys, a function key and a letter outside ASCII as the native program does', async () => {
    // Each case: the keys typed, the bytes that a terminal sends for them, and a row that the
    // screen then shows.
    const toCopy = 'x\r\r20\r1\r';
    const cases = [
      { keys: [toCopy, 'PARIX', ['Backspace'], 'S'], bytes: `${toCopy}PARIX\x7fS`, row: 'PARIS' },
      { keys: [toCopy, 'PARIX', ['ArrowLeft'], 'S'], bytes: `${toCopy}PARIX\x1b[DS`, row: 'PARIS' },
      { keys: [toCopy, 'CQ CQ', ['Escape'], 'DE'], bytes: `${toCopy}CQ CQ\x1bDE`, row: 'DE' },
      // Any key goes on from the title screen, a function key too.
      { keys: [['F5']], bytes: '\x1b[15~', row: 'Enter bits per word. (PARIS = 50) is standard.' },
      { keys: [toCopy, 'caf', { letter: '\u00e9', code: 'Digit2' }], bytes: `${toCopy}caf\u00e9`, row: 'caf\u00e9' },
    ];
    for (const { keys, bytes, row } of cases) {
      const page = await openPage();
      await typeKeys(page, keys);
      const expected = nativeScreen(Buffer.from(bytes, 'utf-8'));
      assert.ok(expected.some((shown) => shown.includes(row)), `no row of ${expected.join('|')} shows ${row}`);
      await assertScreen(page, expected);
      await page.close();
    }
  });

  it('gives a lone Esc its time and then takes it as Esc', async () => {
    const page = await openPage();
    await typeKeys(page, ['x\r\r20\r1\rPARIS', ['Escape']]);
    // No key after the Esc: only its timer ends the wait for the rest of a sequence.
    await assertScreen(page, nativeScreen('x\r\r20\r1\rPARIS\x1b'));
    await page.close();
  });

  it('ends on Ctrl+C, Ctrl+Break and EXIT, the screen left as it is', async () => {
    const cases = [
      { keys: ['x\r', ['Control', 'c']], bytes: 'x\r\x03' },
      { keys: ['x\r', ['Control', 'Pause']], bytes: 'x\r\x03' },
      { keys: ['x\rEXIT\r'], bytes: 'x\rEXIT\r' },
    ];
    for (const { keys, bytes } of cases) {
      const page = await openPage();
      await typeKeys(page, keys);
      await page.waitForFunction((text) => document.querySelector('#status').textContent === text,
        { timeout: 5000 }, ENDED).catch(() => {});
      assert.equal(await statusLine(page), ENDED);
      const expected = nativeScreen(bytes);
      await assertScreen(page, expected);
      // Nothing typed after the end reaches the program.
      await typeKeys(page, ['20\r']);
      await new Promise((resolve) => setTimeout(resolve, 200));
      assert.deepEqual(await screen(page), expected);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  it('shows the text mode colours: a black background, light grey text', async () => {
    const page = await openPage();
    const box = await page.$eval('.xterm-screen', (element) => {
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x, y, width, height };
    });
    const cellWidth = box.width / 80;
    const cellHeight = box.height / 25;
    // Row 1 is blank on the title screen; row 8 holds the title's first line.
    const blank = [Math.round(box.x + cellWidth / 2), Math.round(box.y + cellHeight / 2)];
    const titleRow = [];
    for (let x = Math.round(box.x); x < box.x + box.width; x += 1) {
      for (let y = Math.round(box.y + 7 * cellHeight); y < box.y + 8 * cellHeight; y += 1) {
        titleRow.push([x, y]);
      }
    }
    const [background, ...text] = await pixels(page, [blank, ...titleRow]);
    assert.deepEqual(background, [0, 0, 0]);
    // Glyphs are smoothed at their edges; their cores are the foreground colour itself.
    assert.ok(text.some((rgb) => rgb.join() === '170,170,170'), 'no pixel of the title is #AAAAAA');
    assert.ok(text.every(([r, g, b]) => r === g && g === b && r <= 170), 'the title is not grey on black');
    await page.close();
  });

  it('blinks the cells whose attribute says so, in their background colour', async () => {
    const page = await openPage();
    // The program's screens do not blink; the renderer's rendition for blink is written here.
    await page.evaluate(() => Module.copyspeedPage.write(
      new TextEncoder().encode('\x1b[2;11H\x1b[0;37;44;5mBLINK\x1b[0;37;40;5mS\x1b[0;37;40mSTEADY')));
    const covers = () => Array.from(document.querySelectorAll('.blink-layer > div'), (cover) => {
      const screen = cover.parentElement.getBoundingClientRect();
      const box = cover.getBoundingClientRect();
      return {
        column: Math.round(((box.left - screen.left) / screen.width) * 80),
        row: Math.round(((box.top - screen.top) / screen.height) * 25),
        cells: Math.round((box.width / screen.width) * 80),
        colour: getComputedStyle(cover).backgroundColor,
      };
    });
    const phases = [];
    for (let look = 0; look < 8; look += 1) {
      phases.push(await page.evaluate(covers));
      await new Promise((resolve) => setTimeout(resolve, 150));
    }
    const hidden = phases.filter((shown) => shown.length > 0);
    assert.ok(hidden.length > 0 && hidden.length < phases.length, 'the cells do not blink');
    // Row 2 (index 1), columns 11 to 16: five cells on blue, one on black; the steady ones never.
    assert.deepEqual(hidden[0], [
      { column: 10, row: 1, cells: 5, colour: 'rgb(0, 0, 170)' },
      { column: 15, row: 1, cells: 1, colour: 'rgb(0, 0, 0)' },
    ]);
    await page.close();
  });

  it('offers the rows to a screen reader', async () => {
    const page = await openPage();
    // The tree follows the screen a moment after it is drawn.
    const title = 'COPYSPEED  -  measures the speed of Morse code copy';
    const shows = (text) => document.querySelector('.xterm-accessibility-tree').textContent.includes(text);
    await page.waitForFunction(shows, { timeout: 3000 }, title).catch(() => {});
    assert.ok(await page.evaluate(shows, title), 'the accessibility tree lacks the title');
    await page.close();
  });
});

// Random key streams along the screens' road: entries in range and not, copies of any length with
// editing keys, escape sequences, letters outside ASCII and illegal characters, breaks and exits.
// A fixed seed, so that every run draws the same.
function keyStreams(count, seed) {
  let state = seed;
  const random = () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = (items) => items[Math.floor(random() * items.length)];
  const editing = ['\x7f', '\x08', '\x1b[D', '\x1b', '\x1b[A', '\x1bOP', '\x1b[15~', '\x1b[3~', '\u00e9', '\u2591', '\t', '*'];
  const copy = () => {
    const length = pick([0, 5, 80, 300, 1999, 2001, rng(2200)]);
    let text = '';
    for (let at = 0; at < length; at += 1) {
      text += random() < 0.03 ? pick(editing) : pick([...'PARIS CQ DE W1AW 0123456789.,?/']);
      if (random() < 0.02) {
        text += pick(['\r', '\n', '\r\n']);
      }
    }
    return text.replace(/\*/g, '-');
  };
  function rng(limit) {
    return Math.floor(random() * limit);
  }
  const streams = [];
  for (let stream = 0; stream < count; stream += 1) {
    let keys = pick(['x', '\r', '\x1b[A', '\u00e9']);
    for (let round = 0, rounds = pick([1, 1, 2]); round < rounds; round += 1) {
      keys += `${pick(['', '50', '0', '32767', String(rng(200))])}\r`;
      keys += pick(['\r', '\r', 'exit\r', 'x\r']);
      keys += `${pick(['5', '20', '101', String(rng(120))])}\r${pick(['1', '0.5', '1.9', '2', '.96666667'])}\r`;
      keys += `${copy()}\r*\r${pick(['YES\r', 'yes\r', 'no\r'])}`;
      keys += pick(['', '\r', 'x\r']);
    }
    if (random() < 0.15) {
      keys += `\x03${pick(['', 'x', '20\r'])}`;
    }
    streams.push(keys);
  }
  return streams;
}

describe('the page against the native stream mode', () => {
  it('shows the native dump after each of 30 random key streams', async () => {
    for (const [index, keys] of keyStreams(30, 21).entries()) {
      const page = await openPage();
      // All at once, as a paste comes: the stream mode too takes its bytes as arriving together.
      // A Ctrl+C, though, ends the page at once, dropping what waits before it, while the stream
      // mode takes those keys first: it comes once the keys before it have been shown.
      const [before, ...after] = keys.split('\x03');
      for (const part of after.length > 0 ? [before, `\x03${after.join('\x03')}`] : [before]) {
        await page.evaluate((text) => terminal.input(text, true), part);
        const typed = keys.slice(0, keys.indexOf(part) + part.length);
        await assertScreen(page, nativeScreen(Buffer.from(typed, 'utf-8')), `stream ${index}: ${JSON.stringify(typed.slice(-200))}`);
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });
});

describe('the page served over http', () => {
  it('works as from disk', async () => {
    const server = await serveFile(PAGE);
    try {
      const page = await openPage(server.url);
      await typeKeys(page, [WORKED_EXAMPLE]);
      await assertScreen(page, nativeScreen(WORKED_EXAMPLE));
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      await server.close();
    }
  });
});
