// The game's save/ folder kept in the browser's IndexedDB. It is read in
// before the game starts; the game writes its settings file there as on
// the desktop, and each write is copied to the browser's storage in one
// transaction, so a stored file is always a whole one. Storage that cannot
// be opened, is full or is damaged leaves the game with its defaults (a
// damaged store is written over); storage that does not answer in time is
// left alone, so saves that may still be there are never overwritten.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  var usable = false, busy = false, again = false;
  try {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    return;
  }
  var started = false;
  var start = function(ok) {
    if (started) return;
    started = true;
    usable = ok;
    removeRunDependency('saves');
  };
  addRunDependency('saves');
  try {
    FS.syncfs(true, function() { start(true); });
  } catch (e) {
    start(false);
  }
  // Storage that never answers must not keep the game from starting.
  setTimeout(function() { start(false); }, 5000);
  Module['persistSaves'] = function() {
    if (!usable) return;
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function() {
      busy = false;
      if (again) { again = false; Module['persistSaves'](); }
    });
  };
  var save = function() {
    if (Module['calledRun'] && Module['_WebSaveNow']) Module['_WebSaveNow']();
  };
  document.addEventListener('visibilitychange', function() { if (document.hidden) save(); });
  window.addEventListener('pagehide', save);
});
