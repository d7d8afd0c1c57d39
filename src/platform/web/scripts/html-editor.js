// Runs in KEO's own script world in the document of KEO's HTML editor. The document's own
// scripts never run; this one makes it editable, tells KEO what the commands' states are,
// runs the commands the engine lacks (tables, positioning) and asks KEO, and waits for its
// answer, before a paste, a drag or a drop goes ahead. It changes nothing in the document
// that would be saved with it: the views of borders and details are sheets of this world.
(function () {
    "use strict";

    var TOKEN = "%KEO_EDITOR_TOKEN%";
    // The walk over the selection that tells a mixed font stops there: a selection of a
    // whole long fragment must not make each caret move slow.
    var MAX_MIXED_NODES = 2000;
    var GRID = 8;

    var BLOCK_FORMATS = [
        ["Normal", "p"], ["Formaté", "pre"], ["Adresse", "address"], ["Titre 1", "h1"],
        ["Titre 2", "h2"], ["Titre 3", "h3"], ["Titre 4", "h4"], ["Titre 5", "h5"],
        ["Titre 6", "h6"], ["Citation", "blockquote"], ["Division", "div"]
    ];

    var bridge = null;
    var waiting = [];
    var dirty = false;
    var snapToGrid = false;
    var views = { borders: null, details: null };
    var observer = null;

    function changed() {
        if (!dirty) {
            dirty = true;
            deliver({ kind: "dirty" });
        }
    }

    function deliver(report) {
        if (bridge)
            bridge.report(JSON.stringify(report));
        else
            waiting.push(report);
    }

    function ask(kind) {
        // A prompt is the one way a script of the page waits for KEO: the engine holds the
        // page until KEO answers.
        return window.prompt(TOKEN, kind) === "1";
    }

    // --- state of the commands ----------------------------------------------------------

    function flags(supported, enabled, latched, mixed) {
        return { s: supported ? 1 : 0, e: enabled ? 1 : 0, l: latched ? 1 : 0, m: mixed ? 1 : 0 };
    }

    function native(name) {
        var supported = document.queryCommandSupported(name);
        var enabled = supported && document.queryCommandEnabled(name);
        var latched = false;
        try {
            latched = enabled && document.queryCommandState(name);
        } catch (e) {
            latched = false;
        }
        return flags(supported, enabled, latched, false);
    }

    function range() {
        var selection = window.getSelection();
        return selection && selection.rangeCount ? selection.getRangeAt(0) : null;
    }

    function editable() {
        return document.designMode === "on" && range() !== null;
    }

    function selectedTextNodes(r) {
        var nodes = [];
        if (!r || r.collapsed)
            return nodes;
        var root = r.commonAncestorContainer;
        if (root.nodeType === Node.TEXT_NODE)
            return [root];
        var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
        var node;
        while ((node = walker.nextNode()) && nodes.length < MAX_MIXED_NODES) {
            if (!r.intersectsNode(node) || node.data.trim() === "")
                continue;
            if (node === r.startContainer && r.startOffset >= node.length)
                continue;
            if (node === r.endContainer && r.endOffset === 0)
                continue;
            nodes.push(node);
        }
        return nodes;
    }

    function firstFamily(family) {
        return (family || "").split(",")[0].trim().replace(/^["']|["']$/g, "");
    }

    // Whether the text of the selection shows more than one value of a style.
    function mixed(nodes, property) {
        var first = null;
        for (var i = 0; i < nodes.length; i++) {
            var element = nodes[i].parentElement;
            if (!element)
                continue;
            var value = window.getComputedStyle(element)[property];
            if (property === "fontFamily")
                value = firstFamily(value).toLowerCase();
            if (first === null)
                first = value;
            else if (value !== first)
                return true;
        }
        return false;
    }

    function ownClipboardFlags() {
        var r = range();
        var on = editable();
        return {
            cut: flags(true, on && !r.collapsed, false, false),
            copy: flags(true, r !== null && !r.collapsed, false, false),
            paste: flags(true, on, false, false),
            selectAll: flags(true, true, false, false)
        };
    }

    function state() {
        // A change made in the same task is counted before it is reported.
        if (observer && observer.takeRecords().length)
            changed();
        var commands = {};
        ["bold", "italic", "underline", "foreColor", "insertOrderedList",
         "insertUnorderedList", "indent", "outdent", "justifyLeft", "justifyCenter",
         "justifyRight", "undo", "redo", "fontName", "fontSize", "formatBlock"
        ].forEach(function (name) {
            commands[name] = native(name);
        });
        var own = ownClipboardFlags();
        Object.keys(own).forEach(function (name) {
            commands[name] = own[name];
        });
        var on = editable();
        var nodes = on ? selectedTextNodes(range()) : [];
        commands.fontName.m = mixed(nodes, "fontFamily") ? 1 : 0;
        commands.fontSize.m = mixed(nodes, "fontSize") ? 1 : 0;
        commands.font = flags(true, on, false, false);
        commands.findText = flags(true, true, false, false);
        positioningFlags(commands);
        tableFlags(commands);
        return {
            kind: "state",
            dirty: dirty,
            commands: commands,
            fontName: firstFamily(document.queryCommandValue("fontName")),
            fontSize: parseInt(document.queryCommandValue("fontSize"), 10) || 0,
            block: blockName(document.queryCommandValue("formatBlock"))
        };
    }

    function blockName(tag) {
        tag = (tag || "").toLowerCase();
        for (var i = 0; i < BLOCK_FORMATS.length; i++) {
            if (BLOCK_FORMATS[i][1] === tag)
                return BLOCK_FORMATS[i][0];
        }
        return "Normal";
    }

    function report() {
        deliver(state());
    }

    // --- positioning ("2D") -------------------------------------------------------------

    function isAbsolute(element) {
        return element && window.getComputedStyle(element).position === "absolute";
    }

    // The element the caret is in that positioning works on: a selected element alone (an
    // image, a table), the positioned element around the caret, or its nearest block.
    function caretElement() {
        var r = range();
        if (!r)
            return null;
        if (r.startContainer === r.endContainer && r.startContainer.nodeType === Node.ELEMENT_NODE &&
            r.endOffset - r.startOffset === 1) {
            var only = r.startContainer.childNodes[r.startOffset];
            if (only && only.nodeType === Node.ELEMENT_NODE)
                return only;
        }
        var start = r.startContainer.nodeType === Node.ELEMENT_NODE ? r.startContainer
                                                                    : r.startContainer.parentElement;
        for (var p = start; p && p !== document.body && p !== document.documentElement; p = p.parentElement) {
            if (isAbsolute(p))
                return p;
        }
        for (var b = start; b && b !== document.body && b !== document.documentElement; b = b.parentElement) {
            if (window.getComputedStyle(b).display !== "inline")
                return b;
        }
        return null;
    }

    function zOf(element) {
        return parseInt(element.style.zIndex, 10) || 0;
    }

    function positioned() {
        return Array.prototype.filter.call(document.body ? document.body.querySelectorAll("*") : [],
                                           isAbsolute);
    }

    // Positioned elements live in two layers: above the text (z-index 0 and up) and below it.
    function layerOf(element, all) {
        var above = zOf(element) >= 0;
        return all.filter(function (other) {
            return other !== element && (zOf(other) >= 0) === above;
        });
    }

    function positioningFlags(commands) {
        var target = editable() ? caretElement() : null;
        var absolute = isAbsolute(target);
        var locked = absolute && target.hasAttribute("data-keo-verrou");
        commands.makeAbsolute = flags(true, target !== null, absolute, false);
        ["bringToFront", "sendToBack", "bringForward", "sendBackward"].forEach(function (name) {
            commands[name] = flags(true, absolute, false, false);
        });
        commands.bringAboveText = flags(true, absolute && zOf(target) < 0, false, false);
        commands.sendBelowText = flags(true, absolute && zOf(target) >= 0, false, false);
        commands.lockElement = flags(true, absolute, locked, false);
    }

    function containingBlock(element) {
        for (var p = element.parentElement; p && p !== document.documentElement; p = p.parentElement) {
            if (window.getComputedStyle(p).position !== "static")
                return p;
        }
        return null;
    }

    function snap(value) {
        return snapToGrid ? Math.round(value / GRID) * GRID : Math.round(value);
    }

    function makeAbsolute(element) {
        if (isAbsolute(element)) {
            ["position", "left", "top", "z-index"].forEach(function (property) {
                element.style.removeProperty(property);
            });
            element.removeAttribute("data-keo-verrou");
            if (element.getAttribute("style") === "")
                element.removeAttribute("style");
            return;
        }
        var box = element.getBoundingClientRect();
        var block = containingBlock(element);
        var left = box.left + window.scrollX;
        var top = box.top + window.scrollY;
        if (block) {
            var outer = block.getBoundingClientRect();
            left = box.left - outer.left - block.clientLeft + block.scrollLeft;
            top = box.top - outer.top - block.clientTop + block.scrollTop;
        }
        var highest = positioned().reduce(function (z, other) {
            return Math.max(z, zOf(other));
        }, 0);
        if (window.getComputedStyle(element).display !== "inline")
            element.style.width = Math.round(box.width) + "px";
        element.style.position = "absolute";
        element.style.left = snap(left) + "px";
        element.style.top = snap(top) + "px";
        element.style.zIndex = String(highest + 1);
    }

    function restack(element, command) {
        var z = zOf(element);
        var layer = layerOf(element, positioned());
        var zs = layer.map(zOf);
        var above = z >= 0;
        switch (command) {
        case "bringToFront":
            z = Math.max.apply(null, zs.concat([z - 1])) + 1;
            break;
        case "sendToBack":
            z = Math.min.apply(null, zs.concat([z + 1])) - 1;
            if (above && z < 1) {
                // The layer moves up rather than the element below the text.
                var lift = 1 - z;
                layer.forEach(function (other) {
                    other.style.zIndex = String(zOf(other) + lift);
                });
                z = 1;
            }
            break;
        case "bringForward":
            z = above || z + 1 < 0 ? z + 1 : z;
            break;
        case "sendBackward":
            z = !above || z - 1 >= 1 ? z - 1 : z;
            break;
        case "bringAboveText":
            z = Math.max.apply(null, positioned().map(zOf).concat([0])) + 1;
            break;
        case "sendBelowText":
            z = Math.min.apply(null, positioned().map(zOf).concat([0])) - 1;
            break;
        }
        element.style.zIndex = String(z);
    }

    // --- tables -------------------------------------------------------------------------

    function caretCell() {
        var r = range();
        if (!r)
            return null;
        var node = r.startContainer.nodeType === Node.ELEMENT_NODE ? r.startContainer
                                                                   : r.startContainer.parentElement;
        return node ? node.closest("td, th") : null;
    }

    function endCell() {
        var r = range();
        if (!r)
            return null;
        var node = r.endContainer.nodeType === Node.ELEMENT_NODE ? r.endContainer
                                                                 : r.endContainer.parentElement;
        return node ? node.closest("td, th") : null;
    }

    function tableFlags(commands) {
        var cell = editable() ? caretCell() : null;
        var last = cell ? endCell() : null;
        ["insertRow", "insertCol", "insertCell", "deleteRows", "deleteCols", "deleteCells"]
            .forEach(function (name) {
                commands[name] = flags(true, cell !== null, false, false);
            });
        commands.insertTable = flags(true, editable(), false, false);
        commands.mergeCells = flags(true, cell !== null && last !== null && last !== cell &&
                                              last.parentElement === cell.parentElement,
                                    false, false);
        commands.splitCell = flags(true, cell !== null && cell.colSpan > 1, false, false);
    }

    // Attributes typed by the pupil, read by the engine's parser without running anything;
    // event handlers are left out.
    function typedAttributes(text) {
        var parsed = new DOMParser().parseFromString("<div " + (text || "") + "></div>", "text/html");
        var element = parsed.body.firstElementChild;
        var result = [];
        if (!element)
            return result;
        for (var i = 0; i < element.attributes.length; i++) {
            var attribute = element.attributes[i];
            if (!/^on/i.test(attribute.name))
                result.push([attribute.name, attribute.value]);
        }
        return result;
    }

    function setAttributes(element, attributes) {
        attributes.forEach(function (pair) {
            element.setAttribute(pair[0], pair[1]);
        });
    }

    function newCell(like) {
        var cell = document.createElement(like && like.tagName === "TH" ? "th" : "td");
        cell.appendChild(document.createElement("br"));
        return cell;
    }

    function insertTable(options) {
        var table = document.createElement("table");
        setAttributes(table, typedAttributes(options.tableAttrs));
        if (options.caption) {
            var caption = document.createElement("caption");
            caption.textContent = options.caption;
            table.appendChild(caption);
        }
        var body = document.createElement("tbody");
        var cellAttributes = typedAttributes(options.cellAttrs);
        for (var r = 0; r < options.rows; r++) {
            var row = document.createElement("tr");
            for (var c = 0; c < options.cols; c++) {
                var cell = newCell(null);
                setAttributes(cell, cellAttributes);
                row.appendChild(cell);
            }
            body.appendChild(row);
        }
        table.appendChild(body);
        document.execCommand("insertHTML", false, table.outerHTML);
    }

    function cellsOfRow(row) {
        return Array.prototype.slice.call(row.cells);
    }

    function tableCommand(name) {
        var cell = caretCell();
        if (!cell)
            return;
        var row = cell.parentElement;
        var table = cell.closest("table");
        var index = cell.cellIndex;
        switch (name) {
        case "insertRow":
            var added = document.createElement("tr");
            cellsOfRow(row).forEach(function (each) {
                var fresh = newCell(each);
                if (each.colSpan > 1)
                    fresh.colSpan = each.colSpan;
                added.appendChild(fresh);
            });
            row.parentNode.insertBefore(added, row.nextSibling);
            break;
        case "insertCol":
            Array.prototype.forEach.call(table.rows, function (each) {
                var at = each.cells[Math.min(index, each.cells.length - 1)];
                each.insertBefore(newCell(at), at ? at.nextSibling : null);
            });
            break;
        case "insertCell":
            row.insertBefore(newCell(cell), cell.nextSibling);
            break;
        case "deleteRows":
            row.remove();
            break;
        case "deleteCols":
            Array.prototype.forEach.call(Array.prototype.slice.call(table.rows), function (each) {
                if (each.cells[index])
                    each.cells[index].remove();
            });
            break;
        case "deleteCells":
            cell.remove();
            break;
        case "mergeCells":
            var last = endCell();
            if (!last || last.parentElement !== row)
                return;
            var span = cell.colSpan;
            for (var next = cell.nextElementSibling; next;) {
                var following = next === last ? null : next.nextElementSibling;
                span += next.colSpan;
                while (next.firstChild)
                    cell.appendChild(next.firstChild);
                next.remove();
                next = following;
            }
            cell.colSpan = span;
            break;
        case "splitCell":
            for (var extra = cell.colSpan - 1; extra > 0; extra--)
                row.insertBefore(newCell(cell), cell.nextSibling);
            cell.colSpan = 1;
            break;
        }
        Array.prototype.slice.call(table.rows).forEach(function (each) {
            if (each.cells.length === 0)
                each.remove();
        });
        if (table.rows.length === 0)
            table.remove();
    }

    // --- views --------------------------------------------------------------------------

    var VIEW_RULES = {
        borders: "table, td, th { outline: 1px dotted #808080; }",
        details: "p::after, div::after, li::after, h1::after, h2::after, h3::after, " +
                 "h4::after, h5::after, h6::after, pre::after, address::after " +
                 "{ content: '\\00B6'; color: #A0A0A0; }"
    };

    function setView(name, on) {
        if (!views[name]) {
            views[name] = new CSSStyleSheet();
            views[name].replaceSync(VIEW_RULES[name]);
        }
        var sheets = document.adoptedStyleSheets.filter(function (sheet) {
            return sheet !== views[name];
        });
        if (on)
            sheets.push(views[name]);
        document.adoptedStyleSheets = sheets;
    }

    // --- what KEO calls -----------------------------------------------------------------

    var OWN = {
        makeAbsolute: function () {
            var target = caretElement();
            if (target)
                makeAbsolute(target);
        },
        lockElement: function () {
            var target = caretElement();
            if (!isAbsolute(target))
                return;
            if (target.hasAttribute("data-keo-verrou"))
                target.removeAttribute("data-keo-verrou");
            else
                target.setAttribute("data-keo-verrou", "1");
        }
    };
    ["bringToFront", "sendToBack", "bringForward", "sendBackward", "bringAboveText",
     "sendBelowText"].forEach(function (name) {
        OWN[name] = function () {
            var target = caretElement();
            if (isAbsolute(target))
                restack(target, name);
        };
    });
    ["insertRow", "insertCol", "insertCell", "deleteRows", "deleteCols", "deleteCells",
     "mergeCells", "splitCell"].forEach(function (name) {
        OWN[name] = function () {
            tableCommand(name);
        };
    });

    window.keoEditor = {
        run: function (name, value) {
            if (document.designMode !== "on")
                return state();
            if (name === "insertTable")
                insertTable(value);
            else if (OWN[name])
                OWN[name]();
            else if (name === "formatBlock")
                document.execCommand(name, false, "<" + (window.keoEditor.formatTag(value) || "p") + ">");
            else
                document.execCommand(name, false, value === undefined ? null : value);
            return state();
        },
        formatTag: function (name) {
            for (var i = 0; i < BLOCK_FORMATS.length; i++) {
                if (BLOCK_FORMATS[i][0] === name)
                    return BLOCK_FORMATS[i][1];
            }
            return "";
        },
        state: state,
        html: function () {
            return document.documentElement ? document.documentElement.outerHTML : "";
        },
        saved: function () {
            dirty = false;
            report();
        },
        setView: function (name, on) {
            setView(name, on);
        },
        setSnapToGrid: function (on) {
            snapToGrid = on;
        },
        collapse: function () {
            var selection = window.getSelection();
            if (selection && selection.rangeCount)
                selection.collapseToStart();
        }
    };

    // --- start ----------------------------------------------------------------------------

    function listen() {
        document.addEventListener("paste", function (event) {
            if (!ask("paste")) {
                event.preventDefault();
                event.stopImmediatePropagation();
            }
        }, true);
        document.addEventListener("dragstart", function (event) {
            if (!ask("dragstart")) {
                event.preventDefault();
                event.stopImmediatePropagation();
            }
        }, true);
        document.addEventListener("drop", function (event) {
            if (!ask("drop")) {
                event.preventDefault();
                event.stopImmediatePropagation();
            }
        }, true);
        document.addEventListener("selectionchange", report);
        document.addEventListener("keyup", report);
        document.addEventListener("mouseup", report);
        observer = new MutationObserver(function () {
            changed();
            report();
        });
        observer.observe(document.documentElement, {
            attributes: true, characterData: true, childList: true, subtree: true
        });
    }

    // A fragment file has no extension the engine knows: unless its first bytes look like
    // HTML, it is shown as text (so is a file in UTF-16). Its text is read again as HTML.
    var hidden = null;

    // The text is never laid out: it is read again at once.
    function hideText() {
        if (document.contentType !== "text/plain")
            return;
        hidden = new CSSStyleSheet();
        hidden.replaceSync("pre { display: none; }");
        document.adoptedStyleSheets = [hidden];
    }

    function asHtml() {
        if (document.contentType !== "text/plain")
            return;
        document.adoptedStyleSheets = document.adoptedStyleSheets.filter(function (sheet) {
            return sheet !== hidden;
        });
        var shown = document.querySelector("body > pre");
        document.documentElement.innerHTML = shown ? shown.textContent : "";
        if (!document.head)
            document.documentElement.insertBefore(document.createElement("head"),
                                                  document.documentElement.firstChild);
        if (!document.body)
            document.documentElement.appendChild(document.createElement("body"));
    }

    function start() {
        asHtml();
        document.designMode = "on";
        listen();
        deliver({
            kind: "ready",
            blockFormats: BLOCK_FORMATS.map(function (format) { return format[0]; }),
            state: state()
        });
    }

    hideText();
    if (document.readyState === "loading")
        document.addEventListener("DOMContentLoaded", start);
    else
        start();

    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.bridge;
        var pending = waiting;
        waiting = [];
        pending.forEach(deliver);
    });
})();
