// Runs in KEO's own script world, out of the page's sight, when a page is saved for its local
// copy: it tells which style sheets and which inline styles the page's documents use, and
// reads files from what the engine has already loaded (the cache), asking the network only for
// what it does not hold. KEO reads the CSS itself; this script only fetches.
var keoPageResources = window.keoPageResources || (function () {
    "use strict";

    var fetched = {};

    function describe(doc, out) {
        var entry = { base: doc.baseURI, sheets: [], css: [] };
        var links = doc.querySelectorAll("link[href]");
        for (var i = 0; i < links.length; i++) {
            var rel = (links[i].getAttribute("rel") || "").toLowerCase().split(/\s+/);
            if (rel.indexOf("stylesheet") >= 0)
                entry.sheets.push(links[i].href);
        }
        for (var s = 0; s < doc.styleSheets.length; s++) {
            if (doc.styleSheets[s].href)
                entry.sheets.push(doc.styleSheets[s].href);
        }
        var styles = doc.querySelectorAll("style");
        for (var t = 0; t < styles.length; t++)
            entry.css.push(styles[t].textContent);
        var styled = doc.querySelectorAll("[style]");
        for (var a = 0; a < styled.length; a++)
            entry.css.push(styled[a].getAttribute("style"));
        out.push(entry);
        var frames = doc.querySelectorAll("iframe, frame");
        for (var f = 0; f < frames.length; f++) {
            try {
                if (frames[f].contentDocument)
                    describe(frames[f].contentDocument, out);
            } catch (e) {
                // A frame of another origin keeps its style to itself.
            }
        }
        return out;
    }

    // Data handed to KEO at each take: the window takes its share a piece at a time.
    var PIECE = 2 * 1024 * 1024;

    function base64(bytes) {
        var text = "";
        for (var i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
    }

    function joined(chunks, size) {
        var bytes = new Uint8Array(size);
        var at = 0;
        chunks.forEach(function (chunk) {
            bytes.set(chunk, at);
            at += chunk.length;
        });
        return bytes;
    }

    // The body as it comes, inflated, given up as soon as it passes a limit: of one resource,
    // or of what the whole copy may still take (shared by the round's readings).
    function read(response, round) {
        var reader = response.body.getReader();
        var chunks = [];
        var size = 0;
        function next() {
            return reader.read().then(function (step) {
                if (step.done)
                    return joined(chunks, size);
                size += step.value.length;
                round.used += step.value.length;
                var over = size > round.resource ? "resource"
                         : round.used > round.room ? "copy" : "";
                if (over) {
                    round.used -= size;
                    reader.cancel();
                    throw { over: over };
                }
                chunks.push(step.value);
                return next();
            });
        }
        return next();
    }

    function one(url, round) {
        var final = url;
        return fetch(url, { cache: "force-cache" })
            .then(function (response) {
                if (!response.ok || !response.body)
                    throw new Error(String(response.status));
                // Where the redirects led: KEO checks it is a place the page may load from.
                final = response.url || url;
                return read(response, round);
            })
            .then(function (bytes) {
                return { url: url, final: final, ok: true, bytes: bytes, offset: 0 };
            }, function (error) {
                return { url: url, ok: false, over: (error && error.over) || "" };
            })
            .then(function (result) { round.ready.push(result); });
    }

    return {
        documents: function () { return describe(document, []); },
        // `resource` and `room`: the most one resource may weigh once inflated, and what the
        // copy may still take, in bytes.
        start: function (id, urls, resource, room) {
            var round = { ready: [], done: false, resource: resource, room: room, used: 0 };
            fetched[id] = round;
            Promise.all(urls.map(function (url) { return one(url, round); }))
                .then(function () { round.done = true; });
            return true;
        },
        // What has come since the last take, a piece of at most PIECE bytes at a time; null
        // while nothing has. A result whose data does not fit goes on at the next take.
        take: function (id) {
            var round = fetched[id];
            if (!round)
                return null;
            var items = [];
            var room = PIECE;
            while (round.ready.length && room > 0) {
                var result = round.ready[0];
                if (!result.ok) {
                    items.push({ url: result.url, ok: false, over: result.over });
                    round.ready.shift();
                    continue;
                }
                var piece = result.bytes.subarray(result.offset, result.offset + room);
                result.offset += piece.length;
                room -= piece.length;
                var more = result.offset < result.bytes.length;
                items.push({ url: result.url, final: result.final, ok: true,
                             data: base64(piece), more: more });
                if (!more)
                    round.ready.shift();
            }
            var done = round.done && !round.ready.length;
            if (done)
                delete fetched[id];
            if (!items.length && !done)
                return null;
            return { items: items, done: done };
        }
    };
})();
window.keoPageResources = keoPageResources;
