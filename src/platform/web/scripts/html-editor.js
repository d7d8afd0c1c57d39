// Runs in KEO's own script world in the document of KEO's HTML editor. The document's own
// scripts never run; this one makes it editable, tells KEO what the commands' states are,
// runs the commands the engine lacks (tables, positioning) and asks KEO, and waits for its
// answer, before a paste, a drag or a drop goes ahead. It changes nothing in the document
// that would be saved with it: the views of borders and details are sheets of this world.
//
// It is the last of the parts in html-editor/, which KEO joins before it in one scope; this
// one starts them.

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
