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
