// The page's replays: watch the last game played in this browser, open a
// .rpl file (chosen or dropped on the page), download the last game's
// replay. The game keeps every game in /save/replays, stored with the
// settings; a replay from the desktop plays here digest for digest.
(function() {
  'use strict';
  var LAST = '/save/replays/last.rpl';
  var STATES = ['', 'Watching', 'Replay over: every check matched.',
                'Replay over: it differs from frame ', 'Replay over: it differs from frame ',
                'Replay stopped.'];

  function game() { return typeof Module !== 'undefined' && Module._WebWatchReplay; }

  var bar = document.getElementById('toolbar') || document.body;
  var status = document.createElement('p');
  status.id = 'replay-status';
  status.setAttribute('aria-live', 'polite');
  (bar.parentNode || document.body).insertBefore(status, bar.nextSibling);

  function button(id, text, title, onclick) {
    var b = document.createElement('button');
    b.id = id;
    b.type = 'button';
    b.textContent = text;
    b.title = title;
    b.onclick = function() { onclick(); var c = document.getElementById('screen'); if (c) c.focus(); };
    bar.appendChild(b);
    return b;
  }

  var poll = null;
  function watchBytes(bytes, name) {
    if (!game()) { status.textContent = 'The game is still loading.'; return; }
    try { FS.mkdir('/tmp'); } catch (e) { /* there already */ }
    FS.writeFile('/tmp/watch.rpl', bytes);
    var err = Module._WebWatchReplay();
    if (err !== 0) {
      var why = '';  // the game's own line, in ASCII
      for (var p = Module._WebReplayErrorText(err); Module.HEAPU8[p]; p++) why += String.fromCharCode(Module.HEAPU8[p]);
      status.textContent = name + ' ' + why + '.';
      return;
    }
    status.textContent = 'Watching ' + name + '\u2026';
    if (poll) clearInterval(poll);
    poll = setInterval(function() {
      var s = Module._WebWatchStatus();
      if (s === 1) {
        status.textContent = 'Watching ' + name + ': frame ' + Module._WebWatchFrame() + ' of ' +
                             Module._WebWatchFrames() + ' (Stop to leave).';
        return;
      }
      clearInterval(poll);
      poll = null;
      var text = STATES[s] || '';
      if (s === 3 || s === 4) text += Module._WebWatchFailedAt() + '.';
      if (s === 4) text += ' It was made by another version of the game.';
      status.textContent = text;
    }, 250);
  }

  function lastGame() {
    try { return FS.readFile(LAST); } catch (e) { return null; }
  }

  button('replay-last', 'Watch the last game', 'Watch the last game played in this browser', function() {
    var bytes = lastGame();
    if (!bytes) { status.textContent = 'No game has been played in this browser yet.'; return; }
    watchBytes(bytes, 'the last game');
  });
  button('replay-stop', 'Stop', 'Stop watching', function() { if (game()) Module._WebWatchStop(); });

  var chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = '.rpl';
  chooser.id = 'replay-file';
  chooser.hidden = true;
  document.body.appendChild(chooser);
  function openFile(file) {
    var reader = new FileReader();
    reader.onload = function() { watchBytes(new Uint8Array(reader.result), file.name); };
    reader.readAsArrayBuffer(file);
  }
  chooser.onchange = function() { if (chooser.files.length) openFile(chooser.files[0]); chooser.value = ''; };
  button('replay-open', 'Open a replay\u2026', 'Watch a .rpl file (or drop one on the page)',
         function() { chooser.click(); });

  button('replay-download', 'Download the last game', 'Save the last game\u2019s replay as a file', function() {
    var bytes = lastGame();
    if (!bytes) { status.textContent = 'No game has been played in this browser yet.'; return; }
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    a.download = 'tessaroon-last.rpl';
    document.body.appendChild(a);
    a.click();
    setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
  });

  document.addEventListener('dragover', function(e) { e.preventDefault(); });
  document.addEventListener('drop', function(e) {
    e.preventDefault();
    var f = e.dataTransfer && e.dataTransfer.files[0];
    if (f) openFile(f);
  });
})();
