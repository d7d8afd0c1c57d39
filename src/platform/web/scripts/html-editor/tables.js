// Tables: the states of their commands where the caret is, the insertion of a new table, and
// the commands on the rows, columns and cells around the caret.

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

// Each works on the cell of the caret, its row, its table and its index in the row; false
// when it did nothing.
var TABLE_COMMANDS = {
    insertRow: function (cell, row) {
        var added = document.createElement("tr");
        cellsOfRow(row).forEach(function (each) {
            var fresh = newCell(each);
            if (each.colSpan > 1)
                fresh.colSpan = each.colSpan;
            added.appendChild(fresh);
        });
        row.parentNode.insertBefore(added, row.nextSibling);
    },
    insertCol: function (cell, row, table, index) {
        Array.prototype.forEach.call(table.rows, function (each) {
            var at = each.cells[Math.min(index, each.cells.length - 1)];
            each.insertBefore(newCell(at), at ? at.nextSibling : null);
        });
    },
    insertCell: function (cell, row) {
        row.insertBefore(newCell(cell), cell.nextSibling);
    },
    deleteRows: function (cell, row) {
        row.remove();
    },
    deleteCols: function (cell, row, table, index) {
        Array.prototype.forEach.call(Array.prototype.slice.call(table.rows), function (each) {
            if (each.cells[index])
                each.cells[index].remove();
        });
    },
    deleteCells: function (cell) {
        cell.remove();
    },
    mergeCells: mergeCells,
    splitCell: function (cell, row) {
        for (var extra = cell.colSpan - 1; extra > 0; extra--)
            row.insertBefore(newCell(cell), cell.nextSibling);
        cell.colSpan = 1;
    }
};

// The cells from the caret's to the selection's end, in one row, become one.
function mergeCells(cell, row) {
    var last = endCell();
    if (!last || last.parentElement !== row)
        return false;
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
}

// A row left without cells goes, and a table left without rows.
function removeEmpty(table) {
    Array.prototype.slice.call(table.rows).forEach(function (each) {
        if (each.cells.length === 0)
            each.remove();
    });
    if (table.rows.length === 0)
        table.remove();
}

function tableCommand(name) {
    var cell = caretCell();
    if (!cell)
        return;
    var table = cell.closest("table");
    var command = TABLE_COMMANDS[name];
    if (command && command(cell, cell.parentElement, table, cell.cellIndex) === false)
        return;
    removeEmpty(table);
}
