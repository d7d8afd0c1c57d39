// The pages of the note-taking window (the history page browser and the document browser),
// in KEO's own script world: the page's scripts see none of it.
(function () {
    'use strict';
    if (window.keoNotes)
        return;

    var HIGHLIGHT = '#D8BFD8';
    var HIGHLIGHT_ON_HIGHLIGHT = '#D2B48C';
    // Elements whose content means nothing outside them: a piece of one keeps its shell.
    var SHELLS = { TABLE: 1, THEAD: 1, TBODY: 1, TFOOT: 1, TR: 1, UL: 1, OL: 1, DL: 1 };

    var quick = false;
    var highlighted = null;
    var savedColour = '';

    function normalised(colour) {
        var style = document.createElement('span').style;
        style.backgroundColor = colour;
        return style.backgroundColor;
    }

    function putBack() {
        if (highlighted)
            highlighted.style.backgroundColor = savedColour;
        highlighted = null;
        savedColour = '';
    }

    function isElement(node) {
        return node && node.nodeType === 1;
    }

    function followsLink(element) {
        return isElement(element) && element.closest('a[href], area[href]') !== null;
    }

    function childDocuments() {
        var documents = [];
        for (var i = 0; i < window.frames.length; ++i) {
            try {
                var d = window.frames[i].document;
                if (d)
                    documents.push(d);
            } catch (e) {
                // A frame of another origin keeps its content.
            }
        }
        return documents;
    }

    function forEachChildNotes(call) {
        for (var i = 0; i < window.frames.length; ++i) {
            try {
                var notes = window.frames[i].keoNotes;
                if (notes)
                    call(notes);
            } catch (e) {
            }
        }
    }

    // The whole content of an element, as serialise gives it, without copying the element
    // first: a page of a megabyte is taken at once.
    function wholeContent(range) {
        var element = range.startContainer;
        if (!isElement(element) || element !== range.endContainer || range.startOffset !== 0 ||
            range.endOffset !== element.childNodes.length || SHELLS[element.tagName] ||
            element.querySelector('script'))
            return null;
        return element.innerHTML;
    }

    function serialise(range) {
        var whole = wholeContent(range);
        if (whole !== null)
            return whole;
        var holder = document.createElement('div');
        var content = range.cloneContents();
        var ancestor = range.commonAncestorContainer;
        if (!isElement(ancestor))
            ancestor = ancestor.parentNode;
        while (isElement(ancestor) && SHELLS[ancestor.tagName]) {
            var shell = ancestor.cloneNode(false);
            shell.appendChild(content);
            content = shell;
            ancestor = ancestor.parentNode;
        }
        holder.appendChild(content);
        // A fragment is shown and edited later: it never takes the page's scripts along.
        var scripts = holder.querySelectorAll('script');
        for (var i = 0; i < scripts.length; ++i)
            scripts[i].parentNode.removeChild(scripts[i]);
        return holder.innerHTML;
    }

    function selectionOf(doc) {
        var selection = doc.getSelection();
        if (!selection || selection.rangeCount === 0 || selection.isCollapsed)
            return null;
        var html = '';
        for (var i = 0; i < selection.rangeCount; ++i)
            html += serialise(selection.getRangeAt(i));
        return html;
    }

    function select(doc, range) {
        var selection = doc.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
    }

    document.addEventListener('mouseover', function (event) {
        var element = event.target;
        if (!quick || !isElement(element) || element.tagName === 'BODY' ||
            element.tagName === 'HTML')
            return;
        putBack();
        highlighted = element;
        savedColour = element.style.backgroundColor;
        element.style.backgroundColor =
            savedColour === normalised(HIGHLIGHT) ? HIGHLIGHT_ON_HIGHLIGHT : HIGHLIGHT;
    }, true);

    document.addEventListener('mouseout', function (event) {
        if (highlighted && event.target === highlighted)
            putBack();
    }, true);

    document.addEventListener('click', function (event) {
        var element = event.target;
        if (!followsLink(element))
            event.preventDefault();
        if (quick && isElement(element)) {
            var range = document.createRange();
            range.selectNodeContents(element);
            select(document, range);
        }
    }, true);

    window.keoNotes = {
        setQuickSelection: function (on) {
            quick = !!on;
            if (!quick)
                putBack();
            forEachChildNotes(function (notes) { notes.setQuickSelection(on); });
            return quick;
        },

        // The selection as HTML: {html} or {empty: true}. Frames are looked at when the page
        // itself has nothing selected.
        captureSelection: function () {
            putBack();
            forEachChildNotes(function (notes) { notes.setQuickSelection(quick); });
            var html = selectionOf(document);
            if (html === null) {
                var frames = childDocuments();
                for (var i = 0; i < frames.length && html === null; ++i)
                    html = selectionOf(frames[i]);
            }
            return html === null ? { empty: true } : { html: html };
        },

        // Selects the whole page (the first frame that has content, for a frameset) and
        // gives it as HTML.
        captureAll: function () {
            putBack();
            var doc = document;
            var root = doc.body || doc.documentElement;
            if (root && root.tagName === 'FRAMESET') {
                var frames = childDocuments();
                root = null;
                for (var i = 0; i < frames.length && !root; ++i) {
                    var candidate = frames[i].body || frames[i].documentElement;
                    if (candidate && candidate.tagName !== 'FRAMESET') {
                        doc = frames[i];
                        root = candidate;
                    }
                }
            }
            if (!root)
                return { empty: true };
            var range = doc.createRange();
            range.selectNodeContents(root);
            select(doc, range);
            return { html: serialise(range) };
        },

        // Widens the selection to the smallest element above the one holding it whose text
        // is longer than the selection.
        widenSelection: function () {
            var selection = document.getSelection();
            var text = selection.toString();
            var node = selection.rangeCount ? selection.getRangeAt(0).commonAncestorContainer
                                            : document.body;
            var element = isElement(node) ? node : node && node.parentElement;
            if (!element)
                return false;
            var range = document.createRange();
            var parent = element.parentElement;
            while (parent) {
                range.selectNodeContents(parent);
                if (range.toString() !== text)
                    break;
                parent = parent.parentElement;
            }
            if (!parent)
                return false;
            select(document, range);
            return true;
        }
    };

    // A frame that arrives while quick selection is on follows the page.
    try {
        if (window.parent !== window && window.parent.keoNotes &&
            window.parent.keoNotes.quickSelection)
            quick = window.parent.keoNotes.quickSelection();
    } catch (e) {
    }
    window.keoNotes.quickSelection = function () { return quick; };
})();
