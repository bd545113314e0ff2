// Finishes a web build's folder: packs the pictures and sounds (Emscripten's
// tessaroon.data) into tessaroon.data.gz, which the page unpacks as it
// downloads, writes files.json (each file's size and hash, which the page
// asks for them by, and the packed data's unpacked size) and the service
// worker from its template, named after the hash of the whole build.
//   node stamp.js WEB_DIR SW_TEMPLATE
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [dir, template] = process.argv.slice(2);
const NAMES = ['index.html', 'tessaroon.js', 'tessaroon.wasm', 'tessaroon.data.gz', 'manifest.webmanifest',
               'icon.svg', 'unpack.js', 'replays.js'];

// A new link writes tessaroon.data again; the folder keeps only its packed
// form. (zlib writes no time into the gzip header: the same data packs to
// the same bytes.)
const raw = path.join(dir, 'tessaroon.data'), packed = `${raw}.gz`;
if (fs.existsSync(raw)) {
  fs.writeFileSync(packed, zlib.gzipSync(fs.readFileSync(raw), {level: 9}));
  fs.unlinkSync(raw);
}

const files = {};
const build = crypto.createHash('sha256');
for (const name of NAMES) {
  const data = fs.readFileSync(path.join(dir, name));
  const hash = crypto.createHash('sha256').update(data).digest('hex').slice(0, 16);
  files[name] = {size: data.length, hash};
  build.update(`${name} ${hash}\n`);
}
// The size a gzip file gives unpacked is its last four bytes.
const gz = fs.readFileSync(packed);
files['tessaroon.data.gz'].unpacked = gz.readUInt32LE(gz.length - 4);
const id = build.digest('hex').slice(0, 16);
fs.writeFileSync(path.join(dir, 'files.json'), JSON.stringify(files, null, 1) + '\n');
const sw = fs.readFileSync(template, 'utf8').replace('@BUILD@', id).replace('@FILES@', JSON.stringify(files));
fs.writeFileSync(path.join(dir, 'sw.js'), sw);
