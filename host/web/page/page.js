// The page around the emulated PC: its settings in the address, the bar, the canvas, the keys,
// the sound, and the calls the program makes while it runs.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const message = $('message');

  if (typeof WebAssembly !== 'object') {
    message.textContent = 'Deze browser kent geen WebAssembly; Beeldorama kan hier niet draaien.';
    return;
  }

  // Outside text as a line shows it, as the native program's error lines do: control characters
  // and a backslash as \n, \t, \\ or \xHH; the characters that turn text round or break its
  // line, and lone surrogates, as \uHHHH; cut at 128 characters with "…".
  const longestShownValue = 128;
  const named = { '\n': '\\n', '\t': '\\t', '\\': '\\\\' };
  const control = /^[\0-\x1F\x7F-\x9F]$/u;
  const turnsOrBreaks = /^[\u061C\u200E\u200F\u2028-\u202E\u2066-\u2069\uD800-\uDFFF]$/u;
  const hex = (character, digits) => character.codePointAt(0).toString(16).toUpperCase().padStart(digits, '0');
  function shownValue(value) {
    let shown = '';
    let characters = 0;
    for (const character of value) {
      if (characters === longestShownValue) return `${shown}…`;
      if (named[character]) shown += named[character];
      else if (control.test(character)) shown += `\\x${hex(character, 2)}`;
      else if (turnsOrBreaks.test(character)) shown += `\\u${hex(character, 4)}`;
      else shown += character;
      ++characters;
    }
    return shown;
  }

  // The settings, each with its values; the first is the default.
  const yesNo = { values: ['', 'y', 'n'], environment: { '': '', y: 'Y', n: 'N' } };
  const settings = {
    adapter: { values: ['vga'], restart: true },
    program: { values: ['beeld', 'geheugen'], restart: true },
    herc: { ...yesNo, restart: true },
    vga: { ...yesNo, restart: true },
    cgasnowchk: { ...yesNo, restart: true },
    monitor: { values: ['white', 'green', 'amber'] },
    sound: { values: ['on', 'off'] },
    // In percent, in the slider's steps of five.
    volume: { values: ['100', ...Array.from({ length: 20 }, (_, step) => String(step * 5))] },
    flash: { values: ['auto', 'on', 'off'] },
  };
  const chosen = {};

  // The Dutch words the bar shows are taken in the address too, as the native settings take them.
  const dutch = { wit: 'white', groen: 'green', aan: 'on', uit: 'off', ja: 'y', nee: 'n' };
  function readAddress() {
    const problems = [];
    const query = new URLSearchParams(location.search);
    for (const [name, setting] of Object.entries(settings)) {
      const given = query.has(name) ? query.get(name).toLowerCase() : setting.values[0];
      const value = setting.values.includes(given) ? given : dutch[given] ?? given;
      if (setting.values.includes(value)) {
        chosen[name] = value;
      } else {
        chosen[name] = setting.values[0];
        problems.push(`${name}=${shownValue(query.get(name))}`);
      }
    }
    if (problems.length > 0)
      message.textContent = `Onbekende waarde in het adres: ${problems.join(', ')}; de standaard geldt.`;
  }

  function writeAddress() {
    const query = new URLSearchParams();
    for (const [name, setting] of Object.entries(settings))
      if (chosen[name] !== setting.values[0]) query.set(name, chosen[name]);
    const search = query.toString();
    history.replaceState(null, '', search ? `?${search}` : location.pathname);
  }

  // The picture in a monitor's 4:3 shape, centred; a whole-number scale of its height wherever
  // that still fills most of the space, so every line of dots is equally tall. Reckoned in the
  // screen's own device pixels, and placed on them, so that holds on a HiDPI screen too.
  let pictureHeight = 400;
  // The stage's size and place as the browser last laid it out, told whenever it changes: reading
  // it while a frame is drawn would have the browser lay the page out there and then.
  let spaceWidth = 0;
  let spaceHeight = 0;
  let origin = { left: 0, top: 0 };
  function measure() {
    const stage = $('stage');
    spaceWidth = stage.clientWidth;
    spaceHeight = stage.clientHeight;
    // The stage itself may begin between two device pixels.
    origin = stage.getBoundingClientRect();
    layOut();
  }
  new ResizeObserver(measure).observe($('stage'));
  function layOut() {
    const ratio = window.devicePixelRatio || 1;
    const deviceWidth = Math.floor(spaceWidth * ratio);
    const deviceHeight = Math.floor(spaceHeight * ratio);
    let height = Math.floor(Math.min(deviceHeight, (deviceWidth * 3) / 4));
    const whole = Math.floor(height / pictureHeight) * pictureHeight;
    if (whole > 0 && whole >= 0.8 * height) height = whole;
    const width = Math.round((height * 4) / 3);
    const onDevice = (start, offset) => (Math.round(start * ratio) + offset) / ratio - start;
    Object.assign(canvas.style, {
      width: `${width / ratio}px`,
      height: `${height / ratio}px`,
      left: `${onDevice(origin.left, Math.floor((deviceWidth - width) / 2))}px`,
      top: `${onDevice(origin.top, Math.floor((deviceHeight - height) / 2))}px`,
    });
  }

  // The program sleeps on this promise while it waits; page events and its deadline end it.
  let wake = null;
  function wakeProgram() {
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  let audio = null;
  let volume = null;
  const loudness = () => (chosen.sound === 'on' ? Number(chosen.volume) / 100 : 0);
  function startAudio() {
    if (audio) return;
    audio = new AudioContext();
    volume = audio.createGain();
    volume.gain.value = loudness();
    volume.connect(audio.destination);
    audio.resume();
    Module._WebAudioStarted(audio.sampleRate);
  }

  // The visual bell lights where no sound is heard: muted, at volume 0, or before the page may
  // play sound at all; or always or never, as chosen. A CSS animation: no timer wakes the page.
  function ringBell() {
    const silent = loudness() === 0 || !(audio || navigator.userActivation?.hasBeenActive);
    if (chosen.flash === 'off' || (chosen.flash === 'auto' && !silent)) return;
    document.body.classList.remove('bell');
    // Read back so that a new ring starts the animation again.
    void document.body.offsetWidth;
    document.body.classList.add('bell');
  }
  $('stage').addEventListener('animationend', () => document.body.classList.remove('bell'));


  // The program's picture as ImageData straight over its memory, made once for each place and size
  // it draws at (the text screen's and a graphics screen's) and kept from frame to frame. Memory
  // that grows is a new buffer, and the pictures over the old one are made anew.
  let frames = new Map();
  let framesBuffer = null;
  function frameOver(pixels, width, height) {
    if (framesBuffer !== Module.HEAPU8.buffer || frames.size > 4) {
      frames = new Map();
      framesBuffer = Module.HEAPU8.buffer;
    }
    const key = `${pixels} ${width} ${height}`;
    let frame = frames.get(key);
    if (!frame) {
      frame = new ImageData(new Uint8ClampedArray(framesBuffer, pixels, width * height * 4), width, height);
      frames.set(key, frame);
    }
    return frame;
  }
  const page = {
    describe(text) {
      $('screen-text').textContent = text;
    },
    ringBell,
    show(pixels, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      if (pictureHeight !== height) {
        pictureHeight = height;
        layOut();
      }
      context.putImageData(frameOver(pixels, width, height), 0, 0);
      document.dispatchEvent(new CustomEvent('beeldorama:screen', { detail: { width, height } }));
    },
    wait(milliseconds) {
      return new Promise((resolve) => {
        let timer = 0;
        wake = () => {
          clearTimeout(timer);
          resolve();
        };
        if (milliseconds >= 0) timer = setTimeout(wakeProgram, milliseconds);
      });
    },
    audioNow() {
      return audio ? Math.floor(audio.currentTime * audio.sampleRate) : 0;
    },
    // A beep before the audio's deferred start has run (keys typed quickly after the first one)
    // opens it at once; before any key or click the page may not play sound.
    openAudio() {
      if (!audio && navigator.userActivation?.hasBeenActive) startAudio();
      return audio ? audio.sampleRate : 0;
    },
    play(samples, count, start) {
      if (!audio) return;
      const buffer = audio.createBuffer(1, count, audio.sampleRate);
      buffer.copyToChannel(new Float32Array(Module.HEAPF32.buffer, samples, count), 0);
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(volume);
      source.start(start / audio.sampleRate);
    },
  };

  const tints = { white: 0, green: 1, amber: 2 };
  let running = false;
  let restarting = false;

  // The adapter and the monitor in the page's title, as the window's has them.
  let nameBuffer = 0;
  function nameWindow() {
    if (!nameBuffer) nameBuffer = Module._malloc(64);
    Module.stringToUTF8(chosen.adapter, nameBuffer, 64);
    document.title = Module.UTF8ToString(Module._WebTitle(nameBuffer, tints[chosen.monitor]));
  }

  function run() {
    running = true;
    nameWindow();
    document.body.dataset.state = 'running';
    $('end').hidden = true;
    const environment = (name) => yesNo.environment[chosen[name]];
    Module.ccall('WebRun', 'number', ['string', 'string', 'string', 'string', 'number', 'number', 'number'],
      [chosen.adapter, environment('herc'), environment('vga'), environment('cgasnowchk'),
        tints[chosen.monitor], loudness() > 0 ? 1 : 0, chosen.program === 'geheugen' ? 1 : 0], { async: true })
      .then(() => {
        running = false;
        if (restarting) {
          restarting = false;
          run();
          return;
        }
        document.body.dataset.state = 'ended';
        $('end').hidden = false;
        $('again').focus();
      });
  }

  function restart() {
    if (!running) {
      run();
    } else {
      restarting = true;
      Module._WebRestart();
      wakeProgram();
    }
    canvas.focus();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen();
  }

  // A key's code as a C string. Not through ccall: called while the program sleeps, ccall would
  // take the sleep for its own and the run's end would never be reported.
  let codeBuffer = 0;
  function code(event) {
    if (!codeBuffer) codeBuffer = Module._malloc(64);
    Module.stringToUTF8(event.code, codeBuffer, 64);
    return codeBuffer;
  }

  function keyDown(event) {
    // Opening the audio takes a while: after the key has reached the program.
    if (!audio) setTimeout(startAudio);
    if (event.code === 'Enter' && event.altKey) {
      event.preventDefault();
      toggleFullScreen();
      Module._WebFocusLost();
      return;
    }
    // The PC's own keyboard repeats at its own rate; the browser's repeats are not used.
    const known = event.repeat ? true : Module._WebKeyDown(code(event), event.shiftKey, event.ctrlKey,
      event.altKey, event.getModifierState('CapsLock'), event.getModifierState('NumLock'));
    // Tab, F1, Esc, Backspace and the rest go to the PC, not to the browser.
    if (known) event.preventDefault();
    wakeProgram();
  }

  function buildBar(adapters) {
    settings.adapter.values = adapters;
    for (const name of adapters) $('adapter').add(new Option(name, name));
    readAddress();
    for (const name of ['adapter', 'program', 'herc', 'vga', 'cgasnowchk', 'monitor']) {
      const select = $(name);
      select.value = chosen[name];
      select.addEventListener('change', () => {
        chosen[name] = select.value;
        writeAddress();
        message.textContent = '';
        if (settings[name].restart) restart();
        else {
          nameWindow();
          Module._WebSetTint(tints[chosen.monitor]);
          wakeProgram();
          canvas.focus();
        }
      });
    }
    $('sound').checked = chosen.sound === 'on';
    $('volume').value = chosen.volume;
    $('flash').value = chosen.flash;
    const soundChanged = () => {
      writeAddress();
      if (volume) volume.gain.value = loudness();
      Module._WebSetSound(loudness() > 0 ? 1 : 0);
    };
    $('sound').addEventListener('change', () => {
      chosen.sound = $('sound').checked ? 'on' : 'off';
      soundChanged();
      canvas.focus();
    });
    // While the slider moves; the focus goes back to the PC once it is let go.
    $('volume').addEventListener('input', () => {
      chosen.volume = $('volume').value;
      soundChanged();
    });
    $('volume').addEventListener('change', () => canvas.focus());
    $('flash').addEventListener('change', () => {
      chosen.flash = $('flash').value;
      writeAddress();
      canvas.focus();
    });
    $('save').addEventListener('click', () => {
      canvas.toBlob((blob) => {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        // Named as the window names its pictures: the adapter and the screen.
        link.download = 'beeldorama-' + Module.UTF8ToString(Module._WebPictureName()) + '.png';
        link.click();
        URL.revokeObjectURL(link.href);
      }, 'image/png');
      canvas.focus();
    });
    $('restart').addEventListener('click', restart);
    $('again').addEventListener('click', restart);
    $('fullscreen').addEventListener('click', () => {
      toggleFullScreen();
      canvas.focus();
    });
  }

  canvas.addEventListener('keydown', keyDown);
  canvas.addEventListener('keyup', (event) => {
    Module._WebKeyUp(code(event));
    if (!event.altKey || event.code !== 'Enter') event.preventDefault();
  });
  canvas.addEventListener('blur', () => Module._WebFocusLost());
  document.addEventListener('pointerdown', startAudio);

  // The program's files missing, cut short or not fetched: one line instead of a black page.
  let loaded = false;
  function notLoaded(line = 'Beeldorama kon niet worden geladen.') {
    if (loaded) return;
    message.textContent = line;
    document.body.dataset.state = 'failed';
    for (const control of document.querySelectorAll('#bar select, #bar input, #bar button')) control.disabled = true;
  }
  // A page opened as a file may not fetch its own WebAssembly: it has to come from a server.
  if (location.protocol === 'file:') {
    notLoaded('Beeldorama kon niet worden geladen: open de pagina via een webserver, bijvoorbeeld tools/serve-web.');
    return;
  }
  // A fetch that fails outright is not reported to the program's own abort.
  window.addEventListener('unhandledrejection', () => notLoaded());

  window.Module = {
    page,
    onRuntimeInitialized() {
      loaded = true;
      buildBar(Module.UTF8ToString(Module._WebAdapterNames()).split(','));
      $('version').textContent = 'Beeldorama ' + Module.UTF8ToString(Module._WebVersion());
      measure();
      canvas.focus();
      run();
    },
    onAbort: () => notLoaded(),
  };
  const glue = document.createElement('script');
  glue.src = 'beeldorama.js';
  glue.addEventListener('error', () => notLoaded());
  document.body.appendChild(glue);
})();
