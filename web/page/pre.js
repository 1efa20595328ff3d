// The page's side of the game module (linked in with --pre-js): URL options as the command
// line, the preference store kept in IndexedDB, the trace as console lines and a download, and
// the loading bar. Runs inside the module, where FS, ENV and IDBFS are in scope.
'use strict';

// URL options, turned into the command line the desktop takes. Values go in `--name=value`
// form, so a value can never read as another option; the game's own option parser then checks
// them as it checks the desktop's.
Module.lsParseUrlOptions = function (search) {
  const q = new URLSearchParams(search);
  const args = [];
  const errors = [];
  const flag = (key, arg) => {
    if (!q.has(key)) return;
    const v = q.get(key);
    if (v === '1') args.push(arg);
    else if (v !== '0') errors.push(`${key}: "${v}" is not 0 or 1`);
  };
  for (const key of ['seed', 'autoplay']) {
    if (q.has(key)) args.push(`--${key}=${q.get(key)}`);
  }
  flag('mute', '--mute');
  flag('trace', '--trace=/dev/trace');
  // A traced page steps a fixed 1/100 s a frame, as a headless run does (engine/render).
  Module.lsFixedStep = args.includes('--trace=/dev/trace');
  for (const key of q.keys()) {
    if (!['seed', 'autoplay', 'mute', 'trace'].includes(key))
      errors.push(`${key}: unknown option (known: seed, autoplay, trace, mute)`);
  }
  return {args, errors};
};

(function () {
  const page = globalThis.lsPage || {};
  const opts = Module.lsParseUrlOptions(location.search);
  Module.arguments = opts.args;
  Module.canvas = document.getElementById('canvas');
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => {
    console.error(text);
    if (page.onError && /see --help/.test(text)) page.onError(text);
  };
  if (opts.errors.length) {
    // A bad URL option stops the game as a bad command-line option does (exit code 2).
    const text = opts.errors.join('; ') + ' (see the README)';
    console.error(text);
    if (page.onError) page.onError(text);
    Module.preRun = (Module.preRun || []).concat([() => addRunDependency('bad-url-options')]);
    return;
  }

  // Loading: the data file's bytes, then the store; one bar for both.
  Module.setStatus = (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && page.onProgress) page.onProgress(Number(m[1]) / Number(m[2]));
  };

  // The store lives in IndexedDB under /data (XDG_DATA_HOME, so the game's own default path
  // is used). Every write, rename, truncate or unlink under it schedules one sync back to
  // IndexedDB, so a stored change is persisted at the end of the frame that made it.
  const dataRoot = '/data';
  let loaded = false;
  let syncing = false;
  let again = false;
  const persist = () => {
    if (!loaded) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('store: could not write to IndexedDB: ' + err);
      if (again) {
        again = false;
        persist();
      } else if (page.onStored) {
        page.onStored();
      }
    });
  };
  let scheduled = false;
  const schedule = () => {
    if (scheduled) return;
    scheduled = true;
    setTimeout(() => {
      scheduled = false;
      persist();
    }, 0);
  };
  Module.lsSchedulePersist = schedule;
  const under = (path) => typeof path === 'string' && path.startsWith(dataRoot + '/');
  const watch = (name, pathOf) => {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      if (under(pathOf(arguments))) schedule();
      return result;
    };
  };

  // The trace: each line to the console and into the download link.
  const traceLines = [];
  let partial = [];
  const traceByte = (byte) => {
    if (byte === 10) {
      const line = new TextDecoder().decode(new Uint8Array(partial));
      partial = [];
      traceLines.push(line);
      console.log(line);
      if (page.onTrace) page.onTrace(line, traceLines);
    } else {
      partial.push(byte);
    }
  };
  Module.lsTraceLines = traceLines;

  Module.preRun = (Module.preRun || []).concat([
    () => {
      ENV.XDG_DATA_HOME = dataRoot;
      FS.mkdir(dataRoot);
      FS.mount(IDBFS, {}, dataRoot);
      FS.createDevice('/dev', 'trace', null, traceByte);
      addRunDependency('store');
      FS.syncfs(true, (err) => {
        if (err) console.error('store: could not read IndexedDB: ' + err);
        // Watched only once the store is read back: a sync while it is being read would
        // find files missing and delete them from IndexedDB.
        watch('write', (a) => a[0] && a[0].path);
        watch('truncate', (a) => a[0]);
        watch('ftruncate', () => dataRoot + '/');
        watch('rename', (a) => a[1]);
        watch('unlink', (a) => a[0]);
        watch('rmdir', (a) => a[0]);
        loaded = true;
        removeRunDependency('store');
      });
      addEventListener('pagehide', persist);
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') persist();
      });
    },
  ]);
  Module.onAbort = (what) => {
    if (page.onError) page.onError('the game stopped: ' + what);
  };
  Module.onRuntimeInitialized = () => {
    if (page.onStarted) page.onStarted();
  };
})();
