// DuzorivuInspect: the settings store for the people who support a workstation.
//   DuzorivuInspect [--store FILE] print            the store in readable form
//   DuzorivuInspect [--store FILE] validate [FILE]  check a file against the store's rules
//   DuzorivuInspect [--store FILE] export FILE      write a checked copy of the store to FILE
//   DuzorivuInspect [--store FILE] import FILE      replace the store by a checked FILE
//   DuzorivuInspect [--store FILE] path             where the store and its companions live
// Exit codes: 0 done, 1 invalid file, 2 failure (the store result is printed), 3 usage.
#include "Duzorivu.h"
#include "StoreFile.h"
#include "XmlText.h"
#include <cstdio>
#include <string>

namespace {
// Console text as wide characters, anything else (a pipe, a file) as UTF-8.
void Out(const std::wstring& s, FILE* pStream = stdout)
{
    // Any stream other than stdout is taken to be stderr.
    HANDLE h = GetStdHandle(pStream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD nMode = 0;
    // GetConsoleMode fails for a pipe or a file, which is how redirected output is told from a
    // real console.
    if (h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &nMode)) {
        DWORD nWritten = 0;
        WriteConsoleW(h, s.data(), static_cast<DWORD>(s.size()), &nWritten, nullptr);
        return;
    }
    // The first call only measures, since one wide character may need several bytes: "é" is one
    // character here and two in UTF-8. The length is passed explicitly, so no NUL is counted or
    // written, and an empty string gives 0 and writes nothing.
    int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &bytes[0], n, nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), pStream);
    std::fflush(pStream);
}

const wchar_t* ResultName(int rc)
{
    // A code without a case of its own takes the default's name; Failed prints the number beside
    // it, so it can still be identified.
    switch (rc) {
    case STORE_GET_OK: return L"STORE_GET_OK";
    case STORE_SET_OK: return L"STORE_SET_OK";
    case STORE_E_NO_RECORD: return L"STORE_E_NO_RECORD (no store file)";
    case STORE_E_DAMAGED: return L"STORE_E_DAMAGED";
    case STORE_E_IO: return L"STORE_E_IO";
    case STORE_E_ACCESS_DENIED: return L"STORE_E_ACCESS_DENIED";
    case STORE_E_INVALID_ARG: return L"STORE_E_INVALID_ARG";
    case STORE_E_INVALID_CHAR: return L"STORE_E_INVALID_CHAR";
    case STORE_E_LOCK_TIMEOUT: return L"STORE_E_LOCK_TIMEOUT";
    case STORE_E_BUSY: return L"STORE_E_BUSY";
    case STORE_E_DISK_FULL: return L"STORE_E_DISK_FULL";
    case STORE_E_NO_MEMORY: return L"STORE_E_NO_MEMORY";
    case STORE_E_BAD_LOCATION: return L"STORE_E_BAD_LOCATION";
    default: return L"STORE_E_INTERNAL";
    }
}

int Failed(const std::wstring& strWhat, int rc)
{
    // Returns the exit code for a failure, so that callers can report and leave in one statement.
    // The message goes to stderr and stays out of redirected output.
    Out(strWhat + L": " + std::to_wstring(rc) + L" " + ResultName(rc) + L"\n", stderr);
    return 2;
}

// A string as a quoted literal, line feeds and other controls made visible.
std::wstring Quoted(const wchar_t* p, size_t n)
{
    // Backslashes and quotes are escaped too, so a line feed in the text (\n) cannot be confused
    // with a typed backslash and n (\\n). A corner of two lines thus prints on one.
    std::wstring s = L"\"";
    for (size_t i = 0; i < n; ++i) {
        wchar_t ch = p[i];
        if (ch == L'\n')
            s += L"\\n";
        else if (ch == L'\r')
            s += L"\\r";
        else if (ch == L'\t')
            s += L"\\t";
        else if (ch == L'"' || ch == L'\\')
            s += std::wstring(L"\\") + ch;
        else
            s += ch;
    }
    return s + L"\"";
}
// Uses the string's own length, not a search for a NUL.
std::wstring Quoted(const CString& s) { return Quoted(s.GetString(), static_cast<size_t>(s.GetLength())); }

// Widening to int64_t lets bytes, shorts and 32-bit fields share one formatter, and a BYTE prints
// as a number, not as a character.
std::wstring N(int64_t n) { return CXmlText::FormatInt(n); }

std::wstring Colour(uint32_t c)
{
    // Red is the lowest byte, as in a COLORREF: 0x00FF8000 gives red 0, green 128, blue 255.
    return CXmlText::FormatColour(c) + L" (red " + N(c & 0xFF) + L", green " + N((c >> 8) & 0xFF) + L", blue " +
           N((c >> 16) & 0xFF) + L")";
}

void Print(const std::wstring& strPath, const CStoreDocument& doc)
{
    // The report is gathered in one string and written by a single Out at the end.
    std::wstring s = L"Store " + strPath + L"\n";
    if (doc.localInfo) {
        const LocalInfo& r = *doc.localInfo;
        s += L"Local settings: LockTime " + N(r.LockTime) + L" min, PatRecordMax " + N(r.PatRecordMax) +
             L", StudyRefreshTime " + N(r.StudyRefreshTime) + L" min, FourthValue " + N(r.FourthValue) + L"\n";
    } else {
        s += L"Local settings: none stored\n";
    }
    // A stored but empty list prints as "(0):", which differs from "none stored": the first is a
    // list someone saved, the second the absence of one.
    if (doc.addedModalities) {
        s += L"Added modalities (" + N(static_cast<int64_t>(doc.addedModalities->size())) + L"):";
        for (const CStoreDocument::AddedModality& e : *doc.addedModalities)
            s += L" " + Quoted(e.strKey);
        s += L"\n";
    } else {
        s += L"Added modalities: none stored\n";
    }
    for (const CStoreDocument::Modality& m : doc.modalities) {
        s += L"Modality " + Quoted(m.strKey) + L"\n";
        // Each flag is optional by itself, so a modality may show a key-image flag and no header
        // flag, or the reverse.
        s += L"  headerFlag " + (m.headerFlag ? N(*m.headerFlag) : L"not stored") + L", key-image flag " +
             (m.displayKINImage ? N(*m.displayKINImage) : L"not stored") + L"\n";
        // A missing overlay or annotation is left out without a line, unlike the top-level
        // sections, which say "none stored".
        if (m.patientInfo) {
            const ModalityPatientInfo& p = *m.patientInfo;
            s += L"  Overlay: top-left " + Quoted(p.topLeftText) + L", top-right " + Quoted(p.topRightText) +
                 L", bottom-left " + Quoted(p.bottomLeftText) + L", bottom-right " + Quoted(p.bottomRightText) + L"\n";
            s += L"    zoom " + N(p.showZoom) + L", series/image number " + N(p.showImageSeriesNumber) + L", image size " +
                 N(p.showImageSize) + L", window level " + N(p.showWindowLevel) + L", orientation " +
                 N(p.showOrientation) + L"; colour " + Colour(p.overlayColour) + L", font height " +
                 N(p.overlayFontHeight) + L"\n";
        }
        if (m.labelInfo) {
            const DicomLabelInfo& l = *m.labelInfo;
            const LOGFONTW& f = l.labelFont;
            // A unit other than 0 or 1 is printed as its number, so an unexpected value stays
            // visible.
            s += L"  Annotation: point style " + N(l.pointStyle) + L" size " + N(l.pointSize) + L", line style " +
                 N(l.lineStyle) + L" size " + N(l.lineSize) + L", arrow style " + N(l.arrowStyle) + L" size " +
                 N(l.arrowSize) + L", unit " + (l.unit == 0 ? L"mm" : l.unit == 1 ? L"cm" : N(l.unit)) +
                 L", precision " + N(l.precision) + L", colour " + Colour(l.labelColour) + L"\n";
            // The face name may fill its array without a NUL, so the search for its end is limited
            // to LF_FACESIZE.
            s += L"    font " + Quoted(f.lfFaceName, wcsnlen(f.lfFaceName, LF_FACESIZE)) + L" height " + N(f.lfHeight) +
                 L" width " + N(f.lfWidth) + L" weight " + N(f.lfWeight) + L" italic " + N(f.lfItalic) +
                 L" underline " + N(f.lfUnderline) + L" strike-out " + N(f.lfStrikeOut) + L" charset " +
                 N(f.lfCharSet) + L"\n";
        }
    }
    if (doc.ecgSetting) {
        const EcgSettingInfo& e = *doc.ecgSetting;
        s += L"ECG: format " + N(e.format) + L", grid " + N(e.gridType) + L", filter " + N(e.filterType) +
             L", magnifier " + N(e.magnifierWidth) + L" x " + N(e.magnifierHeight) + L" zoom " +
             CXmlText::FormatFloat(e.magnifierRatio) + L"\n";
        for (size_t i = 0; i < e.itemColors.size(); ++i) {
            const EcgItemColor& c = e.itemColors[i];
            // The bracketed number is the position in the list, counted from 0; the item number is
            // a stored value and need not match it.
            s += L"  colour [" + N(static_cast<int64_t>(i)) + L"] item " + N(c.item) + L": red " + N(c.red) + L", green " +
                 N(c.green) + L", blue " + N(c.blue) + L"\n";
        }
        for (size_t i = 0; i < e.filterParams.size(); ++i) {
            const EcgFilterParam& f = e.filterParams[i];
            // Here too the bracketed position is separate from the filter's stored type.
            s += L"  filter [" + N(static_cast<int64_t>(i)) + L"] type " + N(f.filterType) + L": smooth/QRS " +
                 CXmlText::FormatFloat(f.smoothOrQrs) + L", baseline " + CXmlText::FormatFloat(f.baseline) +
                 L", colour level " + N(f.colorLevel) + L", gamma " + CXmlText::FormatFloat(f.gamma) + L"\n";
        }
    } else {
        s += L"ECG: none stored\n";
    }
    Out(s);
}

// Reads and checks a file; 0 valid, 1 invalid (reason printed), 2 unreadable.
int ReadChecked(const std::wstring& strPath, CStoreDocument& doc)
{
    // The return value doubles as the exit code, so commands pass a nonzero one straight on. The
    // document may be used only after 0.
    std::string bytes;
    int rc = CStoreFile::ReadAll(strPath, &bytes);
    // An oversized file counts as invalid (exit code 1), not as a failure to read (2), so it is
    // handled before the general error test.
    if (rc == STORE_E_DAMAGED) {
        Out(strPath + L": invalid: larger than a store file may be\n", stderr);
        return 1;
    }
    // Whatever else stops the read, such as a missing file or denied access, ends as 2 with the
    // store's result printed.
    if (rc != STORE_GET_OK)
        return Failed(L"cannot read " + strPath, rc);
    std::wstring strError;
    if (!doc.Parse(bytes, &strError)) {
        Out(strPath + L": invalid: " + strError + L"\n", stderr);
        return 1;
    }
    return 0;
}

int Usage()
{
    // Sent to stderr so that a mistyped command does not put this text into a redirected report.
    Out(L"usage: DuzorivuInspect [--store FILE] print | validate [FILE] | export FILE | import FILE | path\n", stderr);
    return 3;
}
}  // namespace

int wmain(int argc, wchar_t** argv)
{
    try {
        int i = 1;
        std::wstring strStore;
        // The option is recognised only as the first argument and only with a value after it. A
        // lone "--store" falls through to the default location and is then taken as a command,
        // which ends in the usage text.
        if (i + 1 < argc && std::wstring(argv[i]) == L"--store") {
            strStore = argv[i + 1];
            i += 2;
        } else {
            // The default location is looked up only when none was given, so a machine where that
            // lookup fails can still be served with --store.
            int rc = CStoreFile::Locate(&strStore);
            if (rc != STORE_GET_OK)
                return Failed(L"no store location", rc);
        }
        if (i >= argc)
            return Usage();
        std::wstring strCommand = argv[i++];
        // A command takes at most one argument. An empty one counts as absent, so export "" gives
        // the usage text and validate "" checks the store itself.
        std::wstring strArg = i < argc ? argv[i++] : L"";
        if (i < argc)
            return Usage();
        CStoreFile store(strStore);

        // Neither reads nor parses the store here, so the paths can be shown even when the file is
        // missing or invalid. With an extra argument the command matches nothing and reaches Usage
        // at the end, as print does.
        if (strCommand == L"path" && strArg.empty()) {
            Out(L"store  " + store.Path() + L"\nbackup " + store.BackupPath() + L"\nlock   " + store.LockPath() +
                L"\ndamaged copies are kept as " + store.Path() + L".damaged-<date>-<time>\n");
            return 0;
        }
        if (strCommand == L"print" && strArg.empty()) {
            CStoreDocument doc;
            int rc = ReadChecked(store.Path(), doc);
            if (rc == 0)
                Print(store.Path(), doc);
            return rc;
        }
        if (strCommand == L"validate") {
            // Without an argument the store itself is checked; with one, only that file is read.
            std::wstring strFile = strArg.empty() ? store.Path() : strArg;
            CStoreDocument doc;
            int rc = ReadChecked(strFile, doc);
            if (rc == 0)
                Out(strFile + L": valid\n");
            return rc;
        }
        if (strCommand == L"export" && !strArg.empty()) {
            CStoreDocument doc;
            int rc = ReadChecked(store.Path(), doc);
            if (rc != 0)
                return rc;
            // What is written is the parsed document serialised again, not the file's bytes, so
            // the copy may differ from the store in layout. An invalid store has already returned
            // above, leaving the target file alone.
            rc = CStoreFile::WriteReplace(strArg, doc.Serialize());
            if (rc != STORE_SET_OK)
                return Failed(L"cannot write " + strArg, rc);
            CStoreFile::FlushFolder(strArg);
            Out(L"exported to " + strArg + L"\n");
            return 0;
        }
        if (strCommand == L"import" && !strArg.empty()) {
            CStoreDocument imported;
            // The file is parsed in full before the store is touched, so an invalid one changes
            // nothing.
            int rc = ReadChecked(strArg, imported);
            if (rc != 0)
                return rc;
            // The whole document is replaced, not merged: a modality or section that the imported
            // file lacks is gone from the store afterwards. The callback has nothing left to
            // check, so it always reports success.
            rc = store.Update([&](CStoreDocument& doc) {
                doc = imported;
                return STORE_SET_OK;
            });
            if (rc != STORE_SET_OK)
                return Failed(L"cannot replace " + store.Path(), rc);
            Out(L"imported " + strArg + L" into " + store.Path() + L" (previous version kept in " + store.BackupPath() + L")\n");
            return 0;
        }
        return Usage();
    } catch (...) {
        // Catches whatever is thrown above, a failed allocation for instance, so the tool ends
        // with exit code 2 and a message and not with an unhandled exception.
        return Failed(L"unexpected failure", STORE_E_INTERNAL);
    }
}
