// Names a web build's files by their content: writes files.json (each
// file's size and hash, which the page asks for them by) and the service
// worker from its template, named after the hash of the whole build.
//   node stamp.js WEB_DIR SW_TEMPLATE
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [dir, template] = process.argv.slice(2);
const NAMES = ['index.html', 'tessaroon.js', 'tessaroon.wasm', 'tessaroon.data', 'manifest.webmanifest', 'icon.svg',
               'replays.js'];

const files = {};
const build = crypto.createHash('sha256');
for (const name of NAMES) {
  const data = fs.readFileSync(path.join(dir, name));
  const hash = crypto.createHash('sha256').update(data).digest('hex').slice(0, 16);
  files[name] = {size: data.length, hash};
  build.update(`${name} ${hash}\n`);
}
const id = build.digest('hex').slice(0, 16);
fs.writeFileSync(path.join(dir, 'files.json'), JSON.stringify(files, null, 1) + '\n');
const sw = fs.readFileSync(template, 'utf8').replace('@BUILD@', id).replace('@FILES@', JSON.stringify(files));
fs.writeFileSync(path.join(dir, 'sw.js'), sw);
