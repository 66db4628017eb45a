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
  // The rows also as text that a screen reader reads.
  screenReaderMode: true,
});
terminal.open(document.getElementById('terminal'));
const statusLine = document.getElementById('status');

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
setInterval(() => {
  blink.hidden = !blink.hidden;
  coverBlinkingCells();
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
terminal.attachCustomKeyEventHandler((event) => {
  if (event.ctrlKey && (event.key === 'Pause' || event.key === 'Cancel')) {
    if (event.type === 'keydown') {
      input.push(Uint8Array.of(BREAK_BYTE));
    }
    return false;
  }
  return true;
});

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
