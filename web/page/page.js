// The page: moves the entries' text to the library and its answer into the
// tables, the pictures and the exports. Every number, message and point is
// the library's; nothing here decides what a measure is.
'use strict';

(() => {
  const $ = id => document.getElementById(id);

  // The entries, by the keys the library reads and the names the address uses.
  const textEntries = ['hits', 'misses', 'falseAlarms', 'correctRejections', 'hitRate', 'falseAlarmRate',
    'signalTrials', 'noiseTrials', 'baseRate', 'confidence', 'alternatives', 'correct', 'trials', 'designHits',
    'designMisses', 'designFalseAlarms', 'designCorrectRejections'];
  const choiceEntries = ['design', 'kind', 'model', 'correction', 'interval', 'scale'];
  const kindEntries = {
    counts: ['hits', 'misses', 'falseAlarms', 'correctRejections'],
    rates: ['hitRate', 'falseAlarmRate', 'signalTrials', 'noiseTrials'],
  };
  const pairEntries = ['designHits', 'designMisses', 'designFalseAlarms', 'designCorrectRejections'];
  // What each design takes, from the library's catalogue.
  let designs = new Map();
  // Remembered between visits: settings, never data.
  const settingKeys = ['correction', 'confidence', 'interval', 'scale', 'png-kind', 'png-cm', 'png-dpi', 'png-pixels',
    'batch-format'];
  const yesNoPictures = ['Distributions', 'ROC space', 'Predictive values', '1,000 people'];
  const designPictures = ['Psychometric functions'];
  const ratingPictures = ['ROC curve', 'zROC'];
  const startingRatings = 5;
  const storageKey = 'varnelle.settings';

  let library = null;
  let yesNoAbout = '';
  let answer = null;
  let chosenPicture = 0; // of yes–no's pictures; a design has one
  let chosenRatingPicture = 0;
  let chosenScoresPicture = 0;
  let tabsFor = null; // the mode the picture tabs are made for
  const timings = { ready: null, updates: [] };
  window.varnelleTimings = timings;

  function addressName(key) {
    return $(key).name;
  }

  function isCompare() {
    return $('design').value === 'compare';
  }

  function isDesign() {
    return $('design').value !== 'yes-no' && !isCompare();
  }

  function isRatings() {
    return !isDesign() && $('kind').value === 'ratings';
  }

  function isScores() {
    return !isDesign() && $('kind').value === 'scores';
  }

  function mode() {
    return isCompare() ? 'compare' : isDesign() ? 'design' : isRatings() ? 'ratings' : isScores() ? 'scores' : 'yes-no';
  }

  function pictureTitles() {
    return { compare: ['Estimates'], design: designPictures, ratings: ratingPictures, scores: ['ROC curve', ...yesNoPictures],
      'yes-no': yesNoPictures }[mode()];
  }

  function shownPicture() {
    return { compare: 0, design: 0, ratings: chosenRatingPicture, scores: chosenScoresPicture, 'yes-no': chosenPicture }[mode()];
  }

  // --- the estimates compared ------------------------------------------------

  const estimateColumns = [['label', 'Label'], ['d', 'd′'], ['se', 'Standard error']];

  function estimateTexts(column) {
    return [...$('compare-table').tBodies[0].rows].map(row => row.cells[estimateColumns.findIndex(c => c[0] === column)]
      .firstChild.value);
  }

  function addEstimate(texts = {}) {
    const body = $('compare-table').tBodies[0];
    const at = body.rows.length;
    const row = body.insertRow();
    for (const [column, heading] of estimateColumns) {
      const box = document.createElement('input');
      box.id = `${column}-${at}`;
      box.inputMode = column === 'label' ? 'text' : 'decimal';
      box.spellcheck = false;
      box.value = texts[column] || '';
      box.setAttribute('aria-label', `${heading}, estimate ${at + 1}`);
      row.insertCell().append(box);
    }
    $('remove-estimate').disabled = body.rows.length <= 2;
  }

  function setEstimates(labels, dPrimes, errors) {
    $('compare-table').tBodies[0].textContent = '';
    const count = Math.max(labels.length, dPrimes.length, errors.length, 3);
    for (let i = 0; i < count; ++i) addEstimate({ label: labels[i], d: dPrimes[i], se: errors[i] });
  }

  // --- the rating table ----------------------------------------------------

  function ratingBoxes(row) {
    return [...$('ratings-table').tBodies[0].rows].map(each => each.cells[row === 'signal' ? 1 : 2].firstChild);
  }

  function ratingTexts(row) {
    return ratingBoxes(row).map(box => box.value);
  }

  function addRating(signal = '', noise = '') {
    const body = $('ratings-table').tBodies[0];
    const at = body.rows.length;
    const row = body.insertRow();
    const name = document.createElement('th');
    name.scope = 'row';
    name.id = 'rating-' + at;
    name.textContent = String(at + 1);
    row.append(name);
    for (const [kind, text, heading] of [['signal', signal, 'Signal trials'], ['noise', noise, 'Noise trials']]) {
      const box = document.createElement('input');
      box.id = `${kind}-${at}`;
      box.inputMode = 'numeric';
      box.spellcheck = false;
      box.value = text;
      box.setAttribute('aria-label', `${heading}, rating ${at + 1}`);
      row.insertCell().append(box);
    }
    $('remove-rating').disabled = body.rows.length <= 2;
  }

  function setRatings(signal, noise) {
    $('ratings-table').tBodies[0].textContent = '';
    const count = Math.max(signal.length, noise.length) || startingRatings;
    for (let i = 0; i < Math.max(count, 2); ++i) addRating(signal[i] || '', noise[i] || '');
  }

  // Columns pasted from a spreadsheet fill down from the box pasted into,
  // the signal column then the noise column, with ratings added as needed.
  function pasteRatings(event) {
    const box = event.target;
    const text = event.clipboardData && event.clipboardData.getData('text/plain');
    if (!box.id || !text || !/[\t\n]/.test(text.trim())) return;
    event.preventDefault();
    const [kind, at] = box.id.split('-');
    const lines = text.replace(/\r/g, '').replace(/\n$/, '').split('\n').map(line => line.split('\t'));
    const body = $('ratings-table').tBodies[0];
    lines.forEach((cells, i) => {
      const row = Number(at) + i;
      while (body.rows.length <= row) addRating();
      cells.forEach((cell, j) => {
        const column = (kind === 'signal' ? 1 : 2) + j;
        if (column <= 2) body.rows[row].cells[column].firstChild.value = cell.trim();
      });
    });
    update();
  }

  // The entries a design shows: m-AFC's alternatives, same–different's model and counts.
  function designEntryKeys() {
    const design = designs.get($('design').value) || {};
    if (design.takesModel) return ['model'].concat(pairEntries);
    return (design.takesAlternatives ? ['alternatives'] : []).concat(['correct', 'trials']);
  }

  function currentEntries() {
    const entries = { picture: shownPicture(), signal: ratingTexts('signal'), noise: ratingTexts('noise'),
      labels: estimateTexts('label'), dPrimes: estimateTexts('d'), errors: estimateTexts('se') };
    for (const key of textEntries.concat(choiceEntries)) entries[key] = $(key).value;
    return entries;
  }

  // --- the address and the settings -------------------------------------

  function addressText() {
    const params = new URLSearchParams();
    params.set('design', $('design').value);
    if (isCompare()) {
      for (const [column] of estimateColumns) for (const text of estimateTexts(column)) params.append(column, text);
      params.set('confidence', $('confidence').value);
      return '#' + params.toString();
    }
    if (isDesign()) {
      for (const key of designEntryKeys()) {
        if ($(key).value !== '') params.set(addressName(key), $(key).value);
      }
      for (const key of ['correction', 'confidence']) params.set(addressName(key), $(key).value);
      return '#' + params.toString();
    }
    params.set('kind', $('kind').value);
    if (isScores()) {
      // A file cannot be in an address: only how it is analysed.
      if ($('baseRate').value !== '') params.set('base_rate', $('baseRate').value);
      for (const key of ['correction', 'confidence', 'interval']) params.set(addressName(key), $(key).value);
      return '#' + params.toString();
    }
    if (isRatings()) {
      for (const row of ['signal', 'noise']) for (const text of ratingTexts(row)) params.append(row, text);
      params.set('confidence', $('confidence').value);
      return '#' + params.toString();
    }
    for (const key of kindEntries[$('kind').value]) {
      if ($(key).value !== '') params.set(addressName(key), $(key).value);
    }
    if ($('baseRate').value !== '') params.set('base_rate', $('baseRate').value);
    for (const key of ['correction', 'confidence', 'interval']) params.set(addressName(key), $(key).value);
    return '#' + params.toString();
  }

  function writeAddress() {
    const text = addressText();
    if (location.hash !== text) history.replaceState(null, '', text);
  }

  function setValue(key, value) {
    const element = $(key);
    if (element.tagName === 'SELECT' && ![...element.options].some(option => option.value === value)) return;
    element.value = value;
  }

  function readAddress() {
    if (location.hash.length <= 1) return false;
    const params = new URLSearchParams(location.hash.slice(1));
    let any = false;
    // Data the address gives replaces all the case's data, so that an old entry never mixes in.
    const givesData = textEntries.some(key => params.has(addressName(key)));
    for (const key of textEntries.concat(choiceEntries)) {
      const name = addressName(key);
      if (params.has(name)) {
        setValue(key, params.get(name));
        any = true;
      } else if (givesData && key !== 'confidence' && textEntries.includes(key)) {
        $(key).value = '';
      }
    }
    if (!params.has('kind') && kindEntries.rates.some(key => params.has(addressName(key)))) $('kind').value = 'rates';
    if (params.has('d') || params.has('se')) {
      setEstimates(params.getAll('label'), params.getAll('d'), params.getAll('se'));
      any = true;
    } else if (givesData) {
      setEstimates([], [], []);
    }
    if (params.has('signal') || params.has('noise')) {
      if (!params.has('kind')) $('kind').value = 'ratings';
      setRatings(params.getAll('signal'), params.getAll('noise'));
      any = true;
    } else if (givesData) {
      setRatings([], []);
    }
    return any;
  }

  function readSettings() {
    try {
      const saved = JSON.parse(localStorage.getItem(storageKey) || '{}');
      for (const key of settingKeys) if (typeof saved[key] === 'string') setValue(key, saved[key]);
      if (Number.isInteger(saved.picture)) chosenPicture = Math.min(Math.max(saved.picture, 0), yesNoPictures.length - 1);
    } catch (error) {
      // Storage refused (a private window, a locked-down browser): the defaults stand.
    }
  }

  function writeSettings() {
    try {
      const saved = { picture: chosenPicture };
      for (const key of settingKeys) saved[key] = $(key).value;
      localStorage.setItem(storageKey, JSON.stringify(saved));
    } catch (error) {
      // As above: nothing is remembered, nothing breaks.
    }
  }

  // --- showing the library's answer -----------------------------------

  function showProblems() {
    const keys = textEntries.concat(['model', 'correction', 'interval', 'whole']);
    for (const key of keys) {
      const problem = answer.problems[key];
      const box = $(key + '-problem');
      box.textContent = problem ? problem.message : '';
      const entry = $(key);
      if (entry && entry.tagName === 'INPUT') {
        // A missing entry is no mistake: it is only waited for.
        if (problem && !problem.missing) entry.setAttribute('aria-invalid', 'true');
        else entry.removeAttribute('aria-invalid');
      }
    }
    for (const key of ['baseRate', 'confidence', 'correct']) $(key + '-read').textContent = answer.readAs[key] || '';
    const estimateProblems = $('compare-problem');
    estimateProblems.textContent = '';
    [...$('compare-table').tBodies[0].rows].forEach((row, i) => {
      for (const [column] of estimateColumns.slice(1)) {
        const box = $(`${column}-${i}`);
        const problem = isCompare() ? answer.problems[`${column}-${i}`] : null;
        if (problem && !problem.missing) {
          box.setAttribute('aria-invalid', 'true');
          const item = document.createElement('li');
          item.textContent = problem.message;
          estimateProblems.append(item);
        } else {
          box.removeAttribute('aria-invalid');
        }
      }
    });
    const cellProblems = $('ratings-problem');
    cellProblems.textContent = '';
    for (const row of ['signal', 'noise']) {
      ratingBoxes(row).forEach((box, i) => {
        const problem = isRatings() ? answer.problems[`${row}-${i}`] : null;
        if (problem && !problem.missing) box.setAttribute('aria-invalid', 'true');
        else box.removeAttribute('aria-invalid');
        if (problem && !problem.missing) {
          const item = document.createElement('li');
          item.textContent = problem.message;
          cellProblems.append(item);
        }
      });
    }
    $('prompt').textContent = answer.prompt;
  }

  function setCell(cell, pair, title) {
    cell.textContent = pair ? pair[0] : '—';
    const full = title || (pair ? pair[1] : '');
    if (full) cell.title = full;
    else cell.removeAttribute('title');
  }

  function helpId(name) {
    return 'help-' + [...name].map(c => (/[A-Za-z0-9]/.test(c) ? c : '-' + c.codePointAt(0).toString(16))).join('');
  }

  function showTables() {
    $('results-table').caption.textContent = isRatings() || isScores() ? 'ROC results' : 'Results';
    $('interval-header').textContent = answer.intervalHeader;
    fillMeasures($('results-table'), answer.results);
    if (answer.fits) showFits();
    if (answer.cutoffs) showCutoffs();
    if (!answer.rates) {
      showNotes();
      return;
    }
    showRates();
    showNotes();
  }

  // A table of measures: each row's name, value, interval and standard error.
  function fillMeasures(table, results) {
    const body = table.tBodies[0];
    const names = results.map(measure => measure.name).join('\n');
    if (body.dataset.names !== names) {
      body.dataset.names = names;
      body.textContent = '';
      for (const measure of results) {
        const row = body.insertRow();
        const name = document.createElement('th');
        name.scope = 'row';
        row.append(name);
        for (const kind of ['number', 'interval', 'number']) row.insertCell().className = kind;
        if (measure.definition !== undefined) {
          // A design's row: its definition and source as the design gives them.
          name.textContent = measure.name;
          name.title = measure.source ? `${measure.definition}\nSource: ${measure.source}` : measure.definition;
          continue;
        }
        const link = document.createElement('a');
        link.href = '#' + helpId(measure.name);
        link.textContent = measure.name;
        // The address holds the entries, so the help is reached without changing it.
        link.addEventListener('click', event => {
          event.preventDefault();
          const term = $(helpId(measure.name));
          term.scrollIntoView();
          term.focus();
        });
        name.append(link);
      }
      explainNames();
    }
    results.forEach((measure, i) => {
      const cells = body.rows[i].cells;
      const absent = 'Absent: the notes say why.';
      setCell(cells[1], measure.value, measure.value && !measure.value[1] ? absent : '');
      const interval = measure.interval && measure.interval[1] ? `${measure.interval[1]}\n${measure.method} interval` : '';
      setCell(cells[2], measure.interval, interval);
      cells[3].textContent = measure.standardError && measure.standardError[1] ? measure.standardError[0] : '';
      if (measure.standardError && measure.standardError[1]) {
        cells[3].title = measure.standardError[1] +
          (measure.standardErrorMethod ? `\nStandard error by the ${measure.standardErrorMethod}` : '');
      } else {
        cells[3].removeAttribute('title');
      }
    });
  }

  function showRates() {
    const rates = $('rates-table').tBodies[0];
    if (rates.rows.length !== answer.rates.length) {
      rates.textContent = '';
      for (const rate of answer.rates) {
        const row = rates.insertRow();
        const name = document.createElement('th');
        name.scope = 'row';
        name.textContent = rate.name;
        row.append(name, document.createElement('td'), document.createElement('td'));
        row.cells[1].className = row.cells[2].className = 'number';
      }
    }
    answer.rates.forEach((rate, i) => {
      setCell(rates.rows[i].cells[1], rate.raw);
      setCell(rates.rows[i].cells[2], rate.corrected,
        rate.corrected && !rate.corrected[1] ? 'Absent until the correction can be applied.' : '');
    });
  }

  function showCutoffs() {
    $('cutoffs-heading').textContent = answer.cutoffHeading;
    const body = $('cutoffs-table').tBodies[0];
    body.textContent = '';
    for (const cutoff of answer.cutoffs) {
      const row = body.insertRow();
      const name = document.createElement('th');
      name.scope = 'row';
      name.textContent = cutoff.name;
      row.append(name);
      for (const value of [cutoff.threshold, cutoff.sensitivity, cutoff.specificity, cutoff.youden]) {
        const cell = row.insertCell();
        cell.className = 'number';
        setCell(cell, value, value[1] ? '' : 'None for an area of 0.5 or below: the notes say why.');
      }
    }
    const shown = answer.caseAnswer;
    $('case-caption').textContent = shown ? `Results at the cut-off, positive at a score ${shown.rule}` : 'Results at the cut-off';
    $('case-interval-header').textContent = shown ? shown.intervalHeader : 'Interval';
    fillMeasures($('case-table'), shown ? shown.results : []);
  }

  function showFits() {
    const body = $('fits-table').tBodies[0];
    body.textContent = '';
    for (const fit of answer.fits) {
      const row = body.insertRow();
      const name = document.createElement('th');
      name.scope = 'row';
      name.textContent = fit.name;
      row.append(name);
      row.insertCell().textContent = fit.criteria;
      for (const [i, value] of [fit.g2, [fit.df, ''], fit.p].entries()) {
        const cell = row.insertCell();
        cell.className = 'number';
        setCell(cell, value, i === 2 && value[0] === '—' && fit.df !== '—' ? 'No p at 0 degrees of freedom.' : '');
      }
    }
  }

  function showNotes() {
    const notes = $('notes');
    notes.textContent = '';
    for (const note of answer.notes) {
      const item = document.createElement('li');
      item.textContent = note;
      notes.append(item);
    }
    $('notes-box').hidden = answer.notes.length === 0;
  }

  function theme() {
    return window.matchMedia && matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
  }

  // Only the picture on show is asked of the library and drawn; the others
  // are when they are chosen.
  function showPicture() {
    const panel = $('picture-panel-' + shownPicture());
    const picture = answer.picture;
    if (!picture) {
      const prompt = document.createElement('p');
      prompt.className = 'prompt';
      prompt.textContent = 'The picture follows once the entries give a result.';
      panel.replaceChildren(prompt);
      return;
    }
    const figure = document.createElement('figure');
    figure.innerHTML = VarnellePictures.svg(picture, { id: 'picture-' + shownPicture(), theme: theme(), labelled: true });
    const caption = document.createElement('figcaption');
    caption.textContent = picture.caption;
    figure.append(caption);
    panel.replaceChildren(figure);
  }

  function showExports() {
    for (const id of ['export-csv', 'export-json', 'export-text', 'copy-tsv', 'copy-html']) $(id).disabled = !answer.exportable;
    // A scores file's results are its areas, as varnelle-cli scores writes them: JSON or its report.
    if (isScores() || isCompare()) $('export-csv').disabled = true;
    for (const id of ['export-svg', 'export-png']) $(id).disabled = !answer.picture;
  }

  function showKind() {
    const design = isDesign();
    document.documentElement.dataset.mode = mode();
    const rates = $('kind').value === 'rates';
    $('counts').hidden = design || rates || isCompare();
    $('rates').hidden = design || !rates || isCompare();
    $('design-case').hidden = !design;
    $('compare').hidden = !isCompare();
    $('ratings').hidden = design || isCompare() || $('kind').value !== 'ratings';
    $('scores').hidden = design || isCompare() || $('kind').value !== 'scores';
    if (isCompare() || (!design && ($('kind').value === 'ratings' || $('kind').value === 'scores'))) {
      $('counts').hidden = true;
      $('rates').hidden = true;
    }
    if (design) {
      const shown = designEntryKeys();
      $('alternatives-box').hidden = !shown.includes('alternatives');
      $('model-box').hidden = !shown.includes('model');
      $('proportion-boxes').hidden = !shown.includes('correct');
      $('pair-boxes').hidden = !shown.includes('designHits');
      const entry = designs.get($('design').value);
      $('design-about').textContent = entry.task;
    } else if (isCompare()) {
      $('design-about').textContent = 'Several independent d′, each with its standard error, from any design: whether ' +
        'they differ (Marascuilo 1970), and every pair\'s difference.';
    } else {
      $('design-about').textContent = yesNoAbout;
    }
    if (tabsFor !== mode()) makeTabs();
  }

  function update(event) {
    showKind();
    const analyse = { compare: library.analyseComparison, design: library.analyseDesign, ratings: library.analyseRatingTable, scores: scoresAnswer,
      'yes-no': library.analyseYesNo }[mode()];
    const analysed = analyse(currentEntries());
    answer = typeof analysed === 'string' ? JSON.parse(analysed) : analysed;
    showProblems();
    showTables();
    showPicture();
    showExports();
    writeAddress();
    const from = event && event.timeStamp !== undefined ? event.timeStamp : null;
    requestAnimationFrame(() => {
      const now = performance.now();
      if (from !== null) timings.updates.push(now - from);
      if (timings.ready === null) {
        timings.ready = now;
        document.documentElement.dataset.ready = 'true';
      }
      document.documentElement.dataset.updates = String(Number(document.documentElement.dataset.updates || 0) + 1);
    });
  }

  // --- pictures' tabs ----------------------------------------------------

  function choosePicture(i, focus) {
    if (mode() === 'yes-no') chosenPicture = i;
    else if (isRatings()) chosenRatingPicture = i;
    else if (isScores()) chosenScoresPicture = i;
    const tabs = $('picture-tabs').children;
    for (let j = 0; j < tabs.length; ++j) {
      const chosen = j === i;
      tabs[j].setAttribute('aria-selected', String(chosen));
      tabs[j].tabIndex = chosen ? 0 : -1;
      $('picture-panel-' + j).hidden = !chosen;
    }
    if (focus) tabs[i].focus();
    if (library) update();
    writeSettings();
  }

  // The tabs of the mode on show: yes–no's four pictures, or a design's one.
  function makeTabs() {
    tabsFor = mode();
    const tabs = $('picture-tabs');
    const panels = $('picture-panels');
    const titles = pictureTitles();
    tabs.textContent = '';
    panels.textContent = '';
    titles.forEach((title, i) => {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.id = 'picture-tab-' + i;
      tab.setAttribute('role', 'tab');
      tab.setAttribute('aria-controls', 'picture-panel-' + i);
      tab.textContent = title;
      tab.addEventListener('click', () => choosePicture(i, false));
      tab.addEventListener('keydown', event => {
        const count = titles.length;
        const moves = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };
        if (event.key in moves) choosePicture((i + moves[event.key] + count) % count, true);
        else if (event.key === 'Home') choosePicture(0, true);
        else if (event.key === 'End') choosePicture(count - 1, true);
        else return;
        event.preventDefault();
      });
      tabs.append(tab);
      const panel = document.createElement('div');
      panel.id = 'picture-panel-' + i;
      panel.setAttribute('role', 'tabpanel');
      panel.setAttribute('aria-labelledby', tab.id);
      panel.tabIndex = 0;
      panels.append(panel);
      const chosen = i === shownPicture();
      tab.setAttribute('aria-selected', String(chosen));
      tab.tabIndex = chosen ? 0 : -1;
      panel.hidden = !chosen;
    });
  }

  // --- help ------------------------------------------------------------------

  function makeHelp() {
    const list = $('help-list');
    for (const measure of JSON.parse(library.measureHelp())) {
      const term = document.createElement('dt');
      term.id = helpId(measure.name);
      term.tabIndex = -1;
      term.textContent = measure.name;
      const text = document.createElement('dd');
      text.textContent = measure.definition;
      const details = [];
      if (measure.interval) details.push(`Interval: ${measure.interval}.`);
      if (measure.source) details.push(`Source: ${measure.source}.`);
      if (details.length) {
        const source = document.createElement('span');
        source.className = 'source';
        source.textContent = ' ' + details.join(' ');
        text.append(document.createElement('br'), source);
      }
      list.append(term, text);
    }
    for (const measure of JSON.parse(library.rocMeasureHelp())) {
      const term = document.createElement('dt');
      term.textContent = measure.name;
      const text = document.createElement('dd');
      text.textContent = measure.definition;
      const details = [];
      if (measure.interval) details.push(`Interval: ${measure.interval}.`);
      if (measure.source) details.push(`Source: ${measure.source}.`);
      if (details.length) {
        const source = document.createElement('span');
        source.className = 'source';
        source.textContent = ' ' + details.join(' ');
        text.append(document.createElement('br'), source);
      }
      $('roc-help').append(term, text);
    }
    const designList = $('designs-help');
    for (const design of designs.values()) {
      const term = document.createElement('dt');
      term.textContent = design.title;
      const text = document.createElement('dd');
      text.textContent = `${design.task} ${design.function}.`;
      const source = document.createElement('span');
      source.className = 'source';
      source.textContent = ` Source: ${design.source}.`;
      text.append(document.createElement('br'), source);
      designList.append(term, text);
    }
  }

  function explainNames() {
    // Each measure's name in the table carries its definition and source as a title.
    const help = new Map(JSON.parse(library.measureHelp()).map(m => [m.name, m]));
    for (const link of $('results-table').querySelectorAll('th a')) {
      const measure = help.get(link.textContent);
      if (measure) link.title = measure.source ? `${measure.definition}\nSource: ${measure.source}` : measure.definition;
    }
  }

  // --- exports ---------------------------------------------------------------

  function say(id, text) {
    $(id).textContent = text;
  }

  function download(name, type, data) {
    const url = URL.createObjectURL(new Blob([data], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function tableRows() {
    const rows = [];
    for (const row of $('results-table').rows) rows.push([...row.cells].map(cell => cell.textContent));
    return rows;
  }

  function copyTable(html) {
    const rows = tableRows();
    const tsv = rows.map(cells => cells.map(text => text.replace(/[\t\n]/g, ' ')).join('\t')).join('\n') + '\n';
    const escape = text => text.replace(/[&<>]/g, c => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;' })[c]);
    const table = `<table><caption>${escape($('results-table').caption.textContent)}</caption>` + rows.map((cells, i) => '<tr>' + cells.map(text =>
      i === 0 ? `<th>${escape(text)}</th>` : `<td>${escape(text)}</td>`).join('') + '</tr>').join('') + '</table>';
    const put = event => {
      event.clipboardData.setData('text/plain', html ? table : tsv);
      if (html) event.clipboardData.setData('text/html', table);
      event.preventDefault();
    };
    document.addEventListener('copy', put, { once: true });
    const copied = document.execCommand('copy');
    document.removeEventListener('copy', put);
    say('export-status', copied ? `Copied the table as ${html ? 'HTML' : 'TSV'}.`
      : 'The browser did not allow copying; select the table and copy it instead.');
  }

  function pictureFileName(extension) {
    return 'varnelle-' + pictureTitles()[shownPicture()].toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '') + '.' + extension;
  }

  // The picture as a file: light, with its title, caption and the page's font.
  function exportSvg() {
    const picture = answer.picture;
    let text = VarnellePictures.svg(picture, { id: 'export', withTitle: true, background: true, theme: 'light' });
    const faces = [];
    for (const sheet of document.styleSheets) {
      try {
        for (const rule of sheet.cssRules) if (rule.type === CSSRule.FONT_FACE_RULE) faces.push(rule.cssText);
      } catch (error) {
        // A sheet that cannot be read holds no font of ours.
      }
    }
    if (faces.length) text = text.replace('<defs>', `<defs><style>${faces.join('\n')}</style>`);
    return text;
  }

  function pngWidth() {
    if ($('png-kind').value === 'pixels') return Math.round(Number($('png-pixels').value));
    return Math.round(Number($('png-cm').value) / 2.54 * Number($('png-dpi').value));
  }

  function pngDpi() {
    return $('png-kind').value === 'pixels' ? 96 : Number($('png-dpi').value);
  }

  function showPngSize() {
    $('png-paper').hidden = $('png-dpi-box').hidden = $('png-kind').value === 'pixels';
    $('png-pixels-box').hidden = $('png-kind').value !== 'pixels';
    const width = pngWidth();
    const good = Number.isFinite(width) && width >= 16 && width <= 20000 && pngDpi() > 0;
    $('png-makes').textContent = good ? `Makes a picture ${width} pixels wide.`
      : 'Give a width from 16 to 20,000 pixels and a resolution above 0.';
    return good;
  }

  // CRC-32 of PNG chunks, for the chunk that records the resolution.
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }

  // The PNG with a pHYs chunk after its header, so that it prints at the resolution chosen.
  function withResolution(png, dpi) {
    const perMetre = Math.round(dpi / 0.0254);
    const chunk = new Uint8Array(21);
    const view = new DataView(chunk.buffer);
    view.setUint32(0, 9);
    chunk.set([0x70, 0x48, 0x59, 0x73], 4); // pHYs
    view.setUint32(8, perMetre);
    view.setUint32(12, perMetre);
    chunk[16] = 1; // the unit is the metre
    view.setUint32(17, crc32(chunk.subarray(4, 17)));
    const headerEnd = 8 + 25; // the signature and IHDR
    const out = new Uint8Array(png.length + chunk.length);
    out.set(png.subarray(0, headerEnd));
    out.set(chunk, headerEnd);
    out.set(png.subarray(headerEnd), headerEnd + chunk.length);
    return out;
  }

  function exportPng() {
    if (!showPngSize()) {
      say('picture-status', $('png-makes').textContent);
      return;
    }
    const text = exportSvg();
    const [, viewWidth, viewHeight] = text.match(/viewBox="0 0 ([\d.]+) ([\d.]+)"/).map(Number);
    const width = pngWidth();
    const height = Math.round(width * viewHeight / viewWidth);
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      canvas.getContext('2d').drawImage(image, 0, 0, width, height);
      canvas.toBlob(blob => {
        if (!blob) {
          say('picture-status', 'The picture could not be made into a PNG.');
          return;
        }
        blob.arrayBuffer().then(buffer => {
          download(pictureFileName('png'), 'image/png', withResolution(new Uint8Array(buffer), pngDpi()));
          say('picture-status', `Saved ${pictureFileName('png')}, ${width} × ${height} pixels.`);
        });
      }, 'image/png');
    };
    image.onerror = () => say('picture-status', 'The picture could not be made into a PNG.');
    image.src = 'data:image/svg+xml;base64,' + btoa(unescape(encodeURIComponent(text)));
  }

  function exportResults(format) {
    const names = { csv: ['varnelle-results.csv', 'text/csv'], json: ['varnelle-results.json', 'application/json'],
      text: ['varnelle-results.txt', 'text/plain'] };
    const [name, type] = names[format];
    const exporter = { compare: library.exportComparison, design: library.exportDesign, ratings: library.exportRatingTable, scores: scoresExport,
      'yes-no': library.exportYesNo }[mode()];
    const text = exporter(currentEntries(), format);
    if (!text) {
      say('export-status', 'There are no results to export: mend the marked entries first.');
      return;
    }
    download(name, type + ';charset=utf-8', text);
    say('export-status', `Saved ${name}.`);
  }

  // --- batch files -------------------------------------------------------------

  // The worker's own code: the same library, run off the page's thread, so
  // that the page keeps answering keys while a long file is read.
  function batchWorker() {
    const ready = createVarnelle();
    onmessage = async event => {
      const library = await ready;
      const { bytes, options } = event.data;
      // The results go to the page in pieces as they are written, never whole.
      const answer = library.runTwoByTwoBatch(new Uint8Array(bytes), options,
        (read, rows) => postMessage({ type: 'progress', read, rows }),
        piece => postMessage({ type: 'piece', piece }, [piece.buffer]));
      if (answer.problem) postMessage({ type: 'done', problem: answer.problem });
      else postMessage({ type: 'done', rows: answer.rows });
    };
  }

  let worker = null;

  function stopBatch(message) {
    if (worker) worker.terminate();
    worker = null;
    $('batch-progress').hidden = true;
    $('batch-cancel').hidden = true;
    say('batch-status', message);
  }

  function resultName(name, format) {
    const stem = name.replace(/\.(csv|tsv|txt)$/i, '');
    return `${stem}-results.${format === 'jsonl' ? 'jsonl' : format}`;
  }

  async function runBatchFile(file) {
    if (!file) return;
    stopBatch('');
    const format = $('batch-format').value;
    const bytes = await file.arrayBuffer();
    const source = document.getElementById('varnelle-module').textContent + `\n(${batchWorker.toString()})();`;
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    worker = new Worker(url);
    URL.revokeObjectURL(url);
    const progress = $('batch-progress');
    progress.max = Math.max(bytes.byteLength, 1);
    progress.value = 0;
    progress.hidden = false;
    $('batch-cancel').hidden = false;
    say('batch-status', `Reading ${file.name}…`);
    const pieces = [];
    worker.onmessage = event => {
      const message = event.data;
      if (message.type === 'piece') {
        pieces.push(message.piece);
        return;
      }
      if (message.type === 'progress') {
        progress.value = message.read;
        say('batch-status', `Reading ${file.name}: ${message.rows.toLocaleString('en-GB')} rows so far.`);
        return;
      }
      if (message.problem) {
        // The command line's option is the page's list.
        const choose = message.problem.includes('--decimal-mark') ? ' Choose it under “Decimal mark” and the file again.' : '';
        stopBatch(`${file.name} could not be analysed: ${message.problem}${choose}`);
        return;
      }
      const name = resultName(file.name, format);
      const type = { csv: 'text/csv', tsv: 'text/tab-separated-values', jsonl: 'application/x-ndjson' }[format];
      download(name, type, new Blob(pieces));
      stopBatch(`Saved ${name}: ${message.rows.toLocaleString('en-GB')} rows.`);
    };
    worker.onerror = event => stopBatch(`${file.name} could not be analysed: ${event.message}`);
    worker.postMessage({ bytes, options: { correction: $('correction').value, confidence: $('confidence').value,
      interval: $('interval').value, format, decimalMark: $('batch-decimal-mark').value } }, [bytes]);
  }

  function makeBatch() {
    const input = $('batch-file');
    input.addEventListener('change', () => {
      runBatchFile(input.files[0]);
      input.value = ''; // the same file chosen again runs again
    });
    $('batch-cancel').addEventListener('click', () => stopBatch('Cancelled; no file was saved.'));
    $('batch-format').addEventListener('change', writeSettings);
    const drop = $('batch-drop');
    drop.addEventListener('dragover', event => {
      event.preventDefault();
      drop.classList.add('over');
    });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', event => {
      event.preventDefault();
      drop.classList.remove('over');
      if (event.dataTransfer.files.length) runBatchFile(event.dataTransfer.files[0]);
    });
  }

  // --- scores files --------------------------------------------------------------

  let scores = null; // the file chosen: {name, bytes, preview, read}
  let scoresWorker = null;

  // A worker of the library, made from the page's own copy of it.
  function makeWorker(main) {
    const source = document.getElementById('varnelle-module').textContent + `\n(${main.toString()})();`;
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    const made = new Worker(url);
    URL.revokeObjectURL(url);
    return made;
  }

  function scoresWorkerMain() {
    const ready = createVarnelle();
    onmessage = async event => {
      const library = await ready;
      const answer = library.readScores(new Uint8Array(event.data.bytes), event.data.settings);
      if (answer.problem) {
        postMessage({ problem: answer.problem });
        return;
      }
      const arrays = ['thresholds', 'truePositives', 'falsePositives'];
      const message = { tables: answer.tables, youden: answer.youden, positives: answer.positives,
        negatives: answer.negatives };
      for (const name of arrays) message[name] = answer[name];
      postMessage(message, arrays.map(name => answer[name].buffer));
    };
  }

  function option(list, value, text) {
    const item = document.createElement('option');
    item.value = value;
    item.textContent = text;
    list.append(item);
  }

  function fillTruthValues() {
    const choices = scores.preview.choices[Number($('scores-truth').value)] || { values: [], condition: null };
    for (const [id, first] of [['scores-positive', '1, true or yes'], ['scores-negative', 'any other value']]) {
      const list = $(id);
      list.textContent = '';
      option(list, '', first);
      for (const value of choices.values) option(list, value, value);
    }
    // Only a value that plainly means the condition is chosen for the user.
    $('scores-positive').value = choices.condition || '';
    $('scores-negative').disabled = $('scores-positive').value === '';
  }

  async function openScores(file) {
    if (!file) return;
    const bytes = await file.arrayBuffer();
    // The header and the first rows are enough to offer the columns.
    const preview = JSON.parse(library.previewScores(new Uint8Array(bytes.slice(0, 4 << 20)), file.name));
    $('scores-name').textContent = file.name;
    if (preview.problem) {
      scores = { name: file.name, problem: preview.problem };
      setScoresChoicesEnabled(false);
      update();
      return;
    }
    scores = { name: file.name, bytes, preview };
    for (const [id, first] of [['scores-truth', null], ['scores-score', null], ['scores-second', 'nothing']]) {
      const list = $(id);
      list.textContent = '';
      if (first) option(list, '', first);
      preview.columns.forEach((column, i) => option(list, String(i), column));
    }
    $('scores-truth').value = String(preview.truth);
    $('scores-score').value = String(preview.score);
    $('scores-second').value = '';
    $('scores-lower').checked = false;
    $('scores-second-lower').checked = false;
    setScoresChoicesEnabled(true);
    fillTruthValues();
    readScores();
  }

  function setScoresChoicesEnabled(enabled) {
    for (const id of ['scores-truth', 'scores-positive', 'scores-score', 'scores-second', 'scores-lower']) $(id).disabled = !enabled;
    $('scores-negative').disabled = !enabled || $('scores-positive').value === '';
    $('scores-second-lower').disabled = !enabled || $('scores-second').value === '';
  }

  function stopScores() {
    if (scoresWorker) scoresWorker.terminate();
    scoresWorker = null;
    $('scores-progress').hidden = true;
    $('scores-cancel').hidden = true;
  }

  // The whole file read with the columns and coding chosen, in a worker.
  function readScores() {
    stopScores();
    const columns = scores.preview.columns;
    const truth = columns[Number($('scores-truth').value)];
    const score = columns[Number($('scores-score').value)];
    const second = $('scores-second').value === '' ? null : columns[Number($('scores-second').value)];
    scores.read = null;
    scores.problem = null;
    if (score === truth) scores.problem = 'Score column: choose a column other than the truth column.';
    else if (second !== null && (second === score || second === truth)) {
      scores.problem = 'Compare with: choose a column other than the score and the truth columns.';
    }
    $('scores-second-lower').disabled = second === null;
    if (scores.problem) {
      update();
      return;
    }
    const settings = {
      truth, scores: second === null ? [score] : [score, second],
      directions: [$('scores-lower').checked ? 'lower' : 'higher', $('scores-second-lower').checked ? 'lower' : 'higher'],
      confidence: $('confidence').value,
    };
    if ($('scores-positive').value !== '') settings.positive = $('scores-positive').value;
    if ($('scores-negative').value !== '' && !$('scores-negative').disabled) settings.negatives = [$('scores-negative').value];
    scoresWorker = makeWorker(scoresWorkerMain);
    $('scores-progress').hidden = false;
    $('scores-progress').removeAttribute('value'); // it is either read or not: the bar only says it is working
    $('scores-cancel').hidden = false;
    say('scores-status', `Reading ${scores.name}…`);
    const reading = scores;
    scoresWorker.onmessage = event => {
      if (scores !== reading) return;
      stopScores();
      const message = event.data;
      if (message.problem) {
        scores.problem = message.problem;
        say('scores-status', '');
      } else {
        scores.read = message;
        scores.tables = JSON.parse(message.tables);
        say('scores-status', scores.tables.status);
        const slider = $('cutoff');
        slider.max = String(message.thresholds.length - 1);
        slider.value = String(Math.max(message.youden, 0));
        slider.disabled = false;
        $('cutoff-best').disabled = message.youden < 0;
      }
      update();
    };
    scoresWorker.onerror = event => {
      stopScores();
      scores.problem = `${scores.name} could not be read: ${event.message}`;
      update();
    };
    scoresWorker.postMessage({ bytes: scores.bytes, settings });
  }

  // The answer in scores mode: the file's areas and best cut-offs, and the
  // 2×2 table at the cut-off chosen analysed as if its counts were typed.
  function scoresAnswer(entries) {
    const empty = { problems: {}, readAs: {}, intervalHeader: 'Interval', results: [], notes: [], exportable: false,
      picture: null, cutoffs: [], cutoffHeading: 'Best cut-off', caseAnswer: null };
    const read = scores && scores.read;
    if (!read) {
      $('cutoff').disabled = true;
      $('cutoff-text').textContent = 'No cut-off until a file is read.';
      const prompt = scores ? scores.problem || '' : 'Choose a scores file: one case a row, with a truth column and one or two columns of scores.';
      return { ...empty, prompt };
    }
    const at = Number($('cutoff').value);
    const truePositives = read.truePositives[at];
    const falsePositives = read.falsePositives[at];
    const counts = { kind: 'counts', hits: String(truePositives), misses: String(read.positives - truePositives),
      falseAlarms: String(falsePositives), correctRejections: String(read.negatives - falsePositives) };
    const shown = shownPicture();
    const caseAnswer = JSON.parse(library.analyseYesNo({ ...entries, ...counts, picture: shown - 1 }));
    const threshold = library.numberText(read.thresholds[at]);
    caseAnswer.rule = `${scores.tables.lower} ${threshold}`;
    const text = `Positive at a score ${caseAnswer.rule}: ${counts.hits} of ${read.positives} cases with the condition ` +
      `and ${counts.falseAlarms} of ${read.negatives} without (threshold ${at + 1} of ${read.thresholds.length}, ` +
      'strictest first).';
    $('cutoff-text').textContent = text;
    $('cutoff').setAttribute('aria-valuetext', text);
    let picture = caseAnswer.picture;
    if (shown === 0) {
      // The ROC curve, with the cut-off chosen on it where the case's rates are.
      picture = JSON.parse(JSON.stringify(scores.tables.picture));
      const [hitRate, falseAlarmRate] = caseAnswer.rates.map(rate => (rate.raw ? Number(rate.raw[1]) : NaN));
      if (Number.isFinite(hitRate) && Number.isFinite(falseAlarmRate)) {
        picture.layers.push({ name: 'cut-off chosen', kind: 'points', colour: 'vermillion', look: 'circle',
          points: [[falseAlarmRate, hitRate]], base: [] });
      }
      const measure = name => {
        const row = caseAnswer.results.find(each => each.name === name);
        return row && row.value ? row.value[0] : '—';
      };
      picture.caption += `; cut-off ${threshold}: sensitivity ${measure('sensitivity')}, specificity ${measure('specificity')}`;
    }
    // A level that cannot be used takes the file's intervals away too, and its exports.
    const level = !caseAnswer.problems.confidence;
    const results = level ? scores.tables.results : scores.tables.results.map(row => ({ ...row, interval: null }));
    return { ...empty, ...scores.tables, results, intervalHeader: level ? scores.tables.intervalHeader : 'Interval',
      problems: caseAnswer.problems, readAs: caseAnswer.readAs, prompt: '', rates: caseAnswer.rates,
      notes: scores.tables.notes.concat(caseAnswer.notes), exportable: level, picture, caseAnswer };
  }

  function scoresExport(entries, format) {
    if (!scores || !scores.tables) return '';
    return format === 'json' ? scores.tables.json : format === 'text' ? scores.tables.text : '';
  }

  function makeScores() {
    const input = $('scores-file');
    input.addEventListener('change', () => {
      openScores(input.files[0]);
      input.value = '';
    });
    const drop = $('scores-drop');
    drop.addEventListener('dragover', event => {
      event.preventDefault();
      drop.classList.add('over');
    });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', event => {
      event.preventDefault();
      drop.classList.remove('over');
      if (event.dataTransfer.files.length) openScores(event.dataTransfer.files[0]);
    });
    $('scores-truth').addEventListener('change', () => {
      fillTruthValues();
      readScores();
    });
    $('scores-positive').addEventListener('change', () => {
      $('scores-negative').disabled = $('scores-positive').value === '';
      readScores();
    });
    for (const id of ['scores-negative', 'scores-score', 'scores-second', 'scores-lower', 'scores-second-lower']) {
      $(id).addEventListener('change', readScores);
    }
    $('scores-cancel').addEventListener('click', () => {
      stopScores();
      scores.problem = 'Cancelled; choose the file again to read it.';
      say('scores-status', '');
      update();
    });
    $('cutoff-best').addEventListener('click', () => {
      $('cutoff').value = String(scores.read.youden);
      update();
    });
    // The intervals' level is the file's too.
    $('confidence').addEventListener('change', () => {
      if (isScores() && scores && scores.preview) readScores();
    });
  }

  // --- start -----------------------------------------------------------------

  async function start() {
    library = await createVarnelle();
    yesNoAbout = $('design-about').textContent;
    for (const design of JSON.parse(library.designCatalogue())) {
      designs.set(design.id, design);
      const option = document.createElement('option');
      option.value = design.id;
      option.textContent = design.listName;
      $('design').append(option);
    }
    option($('design'), 'compare', 'compare several d′');
    setRatings([], []);
    setEstimates([], [], []);
    readSettings();
    readAddress();
    makeHelp();
    $('ratings-table').addEventListener('paste', pasteRatings);
    makeBatch();
    makeScores();
    $('add-rating').addEventListener('click', () => {
      addRating();
      update();
      $('signal-' + ($('ratings-table').tBodies[0].rows.length - 1)).focus();
    });
    $('remove-rating').addEventListener('click', () => {
      const body = $('ratings-table').tBodies[0];
      if (body.rows.length > 2) body.deleteRow(body.rows.length - 1);
      $('remove-rating').disabled = body.rows.length <= 2;
      update();
    });
    $('add-estimate').addEventListener('click', () => {
      addEstimate();
      update();
      $('label-' + ($('compare-table').tBodies[0].rows.length - 1)).focus();
    });
    $('remove-estimate').addEventListener('click', () => {
      const body = $('compare-table').tBodies[0];
      if (body.rows.length > 2) body.deleteRow(body.rows.length - 1);
      $('remove-estimate').disabled = body.rows.length <= 2;
      update();
    });
    $('entries').addEventListener('input', update);
    // A choice in a list fires "input" too, which has already updated the page.
    $('entries').addEventListener('change', writeSettings);
    $('entries').addEventListener('submit', event => event.preventDefault());
    $('scale').addEventListener('input', update);
    $('scale').addEventListener('change', writeSettings);
    window.addEventListener('hashchange', () => {
      if (location.hash !== addressText()) {
        readAddress();
        update();
      }
    });
    if (window.matchMedia) matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => update());
    $('export-csv').addEventListener('click', () => exportResults('csv'));
    $('export-json').addEventListener('click', () => exportResults('json'));
    $('export-text').addEventListener('click', () => exportResults('text'));
    $('copy-tsv').addEventListener('click', () => copyTable(false));
    $('copy-html').addEventListener('click', () => copyTable(true));
    $('export-svg').addEventListener('click', () => {
      download(pictureFileName('svg'), 'image/svg+xml', exportSvg());
      say('picture-status', `Saved ${pictureFileName('svg')}.`);
    });
    $('export-png').addEventListener('click', exportPng);
    for (const id of ['png-kind', 'png-cm', 'png-dpi', 'png-pixels']) {
      $(id).addEventListener('input', () => {
        showPngSize();
        writeSettings();
      });
    }
    showPngSize();
    choosePicture(chosenPicture, false); // which updates the page
    explainNames();
  }

  start().catch(error => {
    const box = document.createElement('p');
    box.className = 'problem';
    box.setAttribute('role', 'alert');
    box.textContent = 'The page could not start its calculations: ' + error.message;
    document.body.prepend(box);
  });
})();
