// The views of the borders and of the details: sheets of KEO's world, never saved with the
// document.

var views = { borders: null, details: null };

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
