// The page in a real browser: Debian's chromium, headless, the page opened from disk (and once
// over http), keys typed as an operator types them, the screen read from the terminal's buffer
// and held to the native program's stream-mode dump for the same keys.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { KnownDevices } from 'puppeteer-core';
import { PAGE, PAGE_URL, ROOT, expectedScreen, launchBrowser, nativeScreen, newPage, recordTitleShown, serveFile } from './browser.mjs';

const WORKED_EXAMPLE = 'x\r\r20\r1\rPARIS PARIS\r*\rYES\r';
// The screenshot of the ResultsScreen that the README shows.
const SCREENSHOT = path.resolve(ROOT, process.env.COPYSPEED_SCREENSHOT ?? 'build-web/results-screen.png');
const ENDED = 'copyspeed has ended. Reloading the page starts it again.';
// Where the screenshots of the page on each device go.
const SCREENSHOTS = path.resolve(ROOT, process.env.COPYSPEED_SCREENSHOTS ?? 'build-web');

let chromium;
before(async () => {
  assert.ok(fs.existsSync(PAGE), `${PAGE} is missing: run scripts/build-web.sh`);
  chromium = await launchBrowser();
});
after(async () => {
  await chromium?.close();
});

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
    assert.deepEqual(expected, expectedScreen('paris_paris_results'));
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

// The page's view of the screen for a screen reader: its rows, blank ones as empty.
const treeRows = (page) => page.$$eval('.screen-rows > div',
  (rows) => rows.map((row) => row.textContent.replace(/^\u00a0$/u, '')));

describe('the page for a screen reader', () => {
  it('holds each new screen in its rows within 500 ms, and announces it once, politely, a row a line', async (t) => {
    const page = await openPage();
    assert.equal(await page.$eval('.announcement', (region) => region.getAttribute('aria-live')), 'polite');
    // Every replacement of the announcement, as the lines it holds.
    await page.evaluate(() => {
      window.announcements = [];
      new MutationObserver(() => window.announcements.push(
        Array.from(document.querySelector('.announcement').children, (line) => line.textContent)))
        .observe(document.querySelector('.announcement'), { childList: true });
    });
    // The worked example a step at a time: each step either brings a new screen or only echoes
    // what is typed into the entry.
    const steps = [
      { keys: 'x', screen: true, says: 'Enter bits per word. (PARIS = 50) is standard.' },
      { keys: '\r', screen: true },
      { keys: '\r', screen: true },
      { keys: '20', screen: false },
      { keys: '\r', screen: true },
      { keys: '1', screen: false },
      { keys: '\r', screen: true },
      { keys: 'PARIS PARIS', screen: false },
      // A line of the copy ended: the cursor goes to the next, nothing else changes.
      { keys: '\r', screen: false },
      { keys: '*', screen: false },
      { keys: '\r', screen: true },
      { keys: 'YES', screen: false },
      { keys: '\r', screen: true, says: 'All input is legal.' },
    ];
    let typed = '';
    let before = nativeScreen('');
    const delays = [];
    for (const step of steps) {
      typed += step.keys;
      const expected = nativeScreen(typed);
      const heard = await page.evaluate(() => window.announcements.length);
      await page.evaluate((want) => {
        const rows = () => Array.from(document.querySelectorAll('.screen-rows > div'),
          (row) => row.textContent.replace(/^\u00a0$/u, ''));
        window.treeShown = new Promise((resolve) => {
          const observer = new MutationObserver(() => {
            if (JSON.stringify(rows()) === want) {
              observer.disconnect();
              resolve(performance.now());
            }
          });
          observer.observe(document.querySelector('.screen-rows'), { subtree: true, childList: true, characterData: true });
        });
      }, JSON.stringify(expected));
      const typedAt = await page.evaluate(() => performance.now());
      await page.keyboard.type(step.keys);
      const shownAt = await page.evaluate(() => Promise.race([window.treeShown,
        new Promise((resolve) => setTimeout(() => resolve(null), 3000))]));
      assert.deepEqual(await treeRows(page), expected, JSON.stringify(typed));
      assert.ok(shownAt - typedAt < 500, `${JSON.stringify(typed)}: the rows came ${shownAt - typedAt} ms after the keys`);
      delays.push(shownAt - typedAt);
      // Past the rows, the announcement has had its chance to come.
      await new Promise((resolve) => setTimeout(resolve, 100));
      const announcements = await page.evaluate(() => window.announcements);
      if (step.screen) {
        assert.equal(announcements.length, heard + 1, `${JSON.stringify(typed)}: announced ${announcements.length - heard} times`);
        // The rows that changed, each a line of its own, blank ones left out.
        const changed = expected.filter((row, index) => row !== before[index] && row !== '');
        assert.deepEqual(announcements.at(-1), changed, JSON.stringify(typed));
        if (step.says) {
          assert.ok(announcements.at(-1).some((line) => line.startsWith(step.says)),
            `${JSON.stringify(typed)}: ${announcements.at(-1).join('|')}`);
        }
      } else {
        assert.equal(announcements.length, heard, `${JSON.stringify(typed)}: the echo was announced`);
      }
      before = expected;
    }
    t.diagnostic(`the rows in the tree after the keys: at most ${Math.max(...delays).toFixed(1)} ms, ` +
      `median ${delays.sort((a, b) => a - b)[Math.floor(delays.length / 2)].toFixed(1)} ms over ${delays.length} steps`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('types text inserted without a key (on-screen keyboards, dictation, emoji) as it types keys', async () => {
    const insert = (text) => ({ insert: text });
    // Each case: key presses and inserted text mixed, and the bytes that a terminal sends for them.
    const cases = [
      { keys: [insert('x'), insert('20'), ['Enter'], insert('20'), ['Enter'], insert('1'), ['Enter'], insert('PARIS PARIS'),
        ['Enter'], insert('*'), ['Enter'], insert('YES'), ['Enter']], bytes: 'x20\r20\r1\rPARIS PARIS\r*\rYES\r' },
      { keys: ['x\r\r20\r1\rPAR', insert('IS'), ' ', insert('PAR'), 'IS'], bytes: 'x\r\r20\r1\rPARIS PARIS' },
      { keys: ['x\r\r20\r1\r', insert('caf\u00e9 \u{1F600}'), 'X'], bytes: 'x\r\r20\r1\rcaf\u00e9 \u{1F600}X' },
      // A phone's keyboard or an input method: each word composed, then committed.
      { keys: ['x\r\r20\r1\r', { compose: 'PARIS' }, ' ', { compose: 'PARIS' }], bytes: 'x\r\r20\r1\rPARIS PARIS' },
    ];
    for (const { keys, bytes } of cases) {
      const page = await openPage();
      for (const key of keys) {
        if (key.insert) {
          // What an input method, dictation or an emoji picker gives: an input event, no key.
          await page.keyboard.sendCharacter(key.insert);
        } else if (key.compose) {
          const client = await page.createCDPSession();
          for (let length = 1; length <= key.compose.length; length += 1) {
            await client.send('Input.imeSetComposition',
              { text: key.compose.slice(0, length), selectionStart: length, selectionEnd: length });
          }
          await client.send('Input.insertText', { text: key.compose });
          await client.detach();
          // The terminal sends a composition once its events are over, as a person's next key
          // comes after it.
          await new Promise((resolve) => setTimeout(resolve, 100));
        } else {
          await typeKeys(page, [key]);
        }
      }
      const expected = nativeScreen(Buffer.from(bytes, 'utf-8'));
      await assertScreen(page, expected, JSON.stringify(bytes));
      // The screen reader's rows show it too.
      assert.deepEqual(await treeRows(page), expected);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  it('copies the selection on Ctrl+C, and breaks on Ctrl+C without one', async () => {
    const page = await openPage();
    await typeKeys(page, [WORKED_EXAMPLE]);
    await assertScreen(page, nativeScreen(WORKED_EXAMPLE));
    await page.evaluate(() => {
      document.addEventListener('copy', (event) => {
        window.copied = event.clipboardData.getData('text/plain');
      });
    });
    // A drag over the start of row 9, "All input is legal."
    const box = await page.$eval('.xterm-screen', (element) => {
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x, y, width, height };
    });
    const rowY = box.y + (8.5 * box.height) / 25;
    await page.mouse.move(box.x + 1, rowY);
    await page.mouse.down();
    await page.mouse.move(box.x + (19.5 * box.width) / 80, rowY, { steps: 5 });
    await page.mouse.up();
    assert.equal(await page.evaluate(() => terminal.getSelection()), 'All input is legal.');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC', { commands: ['Copy'] });
    await page.keyboard.up('Control');
    await page.waitForFunction(() => window.copied !== undefined, { timeout: 2000 }).catch(() => {});
    assert.equal(await page.evaluate(() => window.copied), 'All input is legal.');
    // The program goes on; the selection is gone, so the next Ctrl+C is the break.
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.equal(await statusLine(page), '');
    assert.equal(await page.evaluate(() => terminal.hasSelection()), false);
    await typeKeys(page, [['Control', 'c']]);
    await page.waitForFunction((text) => document.querySelector('#status').textContent === text,
      { timeout: 5000 }, ENDED).catch(() => {});
    assert.equal(await statusLine(page), ENDED);
    await assertScreen(page, nativeScreen(`${WORKED_EXAMPLE}\x03`));
    // Ended, the screen shows no cursor.
    assert.equal(await page.$$eval('.xterm-rows .xterm-cursor', (cursors) => cursors.length), 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('blinks nothing, neither cells nor cursor, when the system asks for reduced motion', async () => {
    const blinkRendition = () => Module.copyspeedPage.write(new TextEncoder().encode('\x1b[2;11H\x1b[0;37;44;5mBLINK\x1b[0m'));
    const looks = async (page) => {
      const seen = [];
      for (let look = 0; look < 8; look += 1) {
        seen.push(await page.evaluate(() => ({
          covers: document.querySelectorAll('.blink-layer > div').length,
          blinkingCursor: document.querySelectorAll('.xterm-rows .xterm-cursor-blink').length,
        })));
        await new Promise((resolve) => setTimeout(resolve, 150));
      }
      return seen;
    };
    const page = await newPage(chromium.browser);
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.goto(PAGE_URL);
    await page.waitForFunction(() => window.copyspeedScreen?.().some((row) => row.includes('COPYSPEED')));
    await page.evaluate(blinkRendition);
    assert.ok((await looks(page)).every(({ covers, blinkingCursor }) => covers === 0 && blinkingCursor === 0),
      'something blinks');
    // Without the setting, both blink again; with it turned on while the page is open, they stop.
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
    const moving = await looks(page);
    assert.ok(moving.some(({ covers }) => covers > 0), 'the cells do not blink');
    assert.ok(moving.some(({ blinkingCursor }) => blinkingCursor > 0), 'the cursor does not blink');
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    // The terminal draws the cursor without its blink at its next frame.
    await page.waitForFunction(() => document.querySelectorAll('.xterm-rows .xterm-cursor-blink').length === 0,
      { timeout: 2000 }).catch(() => {});
    const stopped = await looks(page);
    assert.ok(stopped.every(({ covers, blinkingCursor }) => covers === 0 && blinkingCursor === 0),
      `something still blinks: ${JSON.stringify(stopped)}`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe('the page in forced colours (Windows high contrast)', () => {
  it('shows the screen in the system\'s colours, the cursor outlined, the text for a screen reader unseen', async () => {
    const page = await newPage(chromium.browser);
    const client = await page.createCDPSession();
    await client.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
    await page.evaluateOnNewDocument(recordTitleShown);
    await page.goto(PAGE_URL);
    await page.waitForFunction(() => window.titleShownAt !== undefined, { timeout: 5000 });
    const seen = await page.evaluate(() => ({
      forced: matchMedia('(forced-colors: active)').matches,
      canvas: getComputedStyle(document.body).backgroundColor,
      text: getComputedStyle(document.querySelector('.xterm-rows')).color,
      readerText: getComputedStyle(document.querySelector('.screen-rows > div')).color,
      cursor: getComputedStyle(document.querySelector('.xterm-rows .xterm-cursor')).outlineStyle,
      blinkLayer: getComputedStyle(document.querySelector('.blink-layer')).display,
    }));
    assert.equal(seen.forced, true);
    assert.notEqual(seen.canvas, seen.text, JSON.stringify(seen));
    assert.equal(seen.readerText, 'rgba(0, 0, 0, 0)', JSON.stringify(seen));
    assert.equal(seen.cursor, 'solid', JSON.stringify(seen));
    assert.equal(seen.blinkLayer, 'none', JSON.stringify(seen));
    // On the screen: the title row holds pixels of the text's colour on the background's.
    const box = await page.$eval('.xterm-screen', (element) => {
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x, y, width, height };
    });
    const cellHeight = box.height / 25;
    const titleRow = [];
    for (let x = Math.round(box.x); x < box.x + box.width; x += 2) {
      titleRow.push([x, Math.round(box.y + 7.5 * cellHeight)]);
    }
    const colour = (css) => css.match(/\d+/g).slice(0, 3).map(Number).join();
    const shown = new Set((await pixels(page, titleRow)).map((rgb) => rgb.join()));
    assert.ok(shown.has(colour(seen.canvas)) && shown.has(colour(seen.text)), `${[...shown]} against ${JSON.stringify(seen)}`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// Devices as Chromium emulates them, each with the size it turns to.
const DEVICES = [
  { name: 'a phone', slug: 'phone', device: KnownDevices['iPhone 13'] },
  { name: 'a tablet upright', slug: 'tablet', device: KnownDevices.iPad },
  { name: 'a tablet on its side', slug: 'tablet-landscape', device: KnownDevices['iPad landscape'] },
  { name: 'a 1920 x 1080 screen', slug: 'large-screen', device: { viewport: { width: 1920, height: 1080 } } },
];

async function openOn(device) {
  const page = await newPage(chromium.browser);
  if (device.userAgent) {
    await page.emulate(device);
  } else {
    await page.setViewport(device.viewport);
  }
  await page.evaluateOnNewDocument(recordTitleShown);
  await page.goto(PAGE_URL);
  await page.waitForFunction(() => window.titleShownAt !== undefined, { timeout: 5000 });
  return page;
}

// Where the grid stands in the window, and how many of its rows show inside it.
const gridPlace = (page) => page.evaluate(() => {
  const grid = document.querySelector('.xterm-screen').getBoundingClientRect();
  const rows = Array.from(document.querySelectorAll('.xterm-rows > div'), (row) => row.getBoundingClientRect());
  const keys = document.querySelector('#keys').getBoundingClientRect();
  return {
    left: grid.left, top: grid.top, right: grid.right, bottom: grid.bottom, width: grid.width, height: grid.height,
    window: { width: document.documentElement.clientWidth, height: window.innerHeight },
    rowsShown: rows.filter((row) => row.top >= grid.top - 0.5 && row.bottom <= grid.bottom + 0.5 && row.height > 0).length,
    keysBottom: keys.bottom,
  };
});

function assertFits(place, what) {
  const { window: shown } = place;
  const text = `${what}: ${JSON.stringify(place)}`;
  assert.ok(place.left >= 0 && place.top >= 0 && place.right <= shown.width + 0.5 && place.bottom <= shown.height + 0.5,
    `the grid leaves the window, ${text}`);
  assert.ok(place.width >= 0.9 * shown.width || place.height >= 0.9 * shown.height, `the grid fills too little, ${text}`);
  assert.equal(place.rowsShown, 25, text);
  // The text mode's 4:3, centred across, the keys in the window under it.
  assert.ok(Math.abs(place.width / place.height - 4 / 3) < 0.04, `the grid is not 4:3, ${text}`);
  assert.ok(Math.abs(place.left - (shown.width - place.right)) <= 2, `the grid is not centred, ${text}`);
  assert.ok(place.keysBottom <= shown.height + 0.5, `the keys are out of the window, ${text}`);
}

describe('the page on phones, tablets and large screens', () => {
  it('fits the whole grid to the window, and again once the window turns', async () => {
    for (const { name, slug, device } of DEVICES) {
      const page = await openOn(device);
      await typeKeys(page, [WORKED_EXAMPLE]);
      await assertScreen(page, nativeScreen(WORKED_EXAMPLE));
      assertFits(await gridPlace(page), name);
      await page.screenshot({ path: path.join(SCREENSHOTS, `page-on-${slug}.png`) });
      // Turned: the window's sides swap.
      const { width, height } = device.viewport;
      await page.setViewport({ ...device.viewport, width: height, height: width, isLandscape: width < height });
      await page.waitForFunction((wide) => document.querySelector('.xterm-screen').getBoundingClientRect().right <= wide,
        { timeout: 3000 }, height).catch(() => {});
      await new Promise((resolve) => setTimeout(resolve, 100));
      assertFits(await gridPlace(page), `${name}, turned`);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  it('gives the keys that a touch keyboard lacks as buttons that act as the keys do', async () => {
    const toCopy = 'x\r\r20\r1\r';
    const tap = (key) => ({ tap: key });
    // Each case: keys typed and buttons tapped, and the bytes that a terminal sends for them.
    const cases = [
      { keys: [toCopy, 'PARIX', tap('backspace'), 'S'], bytes: `${toCopy}PARIX\x7fS` },
      { keys: [toCopy, 'PARIX', tap('left'), 'S'], bytes: `${toCopy}PARIX\x1b[DS` },
      { keys: [toCopy, 'CQ CQ', tap('escape'), 'DE'], bytes: `${toCopy}CQ CQ\x1bDE` },
      { keys: ['x', tap('enter'), tap('enter'), '20', tap('enter')], bytes: 'x\r\r20\r' },
      { keys: ['x', tap('enter'), tap('break')], bytes: 'x\r\x03', ends: true },
    ];
    for (const { keys, bytes, ends } of cases) {
      const page = await openOn(KnownDevices['iPhone 13']);
      for (const key of keys) {
        if (key.tap) {
          await page.tap(`#keys button[data-key="${key.tap}"]`);
          // The terminal keeps the focus, and with it the device's keyboard.
          assert.equal(await page.evaluate(() => document.activeElement === terminal.textarea), true, key.tap);
        } else {
          await typeKeys(page, [key]);
        }
      }
      if (ends) {
        await page.waitForFunction((text) => document.querySelector('#status').textContent === text,
          { timeout: 5000 }, ENDED).catch(() => {});
        assert.equal(await statusLine(page), ENDED);
      }
      await assertScreen(page, nativeScreen(bytes), JSON.stringify(bytes));
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  it('types Tab as a key and lets Shift+Tab take the focus out to the buttons and back', async () => {
    const page = await openPage();
    await typeKeys(page, ['x\r']);
    await assertScreen(page, nativeScreen('x\r'));
    const focused = () => page.evaluate(() => (document.activeElement === terminal.textarea
      ? 'terminal' : document.activeElement.dataset.key ?? document.activeElement.tagName));
    await typeKeys(page, [['Tab']]);
    assert.equal(await focused(), 'terminal');
    await assertScreen(page, nativeScreen('x\r\t'));
    await typeKeys(page, [['Shift', 'Tab']]);
    assert.equal(await focused(), 'escape');
    await typeKeys(page, [['Tab'], ['Enter']]);
    // Enter on a button presses it: Backspace, which erases the tab.
    assert.equal(await focused(), 'backspace');
    await typeKeys(page, [['Shift', 'Tab'], ['Shift', 'Tab']]);
    assert.equal(await focused(), 'terminal');
    await typeKeys(page, ['20\r']);
    await assertScreen(page, nativeScreen('x\r\t\x7f20\r'));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('focuses the terminal\'s input on a tap on the grid', async () => {
    const page = await openOn(KnownDevices['iPhone 13']);
    await page.evaluate(() => document.activeElement.blur());
    assert.equal(await page.evaluate(() => document.activeElement === terminal.textarea), false);
    const place = await gridPlace(page);
    await page.touchscreen.tap(place.left + place.width / 2, place.top + place.height / 2);
    assert.equal(await page.evaluate(() => document.activeElement === terminal.textarea), true);
    await typeKeys(page, ['x']);
    await assertScreen(page, nativeScreen('x'));
    await page.close();
  });
});
