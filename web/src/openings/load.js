// The opening book as the site ships it: openings.tsv.gz, the compact text
// gzipped, fetched once the board is drawn so that it never delays the
// first draw, and kept by the service worker with the rest of the site.
import { OpeningBook } from './book.js';

export const BOOK_FILE = 'openings.tsv.gz';

// The book from the file's bytes. A host that sends .gz files with
// "Content-Encoding: gzip" has the browser unpack them already: the gzip
// magic number says which it is.
export async function bookFromBytes(bytes) {
  const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  const packed = data.length >= 2 && data[0] === 0x1f && data[1] === 0x8b;
  const text = packed
    ? await new Response(new Blob([data]).stream().pipeThrough(new DecompressionStream('gzip'))).text()
    : new TextDecoder().decode(data);
  return OpeningBook.fromText(text);
}

// The book from the site, or null where it cannot be had: a page opened
// from a file may request nothing, and a browser without
// DecompressionStream cannot unpack it. The page then names no openings.
export async function loadBook(url = BOOK_FILE) {
  if (location.protocol === 'file:' || typeof DecompressionStream !== 'function') return null;
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  return bookFromBytes(await response.arrayBuffer());
}
