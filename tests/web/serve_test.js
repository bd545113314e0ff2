// The bundled web server's answers: every file with an ETag and
// "Cache-Control: no-cache", code and text gzip-compressed for a browser that
// takes it (a tag of its own), a 304 with no body for the tag the browser
// has, a new tag once the file changes, nothing outside the folder.
//   node serve_test.js
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {serve} = require('../../tools/web/serve.js');

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaroon-serve-'));
const page = '<!doctype html><title>t</title>' + 'x'.repeat(4000);
fs.writeFileSync(path.join(dir, 'index.html'), page);
fs.writeFileSync(path.join(dir, 'game.js'), 'var a = 1;\n'.repeat(300));
const packed = zlib.gzipSync(Buffer.alloc(5000, 7));
fs.writeFileSync(path.join(dir, 'tessaroon.data.gz'), packed);

function get(port, file, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({host: '127.0.0.1', port, path: file, method, headers}, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(parts)}));
    });
    req.on('error', reject);
    req.end();
  });
}

const gzip = {'accept-encoding': 'gzip, deflate'};

serve(dir, 0, async (server, port) => {
  let code = 0;
  try {
    // What each kind of file is sent as: compressed when the browser takes
    // it and the file is not packed already.
    const cases = [
      {file: '/', want: page, headers: gzip, type: 'text/html; charset=utf-8', encoding: 'gzip'},
      {file: '/index.html', want: page, headers: {}, type: 'text/html; charset=utf-8', encoding: undefined},
      {file: '/game.js', want: fs.readFileSync(path.join(dir, 'game.js')), headers: gzip, type: 'text/javascript',
       encoding: 'gzip'},
      {file: '/tessaroon.data.gz?v=1', want: packed, headers: gzip, type: 'application/gzip', encoding: undefined}
    ];
    const tags = {};
    for (const c of cases) {
      const r = await get(port, c.file, c.headers);
      const what = `${c.file} (${c.headers['accept-encoding'] || 'no encoding'})`;
      assert.strictEqual(r.status, 200, what);
      assert.strictEqual(r.headers['content-type'], c.type, `${what}: type`);
      assert.strictEqual(r.headers['content-encoding'], c.encoding, `${what}: encoding`);
      assert.strictEqual(r.headers['cache-control'], 'no-cache', `${what}: caching`);
      assert.match(r.headers.etag || '', /^"[0-9a-f]{20}(-gz)?"$/, `${what}: tag`);
      assert.strictEqual(Number(r.headers['content-length']), r.body.length, `${what}: length`);
      const body = c.encoding === 'gzip' ? zlib.gunzipSync(r.body) : r.body;
      assert.deepStrictEqual(body, Buffer.from(c.want), `${what}: body`);
      if (c.encoding) assert(r.body.length < body.length, `${what}: sent smaller than it is`);
      tags[what] = r.headers.etag;
    }
    const plainTag = tags['/index.html (no encoding)'], gzTag = tags['/ (gzip, deflate)'];
    assert.notStrictEqual(plainTag, gzTag, 'the compressed answer has a tag of its own');

    // The tag the browser has: 304 and no body; the other form's tag, or a
    // stale one, gets the file.
    const revalidate = [
      {headers: {'if-none-match': plainTag}, status: 304},
      {headers: {...gzip, 'if-none-match': gzTag}, status: 304},
      {headers: {...gzip, 'if-none-match': plainTag}, status: 200},
      {headers: {'if-none-match': '"0000000000"'}, status: 200}
    ];
    for (const c of revalidate) {
      const r = await get(port, '/index.html', c.headers);
      assert.strictEqual(r.status, c.status, `If-None-Match ${c.headers['if-none-match']} ${c.headers['accept-encoding'] || ''}`);
      if (c.status === 304) {
        assert.strictEqual(r.body.length, 0, '304 with no body');
        assert.strictEqual(r.headers.etag, c.headers['if-none-match'], '304 with the tag');
      }
    }

    // A changed file is a new tag, and the old tag gets the new file.
    fs.writeFileSync(path.join(dir, 'index.html'), page + 'changed');
    const changed = await get(port, '/index.html', {'if-none-match': plainTag});
    assert.strictEqual(changed.status, 200, 'the old tag after a change');
    assert.notStrictEqual(changed.headers.etag, plainTag, 'a new tag after a change');
    assert.strictEqual(changed.body.toString(), page + 'changed', 'the changed file');

    // HEAD: the headers alone.
    const head = await get(port, '/game.js', {}, 'HEAD');
    assert.strictEqual(head.status, 200, 'HEAD');
    assert.strictEqual(head.body.length, 0, 'HEAD has no body');

    // Nothing outside the folder, however the way out is spelt; nothing
    // that is not there; no name that does not read.
    const outside = `${dir}-outside.txt`;
    fs.writeFileSync(outside, 'not for the browser');
    try {
      const name = path.basename(outside);
      for (const [file, status] of [[`/../${name}`, 404], [`/..%2f${name}`, 404], [`/%2e%2e/${name}`, 404],
                                    ['/missing.js', 404], ['/%zz', 400]]) {
        assert.strictEqual((await get(port, file)).status, status, file);
      }
    } finally {
      fs.rmSync(outside);
    }
    console.log('serve: ok');
  } catch (e) {
    console.error(e.stack || e);
    code = 1;
  } finally {
    server.close();
    fs.rmSync(dir, {recursive: true, force: true});
    process.exit(code);
  }
});
