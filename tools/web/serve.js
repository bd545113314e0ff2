// Serves a folder over HTTP on 127.0.0.1 (the web edition's static files):
//   node serve.js DIR [PORT]     PORT 0 or none picks a free one
// Prints "serving http://127.0.0.1:PORT/" once it listens. Every answer
// carries an ETag, so a browser that has a file asks only whether it
// changed; code and text go compressed to browsers that take gzip.
'use strict';
const crypto = require('crypto');
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.gz': 'application/gzip', '.png': 'image/png', '.ico': 'image/x-icon',
  '.json': 'application/json', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json'
};
// The packed pictures and sounds (.gz) are compressed already.
const compressible = new Set(['.html', '.js', '.wasm', '.json', '.svg', '.webmanifest']);

// A file as last read: its bytes, tag and compressed bytes, read again
// when the file changes.
const files = new Map();
function load(file, done) {
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) return done(null);
    const key = `${st.mtimeMs} ${st.size}`;
    const hit = files.get(file);
    if (hit && hit.key === key) return done(hit);
    fs.readFile(file, (err2, data) => {
      if (err2) return done(null);
      const tag = crypto.createHash('sha1').update(data).digest('hex').slice(0, 20);
      const entry = {key, data, tag, gz: null};
      if (compressible.has(path.extname(file))) entry.gz = zlib.gzipSync(data, {level: 9});
      files.set(file, entry);
      done(entry);
    });
  });
}

// The request handler for the folder dir.
function handler(dir) {
  const root = path.resolve(dir);
  return (req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    // Only files inside the folder are served.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    load(file, (entry) => {
      if (!entry) {
        res.writeHead(404).end();
        return;
      }
      const gzip = entry.gz && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      const tag = `"${entry.tag}${gzip ? '-gz' : ''}"`;
      // Isolated from other sites, the page gets the browser's fine clock.
      const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                       'Cache-Control': 'no-cache', 'ETag': tag, 'Vary': 'Accept-Encoding',
                       'Cross-Origin-Opener-Policy': 'same-origin',
                       'Cross-Origin-Embedder-Policy': 'require-corp'};
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, headers).end();
        return;
      }
      const body = gzip ? entry.gz : entry.data;
      if (gzip) headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  };
}

// Listens on 127.0.0.1:port (0: any free port) with handle, or the
// folder's handler; onReady(server, port).
function listen(handle, port, onReady) {
  const server = http.createServer(handle);
  server.on('error', (e) => {
    console.error(`cannot serve on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
  server.listen(port, '127.0.0.1', () => onReady(server, server.address().port));
  return server;
}

function serve(dir, port, onReady) {
  return listen(handler(dir), port, onReady);
}

module.exports = {serve, handler, listen};

if (require.main === module) {
  const dir = process.argv[2];
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: node serve.js DIR [PORT]   (DIR holds index.html; run make web first)');
    process.exit(2);
  }
  serve(dir, Number(process.argv[3] || 0), (s, port) => console.log(`serving http://127.0.0.1:${port}/`));
}
