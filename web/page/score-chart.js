'use strict';

// The score page's chart: a bar per copy of its apparent speed, drawn as SVG from the JSON
// records of copyspeed-score. Every text goes in as text, never as markup.
const scoreChart = (() => {
  const SVG = 'http://www.w3.org/2000/svg';
  // The drawing is as wide as its place on the page, within these, so that its text stays
  // legible on a phone; it then scales with the page.
  const WIDEST = 800;
  const NARROWEST = 320;
  let width = WIDEST;
  const PLOT_HEIGHT = 240;
  const LEFT = 44;
  const TOP = 16;
  const BOTTOM = 18;
  // Below this many copies each bar has its file's name under it.
  const NAMED_BARS = 40;
  const NAME_ROOM = 90;
  const NAME_CHARACTERS = 14;

  function svgElement(name, attributes, text) {
    const node = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) {
      node.setAttribute(key, String(value));
    }
    if (text !== undefined) {
      node.textContent = text;
    }
    return node;
  }

  // A round step for the speed axis: 1, 2 or 5 times a power of ten.
  function tickStep(span) {
    const rough = span / 5;
    const power = 10 ** Math.floor(Math.log10(rough));
    return [1, 2, 5, 10].map((m) => m * power).find((step) => step >= rough);
  }

  // The speed axis: from 0 (or below) to the fastest speed shown, in round steps.
  function scaleFor(speeds) {
    let low = Math.min(0, ...speeds);
    let high = Math.max(0, ...speeds);
    if (high === low) {
      high = low + 1;
    }
    const step = tickStep(high - low);
    low = Math.floor(low / step) * step;
    high = Math.ceil(high / step) * step;
    const y = (value) => TOP + ((high - value) / (high - low)) * (PLOT_HEIGHT - TOP - BOTTOM);
    return { low, high, step, y };
  }

  function gridLines(scale) {
    const parts = [];
    for (let tick = scale.low; tick <= scale.high + scale.step / 2; tick += scale.step) {
      const at = scale.y(tick).toFixed(1);
      parts.push(svgElement('line', { class: 'grid', x1: LEFT, x2: width, y1: at, y2: at }));
      parts.push(svgElement('text', { x: LEFT - 4, y: at, 'text-anchor': 'end',
        'dominant-baseline': 'middle' }, String(Number(tick.toFixed(6)))));
    }
    return parts;
  }

  // What a bar says to a screen reader and in its tooltip.
  function barLabel(record, graded) {
    if (record.status !== 'legal') {
      return `${record.file}: ${record.status.replace('-', ' ')}`;
    }
    const verdict = graded ? (record.passed ? ', passed' : ', not passed') : '';
    return `${record.file}: ${record.apparent_wpm.toFixed(3)} WPM${verdict}`;
  }

  // A bar per legal copy; a copy without a speed has a short mark in its status's colour at
  // the axis. With a sent text, the passed bars are one colour and the others another.
  function bars(records, graded, scale) {
    const slot = (width - LEFT) / records.length;
    const gap = slot > 4 ? slot * 0.2 : 0;
    const zero = scale.y(0);
    const named = records.length <= NAMED_BARS;
    return records.flatMap((record, i) => {
      const x = LEFT + i * slot + gap / 2;
      const barWidth = Math.max(slot - gap, 0.5);
      const label = barLabel(record, graded);
      let bar;
      if (record.status !== 'legal') {
        bar = { class: `missing status-${record.status}`, y: (zero - 3).toFixed(1), height: 6 };
      } else {
        const verdict = graded ? (record.passed ? ' passed' : ' failed') : '';
        // A copy at no speed still has a visible bar.
        const height = Math.max(Math.abs(scale.y(record.apparent_wpm) - zero), 1.5);
        const top = record.apparent_wpm < 0 ? zero : zero - height;
        bar = { class: `bar${verdict}`, y: top.toFixed(2), height: height.toFixed(2) };
      }
      const rect = svgElement('rect', { ...bar, x: x.toFixed(2), width: barWidth.toFixed(2),
        role: 'img', 'aria-label': label });
      rect.append(svgElement('title', {}, label));
      if (!named) {
        return [rect];
      }
      const short = [...record.file].length > NAME_CHARACTERS
        ? `${[...record.file].slice(0, NAME_CHARACTERS - 1).join('')}\u2026`
        : record.file;
      const middle = (x + barWidth / 2).toFixed(1);
      const nameAt = PLOT_HEIGHT + 4;
      const name = svgElement('text', { class: 'name', x: middle, y: nameAt, 'text-anchor': 'end',
        transform: `rotate(-60 ${middle} ${nameAt})`, 'aria-hidden': 'true' }, short);
      return [rect, name];
    });
  }

  function axes(scale, actualSpeed) {
    const zero = scale.y(0);
    const parts = [];
    if (actualSpeed !== undefined) {
      const at = scale.y(actualSpeed).toFixed(1);
      parts.push(svgElement('line', { class: 'sent', x1: LEFT, x2: width, y1: at, y2: at }));
      parts.push(svgElement('text', { x: width - 2, y: (Number(at) - 3).toFixed(1),
        'text-anchor': 'end' }, `actual speed ${actualSpeed.toFixed(3)}`));
    }
    parts.push(svgElement('line', { class: 'axis', x1: LEFT, x2: width, y1: zero, y2: zero }));
    parts.push(svgElement('line', { class: 'axis', x1: LEFT, x2: LEFT, y1: TOP,
      y2: PLOT_HEIGHT - BOTTOM }));
    parts.push(svgElement('text', { x: 4, y: PLOT_HEIGHT - 4 },
      'apparent speed (WPM), the copies in the order chosen'));
    return parts;
  }

  // The chart as a whole in words, for those who do not see it.
  function description(records, graded, actualSpeed) {
    const speeds = records.filter((r) => r.status === 'legal').map((r) => r.apparent_wpm);
    let text = `Bar chart of the apparent speed of each of ${records.length} ` +
      `${records.length === 1 ? 'copy' : 'copies'}, in the order chosen`;
    if (speeds.length > 0) {
      text += `: ${speeds.length} with a speed, from ${Math.min(...speeds).toFixed(3)} to ` +
        `${Math.max(...speeds).toFixed(3)} WPM`;
    }
    if (actualSpeed !== undefined) {
      text += `; the keyer's actual speed ${actualSpeed.toFixed(3)} WPM`;
    }
    if (graded) {
      text += `; ${records.filter((r) => r.passed).length} passed`;
    }
    return `${text}. The table below holds every figure.`;
  }

  function legend(graded) {
    const item = (swatch, text) => {
      const span = document.createElement('span');
      span.className = `swatch ${swatch}`;
      return [span, text];
    };
    return graded
      ? [...item('passed', 'passed'), ...item('failed', 'not passed'), ...item('other', 'no speed')]
      : [...item('speed', 'a copy\u2019s speed'), ...item('other', 'no speed (its status\u2019s colour)')];
  }

  // Draws the chart of `records` into the figure: the SVG, its legend and its description.
  function render(figure, records, graded) {
    const legalSpeeds = records.filter((r) => r.status === 'legal').map((r) => r.apparent_wpm);
    // The speed the keyer really sent (the same for every copy), for the eye.
    const actualSpeed = records.find((r) => r.status === 'legal')?.actual_wpm;
    const scale = scaleFor(actualSpeed === undefined ? legalSpeeds : [...legalSpeeds, actualSpeed]);
    const height = PLOT_HEIGHT + (records.length <= NAMED_BARS ? NAME_ROOM : 0);
    figure.hidden = false;
    width = Math.round(Math.min(WIDEST, Math.max(NARROWEST, figure.clientWidth || WIDEST)));
    const svg = svgElement('svg', { viewBox: `0 0 ${width} ${height}`, role: 'group',
      'aria-labelledby': 'chart-description' });
    svg.append(...gridLines(scale), ...bars(records, graded, scale), ...axes(scale, actualSpeed));
    figure.querySelector('.chart').replaceChildren(svg);
    figure.querySelector('.legend').replaceChildren(...legend(graded));
    figure.querySelector('#chart-description').textContent =
      description(records, graded, actualSpeed);
  }

  function clear(figure) {
    figure.querySelector('.chart').replaceChildren();
    figure.hidden = true;
  }

  return { render, clear };
})();
