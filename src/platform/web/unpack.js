// The page's download of the packed pictures and sounds, on a thread of
// its own so that the page meanwhile readies the game's code and sound:
// fetched, counted for the page's bar and unpacked as they come. The page
// gets {got} as bytes arrive, then {data} (the unpacked bytes, handed
// over) or {error} (why they did not come whole).
'use strict';
onmessage = (e) => {
  const {url, size, unpacked} = e.data;
  let got = 0, problem = null;
  const counted = new TransformStream({
    transform(part, out) {
      got += part.length;
      // More than the list says is another file than this page's.
      if (got > size) throw (problem = 'the pictures and sounds are not those of this page');
      postMessage({got});
      out.enqueue(part);
    },
    flush() {
      if (got !== size) throw (problem = `the pictures and sounds arrived incomplete (${got} of ${size} bytes)`);
    }
  });
  fetch(url).then((res) => {
    if (!res.ok) throw (problem = `the server answered ${res.status} for tessaroon.data.gz`);
    return new Response(res.body.pipeThrough(counted).pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }, () => {
    throw (problem = 'the connection to the server failed');
  }).then((data) => {
    if (data.byteLength !== unpacked) throw (problem = 'the pictures and sounds arrived damaged');
    postMessage({data}, [data]);
  }).catch(() => {
    postMessage({error: problem || (got === size ? 'the pictures and sounds arrived damaged' :
                                    'the download of the pictures and sounds was cut off')});
  });
};
