// The web page in a real browser: its pictures against the native build's snapshots, the keys a
// person types and the PC repeats, the beep in the audio graph, the saved picture, the address's
// settings and how its values are shown, a browser without WebAssembly, a program that does not
// load, and a page that idles.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, readdirSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, extname, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const root = resolve(import.meta.dirname, '../..');
const build = process.env.BEELDORAMA_BUILD ?? join(root, 'build', 'test');
const pageFolder = join(build, 'web');
const snapshotRoot = mkdtempSync(join(tmpdir(), 'beeldorama-web-'));
const browserPath = process.env.BEELDORAMA_CHROMIUM ?? '/usr/bin/chromium';

let server;
let address;
let browser;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png' };

// The page's WebAssembly as a damaged copy of the page serves it, under /missing/ and /cut/.
const damagedWasm = { missing: () => null, cut: (bytes) => bytes.subarray(0, bytes.length >> 1) };

// The page under / and the native build's snapshots under /snapshots/, from this computer only.
function serve(request, response) {
  let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  const damage = damagedWasm[path.split('/')[1]];
  if (damage) path = path.slice(path.indexOf('/', 1));
  const [folder, rest] = path.startsWith('/snapshots/')
    ? [snapshotRoot, path.slice('/snapshots/'.length)] : [pageFolder, path.slice(1) || 'index.html'];
  const file = normalize(join(folder, rest));
  let bytes = file.startsWith(folder + '/') && existsSync(file) ? readFileSync(file) : null;
  if (bytes && damage && rest === 'beeldorama.wasm') bytes = damage(bytes);
  if (!bytes) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
  response.end(bytes);
}

before(async () => {
  assert.ok(existsSync(join(pageFolder, 'beeldorama.wasm')), `no page in ${pageFolder}: build the target web`);
  // Addresses as long as a browser sends them.
  server = createServer({ maxHeaderSize: 1 << 20 }, serve);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: browserPath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(snapshotRoot, { recursive: true, force: true });
});

// The native build's snapshots of a headless run on the same keys; their PNG names in order.
function nativeSnapshots(name, environment, keys) {
  const folder = join(snapshotRoot, name);
  const run = spawnSync(join(build, 'beeldorama'), {
    env: { ...process.env, ...environment, BEELDORAMA_FRONTEND: 'headless', BEELDORAMA_KEYS: keys.join(' '),
      BEELDORAMA_SNAPSHOTS: folder },
  });
  assert.equal(run.status, 3, String(run.stderr));
  // The run records into a folder of its own there, the first.
  return readdirSync(join(folder, 'run001')).filter((file) => file.endsWith('.png')).sort()
    .map((file) => `${name}/run001/${file}`);
}

// A page that records its screens, the sound it schedules and the timers it sets.
async function openPage(query = '', { deviceScaleFactor = 1, height = 900 } = {}) {
  const page = await browser.newPage({ viewport: { width: 1280, height }, deviceScaleFactor });
  await page.addInitScript(() => {
    window.seen = { screens: [], sounds: [], timers: 0, frames: 0, keys: [], bells: 0 };
    document.addEventListener('animationstart', (event) => { if (event.animationName === 'bell' && event.target.id === 'stage') window.seen.bells += 1; });
    document.addEventListener('beeldorama:screen', () => window.seen.screens.push(performance.now()));
    window.addEventListener('keydown', () => window.seen.keys.push(performance.now()), true);
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (when, ...rest) {
      window.seen.sounds.push({ when, rate: this.buffer.sampleRate, samples: Array.from(this.buffer.getChannelData(0)) });
      return start.call(this, when, ...rest);
    };
    for (const name of ['setTimeout', 'setInterval']) {
      const original = window[name];
      window[name] = (...args) => { window.seen.timers += 1; return original(...args); };
    }
    const frame = window.requestAnimationFrame;
    window.requestAnimationFrame = (callback) => { window.seen.frames += 1; return frame(callback); };
  });
  await page.goto(address + query);
  await screens(page, 1);
  return page;
}

async function screens(page, count) {
  await page.waitForFunction((n) => window.seen.screens.length >= n, count);
}

// Differing pixels between the canvas and a PNG, read back at their own sizes.
async function differences(page, png) {
  return page.evaluate(async (url) => {
    const blob = await (await fetch(url)).blob();
    const image = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = document.getElementById('screen');
    if (image.width !== canvas.width || image.height !== canvas.height)
      return `size ${canvas.width}x${canvas.height}, snapshot ${image.width}x${image.height}`;
    const scratch = new OffscreenCanvas(image.width, image.height).getContext('2d');
    scratch.drawImage(image, 0, 0);
    const expected = scratch.getImageData(0, 0, image.width, image.height).data;
    const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0;
    for (let i = 0; i < shown.length; i += 4)
      if (shown[i] !== expected[i] || shown[i + 1] !== expected[i + 1] || shown[i + 2] !== expected[i + 2]) ++differing;
    return differing;
  }, address + 'snapshots/' + png);
}

// Page keys by their place on the keyboard, and the key script's names for the same keys.
const scriptName = { Space: 'Space', F1: 'F1', Escape: 'Esc', Digit0: '0', Digit1: '1', Digit3: '3', Digit4: '4',
  Digit6: '6', Digit7: '7', Digit9: '9', KeyX: 'x' };

const pictureCases = [
  { name: 'vga', query: '', environment: {}, keys: ['Space', 'F1', 'Escape', 'Digit9', 'KeyX', 'Digit0'] },
  { name: 'ega64', query: '?adapter=ega64', environment: { BEELDORAMA_ADAPTER: 'ega64' }, keys: ['Space', 'Digit6'] },
  { name: 'cga', query: '?adapter=cga&cgasnowchk=y', environment: { BEELDORAMA_ADAPTER: 'cga', CGASNOWCHK: 'Y' },
    keys: ['Space', 'Digit1'] },
  { name: 'hercules-amber', query: '?adapter=hercules&monitor=amber',
    environment: { BEELDORAMA_ADAPTER: 'hercules', BEELDORAMA_MONITOR: 'amber' }, keys: ['Space', 'Digit3'] },
  { name: 'hercules-no', query: '?adapter=hercules&herc=n', environment: { BEELDORAMA_ADAPTER: 'hercules', HERC: 'N' },
    keys: ['Space'] },
  // VGA=N leaves the display-combination query unasked: the VGA is taken for an EGA, 11 and 12 are "nee".
  { name: 'vga-asked-not', query: '?adapter=vga&vga=n', environment: { BEELDORAMA_ADAPTER: 'vga', VGA: 'N' },
    keys: ['Space', 'Digit6'] },
  { name: 'ega-mono', query: '?adapter=ega-mono&monitor=green',
    environment: { BEELDORAMA_ADAPTER: 'ega-mono', BEELDORAMA_MONITOR: 'green' }, keys: ['Space', 'Digit7'] },
];

for (const c of pictureCases) {
  test(`the canvas shows the native snapshots dot for dot: ${c.name}`, async () => {
    // The title, a screen for each key, and the run's last one, taken as it ends.
    const snapshots = nativeSnapshots(c.name, c.environment, c.keys.map((key) => scriptName[key]));
    assert.equal(snapshots.length, c.keys.length + 2);
    const page = await openPage(c.query);
    assert.equal(await differences(page, snapshots[0]), 0, snapshots[0]);
    for (let i = 0; i < c.keys.length; ++i) {
      await page.keyboard.press(c.keys[i]);
      await screens(page, i + 2);
      assert.equal(await differences(page, snapshots[i + 1]), 0, `${snapshots[i + 1]} after ${c.keys[i]}`);
    }
    await page.close();
  });
}

// The samples the page scheduled, mixed on the audio clock from its first one, and where they are loud.
function timeline(sounds) {
  const rate = sounds[0].rate;
  const first = Math.round(sounds[0].when * rate);
  const samples = [];
  for (const sound of sounds) {
    const at = Math.round(sound.when * rate) - first;
    sound.samples.forEach((value, i) => { samples[at + i] = (samples[at + i] ?? 0) + value; });
  }
  const loud = samples.map((value, i) => (Math.abs(value ?? 0) > 0.05 ? i : -1)).filter((i) => i >= 0);
  return { rate, samples, loud };
}

// The stretch that sounds.
function soundedSpan(sounds) {
  const { rate, samples, loud } = timeline(sounds);
  const span = samples.slice(loud[0], loud.at(-1) + 1);
  const crossings = [];
  for (let i = 1; i < span.length; ++i) if ((span[i - 1] < 0) !== (span[i] < 0)) crossings.push(i);
  const cycles = (crossings.length - 1) / 2;
  return { seconds: span.length / rate, frequency: (cycles * rate) / (crossings.at(-1) - crossings[0]) };
}

test('typed keys reach the program: a refused digit beeps at 200 Hz for a tick, Esc ends it', async () => {
  const page = await openPage();
  // Typed at once, the digit comes before the audio's own start: its beep is not lost.
  await page.keyboard.press('Space');
  // Mode 3 does not work on a VGA.
  await page.keyboard.press('Digit3');
  await screens(page, 2);
  await page.waitForFunction(() => window.seen.sounds.some((sound) => sound.samples.some((v) => Math.abs(v) > 0.05)));
  await page.waitForTimeout(300);
  const { seconds, frequency } = soundedSpan(await page.evaluate(() => window.seen.sounds));
  assert.ok(Math.abs(frequency - 200) < 6, `frequency ${frequency}`);
  // One tick, not two: the page's timer may wake a few ms late on a busy machine.
  assert.ok(Math.abs(seconds - 65536 / 1193182) < 0.008, `length ${seconds}`);
  assert.equal(await page.evaluate(() => window.seen.screens.length), 2, 'a refused digit draws nothing');

  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  assert.ok(await page.isVisible('text=Het programma is beëindigd.'));
  const count = await page.evaluate(() => window.seen.screens.length);
  await page.click('text=Programma opnieuw starten');
  await screens(page, count + 1);
  const titles = nativeSnapshots('again', {}, []);
  assert.equal(await differences(page, titles[0]), 0, 'the title again');
  await page.close();
});

// The seconds at which beeps begin, from the first: a beep is loud with no silence of 10 ms inside it.
function beepStarts(sounds) {
  const { rate, loud } = timeline(sounds);
  return loud.filter((at, i) => i === 0 || at - loud[i - 1] > 0.01 * rate).map((at) => (at - loud[0]) / rate);
}

// A held key repeats after half a second, 10.9 times a second, until it is let go; the browser's
// own repeats of it add nothing.
const holdCases = [
  { name: 'a key held down', browserRepeats: false },
  { name: 'a key held down while the browser repeats it', browserRepeats: true },
];

for (const c of holdCases) {
  test(`the PC's keyboard repeats ${c.name}: one refusal beep for each repeat`, async () => {
    const page = await openPage();
    await page.keyboard.press('Space');
    await screens(page, 2);
    await page.evaluate(() => {
      window.held = [];
      for (const type of ['keydown', 'keyup'])
        window.addEventListener(type, (event) => { if (!event.repeat) window.held.push(performance.now()); }, true);
    });
    await page.keyboard.down('Digit3');
    const until = Date.now() + 1250;
    while (Date.now() < until) {
      // Playwright sends a key that is already down again as the browser's repeat.
      if (c.browserRepeats) await page.keyboard.down('Digit3');
      await page.waitForTimeout(30);
    }
    await page.keyboard.up('Digit3');
    await page.waitForTimeout(600);
    const [down, up] = await page.evaluate(() => window.held);
    const starts = beepStarts(await page.evaluate(() => window.seen.sounds));
    await page.close();

    const period = 1 / 10.9;
    const shown = starts.map((at) => (at * 1000).toFixed(0)).join(' ');
    const held = (up - down) / 1000;
    assert.equal(starts.length, 2 + Math.floor((held - 0.5) / period), `beeps at ${shown} ms, held ${held} s`);
    assert.ok(Math.abs(starts[1] - 0.5) < 0.03, `first repeat at ${shown} ms`);
    const mean = (starts.at(-1) - starts[1]) / (starts.length - 2);
    assert.ok(Math.abs(mean - period) < 0.005, `repeats ${mean * 1000} ms apart: ${shown} ms`);
  });
}

test('"save picture" gives a PNG of the canvas at its native size, named after the adapter and the screen', async () => {
  // A Hercules graphics page: not the canvas's first size, and not its shape on the page.
  const [, , shown] = nativeSnapshots('saved', { BEELDORAMA_ADAPTER: 'hercules' }, ['Space', '3']);
  const page = await openPage('?adapter=hercules');
  await page.keyboard.press('Space');
  await screens(page, 2);
  await page.keyboard.press('Digit3');
  await page.waitForFunction(() => document.getElementById('screen').height === 348);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  assert.equal(download.suggestedFilename(), 'beeldorama-hercules-720x348x2.png');
  // The bar shows the version the native program gives.
  const version = spawnSync(join(build, 'beeldorama'), ['--version'], { encoding: 'utf8' }).stdout.trim();
  assert.match(version, /^beeldorama [0-9]+\.[0-9]+\.[0-9]+$/);
  assert.equal(await page.evaluate(() => document.getElementById('version').textContent),
    version.replace('beeldorama', 'Beeldorama'));
  await download.saveAs(join(snapshotRoot, 'saved', 'download.png'));
  const png = readFileSync(join(snapshotRoot, 'saved', 'download.png'));
  assert.equal(png.subarray(1, 4).toString(), 'PNG');
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [720, 348]);
  assert.equal(await differences(page, 'saved/download.png'), 0);
  assert.equal(await differences(page, shown), 0);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.close();
});

test('a browser without WebAssembly gets one line and no PC', async () => {
  const page = await browser.newPage();
  await page.addInitScript(() => { delete window.WebAssembly; });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(address);
  assert.equal(await page.textContent('#message'),
    'Deze browser kent geen WebAssembly; Beeldorama kan hier niet draaien.');
  assert.equal(await page.isVisible('#end'), false);
  assert.equal(await page.locator('script[src="beeldorama.js"]').count(), 0);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the sound switch mutes the speaker', async () => {
  const page = await openPage('?sound=off');
  await page.keyboard.press('Space');
  await screens(page, 2);
  await page.keyboard.press('Digit3');
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => window.seen.sounds.length), 0);
  assert.equal(await page.isChecked('#sound'), false);
  await page.close();
});

test('Tab, Backspace, F1 and Esc go to the PC, not to the browser', async () => {
  const page = await openPage();
  await page.evaluate(() => {
    window.prevented = {};
    window.addEventListener('keydown', (event) => { window.prevented[event.code] = event.defaultPrevented; });
  });
  // On the title any key goes on, so only the first reaches the program; the rest still stay here.
  for (const key of ['Tab', 'Backspace', 'F1', 'Escape']) await page.keyboard.press(key);
  assert.deepEqual(await page.evaluate(() => window.prevented), { Tab: true, Backspace: true, F1: true, Escape: true });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.close();
});

test('the address takes the bar\'s Dutch words too', async () => {
  const page = await openPage('?monitor=Groen&sound=uit&herc=ja');
  assert.equal(await page.textContent('#message'), '');
  assert.deepEqual([await page.inputValue('#monitor'), await page.inputValue('#herc'), await page.isChecked('#sound')],
    ['green', 'y', false]);
  await page.close();
});

test('an unknown value in the address gets one line and the default', async () => {
  const page = await openPage('?adapter=ega99&sound=luid&monitor=green');
  const line = await page.textContent('#message');
  assert.match(line, /^Onbekende waarde in het adres: adapter=ega99, sound=luid; de standaard geldt\.$/);
  assert.equal(await page.inputValue('#adapter'), 'vga');
  assert.equal(await page.inputValue('#monitor'), 'green');
  assert.deepEqual(await page.evaluate(() => [screen.width > 0, document.getElementById('screen').width]), [true, 720]);
  await page.close();
});

// What an address value may hold, and the line that shows it: escaped as the native program's
// error lines are, cut at 128 characters, one line no taller than the bar, text and never HTML.
const addressCases = [
  { name: '15 KB of text', value: 'Uw computer is besmet, bel ons. '.repeat(480),
    shown: `${'Uw computer is besmet, bel ons. '.repeat(4)}…` },
  { name: '60,000 characters without a space', value: 'w'.repeat(60000), shown: `${'w'.repeat(128)}…` },
  { name: 'direction, NUL and line breaks', value: '\u202Efdp.exe\0\r\nx\u2028y\u2066z\\',
    shown: '\\u202Efdp.exe\\x00\\x0D\\nx\\u2028y\\u2066z\\\\' },
  { name: 'markup', value: '<img src=x onerror="document.title=1"><b>vet</b>',
    shown: '<img src=x onerror="document.title=1"><b>vet</b>' },
];

for (const c of addressCases) {
  test(`an address value is shown harmlessly: ${c.name}`, async () => {
    const page = await openPage(`?${new URLSearchParams({ adapter: c.value })}`);
    assert.equal(await page.textContent('#message'),
      `Onbekende waarde in het adres: adapter=${c.shown}; de standaard geldt.`);
    const looks = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      return { line: box('message').height, bar: box('bar').height, canvas: [box('screen').width, box('screen').height],
        wide: document.documentElement.scrollWidth, window: window.innerWidth,
        elements: document.getElementById('message').children.length, title: document.title };
    });
    assert.ok(looks.line > 0 && looks.line <= looks.bar, `line ${looks.line} px, bar ${looks.bar} px`);
    assert.ok(looks.canvas[0] > 400 && looks.canvas[1] > 300, `canvas ${looks.canvas}`);
    assert.ok(looks.wide <= looks.window, `page ${looks.wide} px wide in ${looks.window}`);
    assert.deepEqual([looks.elements, looks.title], [0, 'Beeldorama \u2013 VGA, kleurenscherm']);
    await page.close();
  });
}

// A page whose program does not load says so in one line, and offers nothing that does not work.
const notLoadedCases = [
  { name: 'its WebAssembly missing', url: () => `${address}missing/`, line: 'Beeldorama kon niet worden geladen.' },
  { name: 'its WebAssembly cut in half', url: () => `${address}cut/`, line: 'Beeldorama kon niet worden geladen.' },
  { name: 'opened as a file', url: () => `file://${pageFolder}/index.html`,
    line: 'Beeldorama kon niet worden geladen: open de pagina via een webserver, bijvoorbeeld tools/serve-web.' },
];

for (const c of notLoadedCases) {
  test(`a page says in one line that it could not load the program: ${c.name}`, async () => {
    const page = await browser.newPage();
    await page.goto(c.url());
    await page.waitForFunction(() => document.body.dataset.state === 'failed');
    assert.equal(await page.textContent('#message'), c.line);
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#bar select, #bar input, #bar button')]
      .filter((control) => !control.disabled).map((control) => control.id)), []);
    assert.equal(await page.isVisible('#end'), false);
    await page.close();
  });
}

test('a choice in the bar goes into the address and restarts the PC with it', async () => {
  const page = await openPage();
  await page.selectOption('#adapter', 'mda');
  await page.waitForFunction(() => document.getElementById('screen').width === 720
    && document.getElementById('screen').height === 350);
  assert.equal(new URL(page.url()).search, '?adapter=mda');
  const [title] = nativeSnapshots('mda', { BEELDORAMA_ADAPTER: 'mda' }, []);
  assert.equal(await differences(page, title), 0);
  await page.close();
});

test('the page idles while the program waits: no timers, no frames', async () => {
  const page = await openPage();
  await page.keyboard.press('Space');
  await screens(page, 2);
  await page.waitForTimeout(200);
  const before = await page.evaluate(() => [window.seen.timers, window.seen.frames]);
  await page.waitForTimeout(1500);
  assert.deepEqual(await page.evaluate(() => [window.seen.timers, window.seen.frames]), before);
  await page.close();
});

test('speed: load to title, key to screen, compressed size (printed)', async () => {
  const loads = [];
  for (let i = 0; i < 3; ++i) {
    const page = await openPage();
    loads.push(await page.evaluate(() => window.seen.screens[0]));
    if (i < 2) await page.close();
    else {
      const delays = [];
      for (const key of ['Space', 'F1', 'Escape', 'Digit0', 'KeyX']) {
        const count = await page.evaluate(() => window.seen.screens.length);
        await page.keyboard.press(key);
        await screens(page, count + 1);
        delays.push(await page.evaluate(() => window.seen.screens.at(-1) - window.seen.keys.at(-1)));
      }
      const median = [...delays].sort((a, b) => a - b)[Math.floor(delays.length / 2)];
      console.log(`key to screen: median ${median.toFixed(1)} ms of ${delays.map((d) => d.toFixed(1)).join(', ')}`);
      assert.ok(median < 20, `key to screen ${median} ms`);
      await page.close();
    }
  }
  const fastest = Math.min(...loads);
  console.log(`page load to title: ${fastest.toFixed(1)} ms (best of ${loads.map((l) => l.toFixed(1)).join(', ')})`);
  assert.ok(fastest < 300, `load to title ${fastest} ms`);
  const bytes = ['beeldorama.wasm', 'beeldorama.js', 'page.js', 'index.html']
    .reduce((sum, file) => sum + gzipSync(readFileSync(join(pageFolder, file)), { level: 9 }).length, 0);
  console.log(`compressed size: ${(bytes / 1024).toFixed(1)} KB`);
  assert.ok(bytes < 300 * 1024, `${bytes} bytes compressed`);
});

// A refused digit beeps: where nothing is heard the bar and the margins flash, and the PC's screen
// stays as the program drew it, dot for dot.
const bellCases = [
  { name: 'muted', query: '?sound=off', flashes: true },
  { name: 'at volume 0', query: '?volume=0', flashes: true },
  { name: 'with sound', query: '', flashes: false },
  { name: 'muted, flash off', query: '?sound=off&flash=off', flashes: false },
  { name: 'with sound, flash on', query: '?flash=on', flashes: true },
];
for (const c of bellCases) {
  test(`the visual bell ${c.flashes ? 'flashes' : 'stays dark'} ${c.name}`, async () => {
    const [, list] = nativeSnapshots(`bell-${c.name.replace(/\W+/g, '-')}`, {}, ['Space']);
    const page = await openPage(c.query);
    await page.keyboard.press('Space');
    await screens(page, 2);
    await page.keyboard.press('Digit3');
    if (c.flashes) await page.waitForFunction(() => window.seen.bells > 0);
    else await page.waitForTimeout(400);
    assert.equal(await page.evaluate(() => window.seen.bells), c.flashes ? 1 : 0);
    assert.equal(await differences(page, list), 0);
    assert.equal(await page.evaluate(() => window.seen.screens.length), 2);
    await page.close();
  });
}

test('at devicePixelRatio 2 every line of dots is the same number of device rows', async () => {
  // Some 700 CSS pixels of stage: a whole scale of those would fill too little of it, one of the
  // 1400 device pixels does.
  const page = await openPage('', { deviceScaleFactor: 2, height: 760 });
  await page.keyboard.press('Space');
  await screens(page, 2);
  const box = await page.evaluate(() => {
    const rect = document.getElementById('screen').getBoundingClientRect();
    return { x: rect.x, y: rect.y, width: rect.width, height: rect.height, rows: document.getElementById('screen').height };
  });
  // On whole device pixels, at a whole number of them for each line of dots.
  for (const edge of [box.x, box.y, box.height]) assert.equal(edge * 2, Math.round(edge * 2), `${edge}`);
  const scale = (box.height * 2) / box.rows;
  assert.equal(scale, Math.round(scale), `scale ${scale}`);
  const shot = await page.screenshot({ clip: { x: box.x, y: box.y, width: box.width, height: box.height } });
  // Every change from one device row to the next falls between two lines of dots.
  const changes = await page.evaluate(async (png) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const scratch = new OffscreenCanvas(image.width, image.height).getContext('2d');
    scratch.drawImage(image, 0, 0);
    const { data, width, height } = scratch.getImageData(0, 0, image.width, image.height);
    const rowAt = (y) => data.subarray(y * width * 4, (y + 1) * width * 4).join();
    const found = [];
    for (let y = 1; y < height; ++y) if (rowAt(y) !== rowAt(y - 1)) found.push(y);
    return { found, height };
  }, shot.toString('base64'));
  assert.equal(changes.height, box.height * 2);
  assert.ok(changes.found.length > 20, `${changes.found.length} changes`);
  assert.deepEqual(changes.found.filter((y) => y % scale !== 0), []);
  await page.close();
});

test('the page names the machine and reads out the screen; every setting says what it does', async () => {
  const page = await openPage('?adapter=hercules&monitor=green');
  assert.equal(await page.title(), 'Beeldorama \u2013 Hercules, groen monochroom scherm');
  await page.selectOption('#monitor', 'amber');
  assert.equal(await page.title(), 'Beeldorama \u2013 Hercules, amberkleurig monochroom scherm');
  await page.keyboard.press('Space');
  await screens(page, 2);
  // The list's words, without its frame's lines.
  const text = await page.textContent('#screen-text');
  assert.match(text, /Omschrijving/);
  assert.doesNotMatch(text, /[\u2500-\u259F]/);
  assert.equal(await page.getAttribute('#screen-text', 'aria-live'), 'polite');
  assert.equal(await page.getAttribute('#screen', 'aria-describedby'), 'screen-text');
  await page.keyboard.press('Digit3');
  await page.waitForFunction(() => document.getElementById('screen-text').textContent.startsWith('Grafisch'));
  // Each control of the bar, and the end's button, has its explanation.
  const unexplained = await page.evaluate(() => [...document.querySelectorAll('#bar select, #bar input, #bar button, #again')]
    .filter((control) => !(control.closest('label')?.title || control.title)).map((control) => control.id));
  assert.deepEqual(unexplained, []);
  await page.close();
});

test('the page runs the video memory test when it is chosen: its march, its result, and a key ends it', async () => {
  const page = await openPage('?program=geheugen&adapter=cga');
  assert.equal(await page.inputValue('#program'), 'geheugen');
  // The march shows itself as it goes; the result waits for a key.
  await screens(page, 2);
  await page.waitForTimeout(2000);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  await page.close();
});
