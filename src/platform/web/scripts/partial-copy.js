// The page as it stands, for a copy whose saving by the web engine was given up: addresses
// made absolute, the files that saving wrote used in the place of theirs, marked partial.
// Runs in KEO's script world: the page sees nothing of it.
var keoPartialCopy = (function () {
    "use strict";

    function fileName(address) {
        try {
            var path = new URL(address).pathname;
            return decodeURIComponent(path.substring(path.lastIndexOf("/") + 1));
        } catch (e) {
            return "";
        }
    }

    function makeAbsolute(copy, live) {
        ["src", "href"].forEach(function (name) {
            var value = live[name];
            if (copy.hasAttribute(name) && typeof value === "string" && value)
                copy.setAttribute(name, value);
        });
    }

    function useSavedFile(copy, folder, saved) {
        if (copy.tagName !== "IMG" || !copy.hasAttribute("src"))
            return;
        var name = fileName(copy.getAttribute("src"));
        if (name && saved[name])
            copy.setAttribute("src", folder + "/" + name);
    }

    function doctype() {
        var type = document.doctype;
        if (!type)
            return "";
        return "<!DOCTYPE " + type.name + (type.publicId ? ' PUBLIC "' + type.publicId + '"' : "") +
               (type.systemId ? ' "' + type.systemId + '"' : "") + ">";
    }

    function mark(root, note) {
        var head = root.querySelector("head");
        if (!head) {
            head = document.createElement("head");
            root.insertBefore(head, root.firstChild);
        }
        var partial = document.createElement("meta");
        partial.setAttribute("name", "keo-copie");
        partial.setAttribute("content", "partielle");
        head.insertBefore(partial, head.firstChild);
        // The text of the copy is written in UTF-8.
        var charset = document.createElement("meta");
        charset.setAttribute("http-equiv", "Content-Type");
        charset.setAttribute("content", "text/html; charset=UTF-8");
        head.insertBefore(charset, head.firstChild);
        var body = root.querySelector("body");
        if (!body)
            return;
        var shown = document.createElement("p");
        shown.setAttribute("id", "keo-copie-partielle");
        shown.setAttribute("style", "background:#ffffe0;border:1px solid #c0c0a0;padding:4px;" +
                                    "font:small sans-serif;color:#000");
        shown.textContent = note;
        body.insertBefore(shown, body.firstChild);
    }

    return function (folder, files, note) {
        var saved = {};
        files.forEach(function (name) { saved[name] = true; });
        var live = document.documentElement;
        var root = live.cloneNode(true);
        var lives = live.querySelectorAll("*");
        var copies = root.querySelectorAll("*");
        for (var i = 0; i < copies.length && i < lives.length; ++i) {
            makeAbsolute(copies[i], lives[i]);
            useSavedFile(copies[i], folder, saved);
        }
        mark(root, note);
        return {url: location.href, doctype: doctype(), html: root.outerHTML};
    };
})();
