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

    function base64(buffer) {
        var bytes = new Uint8Array(buffer);
        var text = "";
        for (var i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
    }

    function one(url) {
        var final = url;
        return fetch(url, { cache: "force-cache" })
            .then(function (response) {
                if (!response.ok)
                    throw new Error(String(response.status));
                // Where the redirects led: KEO checks it is a place the page may load from.
                final = response.url || url;
                return response.arrayBuffer();
            })
            .then(function (buffer) {
                return { url: url, final: final, ok: true, data: base64(buffer) };
            }, function () { return { url: url, ok: false }; });
    }

    return {
        documents: function () { return describe(document, []); },
        start: function (id, urls) {
            fetched[id] = null;
            Promise.all(urls.map(one)).then(function (all) { fetched[id] = all; });
            return true;
        },
        take: function (id) {
            var all = fetched[id];
            if (all)
                delete fetched[id];
            return all || null;
        }
    };
})();
window.keoPageResources = keoPageResources;
