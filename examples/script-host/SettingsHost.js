// A host of the settings module in JScript, run by Windows Script Host from the installed folder:
//
//   cscript //nologo SettingsHost.js
//
// It creates Dovaroz.SettingsDialog and runs the dialog modally; each save is printed as it
// happens ("saved: group 0" for the local settings, 1 the image settings, 2 the ECG settings), and
// when the dialog has ended, how it ended and the local settings read back through
// Dovaroz.SettingsStore. Exit code 0 when something was saved, 1 when nothing was, 2 on an error.
//
// Events: WScript.CreateObject with a prefix connects dialog_Saved to the object's Saved event. A
// script host that cannot connect events (Wine's answers the prefix with an error) gets the same
// calls through the object's OnSaved property.

var nSaved = 0;

function dialog_Saved(group) {
    nSaved++;
    WScript.Echo("saved: group " + group);
}

function hex(n) {
    return "0x" + (n < 0 ? n + 0x100000000 : n).toString(16).toUpperCase();
}

var dialog;
try {
    dialog = WScript.CreateObject("Dovaroz.SettingsDialog", "dialog_");
    WScript.Echo("events: connected");
} catch (e) {
    dialog = WScript.CreateObject("Dovaroz.SettingsDialog");
    dialog.OnSaved = dialog_Saved;
    WScript.Echo("events: through OnSaved");
}

try {
    var result = dialog.ShowModal(0);  // 0: no window of ours to be the parent
    WScript.Echo("ended: " + (result == 1 ? "OK" : result == 2 ? "Cancel" : result));
    var store = WScript.CreateObject("Dovaroz.SettingsStore");
    WScript.Echo("stored: LockTime " + store.LockTime + ", PatRecordMax " + store.PatRecordMax +
                 ", StudyRefreshTime " + store.StudyRefreshTime);
} catch (e) {
    WScript.Echo("error: " + e.description + " (" + hex(e.number) + ")");
    WScript.Quit(2);
}

// Once the dialog has ended there is nothing to save: the failure comes with the module's text.
try {
    dialog.Save();
} catch (e) {
    WScript.Echo("Save after the end: " + e.description + " (" + hex(e.number) + ")");
}
WScript.Quit(nSaved > 0 ? 0 : 1);
