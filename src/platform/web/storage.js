// The game's save/ folder kept in the browser's IndexedDB. It is read in
// before the game starts; the game writes its settings file there as on
// the desktop, and each write goes to the store as one put in one
// transaction, so a stored file is always a whole one.
//
// A page being closed or reloaded cannot wait for IndexedDB: a write issued
// then is dropped. So whenever the page is hidden or closed, the settings
// file is also kept, synchronously, as a note in the page's local storage;
// the note goes once a later write has reached IndexedDB, and a note still
// there at the next start is the newest save and is taken in.
//
// Storage that cannot be opened, is full or is damaged leaves the game with
// its defaults (a damaged store is written over), and the page says once
// that progress will not be kept; storage that does not answer in time is
// left alone, so saves that may still be there are never overwritten.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  var CONFIG = '/save/config', NOTE = 'tessaroon save/config';
  var usable = false, started = false, writes = 0;
  var unusable = function() {
    if (Module['onStorageBlocked']) Module['onStorageBlocked']();
  };
  try {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    unusable();
    return;
  }

  var readNote = function() {
    try {
      var note = JSON.parse(localStorage.getItem(NOTE));
      var text = atob(note.data), bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      return {seq: note.seq, bytes: bytes};
    } catch (e) {
      return null;
    }
  };
  var writeNote = function() {
    try {
      var bytes = FS.readFile(CONFIG), text = '';
      for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
      localStorage.setItem(NOTE, JSON.stringify({seq: writes, data: btoa(text)}));
    } catch (e) {
      // no local storage: IndexedDB alone
    }
  };
  // A write that reached the store makes every older note needless.
  var dropNote = function(seq) {
    try {
      var note = JSON.parse(localStorage.getItem(NOTE));
      if (note && note.seq <= seq) localStorage.removeItem(NOTE);
    } catch (e) {
      try { localStorage.removeItem(NOTE); } catch (e2) {}
    }
  };

  Module['persistSaves'] = function() {
    if (!usable) return;
    var seq = ++writes;
    try {
      IDBFS.getDB('/save', function(err, db) {
        if (err || !db) return unusable();
        var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        tx.oncomplete = function() { dropNote(seq); };
        tx.onerror = tx.onabort = unusable;
        IDBFS.loadLocalEntry(CONFIG, function(err, entry) {
          if (!err) IDBFS.storeRemoteEntry(tx.objectStore(IDBFS.DB_STORE_NAME), CONFIG, entry, function() {});
        });
      });
    } catch (e) {
      // full or gone: the game goes on without
      unusable();
    }
  };

  var start = function(ok) {
    if (started) return;
    started = true;
    usable = ok;
    if (!ok) unusable();
    var note = ok ? readNote() : null;
    if (note) {
      FS.writeFile(CONFIG, note.bytes);
      writes = note.seq;
      Module['persistSaves']();
    }
    removeRunDependency('saves');
  };
  addRunDependency('saves');
  try {
    // A store that opens but does not read back whole is written over.
    FS.syncfs(true, function(err) {
      if (!err) return start(true);
      try {
        IDBFS.getDB('/save', function(e, db) { start(!e && !!db); });
      } catch (e) {
        start(false);
      }
    });
  } catch (e) {
    start(false);
  }
  // Storage that never answers must not keep the game from starting.
  setTimeout(function() { start(false); }, 5000);

  var save = function() {
    if (!Module['calledRun'] || !Module['_WebSaveNow'] || !usable) return;
    Module['_WebSaveNow']();
    writeNote();
  };
  document.addEventListener('visibilitychange', function() { if (document.hidden) save(); });
  window.addEventListener('pagehide', save);
});
