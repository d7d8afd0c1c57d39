// Positioning ("2D"): an element taken out of the text, placed where it stood, and its order
// among the others.

var GRID = 8;
var snapToGrid = false;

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
