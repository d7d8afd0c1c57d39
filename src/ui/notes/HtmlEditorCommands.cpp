/*
 * Translates between the editor's numbered commands and its editing script. ExecCommand and the
 * menus use the table to pass a command to the script under its name. commandState reads the
 * script's per-command report as one of the five DecmdState values. colorText formats the value
 * that the foreground-colour command takes.
 */
#include "HtmlEditorCommands.h"

#include <utility>

namespace keo {
namespace {

// Each getter shares its name with its setter (fontName, fontSize, formatBlock), so lookup works
// only from command to name, never back.
const std::pair<Decmd, const char*> kScriptNames[] = {
    {DECMD_BOLD, "bold"},
    {DECMD_ITALIC, "italic"},
    {DECMD_UNDERLINE, "underline"},
    {DECMD_SETFORECOLOR, "foreColor"},
    {DECMD_ORDERLIST, "insertOrderedList"},
    {DECMD_UNORDERLIST, "insertUnorderedList"},
    {DECMD_INDENT, "indent"},
    {DECMD_OUTDENT, "outdent"},
    {DECMD_JUSTIFYLEFT, "justifyLeft"},
    {DECMD_JUSTIFYCENTER, "justifyCenter"},
    {DECMD_JUSTIFYRIGHT, "justifyRight"},
    {DECMD_UNDO, "undo"},
    {DECMD_REDO, "redo"},
    {DECMD_CUT, "cut"},
    {DECMD_COPY, "copy"},
    {DECMD_PASTE, "paste"},
    {DECMD_SELECTALL, "selectAll"},
    {DECMD_FINDTEXT, "findText"},
    {DECMD_FONT, "font"},
    {DECMD_GETFONTNAME, "fontName"},
    {DECMD_SETFONTNAME, "fontName"},
    {DECMD_GETFONTSIZE, "fontSize"},
    {DECMD_SETFONTSIZE, "fontSize"},
    {DECMD_GETBLOCKFMT, "formatBlock"},
    {DECMD_SETBLOCKFMT, "formatBlock"},
    {DECMD_INSERTTABLE, "insertTable"},
    {DECMD_INSERTROW, "insertRow"},
    {DECMD_INSERTCOL, "insertCol"},
    {DECMD_INSERTCELL, "insertCell"},
    {DECMD_DELETEROWS, "deleteRows"},
    {DECMD_DELETECOLS, "deleteCols"},
    {DECMD_DELETECELLS, "deleteCells"},
    {DECMD_MERGECELLS, "mergeCells"},
    {DECMD_SPLITCELL, "splitCell"},
    {DECMD_MAKE_ABSOLUTE, "makeAbsolute"},
    {DECMD_BRING_TO_FRONT, "bringToFront"},
    {DECMD_SEND_TO_BACK, "sendToBack"},
    {DECMD_BRING_FORWARD, "bringForward"},
    {DECMD_SEND_BACKWARD, "sendBackward"},
    {DECMD_BRING_ABOVE_TEXT, "bringAboveText"},
    {DECMD_SEND_BELOW_TEXT, "sendBelowText"},
    {DECMD_LOCK_ELEMENT, "lockElement"},
};

// A missing or non-numeric key reads as 0, that is, false.
bool flag(const QJsonObject& reported, const char* key)
{
    return reported.value(QLatin1String(key)).toInt() != 0;
}

} // namespace

QString scriptCommandName(Decmd command)
{
    for (const auto& [id, name] : kScriptNames) {
        if (id == command)
            return QString::fromLatin1(name);
    }
    return QString();
}

// The order of checks sets priority. An empty object gives NOTSUPPORTED; {"s":1} alone gives
// DISABLED; {"s":1,"e":1,"m":1,"l":1} gives NINCHED, because mixed wins over latched.
DecmdState commandState(const QJsonObject& reported)
{
    if (!flag(reported, "s"))
        return DECMDF_NOTSUPPORTED;
    if (!flag(reported, "e"))
        return DECMDF_DISABLED;
    if (flag(reported, "m"))
        return DECMDF_NINCHED;
    return flag(reported, "l") ? DECMDF_LATCHED : DECMDF_ENABLED;
}

QString colorText(const QColor& color)
{
    // Each channel is padded to two hex digits and alpha is dropped: QColor(255,128,0) gives
    // "#FF8000".
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace keo
