// What KEO calls: keoEditor runs a command and answers with the states it leaves, and gives
// the document's HTML, the views and the grid.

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
