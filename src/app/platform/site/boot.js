// Starts the game in the page: one tab at a time holds the save (the Web Locks API), the save's
// folder comes from IndexedDB before the program starts and goes back after each commit, the
// URL's parameters become the program's options, and audio starts at the first touch.
'use strict';

(function () {
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const SAVE_DIR = '/persist';
  const LOCK = 'idle-restaurant-save';

  function show(text, refused) {
    status.textContent = text;
    status.style.display = text ? 'flex' : 'none';
    status.classList.toggle('refused', !!refused);
  }

  // The program's options from the URL: ?input=FILE (an input script served beside the page),
  // ?autoplay, ?seed=N, ?scene=NAME (a scene of the content, e.g. restaurant_demo). Anything else is refused, so a link cannot pass other options.
  function optionsOf(params) {
    const args = [];
    let input = null;
    for (const [name, value] of params) {
      if (name === 'autoplay') args.push('--autoplay');
      else if (name === 'seed' && /^\d{1,10}$/.test(value)) args.push('--seed', value);
      else if (name === 'scene' && /^[a-z_]{1,40}$/.test(value)) args.push('--scene', '/content/scenes/' + value + '.json');
      else if (name === 'input' && /^[A-Za-z0-9_\-][A-Za-z0-9_\-./]*$/.test(value) && !value.includes('..')) {
        input = value;
        args.push('--input', '/input/' + value.split('/').pop());
      } else throw new Error('the page does not take "' + name + '=' + value + '"');
    }
    return { args, input };
  }

  // The save's folder is written back to IndexedDB once per commit; a write asked for while one
  // runs is made when it ends, so the last commit always gets there.
  let syncing = false, pending = false, waiting = [];
  function saveSync() {
    if (syncing) { pending = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('restaurant: the save could not be written to the browser\'s storage:', err);
      if (pending) {
        pending = false;
        saveSync();
      } else {
        for (const done of waiting.splice(0)) done();
      }
    });
  }
  // Resolves once every write asked for so far has reached IndexedDB.
  function saveWritten() {
    saveSync();
    return new Promise((resolve) => waiting.push(resolve));
  }

  function safeInsets() {
    const style = getComputedStyle(document.getElementById('safe'));
    return { top: parseFloat(style.paddingTop) || 0, bottom: parseFloat(style.paddingBottom) || 0 };
  }

  // Browsers start audio only after a gesture: the first touch, click or key resumes it.
  function resumeAudioOnGesture() {
    const resume = () => {
      const sdl = window.Module && Module.SDL2;
      if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    };
    for (const type of ['pointerdown', 'touchend', 'keydown'])
      window.addEventListener(type, resume, { capture: true, passive: true });
  }

  function start() {
    let options;
    try {
      options = optionsOf(new URLSearchParams(location.search));
    } catch (e) {
      show(e.message);
      console.error('restaurant: ' + e.message);
      return;
    }
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    resumeAudioOnGesture();
    window.Module = {
      canvas,
      arguments: options.args,
      safeInsets,
      saveSync,
      saveWritten,
      print: (line) => console.log(line),
      // The game logs to stderr; only its errors ("restaurant: ...") are the console's errors.
      printErr: (line) => (/^restaurant: /.test(line) ? console.error(line) : console.log(line)),
      preRun: [() => {
        ENV.XDG_DATA_HOME = SAVE_DIR;
        ENV.RESTAURANT_CONTENT = '/content';
        FS.mkdir(SAVE_DIR);
        FS.mount(IDBFS, {}, SAVE_DIR);
        addRunDependency('save');
        FS.syncfs(true, (err) => {
          if (err) console.error('restaurant: the browser\'s storage cannot be read:', err);
          removeRunDependency('save');
        });
        if (options.input) {
          addRunDependency('input');
          fetch(options.input).then((r) => {
            if (!r.ok) throw new Error(options.input + ': ' + r.status);
            return r.text();
          }).then((text) => {
            FS.mkdir('/input');
            FS.writeFile('/input/' + options.input.split('/').pop(), text);
            removeRunDependency('input');
          }).catch((e) => { show('No input script: ' + e.message); console.error('restaurant: ' + e.message); });
        }
      }],
      onRuntimeInitialized: () => show(''),
      stopped: (why) => show('The game has stopped: ' + why),
    };
    const script = document.createElement('script');
    script.src = 'restaurant.js';
    document.body.appendChild(script);
  }

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.log('no offline copy:', e.message));
  }
  // One game per save: a second tab waits for nothing and says so.
  if (navigator.locks) {
    navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
      if (!lock) {
        show('The game is already running in another tab or window. Play there, or close it and reload this page.', true);
        console.log('restaurant: the save is in use by another running game');
        return undefined;
      }
      start();
      return new Promise(() => {});  // held for the life of the page
    });
  } else {
    start();
  }
})();
