// The settings store as its callers see it: the real Duzorivu.dll, real files, real processes.
#include "ChildProcess.h"
#include "StoreDocument.h"
#include "Duzorivu.h"
#include "RecordText.h"
#include "StoreSample.h"
#include "TempStore.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <random>

namespace {
// Google Test traces and messages take narrow text, so wide strings pass through here first.
// Comparisons of long record texts narrow both sides as well, which makes a failed one print as
// readable text.
std::string Narrow(const std::wstring& s) { return CRecordText::Utf8(s); }

// Runs the helper to its end; its output, or a failure naming the exit code.
std::wstring RunHelper(const std::wstring& strArgs, int* pExit = nullptr)
{
    // A helper that cannot start is recorded as a non-fatal failure and gives an empty string, so
    // the caller goes on and its own comparison fails too. The output is taken only after the wait
    // of up to 60 s, when a helper that has ended has written all it will.
    CChildProcess child;
    if (!child.Start(L"DuzorivuStoreHelper.exe", strArgs)) {
        ADD_FAILURE() << "cannot start the helper";
        return L"";
    }
    int nExit = child.Wait(60000);
    // A caller that passes pExit judges the exit code itself. Without it, a code other than 0
    // fails the test here, with the arguments in the message.
    if (pExit)
        *pExit = nExit;
    else
        EXPECT_EQ(0, nExit) << "helper " << Narrow(strArgs);
    return child.Output();
}

// Returns the inspector's exit code, or -2 if it could not be started, a value the tests never
// expect. In that case *pOutput keeps what an earlier run left in it, so the code has to be looked
// at before the text.
int RunInspector(const std::wstring& strArgs, std::wstring* pOutput)
{
    CChildProcess child;
    if (!child.Start(L"DuzorivuInspect.exe", strArgs))
        return -2;
    int nExit = child.Wait(60000);
    *pOutput = child.Output();
    return nExit;
}

// Starts a helper that keeps the file open for nMs, as a reader would; true once it holds it.
bool StartHolding(CChildProcess& reader, const std::wstring& strPath, int nMs)
{
    if (!reader.Start(L"DuzorivuStoreHelper.exe", L"hold \"" + strPath + L"\" " + std::to_wstring(nMs)))
        return false;
    // Polls for the helper's word "held", 500 times 10 ms or about 5 s at most. The caller owns
    // the process object, so the file stays held after this returns and the caller can wait for
    // the holder to end.
    for (int i = 0; i < 500 && reader.Output().find(L"held") == std::wstring::npos; ++i)
        Sleep(10);
    // The loop also ends when its count runs out, so the output is searched once more to tell
    // success from a timeout.
    return reader.Output().find(L"held") != std::wstring::npos;
}

// Finds the copies by their name, which must begin with the prefix and not merely contain it. The
// results are full paths, ready for ReadBytes and DeleteFileW.
std::vector<std::wstring> DamagedCopies(const CTempStore& store)
{
    std::vector<std::wstring> found;
    for (const std::wstring& name : store.Files())
        if (name.find(L"settings.xml.damaged-") == 0)
            found.push_back(store.Folder() + L"\\" + name);
    return found;
}

// Records preset to values no constructor gives, to see that a read left them alone.
struct Sentinels
{
    LocalInfo local{-7, -7, -7, -7};
    AddedModalityList added;
    DicomModalityInfo info;
    ModalityPatientInfo patient;
    DicomLabelInfo label;
    int32_t kin = -7;
    EcgSettingInfo ecg;

    Sentinels()
    {
        added.Add(L"sentinel");
        // The whole record and the two separate parts come from different numbers, 77, 78 and 79,
        // so a part written into the wrong record changes the text as well.
        info = CStoreSample::Derived(77);
        patient = CStoreSample::Derived(78).patientInfo;
        label = CStoreSample::Derived(79).labelInfo;
        ecg.format = -7;
        ecg.reserved = 0x5A5A;
        // One colour in the list makes it visible if a failing read empties the list before it
        // gives up.
        EcgItemColor c;
        c.item = 9;
        ecg.itemColors.push_back(c);
    }
    // Joins all seven records into one string. A test takes it before and after ReadAll, and one
    // comparison then covers every record.
    std::wstring Text() const
    {
        return CRecordText::Of(local) + CRecordText::Of(added) + CRecordText::Of(info) + CRecordText::Of(patient) +
               CRecordText::Of(label) + std::to_wstring(kin) + CRecordText::Of(ecg);
    }
    // Every get for key; each result must be expected.
    void ReadAll(const CString& key, int expected)
    {
        // The seven calls share one expected result, so this suits only a store that is missing or
        // damaged as a whole. EXPECT rather than ASSERT lets the remaining reads run after one has
        // failed.
        EXPECT_EQ(expected, XMLGetLocalInfo(&local));
        EXPECT_EQ(expected, XMLGetDICOMAddedModality(&added));
        EXPECT_EQ(expected, XMLGetDICOMModalityInfo(key, &info));
        EXPECT_EQ(expected, XMLGetDICOMModalityPatientInfo(key, &patient));
        EXPECT_EQ(expected, XMLGetDICOMLabelInfo(key, &label));
        EXPECT_EQ(expected, XMLGetDICOMDisplayKINImage(key, &kin));
        EXPECT_EQ(expected, XMLGetECGSettingInfo(&ecg));
    }
};
}  // namespace

TEST(StoreRecords, ConstructorsGiveTheDefaultsOfTheirTables)
{
    LocalInfo local;
    // The expected texts are written out in full, so a changed default or a changed CRecordText
    // format fails here. The four numbers of LocalInfo return in the damage test, where a helper
    // prints them after a read that failed.
    EXPECT_EQ(L"LocalInfo{10,1000,5,1000}", CRecordText::Of(local));
    DicomModalityInfo info;
    EXPECT_EQ(L"DicomModalityInfo{1,ModalityPatientInfo{\"\",\"\",\"\",\"\",0,0,0,0,0,0x0000FAFA,10},"
              L"DicomLabelInfo{0,3,0,1,2,15,0,2,0x000000FF,font{10,0,0,0,0,0,0,0,0,0,0,0,0,"
              L"0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0}}}",
              CRecordText::Of(info));
    EcgSettingInfo ecg;
    EXPECT_EQ(L"EcgSettingInfo{8,0,0,0,0,0,0x40800000,colours[0]{},filters[0]{}}", CRecordText::Of(ecg));
    AddedModalityList added;
    EXPECT_EQ(0, added.GetSize());
}

TEST(StoreRoundTrip, EveryRecordAndFieldIsReadBackByAnotherProcess)
{
    for (const auto& c : CStoreSample::Cases()) {
        SCOPED_TRACE(Narrow(c.first));
        // Each case gets a store of its own, so nothing saved by the previous case can stand in
        // for a record this one failed to write.
        CTempStore store;
        ASSERT_EQ(STORE_SET_OK, c.second.WriteAll());
        std::wstring expected = c.second.Expected();
        EXPECT_EQ(expected, CStoreSample::ReadBack());
        // The helper is a new process with nothing remembered from the saves, so its answer has to
        // come from the file. Its dump must match the text ReadBack gives here, character for
        // character.
        EXPECT_EQ(Narrow(expected), Narrow(RunHelper(L"dump")));
    }
}

TEST(StoreRoundTrip, AnotherProcessWritesWhatThisOneReads)
{
    auto cases = CStoreSample::Cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(Narrow(cases[i].first));
        CTempStore store;
        // Only the index goes to the helper, so both programs must build Cases() with the same
        // sets in the same order. Otherwise the comparison below sets one sample against another.
        EXPECT_EQ(L"5702\n", RunHelper(L"write-sample " + std::to_wstring(i)));
        EXPECT_EQ(Narrow(cases[i].second.Expected()), Narrow(CStoreSample::ReadBack()));
    }
}

TEST(StoreRead, WhatIsNotStoredLeavesTheCallersRecordAlone)
{
    CTempStore store;
    Sentinels s;
    std::wstring before = s.Text();
    // With no file, all seven reads must answer that there is no record, which is a different
    // result from the one for a file that exists but cannot be read.
    s.ReadAll(L"CT", STORE_E_NO_RECORD);  // no file at all
    EXPECT_EQ(before, s.Text());

    DicomModalityInfo mr = CStoreSample::Derived(5);
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMModalityInfo(L"MR", &mr));
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMDisplayKINImage(L"US", 1));
    for (const wchar_t* key : {L"CT", L"mr", L"MR ", L"US"}) {  // keys are exact; a flag alone is no record
        SCOPED_TRACE(Narrow(key));
        // The record is made anew for each key, so a change caused by one key is reported under
        // that key and does not spill into the next.
        DicomModalityInfo info = CStoreSample::Derived(9);
        EXPECT_EQ(STORE_E_NO_RECORD, XMLGetDICOMModalityInfo(key, &info));
        EXPECT_EQ(CRecordText::Of(CStoreSample::Derived(9)), CRecordText::Of(info));
    }
    DicomLabelInfo label = CStoreSample::Derived(3).labelInfo;
    EXPECT_EQ(STORE_E_NO_RECORD, XMLGetDICOMLabelInfo(L"US", &label));
    EXPECT_EQ(CRecordText::Of(CStoreSample::Derived(3).labelInfo), CRecordText::Of(label));
}

TEST(StoreRead, AModalityRecordExistsOnceAnyPartOfItIsWritten)
{
    CTempStore store;
    ModalityPatientInfo patient = CStoreSample::Derived(4).patientInfo;
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMModalityPatientInfo(L"General", &patient));
    // The caller's record starts as number 6 and the store holds only patient texts of number 4.
    // After the read patientInfo must be that of 4, while headerFlag and labelInfo are still those
    // of 6.
    DicomModalityInfo info = CStoreSample::Derived(6);
    ASSERT_EQ(STORE_GET_OK, XMLGetDICOMModalityInfo(L"General", &info));
    EXPECT_EQ(CRecordText::Of(patient), CRecordText::Of(info.patientInfo));
    EXPECT_EQ(6, info.headerFlag);  // the parts never written keep the caller's values
    EXPECT_EQ(CRecordText::Of(CStoreSample::Derived(6).labelInfo), CRecordText::Of(info.labelInfo));

    // The whole record replaces its parts; the key-image flag is kept apart.
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMDisplayKINImage(L"General", 1));
    DicomModalityInfo whole = CStoreSample::Derived(8);
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMModalityInfo(L"General", &whole));
    DicomModalityInfo read;
    ASSERT_EQ(STORE_GET_OK, XMLGetDICOMModalityInfo(L"General", &read));
    EXPECT_EQ(CRecordText::Of(whole), CRecordText::Of(read));
    // Starts at 0, so the 1 checked below can only have come from the store, where it must have
    // outlived the save of the whole record.
    int32_t kin = 0;
    EXPECT_EQ(STORE_GET_OK, XMLGetDICOMDisplayKINImage(L"General", &kin));
    EXPECT_EQ(1, kin);
}

TEST(StoreWrite, RefusesCharactersXmlCannotCarryAndWritesNothing)
{
    // The first row passes its length, 3, because a CString built from the literal alone would end
    // at the NUL. UTF-16 needs a high surrogate followed by a low one, hence the lone and reversed
    // rows. The character after each hex escape is no hex digit: in "a\x01z" a b instead of the z
    // would become part of the number.
    const std::pair<const char*, CString> bad[] = {
        {"NUL inside", CString(L"a\0b", 3)},   {"control U+0001", L"a\x01z"},   {"escape U+001B", L"\x1B[0m"},
        {"lone high surrogate", L"x\xD83D"},  {"lone low surrogate", L"\xDE00x"}, {"reversed pair", L"\xDE00\xD83D"},
        {"U+FFFE", L"\xFFFE"},                 {"U+FFFF", L"a\xFFFF"},
    };
    CTempStore store;
    CStoreSample good = CStoreSample::Cases()[1].second;
    ASSERT_EQ(STORE_SET_OK, good.WriteAll());
    // The exact bytes of a filled store are the yardstick for every refusal below: a refused save
    // must not even rewrite the same settings in another form.
    std::string bytes = CTempStore::ReadBytes(store.Path());
    for (const auto& b : bad) {
        SCOPED_TRACE(b.first);
        ModalityPatientInfo p;
        p.bottomRightText = b.second;
        EXPECT_EQ(STORE_E_INVALID_CHAR, XMLSetDICOMModalityPatientInfo(L"CT", &p));
        DicomModalityInfo m;
        m.patientInfo.topLeftText = b.second;
        EXPECT_EQ(STORE_E_INVALID_CHAR, XMLSetDICOMModalityInfo(L"CT", &m));
        // Here the bad character is in the key and not in a value. Keys are stored as text in the
        // file too, so the same rule has to hold for them.
        EXPECT_EQ(STORE_E_INVALID_CHAR, XMLSetDICOMDisplayKINImage(CString(L"K") + b.second, 1));
        AddedModalityList list;
        // A good entry comes before the bad one, so the list must be refused as a whole and not
        // saved up to the point of failure.
        list.Add(L"General");
        list.Add(b.second);
        EXPECT_EQ(STORE_E_INVALID_CHAR, XMLSetDICOMAddedModality(&list));
        // For "a\0b" wcslen gives 1 and GetLength gives 3, so that row is left out: copied into
        // the array it would be the valid name "a".
        if (std::wcslen(b.second) == static_cast<size_t>(b.second.GetLength())) {  // a face name ends at NUL
            DicomLabelInfo l;
            // Copies at most LF_FACESIZE - 1 characters, so the last element keeps the zero from
            // the constructor and the name stays terminated. The refusal is then due to the
            // character and not to a missing NUL.
            wcsncpy(l.labelFont.lfFaceName, b.second, LF_FACESIZE - 1);
            EXPECT_EQ(STORE_E_INVALID_CHAR, XMLSetDICOMLabelInfo(L"CT", &l));
        }
        // Compared inside the loop, so that the trace names the row whose save touched the file.
        EXPECT_EQ(bytes, CTempStore::ReadBytes(store.Path()));
    }
    EXPECT_EQ(Narrow(good.Expected()), Narrow(CStoreSample::ReadBack()));
}

TEST(StoreWrite, RefusesInvalidArgumentsAndWritesNothing)
{
    CTempStore store;
    LocalInfo local;
    // A valid save comes first, so that there is a file whose bytes can show that none of the
    // refused calls below wrote to it.
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&local));
    std::string bytes = CTempStore::ReadBytes(store.Path());
    EXPECT_EQ(STORE_E_INVALID_ARG, XMLSetLocalInfo(nullptr));
    EXPECT_EQ(STORE_E_INVALID_ARG, XMLGetLocalInfo(nullptr));
    EXPECT_EQ(STORE_E_INVALID_ARG, XMLGetDICOMAddedModality(nullptr));
    EXPECT_EQ(STORE_E_INVALID_ARG, XMLSetDICOMModalityInfo(L"CT", nullptr));
    EXPECT_EQ(STORE_E_INVALID_ARG, XMLGetDICOMDisplayKINImage(L"CT", nullptr));
    EXPECT_EQ(STORE_E_INVALID_ARG, XMLGetECGSettingInfo(nullptr));
    DicomModalityInfo info;
    // An empty key is an invalid argument for reads as well as saves. A read must not answer it
    // with STORE_E_NO_RECORD, as it would for a key that is merely not stored.
    EXPECT_EQ(STORE_E_INVALID_ARG, XMLSetDICOMModalityInfo(L"", &info));
    EXPECT_EQ(STORE_E_INVALID_ARG, XMLGetDICOMModalityInfo(L"", &info));
    EXPECT_EQ(STORE_E_INVALID_ARG, XMLSetDICOMDisplayKINImage(L"", 1));
    DicomLabelInfo label;  // a face name that fills the array has no terminating NUL
    for (wchar_t& ch : label.labelFont.lfFaceName)
        ch = L'F';
    EXPECT_EQ(STORE_E_INVALID_ARG, XMLSetDICOMLabelInfo(L"CT", &label));
    // The value that is not finite is tried once in the record itself and once inside an element
    // of its list, each in a record that is otherwise valid. Each refusal can then have only that
    // one cause.
    for (float f : {NAN, INFINITY, -INFINITY}) {
        EcgSettingInfo ecg;
        ecg.magnifierRatio = f;
        EXPECT_EQ(STORE_E_INVALID_ARG, XMLSetECGSettingInfo(&ecg));
        EcgSettingInfo ecg2;
        EcgFilterParam p;
        p.gamma = f;
        ecg2.filterParams.push_back(p);
        EXPECT_EQ(STORE_E_INVALID_ARG, XMLSetECGSettingInfo(&ecg2));
    }
    EXPECT_EQ(bytes, CTempStore::ReadBytes(store.Path()));
}

TEST(StoreWrite, AnEnvironmentPathThatIsNotAbsoluteIsRefused)
{
    // A bare name and a relative path depend on the current folder. "C:settings.xml" does as well,
    // since without a backslash after the colon it means the current folder of that drive. The
    // last path is absolute but ends in a backslash and so names no file.
    for (const wchar_t* path : {L"settings.xml", L"sub\\settings.xml", L"C:settings.xml", L"C:\\folder\\"}) {
        SCOPED_TRACE(Narrow(path));
        CTempStore::Use(path);
        LocalInfo local;
        EXPECT_EQ(STORE_E_BAD_LOCATION, XMLSetLocalInfo(&local));
        EXPECT_EQ(STORE_E_BAD_LOCATION, XMLGetLocalInfo(&local));
    }
    // Null deletes the variable. Without this the last refused path would stay in force for
    // whatever runs later in this process.
    SetEnvironmentVariableW(DUZORIVU_STORE_ENV, nullptr);
}

TEST(StoreWrite, CreatesItsFolderAndKeepsThePreviousVersion)
{
    CTempStore store;
    // Neither a nor b exists yet, so the first save has to create two levels of folders.
    std::wstring nested = store.Folder() + L"\\a\\b\\settings.xml";
    CTempStore::Use(nested);
    LocalInfo first{1, 2, 3, 4};
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&first));
    // The first save replaced nothing, so there is no previous version to keep. Only the second
    // save produces the backup.
    EXPECT_FALSE(CTempStore::Exists(nested + L".bak"));
    LocalInfo second{5, 6, 7, 8};
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&second));
    LocalInfo read;
    ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&read));
    EXPECT_EQ(CRecordText::Of(second), CRecordText::Of(read));
    CTempStore::Use(nested + L".bak");  // the previous version is a store file in its own right
    // The record still holds 5, 6, 7, 8 from the read before, so finding 1, 2, 3, 4 shows that the
    // backup was really read.
    ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&read));
    EXPECT_EQ(CRecordText::Of(first), CRecordText::Of(read));
    // The files go first and then the folders from the inside out, because RemoveDirectoryW
    // removes only empty folders.
    DeleteFileW(nested.c_str());
    DeleteFileW((nested + L".bak").c_str());
    DeleteFileW((nested + L".lock").c_str());
    RemoveDirectoryW((store.Folder() + L"\\a\\b").c_str());
    RemoveDirectoryW((store.Folder() + L"\\a").c_str());
}

TEST(StoreWrite, WaitsBrieflyForAReaderThatHoldsTheFileOpen)
{
    CTempStore store;
    LocalInfo first{1, 1, 1, 1};
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&first));
    CChildProcess reader;
    // The file is held for 300 ms, which a save must sit out and then succeed. The refusal test
    // holds it for 5000 ms and expects STORE_E_BUSY, so the store's patience has to lie between
    // the two.
    ASSERT_TRUE(StartHolding(reader, store.Path(), 300));
    LocalInfo second{2, 2, 2, 2};
    EXPECT_EQ(STORE_SET_OK, XMLSetLocalInfo(&second));
    EXPECT_EQ(0, reader.Wait(10000));
    LocalInfo read;
    ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&read));
    EXPECT_EQ(CRecordText::Of(second), CRecordText::Of(read));
}

TEST(StoreDamaged, ReadsReportItTheFileIsKeptAndTheNextWriteStartsFromTheLastGoodVersion)
{
    // Entity a is 10 characters and each later one repeats the one before ten times: b is 100, c
    // is 1000, and h reaches 100,000,000. A reader that expanded the key would build all of that
    // from a file of under a thousand bytes.
    const std::string bomb =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE DuzorivuStore [\n"
        " <!ENTITY a \"aaaaaaaaaa\">\n <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
        " <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
        " <!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n <!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
        " <!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n <!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n"
        "]>\n<DuzorivuStore version=\"1\"><AddedModalities><Modality key=\"&h;\"/></AddedModalities></DuzorivuStore>\n";
    // The entity refers to another file. The store must report damage here too, and not fetch that
    // content into a key.
    const std::string external =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE DuzorivuStore [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
        "<DuzorivuStore version=\"1\"><AddedModalities><Modality key=\"&x;\"/></AddedModalities></DuzorivuStore>\n";
    // The seed is fixed and the standard defines this generator's sequence, so the garbage is the
    // same in every run and a failure can be repeated.
    std::mt19937 random(20240611);
    std::string garbage(3000, '\0');
    for (char& ch : garbage)
        ch = static_cast<char>(random());

    CTempStore store;
    // Two saves: the backup holds the first, the file the second.
    CStoreSample first = CStoreSample::Cases()[1].second;
    // WriteAll makes several saves. The save of secondLocal that follows moves their final result
    // into the backup, so the backup holds the complete first sample.
    ASSERT_EQ(STORE_SET_OK, first.WriteAll());
    LocalInfo secondLocal{42, 4242, 42, 1000};
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&secondLocal));
    const std::string good = CTempStore::ReadBytes(store.Path());
    const std::string backup = CTempStore::ReadBytes(store.BackupPath());
    ASSERT_FALSE(good.empty());
    ASSERT_FALSE(backup.empty());

    // C3 opens a two-byte UTF-8 sequence and must be followed by a byte from 80 to BF, which 28 is
    // not. The 5 skips key=" so the bytes land inside the quotes.
    std::string badUtf8 = good;
    badUtf8.insert(good.find("key=\"") + 5, "\xC3\x28");
    std::string outOfRange = good;
    // 14 is the length of pointStyle="1" with its quotes. The result is still well-formed XML, so
    // only a check of the value can find it.
    outOfRange.replace(outOfRange.find("pointStyle=\"1\""), 14, "pointStyle=\"40000\"");
    std::string unknown = good;
    unknown.insert(unknown.find("</DuzorivuStore>"), "<Extra/>");
    std::string twice = good;
    // The search starts at <Modalities> so that it changes a record and not an entry of the added
    // list, where the same key can stand. The text "<AddedModalities>" does not match, because the
    // < must come directly before the M. The 8 is the length of key="CT".
    twice.replace(twice.find("key=\"CT\"", twice.find("<Modalities>")), 8, "key=\"MR\"");
    // Text that passes the raw check but whose references decode to what XML cannot carry, or
    // that a lenient parser would keep as text: a value cut at a NUL must never come out of it.
    auto inText = [&](const char* pszInsert) {
        // 13 is the length of topLeftText=" so the text goes in just behind the opening quote. The
        // copy leaves good intact for the other rows.
        std::string s = good;
        s.insert(s.find("topLeftText=\"") + 13, pszInsert);
        return s;
    };
    // Starts with the little-endian byte order mark. A zero after each byte is how UTF-16 writes
    // ASCII characters.
    std::string utf16 = "\xFF\xFE";
    for (char ch : good) {
        utf16.push_back(ch);
        utf16.push_back('\0');
    }
    // The rows run from broken bytes through broken markup to well-formed documents that break the
    // store's own rules, and all must give the same STORE_E_DAMAGED. An empty file belongs here as
    // well: it exists, so it does not count as a store with no records.
    const std::pair<const char*, std::string> cases[] = {
        {"0 bytes", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"declaration only", good.substr(0, good.find('\n') + 1)},
        {"NUL-filled", std::string(good.size(), '\0')},
        {"garbage", garbage},
        {"entity bomb", bomb},
        {"external entity", external},
        {"invalid UTF-8", badUtf8},
        {"UTF-16", utf16},
        {"another document", "<?xml version=\"1.0\"?><html><body/></html>"},
        {"value out of range", outOfRange},
        {"unknown element", unknown},
        {"key twice", twice},
        {"a second document element", good + "<DuzorivuStore version=\"1\"/>"},
        {"text inside", good.substr(0, good.find("<LocalInfo")) + "text" + good.substr(good.find("<LocalInfo"))},
        {"reference to NUL", inText("&#0;")},
        {"reference to U+0001", inText("&#1;")},
        {"reference to a surrogate", inText("&#xD800;")},
        {"reference to U+FFFE", inText("&#xFFFE;")},
        {"reference beyond U+10FFFF", inText("&#x110000;")},
        {"undeclared entity", inText("&xxe;")},
        {"raw < in an attribute", inText("a<b")},
        {"ampersand alone", inText("a & b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The save at the end of the previous row left a damaged copy behind. It has to go, since
        // this row expects none after its reads and exactly one after its save.
        for (const std::wstring& old : DamagedCopies(store))
            DeleteFileW(old.c_str());
        CTempStore::WriteBytes(store.Path(), good);
        CTempStore::WriteBytes(store.BackupPath(), backup);
        CTempStore::WriteBytes(store.Path(), c.second);

        Sentinels s;
        std::wstring before = s.Text();
        // Every record must report the damage, even those whose own part of the file is intact,
        // and none may be filled halfway.
        s.ReadAll(L"CT", STORE_E_DAMAGED);
        EXPECT_EQ(before, s.Text());
        // The numbers after the result are the constructor's values 10, 1000, 5, 1000, so the
        // helper's record was left alone too.
        EXPECT_EQ(L"5711 10 1000 5 1000\n", RunHelper(L"get-local"));  // another process sees the same
        EXPECT_EQ(c.second, CTempStore::ReadBytes(store.Path()));   // reads change nothing
        EXPECT_TRUE(DamagedCopies(store).empty());

        LocalInfo third{3, 333, 3, 1000};
        ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&third));
        auto copies = DamagedCopies(store);
        ASSERT_EQ(1u, copies.size());
        EXPECT_EQ(c.second, CTempStore::ReadBytes(copies[0]));  // kept aside byte for byte
        // An ordinary save turns the file it replaces into the backup. Here that would overwrite
        // the last good version with the damaged one, so the backup must stay as it was.
        EXPECT_EQ(backup, CTempStore::ReadBytes(store.BackupPath()));
        // The new file: the backup's settings with this one change.
        CStoreSample expected = first;
        expected.local = third;
        EXPECT_EQ(Narrow(expected.Expected()), Narrow(CStoreSample::ReadBack()));
    }
}

TEST(StoreFaults, AWriterKilledDuringSavesLeavesExactlyTheOldOrTheNewSettings)
{
    CTempStore store;
    CStoreSample sample = CStoreSample::Cases()[4].second;  // all 39 modalities: a file of some size
    ASSERT_EQ(STORE_SET_OK, sample.WriteAll());
    std::mt19937 random(7);
    int nKilledMidway = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        DicomModalityInfo before;
        ASSERT_EQ(STORE_GET_OK, XMLGetDICOMModalityInfo(L"CT", &before));
        // The index is -1 when the fields do not all come from one number. The check on it makes
        // sure that the round starts from a whole record, so a mixed one found later is the work
        // of this round's kill.
        int nBefore = CStoreSample::DerivedIndex(before);
        ASSERT_GE(nBefore, 0);

        CChildProcess writer;
        ASSERT_TRUE(writer.Start(L"DuzorivuStoreHelper.exe", L"save-loop"));
        // Waits between 40 and 439 ms, so that the kill falls at different points of the save loop
        // from round to round.
        Sleep(40 + random() % 400);
        writer.Kill();
        std::wstring out = writer.Output();
        ASSERT_EQ(std::wstring::npos, out.find(L"failed")) << Narrow(out);
        int nAcked = 0;  // the last save that returned STORE_SET_OK
        // Reads the last complete line. For "1\n2\n3\n" the final break is at 5 and the one before
        // it at 3, so the text from 4 gives 3. For "1\n2\n3" the 3 may have been cut short: the
        // last break is then at 3, the text from 2 is "2\n3", and _wtoi stops at the break and
        // gives 2.
        size_t end = out.rfind(L'\n');
        if (end != std::wstring::npos) {
            size_t begin = out.rfind(L'\n', end - 1);
            nAcked = _wtoi(out.substr(begin == std::wstring::npos ? 0 : begin + 1).c_str());
        }

        DicomModalityInfo after;
        ASSERT_EQ(STORE_GET_OK, XMLGetDICOMModalityInfo(L"CT", &after));
        int nAfter = CStoreSample::DerivedIndex(after);
        ASSERT_GE(nAfter, 0) << "a record mixed from two saves";
        // With nothing acknowledged, the file holds the old record or the loop's first save,
        // number 1. After an acknowledged save k it holds k, or k + 1 if the kill came between
        // replacing the file and printing the number. Anything older would mean that a confirmed
        // save was lost.
        if (nAcked == 0)
            EXPECT_TRUE(nAfter == nBefore || nAfter == 1) << nAfter;
        else
            EXPECT_TRUE(nAfter == nAcked || nAfter == nAcked + 1) << nAfter << " after " << nAcked;
        if (nAfter != nAcked)
            ++nKilledMidway;
        // The sample lives through all rounds and takes over the CT record just found in the file.
        // The full comparison below then checks that the kill changed none of the other records.
        for (auto& e : sample.entries)
            if (e.strKey == L"CT") {
                e.info = CStoreSample::Derived(nAfter);
                e.how = CStoreSample::Write::Whole;
            }
        // Everything else in the file is as it was.
        EXPECT_EQ(Narrow(sample.Expected()), Narrow(CStoreSample::ReadBack()));
    }
    std::printf("the unacknowledged save had already reached the file in %d of 12 rounds\n", nKilledMidway);
    // A writer's leftovers go with the next save.
    LocalInfo local;
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&local));
    // The names must match exactly, so a temporary file left by any of the killed writers fails
    // the test.
    EXPECT_EQ((std::vector<std::wstring>{L"settings.xml", L"settings.xml.bak", L"settings.xml.lock"}), store.Files());
}

TEST(StoreConcurrency, TwoProcessesSavingDifferentKeysLoseNothing)
{
    CTempStore store;
    const int nKeys = 50;
    CChildProcess a, b;
    ASSERT_TRUE(a.Start(L"DuzorivuStoreHelper.exe", L"save-keys A " + std::to_wstring(nKeys)));
    ASSERT_TRUE(b.Start(L"DuzorivuStoreHelper.exe", L"save-keys B " + std::to_wstring(nKeys)));
    // This process reads all the while: it must never see a damaged or missing file.
    int nReads = 0;
    while (a.IsRunning() || b.IsRunning()) {
        // Key A0 is missing until the first writer has saved it and present from then on, so just
        // these two results are allowed. Damage or a sharing failure would mean that a reader can
        // catch a save halfway.
        ModalityPatientInfo p;
        int rc = XMLGetDICOMModalityPatientInfo(L"A0", &p);
        ASSERT_TRUE(rc == STORE_GET_OK || rc == STORE_E_NO_RECORD) << rc;
        ++nReads;
    }
    // Guards against both writers being done before the loop began, in which case nothing would
    // have been read during their saves.
    EXPECT_GT(nReads, 0);
    EXPECT_EQ(0, a.Wait(120000)) << Narrow(a.Output());
    EXPECT_EQ(0, b.Wait(120000)) << Narrow(b.Output());
    for (const wchar_t* prefix : {L"A", L"B"})
        for (int i = 0; i < nKeys; ++i) {
            // The helper derives every value from the key: for "A7" the text is "A7" and both the
            // font height and the flag are 7. A save that started from an outdated file would drop
            // the other writer's keys and be missed here.
            CString key = (prefix + std::to_wstring(i)).c_str();
            SCOPED_TRACE(Narrow(key.GetString()));
            ModalityPatientInfo p;
            ASSERT_EQ(STORE_GET_OK, XMLGetDICOMModalityPatientInfo(key, &p));
            EXPECT_EQ(key, p.topLeftText);
            EXPECT_EQ(i, p.overlayFontHeight);
            // -1 is no value a writer saves, as they run from 0 to 49.
            int32_t kin = -1;
            ASSERT_EQ(STORE_GET_OK, XMLGetDICOMDisplayKINImage(key, &kin));
            EXPECT_EQ(i, kin);
        }
}

TEST(StoreInspector, PrintsValidatesExportsAndImports)
{
    CTempStore store;
    CStoreSample sample = CStoreSample::Cases()[3].second;  // the text case
    ASSERT_EQ(STORE_SET_OK, sample.WriteAll());
    std::wstring out;
    ASSERT_EQ(0, RunInspector(L"print", &out));
    EXPECT_NE(std::wstring::npos, out.find(L"Modality \"通用设备\"")) << Narrow(out);
    // The inspector shows line breaks and tabs as escapes. Each doubled backslash in this literal
    // is one backslash in the output, so \n appears there as two characters.
    EXPECT_NE(std::wstring::npos, out.find(L"\"line1\\nline2\\r\\nline3\\rend\\t\\ttab\"")) << Narrow(out);

    EXPECT_EQ(0, RunInspector(L"validate", &out));
    std::wstring exported = store.Folder() + L"\\exported.xml";
    ASSERT_EQ(0, RunInspector(L"export \"" + exported + L"\"", &out)) << Narrow(out);

    std::wstring damaged = store.Folder() + L"\\damaged.xml";
    std::string bytes = CTempStore::ReadBytes(store.Path());
    // The 20 bytes cut off are more than the 16 of </DuzorivuStore>, so the document loses its
    // end.
    CTempStore::WriteBytes(damaged, bytes.substr(0, bytes.size() - 20));
    EXPECT_EQ(1, RunInspector(L"validate \"" + damaged + L"\"", &out));
    EXPECT_EQ(1, RunInspector(L"import \"" + damaged + L"\"", &out));
    EXPECT_EQ(bytes, CTempStore::ReadBytes(store.Path()));  // a refused import changes nothing

    // Import into another store: the same settings there, the previous version kept.
    CTempStore other;
    // From here the calls go to the second store, while the first has to stay alive because the
    // exported file lies in its folder. This save gives the import something to replace, which
    // must turn up as the backup.
    LocalInfo local{9, 9, 9, 9};
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&local));
    std::string otherBefore = CTempStore::ReadBytes(other.Path());
    ASSERT_EQ(0, RunInspector(L"import \"" + exported + L"\"", &out)) << Narrow(out);
    EXPECT_EQ(Narrow(sample.Expected()), Narrow(CStoreSample::ReadBack()));
    EXPECT_EQ(otherBefore, CTempStore::ReadBytes(other.BackupPath()));
}

namespace {
// A store file of n modalities that hold only their key-image flag, keys K0 .. K(n-1).
std::string ManyModalities(size_t n)
{
    // The text is put together by hand because the store refuses to save more modalities than its
    // limit, and the tests need a file beyond it.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DuzorivuStore version=\"1\">\n  <Modalities>\n";
    for (size_t i = 0; i < n; ++i)
        s += "    <Modality key=\"K" + std::to_string(i) + "\" displayKINImage=\"1\" />\n";
    return s + "  </Modalities>\n</DuzorivuStore>\n";
}

std::vector<std::wstring> Temporaries(const CTempStore& store)
{
    // The test for more than 4 characters keeps size() - 4 from wrapping around on shorter names.
    std::vector<std::wstring> found;
    for (const std::wstring& name : store.Files())
        if (name.size() > 4 && name.compare(name.size() - 4, 4, L".tmp") == 0)
            found.push_back(name);
    return found;
}

// 100 ns ticks from ft until now.
int64_t TicksSince(const FILETIME& ft)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // FILETIME keeps its 64 bits in two halves. The high one is widened before the shift, since
    // shifting a 32-bit value by 32 is undefined. The result is signed, so a time ahead of the
    // clock comes out negative and not as a huge age.
    auto ticks = [](const FILETIME& t) { return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime); };
    return ticks(now) - ticks(ft);
}

FILETIME LastWrite(const std::wstring& strPath)
{
    // Zeroed first, so a failed query gives the time 0 and not whatever was on the stack.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(strPath.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

}  // namespace

TEST(StoreLimits, AFileBeyondTheModalityLimitIsDamagedAndOneWithinItIsRead)
{
    CTempStore store;
    LocalInfo local{7, 7, 7, 7};
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&local));
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&local));  // a backup to rebuild from

    CTempStore::WriteBytes(store.Path(), ManyModalities(100000));
    int32_t kin = 0;
    EXPECT_EQ(STORE_E_DAMAGED, XMLGetDICOMDisplayKINImage(L"K0", &kin));
    LocalInfo next{8, 8, 8, 8};
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&next));  // rebuilt from the last good version
    EXPECT_EQ(1u, DamagedCopies(store).size());
    // The rebuilt file comes from the backup alone, so nothing is taken over from the oversized
    // one, not even its first key.
    EXPECT_EQ(STORE_E_NO_RECORD, XMLGetDICOMDisplayKINImage(L"K0", &kin));
    LocalInfo read;
    ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&read));
    EXPECT_EQ(CRecordText::Of(next), CRecordText::Of(read));

    // As many as the limit allows: read, and another key is refused without touching the file.
    const size_t nMax = CStoreDocument::kMaxModalities;
    const std::string full = ManyModalities(nMax);
    const CString last = (L"K" + std::to_wstring(nMax - 1)).c_str();
    CTempStore::WriteBytes(store.Path(), full);
    // Cleared because the file holds 1 for this key, so the check needs another value to start
    // from.
    kin = 0;
    ASSERT_EQ(STORE_GET_OK, XMLGetDICOMDisplayKINImage(last, &kin));
    EXPECT_EQ(1, kin);
    // A new key would make one modality more than the limit, and saving it would produce a file
    // the store itself then calls damaged.
    EXPECT_EQ(STORE_E_INVALID_ARG, XMLSetDICOMDisplayKINImage(L"one more", 1));
    EXPECT_EQ(full, CTempStore::ReadBytes(store.Path()));
    EXPECT_EQ(STORE_SET_OK, XMLSetDICOMDisplayKINImage(last, 0));  // an existing key still saves
    ASSERT_EQ(STORE_GET_OK, XMLGetDICOMDisplayKINImage(last, &kin));
    EXPECT_EQ(0, kin);
}

TEST(StoreCache, AChangeByAnotherProcessIsNeverAnsweredFromMemory)
{
    // Each row: how the other process's change meets this process's cached version. A change of
    // the same size whose time is set back to the cached one is what a file system whose times
    // are coarser than the two saves' distance shows.
    const struct
    {
        const char* pszWhat;
        DWORD nSettleMs;     // between this process's last read and the other's change
        bool bSameTime;      // the changed file given back the cached version's last-write time
        bool bSaveFirst;     // this process saves again before it reads
    } rows[] = {
        {"right after this process's save", 0, false, false},
        {"same size and time, right after", 0, true, false},
        {"same size and time, saved here before reading", 0, true, true},
        {"a settled version changed", 400, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszWhat);
        CTempStore store;
        int nLate = 0;
        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // The values saved here are 1 or 0 and the other process writes 2 to 5, so the two
            // always differ and always have one digit.
            const int m = nLate % 2 ? 0 : 1;  // a round made again still saves a change
            LocalInfo mine{m, m, m, m};
            ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&mine));
            LocalInfo read;
            ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&read));
            // A change whose time is set back stands for a file system too coarse to tell the two
            // saves apart, which the store's window covers only while its read came within the
            // window after the write: a read that a loaded machine made later is a round of
            // another row, and is made again.
            if (row.bSameTime && !row.bSaveFirst && TicksSince(LastWrite(store.Path())) >= 1000000) {
                ASSERT_LT(++nLate, 20) << "never read within 0.1 s of the save";
                // Cancels the loop's increment, so the same round runs again. The number of late
                // rounds is kept for the whole row, and the 20th ends the test.
                --round;
                continue;
            }
            if (row.nSettleMs) {
                Sleep(row.nSettleMs);
                ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&read));  // now kept as settled
                ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&read));
            }
            // Both are taken after this process's last read, so they describe the version it may
            // have remembered.
            const std::string before = CTempStore::ReadBytes(store.Path());
            const FILETIME ftBefore = LastWrite(store.Path());
            const int n = 1 + round;  // one digit: the file keeps its size
            EXPECT_EQ(std::to_wstring(STORE_SET_OK) + L"\n", RunHelper(L"set-local " + std::to_wstring(n)));
            if (row.bSameTime) {
                // Size and time now equal those of the remembered version and only the content
                // differs. A cache that goes by these two alone would answer with the old values.
                ASSERT_TRUE(CTempStore::SetTimes(store.Path(), ftBefore));
            }
            const std::string after = CTempStore::ReadBytes(store.Path());
            // These two checks prove the setup: same size, other content. If either failed, the
            // reads below would say nothing about the cache.
            ASSERT_EQ(before.size(), after.size());
            ASSERT_NE(before, after);

            // A save here starts from the other process's version, not from the one remembered.
            if (row.bSaveFirst) {
                ASSERT_EQ(STORE_SET_OK, XMLSetDICOMDisplayKINImage(L"CT", round));
            }
            ASSERT_EQ(STORE_GET_OK, XMLGetLocalInfo(&read));
            EXPECT_EQ(CRecordText::Of(LocalInfo{n, n, n, n}), CRecordText::Of(read));
            if (!row.bSaveFirst) {
                // The other rows save only after the read. In every row the flag is thus stored
                // before the helper looks at the file.
                ASSERT_EQ(STORE_SET_OK, XMLSetDICOMDisplayKINImage(L"CT", round));
            }
            // If the save of the flag had started from the remembered version, it would have
            // written back this process's own 0s or 1s. The helper must still find n in all four
            // fields.
            EXPECT_EQ(L"5700 " + std::to_wstring(n) + L" " + std::to_wstring(n) + L" " + std::to_wstring(n) + L" " +
                          std::to_wstring(n) + L"\n",
                      RunHelper(L"get-local"));
            int32_t kin = -1;
            ASSERT_EQ(STORE_GET_OK, XMLGetDICOMDisplayKINImage(L"CT", &kin));
            EXPECT_EQ(round, kin);
        }
    }
}

TEST(StoreWrite, EachRefusalHasItsOwnCodeAndLeavesNothingBehind)
{
    // Every save, for a location where each must fail the same way.
    auto saves = [] {
        // The seven results are collected in call order, so one comparison with a vector of seven
        // equal codes covers every save and a failure shows which call differs.
        std::vector<int> results;
        LocalInfo local;
        results.push_back(XMLSetLocalInfo(&local));
        AddedModalityList list;
        list.Add(L"CT");
        results.push_back(XMLSetDICOMAddedModality(&list));
        DicomModalityInfo info;
        results.push_back(XMLSetDICOMModalityInfo(L"CT", &info));
        results.push_back(XMLSetDICOMModalityPatientInfo(L"CT", &info.patientInfo));
        results.push_back(XMLSetDICOMDisplayKINImage(L"CT", 1));
        results.push_back(XMLSetDICOMLabelInfo(L"CT", &info.labelInfo));
        EcgSettingInfo ecg;
        results.push_back(XMLSetECGSettingInfo(&ecg));
        return results;
    };
    const std::vector<int> kBadLocation(7, STORE_E_BAD_LOCATION);

    // A drive that does not exist.
    wchar_t drive[] = L"Q:\\";
    // Tries the letters from Y down to E and stops at the first without a drive. GetDriveTypeW
    // needs the root with its backslash, and only the letter in the array is exchanged.
    for (wchar_t letter = L'Y'; letter > L'D'; --letter) {
        drive[0] = letter;
        if (GetDriveTypeW(drive) == DRIVE_NO_ROOT_DIR)
            break;
    }
    {
        SCOPED_TRACE("no such drive");
        CTempStore::Use(std::wstring(drive) + L"Zovoririr\\settings.xml");
        EXPECT_EQ(kBadLocation, saves());
        // The refused saves must not have created the folder either.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((std::wstring(drive) + L"Zovoririr").c_str()));
    }
    CTempStore store;
    {
        SCOPED_TRACE("a file where the folder should be");
        CTempStore::WriteBytes(store.Folder() + L"\\folder", "not a folder");
        CTempStore::Use(store.Folder() + L"\\folder\\settings.xml");
        EXPECT_EQ(kBadLocation, saves());
        EXPECT_EQ(std::vector<std::wstring>{L"folder"}, store.Files());
        // Removed before the sample is written, so that the list of files taken below holds only
        // what the store itself made.
        DeleteFileW((store.Folder() + L"\\folder").c_str());
        CTempStore::Use(store.Path());
    }
    CStoreSample sample = CStoreSample::Cases()[1].second;
    ASSERT_EQ(STORE_SET_OK, sample.WriteAll());
    const std::string bytes = CTempStore::ReadBytes(store.Path());
    const std::vector<std::wstring> files = store.Files();
    {
        SCOPED_TRACE("the file marked read-only");
        ASSERT_TRUE(SetFileAttributesW(store.Path().c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(std::vector<int>(7, STORE_E_ACCESS_DENIED), saves());
        // Made writable again so that the save at the end of the test can succeed.
        ASSERT_TRUE(SetFileAttributesW(store.Path().c_str(), FILE_ATTRIBUTE_NORMAL));
        EXPECT_EQ(bytes, CTempStore::ReadBytes(store.Path()));
        EXPECT_EQ(files, store.Files());
    }
    {
        SCOPED_TRACE("a reader keeping the file open for longer than a save waits");
        CChildProcess reader;
        ASSERT_TRUE(StartHolding(reader, store.Path(), 5000));
        LocalInfo local{3, 3, 3, 3};
        EXPECT_EQ(STORE_E_BUSY, XMLSetLocalInfo(&local));
        // The holder has to close the file before the rest, because the last save is expected to
        // succeed.
        EXPECT_EQ(0, reader.Wait(10000));
        EXPECT_EQ(bytes, CTempStore::ReadBytes(store.Path()));
        EXPECT_TRUE(Temporaries(store).empty());
        EXPECT_EQ(STORE_SET_OK, XMLSetLocalInfo(&local));  // once it is closed
    }
}

TEST(StoreConcurrency, SavesAreNotStarvedBySixProcessesReadingWithoutPause)
{
    CTempStore store;
    LocalInfo local;
    // The store must exist before the readers start: they stop at a failed read, and the check
    // near the end expects all six to be running still.
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&local));
    std::vector<std::unique_ptr<CChildProcess>> readers;
    for (int i = 0; i < 6; ++i) {
        // Held by pointer, so the process objects stay where they are while the vector grows.
        readers.push_back(std::make_unique<CChildProcess>());
        ASSERT_TRUE(readers.back()->Start(L"DuzorivuStoreHelper.exe", L"read-loop 600000"));
    }
    const int nKeys = 150;  // two saves each: 300 saves a writer
    CChildProcess a, b;
    ASSERT_TRUE(a.Start(L"DuzorivuStoreHelper.exe", L"save-keys A " + std::to_wstring(nKeys)));
    ASSERT_TRUE(b.Start(L"DuzorivuStoreHelper.exe", L"save-keys B " + std::to_wstring(nKeys)));
    EXPECT_EQ(0, a.Wait(300000)) << Narrow(a.Output());
    EXPECT_EQ(0, b.Wait(300000)) << Narrow(b.Output());
    for (auto& reader : readers) {
        // Checked before the kill, as afterwards a reader that gave up early would look like all
        // the others.
        EXPECT_TRUE(reader->IsRunning()) << Narrow(reader->Output());  // a reader stops only on a failure
        reader->Kill();
    }
    // For 150 keys this becomes "check-keys A 150 B 150", and the helper must report "all 300
    // keys". A new process does the check, so what it finds is what the file holds.
    std::wstring args = L"check-keys A " + std::to_wstring(nKeys) + L" B " + std::to_wstring(nKeys);
    EXPECT_EQ(L"all " + std::to_wstring(2 * nKeys) + L" keys\n", RunHelper(args));
}
