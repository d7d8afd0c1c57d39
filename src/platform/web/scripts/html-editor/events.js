// The events of the document: a paste, a drag or a drop waits for KEO's answer; a move of the
// caret or a change reports the states again.

var observer = null;

function askBefore(kind) {
    document.addEventListener(kind, function (event) {
        if (!ask(kind)) {
            event.preventDefault();
            event.stopImmediatePropagation();
        }
    }, true);
}

function listen() {
    askBefore("paste");
    askBefore("dragstart");
    askBefore("drop");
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
