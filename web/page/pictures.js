// Draws a picture the library describes (axes, ticks and layers of points)
// as SVG. Nothing here computes a measure: every point, tick and text comes
// from the library; this only places them.
'use strict';

const VarnellePictures = (() => {
  // Colours that colour-blind readers can tell apart (Okabe and Ito 2008).
  const palette = {
    blue: '#0072B2', orange: '#E69F00', vermillion: '#D55E00', skyBlue: '#56B4E9', green: '#009E73', grey: '#999999',
    purple: '#CC79A7', wine: '#882255',
  };
  const themes = {
    light: { text: '#1a1a1a', axis: '#4d4d4d', grid: '#dddddd', background: '#ffffff' },
    dark: { text: '#eeeeee', axis: '#c4c4c4', grid: '#3a3d44', background: '#16181d' },
  };
  const dashes = { solid: '', dash: '8 5', dot: '2 4', dashDot: '8 4 2 4' };
  const lineWidth = 2.5;

  // A line's dashes: a pattern by its name, or the lengths of its dashes and
  // gaps in widths of the line, as the library gives a curve's ("4 2 1 2").
  function dashArray(look) {
    if (Object.prototype.hasOwnProperty.call(dashes, look)) return dashes[look];
    if (!/^[0-9.]+( [0-9.]+)*$/.test(look || '')) return '';
    return look.split(' ').map(length => Math.round(Number(length) * lineWidth * 100) / 100).join(' ');
  }

  function escape(text) {
    return String(text).replace(/[&<>"']/g, c => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);
  }

  // The layers the key lists: those drawn, each name once.
  function legendLayers(picture) {
    const seen = new Set();
    return picture.layers.filter(layer => {
      if (!layer.name || layer.points.length === 0 || seen.has(layer.name)) return false;
      seen.add(layer.name);
      return true;
    });
  }

  function scale(axis, from, to) {
    const f = axis.logarithmic ? Math.log10 : v => v;
    const a = f(axis.from);
    const b = f(axis.to);
    return v => from + (f(v) - a) / (b - a) * (to - from);
  }

  function marker(look, x, y, size, colour) {
    const h = size / 2;
    switch (look) {
      case 'square':
        return `<rect x="${x - h}" y="${y - h}" width="${size}" height="${size}" fill="${colour}"/>`;
      case 'triangle':
        return `<path d="M${x} ${y - h}L${x + h} ${y + h}L${x - h} ${y + h}Z" fill="${colour}"/>`;
      case 'diamond':
        return `<path d="M${x} ${y - h}L${x + h} ${y}L${x} ${y + h}L${x - h} ${y}Z" fill="${colour}"/>`;
      default:
        return `<circle cx="${x}" cy="${y}" r="${h}" fill="${colour}"/>`;
    }
  }

  function hatch(id, colour) {
    return `<pattern id="${id}" width="6" height="6" patternUnits="userSpaceOnUse" patternTransform="rotate(45)">` +
      `<line x1="0" y1="0" x2="0" y2="6" stroke="${colour}" stroke-width="1.6"/></pattern>`;
  }

  // A small drawing of a layer for the key.
  function swatch(layer, x, y, theme, hatchId) {
    const colour = palette[layer.colour] || theme.text;
    if (layer.kind === 'line') {
      const dash = dashArray(layer.look);
      return `<line x1="${x}" y1="${y}" x2="${x + 24}" y2="${y}" stroke="${colour}" stroke-width="${lineWidth}"` +
        (dash ? ` stroke-dasharray="${dash}"` : '') + '/>';
    }
    if (layer.kind === 'band') {
      const fill = layer.look === 'hatch' ? `url(#${hatchId(layer.colour)})` : colour;
      const opacity = layer.look === 'hatch' ? 1 : 0.35;
      return `<rect x="${x}" y="${y - 6}" width="24" height="12" fill="${fill}" fill-opacity="${opacity}" stroke="${colour}"/>`;
    }
    return marker(layer.look, x + 12, y, 10, colour);
  }

  // The whole picture as SVG text: plot, key and, when asked, title and caption.
  function svg(picture, options = {}) {
    const theme = themes[options.theme || 'light'];
    const id = options.id || 'picture';
    const width = 640;
    const margin = { left: picture.y.shown ? 60 : 10, right: 16, top: options.withTitle ? 34 : 12, bottom: picture.x.shown ? 50 : 10 };
    const plotWidth = width - margin.left - margin.right;
    const plotHeight = picture.aspect > 0 ? Math.round(plotWidth * picture.aspect) : 340;
    const x = scale(picture.x, margin.left, margin.left + plotWidth);
    const y = scale(picture.y, margin.top + plotHeight, margin.top);
    const round = v => Math.round(v * 100) / 100;
    const px = p => round(x(p[0]));
    const py = p => round(y(p[1]));

    const hatches = new Map();
    const hatchId = colour => {
      if (!hatches.has(colour)) hatches.set(colour, `${id}-hatch-${colour}`);
      return hatches.get(colour);
    };
    const parts = [];
    // Grid and axes.
    for (const [key, axis] of [['x', picture.x], ['y', picture.y]]) {
      if (!axis.shown) continue;
      for (const [value, label] of axis.ticks) {
        if (key === 'x') {
          const at = round(x(value));
          parts.push(`<line x1="${at}" y1="${margin.top}" x2="${at}" y2="${margin.top + plotHeight}" stroke="${theme.grid}"/>`);
          parts.push(`<text x="${at}" y="${margin.top + plotHeight + 16}" text-anchor="middle">${escape(label)}</text>`);
        } else {
          const at = round(y(value));
          parts.push(`<line x1="${margin.left}" y1="${at}" x2="${margin.left + plotWidth}" y2="${at}" stroke="${theme.grid}"/>`);
          parts.push(`<text x="${margin.left - 6}" y="${at + 4}" text-anchor="end">${escape(label)}</text>`);
        }
      }
      if (key === 'x') {
        parts.push(`<text x="${margin.left + plotWidth / 2}" y="${margin.top + plotHeight + 38}" text-anchor="middle">${escape(axis.title)}</text>`);
      } else {
        const middle = margin.top + plotHeight / 2;
        parts.push(`<text transform="translate(16 ${middle}) rotate(-90)" text-anchor="middle">${escape(axis.title)}</text>`);
      }
    }
    if (picture.x.shown || picture.y.shown) {
      parts.push(`<rect x="${margin.left}" y="${margin.top}" width="${plotWidth}" height="${plotHeight}" fill="none" stroke="${theme.axis}"/>`);
    }

    // The layers, in the library's order, clipped to the plot.
    const drawn = [];
    for (const layer of picture.layers) {
      if (layer.points.length === 0) continue;
      const colour = palette[layer.colour] || theme.text;
      if (layer.kind === 'line') {
        const dash = dashArray(layer.look);
        drawn.push(`<polyline fill="none" stroke="${colour}" stroke-width="${lineWidth}"` + (dash ? ` stroke-dasharray="${dash}"` : '') +
          ` points="${layer.points.map(p => `${px(p)},${py(p)}`).join(' ')}"/>`);
      } else if (layer.kind === 'band') {
        const outline = layer.points.concat(layer.base.slice().reverse());
        const fill = layer.look === 'hatch' ? `url(#${hatchId(layer.colour)})` : colour;
        const opacity = layer.look === 'hatch' ? 1 : 0.35;
        drawn.push(`<polygon fill="${fill}" fill-opacity="${opacity}" stroke="none" points="${outline.map(p => `${px(p)},${py(p)}`).join(' ')}"/>`);
      } else if (layer.kind === 'points') {
        for (const p of layer.points) drawn.push(marker(layer.look, px(p), py(p), 11, colour));
      } else if (layer.kind === 'icons') {
        const cell = Math.min(Math.abs(x(1) - x(0)), Math.abs(y(1) - y(0)));
        for (const p of layer.points) drawn.push(marker(layer.look, px(p), py(p), round(cell * 0.8), colour));
      }
    }
    parts.push(`<g clip-path="url(#${id}-plot)">${drawn.join('')}</g>`);

    // The key, under the plot, listing only what is drawn.
    const key = legendLayers(picture);
    let keyY = margin.top + plotHeight + margin.bottom + 6;
    let keyX = 10;
    const keyParts = [];
    for (const layer of key) {
      const itemWidth = 36 + layer.name.length * 7.2;
      if (keyX + itemWidth > width - 10 && keyX > 10) {
        keyX = 10;
        keyY += 20;
      }
      keyParts.push(swatch(layer, keyX, keyY, theme, hatchId));
      keyParts.push(`<text x="${keyX + 30}" y="${keyY + 4}">${escape(layer.name)}</text>`);
      keyX += itemWidth;
    }
    let height = key.length ? keyY + 14 : margin.top + plotHeight + margin.bottom;
    if (picture.message) {
      parts.push(`<text x="${margin.left + plotWidth / 2}" y="${margin.top + plotHeight / 2}" text-anchor="middle">${escape(picture.message)}</text>`);
    }
    if (options.withTitle) {
      parts.push(`<text x="${width / 2}" y="22" text-anchor="middle" font-weight="bold" font-size="15">${escape(picture.title)}</text>`);
    }
    if (options.withTitle && picture.caption) {
      height += 8;
      parts.push(`<text x="10" y="${height}">${escape(picture.caption)}</text>`);
      height += 10;
    }

    const defs = `<defs><clipPath id="${id}-plot"><rect x="${margin.left}" y="${margin.top}" width="${plotWidth}" height="${plotHeight}"/></clipPath>` +
      [...hatches].map(([colour, hatchName]) => hatch(hatchName, palette[colour] || theme.text)).join('') + '</defs>';
    const background = options.background ? `<rect width="${width}" height="${height}" fill="${theme.background}"/>` : '';
    const label = options.labelled
      ? ` role="img" aria-labelledby="${id}-title ${id}-desc"`
      : '';
    return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}" width="${width}" height="${height}"${label}` +
      ` font-family="'Varnelle Sans', 'DejaVu Sans', 'Liberation Sans', Arial, sans-serif" font-size="12" fill="${theme.text}">` +
      `<title id="${id}-title">${escape(picture.title)}</title><desc id="${id}-desc">${escape(picture.description)}</desc>` +
      defs + background + parts.join('') + keyParts.join('') + '</svg>';
  }

  return { svg, legendLayers, palette };
})();
