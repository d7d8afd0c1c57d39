// The states of the commands where the caret is, as KEO shows them: for each command whether
// it is supported, enabled, on, and whether the selection mixes its values.

// The walk over the selection that tells a mixed font stops there: a selection of a
// whole long fragment must not make each caret move slow.
var MAX_MIXED_NODES = 2000;

var BLOCK_FORMATS = [
    ["Normal", "p"], ["Formaté", "pre"], ["Adresse", "address"], ["Titre 1", "h1"],
    ["Titre 2", "h2"], ["Titre 3", "h3"], ["Titre 4", "h4"], ["Titre 5", "h5"],
    ["Titre 6", "h6"], ["Citation", "blockquote"], ["Division", "div"]
];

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
