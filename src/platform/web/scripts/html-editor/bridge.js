// The way to KEO: reports go through the web channel (held until it is open), questions that
// the document must wait for go through a prompt.

var TOKEN = "%KEO_EDITOR_TOKEN%";

var bridge = null;
var waiting = [];
var dirty = false;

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
