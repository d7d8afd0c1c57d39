// Runs in KEO's own script world in every document of KEO's browser windows: the page and
// each of its frames. It tells KEO what the trace and the local copies need: the document,
// its links, its load, the mouse over and down on links, its leaving. Only the top document
// has KEO's channel; frames pass their reports up to it.
(function () {
    "use strict";

    var RELAY = "keo-document-watch";
    var isTop = window === window.top;
    var key = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
    var bridge = null;
    var waiting = [];

    function framePath() {
        var steps = [];
        var w = window;
        try {
            while (w !== w.top) {
                var parent = w.parent;
                var index = 0;
                while (index < parent.frames.length && parent.frames[index] !== w)
                    index++;
                steps.unshift(index);
                w = parent;
            }
        } catch (e) {
            // A frame of another origin does not let us walk its parents; its name still
            // tells it apart.
            steps = ["?" + window.name];
        }
        return steps.join("/");
    }

    var path = isTop ? "" : framePath();

    function deliver(report) {
        if (bridge)
            bridge.report(JSON.stringify(report));
        else
            waiting.push(report);
    }

    function send(kind, fields) {
        var report = fields || {};
        report.kind = kind;
        report.key = key;
        report.path = path;
        if (isTop)
            deliver(report);
        else
            window.top.postMessage({ channel: RELAY, report: report }, "*");
    }

    function links() {
        var hrefs = [];
        var all = document.links || [];
        for (var i = 0; i < all.length; i++) {
            if (typeof all[i].href === "string")
                hrefs.push(all[i].href);
        }
        return hrefs;
    }

    function isFrameset() {
        return !!document.querySelector("frameset");
    }

    function describe(kind) {
        send(kind, {
            url: location.href,
            type: document.contentType || "",
            name: window.name || "",
            frameset: isFrameset(),
            frames: window.frames.length,
            links: links()
        });
    }

    function isDescendant(source) {
        for (var w = source; w && w !== window; ) {
            var parent;
            try {
                parent = w.parent;
            } catch (e) {
                return false;
            }
            if (parent === w)
                return false;
            w = parent;
        }
        return !!source;
    }

    if (isTop) {
        window.addEventListener("message", function (event) {
            var data = event.data;
            if (!data || data.channel !== RELAY || !data.report || !isDescendant(event.source))
                return;
            deliver(data.report);
        });
        new QWebChannel(qt.webChannelTransport, function (channel) {
            bridge = channel.objects.keoDocuments;
            var pending = waiting;
            waiting = [];
            pending.forEach(deliver);
        });
    }

    describe("created");
    document.addEventListener("DOMContentLoaded", function () { describe("links"); });
    window.addEventListener("load", function () {
        describe("links");
        send("loaded");
    });
    window.addEventListener("pagehide", function () { send("leaving"); });

    function onMouse(kind) {
        return function (event) {
            var element = event.target;
            if (!element || typeof element.href !== "string" || !element.tagName)
                return;
            send(kind, { tag: element.tagName, href: element.href });
        };
    }
    document.addEventListener("mouseover", onMouse("mouseover"), true);
    document.addEventListener("mousedown", onMouse("mousedown"), true);

    // A page's script errors stay quiet.
    window.addEventListener("error", function (event) { event.preventDefault(); }, true);
})();
