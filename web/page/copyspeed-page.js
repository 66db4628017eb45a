// The page around the program: an 80 x 25 xterm.js terminal in the colours of the PC's text mode,
// the keys typed handed to the program as bytes when it awaits them, and what it writes shown.
'use strict';

// The 16 text-mode colours in the terminal's order (red, green, yellow/brown, blue, ...); black
// is black, not xterm.js's grey-black.
const TEXT_MODE_THEME = {
  background: '#000000', foreground: '#AAAAAA', cursor: '#AAAAAA', cursorAccent: '#000000',
  black: '#000000', red: '#AA0000', green: '#00AA00', yellow: '#AA5500',
  blue: '#0000AA', magenta: '#AA00AA', cyan: '#00AAAA', white: '#AAAAAA',
  brightBlack: '#555555', brightRed: '#FF5555', brightGreen: '#55FF55', brightYellow: '#FFFF55',
  brightBlue: '#5555FF', brightMagenta: '#FF55FF', brightCyan: '#55FFFF', brightWhite: '#FFFFFF',
};
const ROWS = 25;
const COLUMNS = 80;
// Half a period of the text mode's blink: 16 frames of a 60 Hz screen.
const BLINK_HALF_PERIOD_MS = 267;
// The byte of Ctrl+C: the break request, which Ctrl+Break gives too.
const BREAK_BYTE = 0x03;

const terminal = new Terminal({
  cols: COLUMNS,
  rows: ROWS,
  scrollback: 0,
  theme: TEXT_MODE_THEME,
  // Fonts that hold the code page's glyphs (box drawing, blocks, Greek, arrows) where they are
  // installed, the browser's monospace font otherwise.
  fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, "Courier New", monospace',
  fontSize: 16,
  cursorStyle: 'underline',
  cursorBlink: true,
  // The rows reach a screen reader through the page's own view of them (below): xterm.js's
  // screen-reader mode updates its rows at most once a second, announces what is written
  // assertively with the rows run together, and drops text inserted without a key press (an
  // emoji picker, an on-screen or phone keyboard, dictation), which xterm.js otherwise types.
  screenReaderMode: false,
});
terminal.open(document.getElementById('terminal'));
const statusLine = document.getElementById('status');
const textarea = terminal.textarea;

// The text mode's blink, which xterm.js keeps in its buffer but does not show: in every other
// half period, boxes in the cells' background colour cover the glyphs of the cells that blink.
const PALETTE_NAMES = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];
const blink = { hidden: false, layer: document.createElement('div') };
blink.layer.className = 'blink-layer';
terminal.element.querySelector('.xterm-screen').appendChild(blink.layer);

function backgroundOf(cell) {
  return cell.isBgPalette() ? TEXT_MODE_THEME[PALETTE_NAMES[cell.getBgColor() % 8]] : TEXT_MODE_THEME.background;
}

function coverBlinkingCells() {
  const covers = [];
  if (blink.hidden) {
    const screen = blink.layer.parentElement;
    const width = screen.clientWidth / COLUMNS;
    const height = screen.clientHeight / ROWS;
    const buffer = terminal.buffer.active;
    const cell = buffer.getNullCell();
    for (let row = 0; row < ROWS; row += 1) {
      const line = buffer.getLine(buffer.viewportY + row);
      // One box for each run of blinking cells of one background.
      let run = null;
      for (let column = 0; line && column <= COLUMNS; column += 1) {
        const blinking = column < COLUMNS && line.getCell(column, cell) && cell.isBlink();
        const colour = blinking ? backgroundOf(cell) : null;
        if (run && run.colour !== colour) {
          const cover = document.createElement('div');
          cover.style.cssText = `left:${run.start * width}px;top:${row * height}px;` +
            `width:${(column - run.start) * width}px;height:${height}px;background:${run.colour}`;
          covers.push(cover);
          run = null;
        }
        if (blinking && !run) {
          run = { start: column, colour };
        }
      }
    }
  }
  blink.layer.replaceChildren(...covers);
}
// Nothing blinks, neither cells nor the cursor, for an operator whose system asks for reduced
// motion.
const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
function followMotionSetting() {
  terminal.options.cursorBlink = !reducedMotion.matches;
  terminal.refresh(0, ROWS - 1);
  if (reducedMotion.matches && blink.hidden) {
    blink.hidden = false;
    coverBlinkingCells();
  }
}
reducedMotion.addEventListener('change', followMotionSetting);
followMotionSetting();
setInterval(() => {
  if (!reducedMotion.matches) {
    blink.hidden = !blink.hidden;
    coverBlinkingCells();
  }
}, BLINK_HALF_PERIOD_MS);
terminal.onRender(() => {
  if (blink.hidden) {
    coverBlinkingCells();
  }
});

const input = {
  chunks: [],
  wake: null,
  ended: false,
  push(bytes) {
    if (this.ended) {
      return;
    }
    this.chunks.push(bytes);
    if (this.wake) {
      this.wake();
    }
  },
};
const encoder = new TextEncoder();
terminal.onData((data) => input.push(encoder.encode(data)));
// Ctrl+Break: browsers name the key Pause, or Cancel when Ctrl is held on some systems.
// Ctrl+C with text of the screen selected is the browser's copy, as in every browser terminal;
// without a selection it is the break.
terminal.attachCustomKeyEventHandler((event) => {
  if (event.ctrlKey && (event.key === 'Pause' || event.key === 'Cancel')) {
    if (event.type === 'keydown') {
      input.push(Uint8Array.of(BREAK_BYTE));
    }
    return false;
  }
  if (event.ctrlKey && !event.altKey && event.key.toLowerCase() === 'c' && terminal.hasSelection()) {
    return false;
  }
  // Tab is a key of the program, as in every edition (a copy may hold it). Shift+Tab is none: a
  // terminal sends it as a sequence that the program drops. Here it takes the focus out of the
  // terminal to the buttons under it (or the link, once they are spent), so that a keyboard
  // alone reaches them; from there Tab and Shift+Tab go as on any page.
  if (event.key === 'Tab' && event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey) {
    if (event.type === 'keydown') {
      event.preventDefault();
      document.querySelector('#keys button:not(:disabled), #notes a')?.focus();
    }
    return false;
  }
  return true;
});
// The copy itself is xterm.js's; once made, the selection goes, so that the next Ctrl+C breaks.
terminal.element.addEventListener('copy', () => setTimeout(() => terminal.clearSelection(), 0));

// The keys that a touch keyboard lacks, as buttons under the grid: each gives the bytes that its
// key gives. A press leaves the focus in the terminal, so that a device's keyboard stays up.
const BUTTON_KEYS = {
  escape: () => '\x1b',
  backspace: () => '\x7f',
  left: () => (terminal.modes.applicationCursorKeysMode ? '\x1bOD' : '\x1b[D'),
  enter: () => '\r',
  break: () => '\x03',
};
for (const button of document.querySelectorAll('#keys button')) {
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    const keys = BUTTON_KEYS[button.dataset.key]();
    if (keys === '\r' || keys === '\x03') {
      // As xterm.js does for these keys, so that a screen reader reads the next entry afresh.
      textarea.value = '';
    }
    terminal.input(keys, true);
  });
}
// A tap on the grid focuses the terminal's input, which brings up a device's keyboard.
terminal.element.addEventListener('click', () => terminal.focus());

// The screen as text for a screen reader: one element a row, brought up to date as soon as each
// frame that the program writes has been parsed; and a polite live region that says each new
// screen once, a row an element. A frame that changes only the row of the cursor, where it stays,
// is the echo of typing, which the screen reader speaks itself.
const screenText = {
  view: document.createElement('div'),
  list: document.createElement('div'),
  rows: [],
  announcement: document.createElement('div'),
  announced: [],
  cursorRow: -1,
};
screenText.view.className = 'xterm-accessibility';
screenText.list.className = 'xterm-accessibility-tree screen-rows';
screenText.list.setAttribute('role', 'list');
screenText.list.setAttribute('aria-label', 'The screen');
for (let row = 0; row < ROWS; row += 1) {
  const element = document.createElement('div');
  element.setAttribute('role', 'listitem');
  screenText.rows.push(element);
}
screenText.list.replaceChildren(...screenText.rows);
screenText.view.appendChild(screenText.list);
terminal.element.prepend(screenText.view);
screenText.announcement.className = 'announcement';
screenText.announcement.setAttribute('aria-live', 'polite');
document.querySelector('main').appendChild(screenText.announcement);

function refreshScreenText() {
  const rows = window.copyspeedScreen();
  rows.forEach((text, row) => {
    // A blank row still has a line's height for a screen reader's cursor.
    const shown = text || '\u00a0';
    if (screenText.rows[row].textContent !== shown) {
      screenText.rows[row].textContent = shown;
    }
  });
  const cursorRow = terminal.buffer.active.cursorY;
  const changed = rows.flatMap((text, row) => (text === screenText.announced[row] ? [] : [row]));
  const echo = changed.every((row) => row === cursorRow && row === screenText.cursorRow);
  const said = changed.map((row) => rows[row]).filter((text) => text !== '');
  if (!echo && said.length > 0) {
    screenText.announcement.replaceChildren(...said.map((text) => {
      const line = document.createElement('p');
      line.textContent = text;
      return line;
    }));
  }
  screenText.announced = rows;
  screenText.cursorRow = cursorRow;
}
terminal.onWriteParsed(refreshScreenText);

// The grid fitted to the window: the largest font, in whole device pixels, at which all 80 x 25
// cells fit in what the bar of keys leaves, the rows spaced so that the grid keeps the 4:3 of
// the PC's text mode on its screen. The browser draws the glyphs at that size, so they stay
// crisp; xterm.js gives the rows whole device pixels.
const TEXT_MODE_ASPECT = 4 / 3;
const SMALLEST_FONT_PX = 4;
const LARGEST_FONT_PX = 200;
const REFERENCE_FONT_PX = 100;
// The room that the keys need beside the grid, when the window has it.
const KEYS_BESIDE_PX = 150;
const layout = {
  bar: document.getElementById('bar'),
  play: document.getElementById('play'),
  screen: terminal.element.querySelector('.xterm-screen'),
};

function gridSizeAt(fontSize, lineHeight) {
  terminal.options.fontSize = fontSize;
  terminal.options.lineHeight = lineHeight;
  return { width: layout.screen.offsetWidth, height: layout.screen.offsetHeight };
}

// The grid at a font size of `devicePixels`: its width as drawn, and the whole device pixels of
// a row that make it 4:3, with the spacing of the lines that gives them.
function gridAt(devicePixels, ratio) {
  const plain = gridSizeAt(devicePixels / ratio, 1);
  const glyphRow = Math.round((plain.height * ratio) / ROWS);
  const row = Math.max(glyphRow, Math.round((plain.width * ratio) / TEXT_MODE_ASPECT / ROWS));
  // The terminal's row is the glyphs' height times the spacing, rounded down.
  return { width: plain.width, height: (row * ROWS) / ratio, lineHeight: (row + 0.5) / glyphRow };
}

function fitGrid() {
  const ratio = window.devicePixelRatio || 1;
  const spare = (window.innerWidth - window.innerHeight * TEXT_MODE_ASPECT) / 2;
  const beside = spare >= KEYS_BESIDE_PX;
  layout.play.classList.toggle('beside', beside);
  layout.bar.style.maxWidth = beside ? `${spare - 16}px` : '';
  const style = getComputedStyle(layout.play);
  const width = layout.play.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const height = window.innerHeight - (beside ? 0 : layout.bar.offsetHeight) -
    parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
  // The grid grows with the font nearly in proportion: a first guess, then a device pixel up or
  // down at a time to the largest size that fits.
  const measured = new Map();
  const measure = (devicePixels) => {
    if (!measured.has(devicePixels)) {
      measured.set(devicePixels, gridAt(devicePixels, ratio));
    }
    return measured.get(devicePixels);
  };
  const fitsAt = (devicePixels) => {
    const grid = measure(devicePixels);
    return grid.width <= width && grid.height <= height;
  };
  const smallest = Math.round(SMALLEST_FONT_PX * ratio);
  const largest = Math.round(LARGEST_FONT_PX * ratio);
  const reference = measure(Math.round(REFERENCE_FONT_PX * ratio));
  const guess = Math.floor(REFERENCE_FONT_PX * ratio * Math.min(width / reference.width, height / reference.height));
  let size = Math.min(Math.max(guess, smallest), largest);
  while (size > smallest && !fitsAt(size)) {
    size -= 1;
  }
  while (size < largest && fitsAt(size + 1)) {
    size += 1;
  }
  const grid = gridSizeAt(size / ratio, measure(size).lineHeight);
  // The text for a screen reader in the grid's font and rows, so that its cursor follows them.
  screenText.list.style.font = `${size / ratio}px ${terminal.options.fontFamily}`;
  for (const element of screenText.rows) {
    element.style.height = `${grid.height / ROWS}px`;
    element.style.lineHeight = `${grid.height / ROWS}px`;
  }
  coverBlinkingCells();
}
const refit = { pending: false };
function scheduleFit() {
  if (!refit.pending) {
    refit.pending = true;
    requestAnimationFrame(() => {
      refit.pending = false;
      fitGrid();
    });
  }
}
window.addEventListener('resize', scheduleFit);
window.addEventListener('orientationchange', scheduleFit);
window.visualViewport?.addEventListener('resize', scheduleFit);
fitGrid();
// Fonts still loading change the glyphs' size once they come.
if (document.fonts && document.fonts.status !== 'loaded') {
  document.fonts.ready.then(fitGrid);
}

// What the program calls (web/browser_terminal.cpp).
const copyspeedPage = {
  write(bytes) {
    terminal.write(bytes);
  },
  awaitInput(timeoutMs) {
    if (input.chunks.length > 0) {
      return Promise.resolve();
    }
    return new Promise((resolve) => {
      let timer = null;
      input.wake = () => {
        input.wake = null;
        clearTimeout(timer);
        resolve();
      };
      if (timeoutMs >= 0) {
        timer = setTimeout(input.wake, timeoutMs);
      }
    });
  },
  takeInput(capacity) {
    const taken = [];
    let length = 0;
    while (input.chunks.length > 0 && length < capacity) {
      let chunk = input.chunks[0];
      if (length + chunk.length > capacity) {
        input.chunks[0] = chunk.subarray(capacity - length);
        chunk = chunk.subarray(0, capacity - length);
      } else {
        input.chunks.shift();
      }
      taken.push(chunk);
      length += chunk.length;
    }
    const bytes = new Uint8Array(length);
    let offset = 0;
    for (const chunk of taken) {
      bytes.set(chunk, offset);
      offset += chunk.length;
    }
    return bytes;
  },
  ended(why) {
    input.ended = true;
    input.chunks = [];
    for (const button of document.querySelectorAll('#keys button')) {
      button.disabled = true;
    }
    statusLine.textContent =
      `${why || 'copyspeed has ended.'} Reloading the page starts it again.`;
  },
};

// The screen's 25 rows as text, trailing blanks removed: what the stream mode prints.
window.copyspeedScreen = () => {
  const buffer = terminal.buffer.active;
  const rows = [];
  for (let row = 0; row < ROWS; row += 1) {
    const line = buffer.getLine(buffer.viewportY + row);
    rows.push(line ? line.translateToString(true).replace(/[\s\u00a0]+$/u, '') : '');
  }
  return rows;
};

var Module = {
  copyspeedPage,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: () => copyspeedPage.ended('copyspeed has stopped on an error.'),
};

terminal.focus();
