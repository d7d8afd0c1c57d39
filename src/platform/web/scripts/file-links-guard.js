// Runs in KEO's own script world in every document of KEO's browser windows. The engine's
// page saving reads by itself the files a document names in some attributes (images, scripts,
// style sheets, backgrounds...), file: addresses included, whatever the page's origin: a web
// page could have a file of the machine copied into the pupil's folder. Such an address is
// one the page itself may not load, so it is made inert in the live document as soon as it
// appears, before any save can read it; the page shows the same broken image as before.
(function () {
    "use strict";

    var INERT = "about:blank#";
    // The attribute the engine's saving reads, by element.
    var SAVED = {
        img: "src", script: "src", input: "src", embed: "src",
        body: "background", table: "background", tr: "background", td: "background",
        th: "background", blockquote: "cite", q: "cite", del: "cite", ins: "cite",
        object: "data", link: "href", base: "href"
    };
    var SELECTOR = Object.keys(SAVED).map(function (name) {
        return name + "[" + SAVED[name] + "]";
    }).join(",");

    // A page read from the disk may load the files of its own folder and below.
    var folder = location.protocol === "file:" ? location.href.replace(/[?#].*$/, "")
                                                         .replace(/[^\/]*$/, "") : null;

    function refused(value) {
        var url;
        try {
            url = new URL(value, document.baseURI);
        } catch (e) {
            return false;
        }
        // The engine saves only http, https and file addresses.
        if (url.protocol !== "file:")
            return false;
        return folder === null || url.href.indexOf(folder) !== 0;
    }

    function guard(element) {
        var name = SAVED[(element.localName || "").toLowerCase()];
        if (!name)
            return;
        var value = element.getAttribute(name);
        if (value && value.indexOf(INERT) !== 0 && refused(value))
            element.setAttribute(name, INERT + value);
    }

    function guardAll(root) {
        if (!root || root.nodeType !== 1)
            return;
        guard(root);
        if (!root.firstElementChild)
            return;
        var inner = root.querySelectorAll(SELECTOR);
        for (var i = 0; i < inner.length; i++)
            guard(inner[i]);
    }

    new MutationObserver(function (records) {
        for (var r = 0; r < records.length; r++) {
            var record = records[r];
            if (record.type === "attributes") {
                guard(record.target);
                // Another base changes what every relative address names.
                if ((record.target.localName || "").toLowerCase() === "base")
                    guardAll(document.documentElement);
                continue;
            }
            var added = record.addedNodes;
            for (var a = 0; a < added.length; a++) {
                guardAll(added[a]);
                if ((added[a].localName || "").toLowerCase() === "base")
                    guardAll(document.documentElement);
            }
        }
    }).observe(document, {
        childList: true, subtree: true, attributes: true,
        attributeFilter: ["src", "background", "cite", "data", "href"]
    });
    guardAll(document.documentElement);
})();
