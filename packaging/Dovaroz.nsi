; The workstation's settings module as a Windows installer: the install tree under Program Files,
; the ECG viewer control and the automation objects (Dovaroz.SettingsDialog) registered, Start-menu entries for the demo host and the store inspector,
; an entry in Add/Remove Programs, the settings store's folder open to every user of the
; workstation, and an uninstaller that removes exactly what was installed and never the store.
; One installation per machine: an installation found through its Add/Remove entry is upgraded
; where it is, and a folder elsewhere is refused. Nothing is replaced or removed while a program
; has one of the installed binaries loaded. Exit codes: README, "Installing".
; Built by the build's installer target with -DVERSION, -DSTAGE (the staged install tree),
; -DLISTS (folder of files.nsh, unfiles.nsh, binaries.nsh, size.nsh) and -DOUTFILE.
Unicode true
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "${LISTS}\size.nsh"

!define PRODUCT "Zovoririr 系统设置模块"
!define PRODUCT_EN "Zovoririr System Settings Module"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dovaroz"
!define MENU_FOLDER "$SMPROGRAMS\Zovoririr 系统设置"
!define ECG_CLSID "{6C3E4B2A-9D51-4F7C-B8E2-3A1D5F0C7E94}"
!define DIALOG_CLSID "{B495A1FE-8A37-4DE8-B6BC-5BBE32BD1AF2}"
; The workstation's settings store (SetShellVarContext all: $APPDATA is C:\ProgramData).
!define STORE_FOLDER "$APPDATA\Zovoririr\Duzorivu"

!define EXIT_CANCELLED 1
!define EXIT_BAD_FOLDER 2
!define EXIT_REGISTER_FAILED 3
!define EXIT_COPY_FAILED 4
!define EXIT_IN_USE 5
!define EXIT_OTHER_FOLDER 6
!define EXIT_STORE_FOLDER 7

Name "$(ProductName) ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Zovoririr\Dovaroz"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show
BrandingText "Zovoririr"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=2052 "LegalCopyright" "Zovoririr"

!define MUI_ICON "${__FILEDIR__}\Dovaroz.ico"
!define MUI_UNICON "${__FILEDIR__}\Dovaroz.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}\InstallerSide.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}\InstallerSide.bmp"
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
; The progress page stays when done, so that what was done can be read before the finish page.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH

; The first language is the one used unless the system's UI language is English.
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

LangString ProductName ${LANG_SIMPCHINESE} "${PRODUCT}"
LangString ProductName ${LANG_ENGLISH} "${PRODUCT_EN}"
LangString MsgRelative ${LANG_SIMPCHINESE} "安装目录必须是完整路径（例如 C:\Zovoririr\Dovaroz）：$0"
LangString MsgRelative ${LANG_ENGLISH} "The installation folder must be a full path (such as C:\Zovoririr\Dovaroz): $0"
LangString MsgInvalid ${LANG_SIMPCHINESE} "安装目录名称无效：$0"
LangString MsgInvalid ${LANG_ENGLISH} "The installation folder's name is not valid: $0"
LangString MsgIsFile ${LANG_SIMPCHINESE} "安装目录是一个已存在的文件，而不是文件夹：$0"
LangString MsgIsFile ${LANG_ENGLISH} "The installation folder names an existing file, not a folder: $0"
LangString MsgUnwritable ${LANG_SIMPCHINESE} "无法写入安装目录：$0$\r$\n请选择一个可以写入的目录。"
LangString MsgUnwritable ${LANG_ENGLISH} "The installation folder cannot be written: $0$\r$\nPlease choose a folder that can be written."
LangString MsgOtherFolder ${LANG_SIMPCHINESE} "本机已在 $1 安装了 ${PRODUCT}。$\r$\n每台计算机只能有一份安装：升级将在原目录进行。若要安装到 $0，请先卸载原有安装。"
LangString MsgOtherFolder ${LANG_ENGLISH} "${PRODUCT_EN} is already installed on this computer in $1.$\r$\nThere is one installation per computer and it is upgraded where it is. To install into $0, uninstall the existing installation first."
LangString MsgInUse ${LANG_SIMPCHINESE} "以下程序正在使用 ${PRODUCT} 的文件：$\r$\n$\r$\n$R1$\r$\n请关闭这些程序后点击“重试”，或点击“取消”退出（不做任何更改）。"
LangString MsgInUse ${LANG_ENGLISH} "These programs are using files of ${PRODUCT_EN}:$\r$\n$\r$\n$R1$\r$\nClose them and choose Retry, or choose Cancel to quit without changing anything."
LangString MsgInUseLog ${LANG_SIMPCHINESE} "文件正在使用，未做任何更改：$R1"
LangString MsgInUseLog ${LANG_ENGLISH} "Files are in use, nothing was changed: $R1"
LangString MsgCopyFailed ${LANG_SIMPCHINESE} "复制文件失败，安装未完成：$INSTDIR"
LangString MsgCopyFailed ${LANG_ENGLISH} "Copying the files failed, the installation is not complete: $INSTDIR"
LangString MsgRegisterFailed ${LANG_SIMPCHINESE} "组件注册失败：$R8"
LangString MsgRegisterFailed ${LANG_ENGLISH} "A component could not be registered: $R8"
LangString MsgStoreFolder ${LANG_SIMPCHINESE} "无法为本机所有用户开放设置库目录 ${STORE_FOLDER}（错误 $0）。其他 Windows 账户将无法保存设置。"
LangString MsgStoreFolder ${LANG_ENGLISH} "The settings store's folder ${STORE_FOLDER} could not be opened to every user of this computer (error $0). Other Windows accounts will not be able to save settings."
LangString MsgStoreGranted ${LANG_SIMPCHINESE} "设置库目录已对本机用户组 (S-1-5-32-545) 开放修改权限：${STORE_FOLDER}"
LangString MsgStoreGranted ${LANG_ENGLISH} "The settings store's folder gives the local Users group (S-1-5-32-545) modify rights: ${STORE_FOLDER}"
LangString MsgNotOurs ${LANG_SIMPCHINESE} "注册信息指向另一份安装，保留不动：$0"
LangString MsgNotOurs ${LANG_ENGLISH} "The registration points to another installation and is left alone: $0"

Var ExistingDir  ; the installation named by the Add/Remove entry, when its uninstaller is there

; Simplified Chinese unless the system's user interface is English (any English: the primary
; language of the UI language's identifier).
!macro PICK_LANGUAGE
  System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
  IntOp $0 $0 & 0x3FF
  ${If} $0 = 0x09
    StrCpy $LANGUAGE ${LANG_ENGLISH}
  ${Else}
    StrCpy $LANGUAGE ${LANG_SIMPCHINESE}
  ${EndIf}
!macroend

; $0 without a trailing backslash (a drive root keeps its own).
!macro TRIM_BACKSLASH var
  StrCpy $9 ${var} 1 -1
  ${If} $9 == "\"
    StrLen $9 ${var}
    ${If} $9 > 3
      StrCpy ${var} ${var} -1
    ${EndIf}
  ${EndIf}
!macroend

; Whether a binary of the installation is in use: opened for writing with no sharing, which fails
; while any program has it loaded or open. Appends the file's name to $R1 when it is.
!macro CHECK_BINARY file
  ${If} ${FileExists} "$INSTDIR\${file}"
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\${file}", i 0xC0000000, i 0, p 0, i 3, i 0x80, p 0) p .r1 ?e'
    Pop $2
    ${If} $1 = -1
      ${If} $2 <> 2
      ${AndIf} $2 <> 3
        StrCpy $R1 "$R1${file}$\r$\n"
      ${EndIf}
    ${Else}
      System::Call 'kernel32::CloseHandle(p r1)'
    ${EndIf}
  ${EndIf}
!macroend

!macro COMMON_FUNCTIONS UN
; $R1: the busy binaries, one a line, or empty.
Function ${UN}FindBusyBinaries
  StrCpy $R1 ""
  !define BINARY "!insertmacro CHECK_BINARY"
  !include "${LISTS}\binaries.nsh"
  !undef BINARY
FunctionEnd

; $R1: the programs (name and process id) that have a module loaded from the install folder, one a
; line, or empty. Looked up through the tool-help snapshots, which every Windows has.
Function ${UN}FindBusyPrograms
  StrCpy $R1 ""
  StrLen $R2 "$INSTDIR\"
  System::Call 'kernel32::CreateToolhelp32Snapshot(i 2, i 0) p .r3'
  ${If} $3 = -1
    Return
  ${EndIf}
  System::Alloc 556   ; PROCESSENTRY32W
  Pop $4
  System::Call '*$4(i 556)'
  System::Call 'kernel32::Process32FirstW(p r3, p r4) i .r5'
  ${DoWhile} $5 <> 0
    System::Call '*$4(i, i, i .r6, p, i, i, i, i, i, &w260 .r7)'
    System::Call 'kernel32::CreateToolhelp32Snapshot(i 8, i r6) p .r8'
    ${If} $8 <> -1
      System::Alloc 1064   ; MODULEENTRY32W
      Pop $R3
      System::Call '*$R3(i 1064)'
      System::Call 'kernel32::Module32FirstW(p r8, p R3) i .r9'
      ${DoWhile} $9 <> 0
        System::Call '*$R3(i, i, i, i, i, p, i, p, &w256, &w260 .R4)'
        StrCpy $R5 $R4 $R2
        ${If} $R5 == "$INSTDIR\"
          StrCpy $R1 "$R1$7 (PID $6)$\r$\n"
          ${ExitDo}
        ${EndIf}
        System::Call 'kernel32::Module32NextW(p r8, p R3) i .r9'
      ${Loop}
      System::Free $R3
      System::Call 'kernel32::CloseHandle(p r8)'
    ${EndIf}
    System::Call 'kernel32::Process32NextW(p r3, p r4) i .r5'
  ${Loop}
  System::Free $4
  System::Call 'kernel32::CloseHandle(p r3)'
FunctionEnd

; Returns only when no installed binary is in use. Interactively the programs are named and the
; user retries or cancels; silently, or on cancel, the program ends with EXIT_IN_USE before
; anything was changed.
Function ${UN}RequireIdle
  ${Do}
    Call ${UN}FindBusyBinaries
    ${If} $R1 == ""
      Return
    ${EndIf}
    StrCpy $R6 $R1
    Call ${UN}FindBusyPrograms
    ${If} $R1 == ""
      StrCpy $R1 $R6
    ${EndIf}
    ${If} ${Silent}
      DetailPrint "$(MsgInUseLog)"
      SetErrorLevel ${EXIT_IN_USE}
      Quit
    ${EndIf}
    MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "$(MsgInUse)" IDRETRY retry
    SetErrorLevel ${EXIT_IN_USE}
    Quit
  retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro COMMON_FUNCTIONS ""
!insertmacro COMMON_FUNCTIONS "un."

; The text after /D= on the process's own command line (NSIS itself drops a relative one and
; falls back to the default folder, so it is read here to be refused), or empty.
Function FolderArgument
  System::Call 'kernel32::GetCommandLineW() w .r1'
  StrCpy $0 ""
  StrLen $2 $1
  StrCpy $3 0
  ${DoWhile} $3 < $2
    StrCpy $4 $1 4 $3
    ${If} $4 S== " /D="
      IntOp $3 $3 + 4
      StrCpy $0 $1 "" $3
      ${ExitDo}
    ${EndIf}
    IntOp $3 $3 + 1
  ${Loop}
FunctionEnd

; Checks the folder $0 before anything is copied. Sets $R9 to the exit code (0 when the folder
; will do) and $R8 to the message. The test of writing leaves nothing behind.
Function CheckFolder
  StrCpy $R9 0
  StrCpy $R8 ""
  !insertmacro TRIM_BACKSLASH $0
  ; A full path: a drive letter, colon and backslash, or a network share.
  StrCpy $1 $0 2 1
  StrCpy $2 $0 2
  ${If} $1 != ":\"
  ${AndIf} $2 != "\\"
    StrCpy $R9 ${EXIT_BAD_FOLDER}
    StrCpy $R8 "$(MsgRelative)"
    Return
  ${EndIf}
  ; No wildcard, quote, pipe or colon past the drive, and not a drive root.
  StrLen $2 $0
  ${If} $2 <= 3
    StrCpy $R9 ${EXIT_BAD_FOLDER}
    StrCpy $R8 "$(MsgInvalid)"
    Return
  ${EndIf}
  StrCpy $3 2
  ${DoWhile} $3 < $2
    StrCpy $4 $0 1 $3
    ${If} $4 == "*"
    ${OrIf} $4 == "?"
    ${OrIf} $4 == '"'
    ${OrIf} $4 == "<"
    ${OrIf} $4 == ">"
    ${OrIf} $4 == "|"
    ${OrIf} $4 == ":"
      StrCpy $R9 ${EXIT_BAD_FOLDER}
      StrCpy $R8 "$(MsgInvalid)"
      Return
    ${EndIf}
    IntOp $3 $3 + 1
  ${Loop}
  ${If} ${FileExists} "$0"
  ${AndIfNot} ${FileExists} "$0\*.*"
    StrCpy $R9 ${EXIT_BAD_FOLDER}
    StrCpy $R8 "$(MsgIsFile)"
    Return
  ${EndIf}
  ; One installation per machine: another folder than the installed one is refused.
  ${If} $ExistingDir != ""
  ${AndIf} $ExistingDir != $0
    StrCpy $1 $ExistingDir
    StrCpy $R9 ${EXIT_OTHER_FOLDER}
    StrCpy $R8 "$(MsgOtherFolder)"
    Return
  ${EndIf}
  ; Writable: made, a file written and deleted, and whatever was made for the test taken away again.
  StrCpy $5 $0
  ${DoUntil} ${FileExists} "$5\*.*"
    ${GetParent} $5 $5
    ${If} $5 == ""
      ${ExitDo}
    ${EndIf}
  ${Loop}
  ; (Testing the error flag clears it.)
  ClearErrors
  CreateDirectory $0
  FileOpen $6 "$0\dovaroz-write-check.tmp" w
  ${If} ${Errors}
    StrCpy $R9 ${EXIT_BAD_FOLDER}
  ${Else}
    FileClose $6
    Delete "$0\dovaroz-write-check.tmp"
    ${If} ${Errors}
      StrCpy $R9 ${EXIT_BAD_FOLDER}
    ${EndIf}
  ${EndIf}
  ${If} $R9 <> 0
    StrCpy $R8 "$(MsgUnwritable)"
  ${EndIf}
  StrCpy $6 $0
  ${Do}
    ${If} $6 == $5
    ${OrIf} $6 == ""
      ${ExitDo}
    ${EndIf}
    RMDir $6
    ${GetParent} $6 $6
  ${Loop}
FunctionEnd

Function .onInit
  SetShellVarContext all
  !insertmacro PICK_LANGUAGE
  StrCpy $ExistingDir ""
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    !insertmacro TRIM_BACKSLASH $0
    StrCpy $ExistingDir $0
  ${EndIf}
  Call FolderArgument
  ${If} $0 == ""
    StrCpy $0 $INSTDIR
  ${EndIf}
  Call CheckFolder
  ${If} $R9 = 0
    StrCpy $INSTDIR $0
    Return
  ${EndIf}
  ${If} ${Silent}
    SetErrorLevel $R9
    Quit
  ${EndIf}
  ; Interactively the refusal is said, and the folder page starts from the installed folder or
  ; the default one.
  MessageBox MB_ICONEXCLAMATION|MB_OK "$R8"
  ${If} $ExistingDir != ""
    StrCpy $INSTDIR $ExistingDir
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
  !insertmacro PICK_LANGUAGE
  !insertmacro TRIM_BACKSLASH $INSTDIR
  ${GetParameters} $R0
  ; After a hand-over (below): the caller has ended, so its uninstall.exe can go, and the folders.
  ClearErrors
  ${GetOptions} $R0 "/TIDY" $R1
  ${IfNot} ${Errors}
    StrCpy $R2 0
    ${Do}
      Delete "$INSTDIR\uninstall.exe"
      ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
      ${OrIf} $R2 >= 100
        ${ExitDo}
      ${EndIf}
      Sleep 100
      IntOp $R2 $R2 + 1
    ${Loop}
    RMDir "$INSTDIR"
    RMDir "$INSTDIR\.."
    Delete /REBOOTOK "$EXEPATH"
    SetErrorLevel 0
    Quit
  ${EndIf}
  ; Run in place (`uninstall.exe _?=FOLDER`, as the Add/Remove entry does), it checks the files,
  ; then hands the work to a copy outside the folder and waits for it, so that its caller gets the
  ; real exit code; a last run of the copy then removes uninstall.exe once this process has ended.
  ClearErrors
  ${GetOptions} $R0 "/HANDOFF" $R1
  ${If} ${Errors}
  ${AndIf} $EXEDIR == $INSTDIR
    Call un.RequireIdle
    GetTempFileName $R3
    Delete $R3
    CreateDirectory $R3
    CopyFiles /SILENT "$EXEPATH" "$R3\uninstall.exe"
    StrCpy $R4 ""
    ${If} ${Silent}
      StrCpy $R4 "/S "
    ${EndIf}
    ExecWait '"$R3\uninstall.exe" $R4/HANDOFF _?=$INSTDIR' $R5
    Exec '"$R3\uninstall.exe" /S /TIDY _?=$INSTDIR'
    SetErrorLevel $R5
    Quit
  ${EndIf}
FunctionEnd

Function FolderPageLeave
  ; The folder as typed (the page's edit, id 1019): the wizard itself would quietly drop the
  ; characters a folder name cannot have, and install somewhere the user did not write.
  FindWindow $1 "#32770" "" $HWNDPARENT
  GetDlgItem $1 $1 1019
  System::Call 'user32::GetWindowTextW(p r1, w .r0, i ${NSIS_MAX_STRLEN})'
  ${If} $0 == ""
    StrCpy $0 $INSTDIR
  ${EndIf}
  Call CheckFolder
  ${If} $R9 <> 0
    MessageBox MB_ICONEXCLAMATION|MB_OK "$R8"
    Abort
  ${EndIf}
  StrCpy $INSTDIR $0
FunctionEnd

; The store's folder, made if missing, with modify rights for the local Users group added to what
; it inherits (by SID, so on a Windows of any language): a workstation shared by several accounts
; saves from each of them. $0: 0, or the Win32 error.
Function GrantStoreFolder
  CreateDirectory "${STORE_FOLDER}"
  System::Call 'advapi32::ConvertStringSidToSidW(w "S-1-5-32-545", *p .r1) i .r0 ?e'
  Pop $2
  ${If} $0 = 0
    StrCpy $0 $2
    Return
  ${EndIf}
  ; SE_FILE_OBJECT, DACL_SECURITY_INFORMATION; $2 the DACL inside the descriptor $3.
  System::Call 'advapi32::GetNamedSecurityInfoW(w "${STORE_FOLDER}", i 1, i 4, p 0, p 0, *p .r2, p 0, *p .r3) i .r0'
  ${If} $0 = 0
    ; EXPLICIT_ACCESS_W: modify (0x1301BF), GRANT_ACCESS, inherited by sub-folders and files; the
    ; trustee a SID (TRUSTEE_IS_SID), a well-known group.
    System::Call '*(i 0x1301BF, i 1, i 3, p 0, i 0, i 0, i 5, p r1) p .r4'
    System::Call 'advapi32::SetEntriesInAclW(i 1, p r4, p r2, *p .r5) i .r0'
    ${If} $0 = 0
      System::Call 'advapi32::SetNamedSecurityInfoW(w "${STORE_FOLDER}", i 1, i 4, p 0, p 0, p r5, p 0) i .r0'
      System::Call 'kernel32::LocalFree(p r5)'
    ${EndIf}
    System::Free $4
    System::Call 'kernel32::LocalFree(p r3)'
  ${EndIf}
  System::Call 'kernel32::LocalFree(p r1)'
FunctionEnd

; Registers an in-process server, from a process of its own: a DLL loaded here would stay loaded
; with its C++ runtime, and files in use cannot be replaced by an upgrade or removed by the
; uninstaller. A failure is told and the installer's exit code says so.
!macro REGISTER_SERVER FILE
  ExecWait '"$SYSDIR\regsvr32.exe" /s "${FILE}"' $0
  ${If} $0 != "0"
    StrCpy $R8 "${FILE}"
    MessageBox MB_ICONSTOP|MB_OK "$(MsgRegisterFailed)" /SD IDOK
    StrCpy $R7 ${EXIT_REGISTER_FAILED}
  ${EndIf}
!macroend

; Unregisters a server only where its class's registration names this folder's file: another
; copy's stays.
!macro UNREGISTER_OURS CLSID FILE
  ReadRegStr $0 HKCR "CLSID\${CLSID}\InprocServer32" ""
  ${If} $0 == "${FILE}"
  ${AndIf} ${FileExists} "${FILE}"
    ExecWait '"$SYSDIR\regsvr32.exe" /s /u "${FILE}"'
  ${ElseIf} $0 != ""
    DetailPrint "$(MsgNotOurs)"
  ${EndIf}
!macroend

Section "Install"
  ; Nothing is replaced while a program has one of the installed binaries loaded.
  Call RequireIdle

  Call GrantStoreFolder
  ${If} $0 = 0
    DetailPrint "$(MsgStoreGranted)"
  ${Else}
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(MsgStoreFolder)" /SD IDOK
    DetailPrint "$(MsgStoreFolder)"
    StrCpy $R7 ${EXIT_STORE_FOLDER}
  ${EndIf}

  ClearErrors
  !include "${LISTS}\files.nsh"
  ${If} ${Errors}
    MessageBox MB_ICONSTOP|MB_OK "$(MsgCopyFailed)" /SD IDOK
    SetErrorLevel ${EXIT_COPY_FAILED}
    Quit
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"

  !insertmacro REGISTER_SERVER "$INSTDIR\bin\EcgViewer.dll"
  !insertmacro REGISTER_SERVER "$INSTDIR\bin\Dovaroz.dll"

  CreateDirectory "${MENU_FOLDER}"
  ; The demo host keeps a demo store of its own in each user's application data (no --store: a
  ; shortcut cannot name a folder of each user); the inspector opens a console in the program
  ; folder showing its usage, and the console stays for its commands.
  SetOutPath "$INSTDIR\bin"
  CreateShortCut "${MENU_FOLDER}\演示主程序.lnk" "$INSTDIR\bin\DemoHost.exe" "" "$INSTDIR\bin\DemoHost.exe" 0
  CreateShortCut "${MENU_FOLDER}\设置库检查工具.lnk" "$SYSDIR\cmd.exe" '/k "$INSTDIR\bin\DuzorivuInspect.exe"'
  CreateShortCut "${MENU_FOLDER}\卸载.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Zovoririr"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\DemoHost.exe,0"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $R7 != ""
    SetErrorLevel $R7
  ${EndIf}
SectionEnd

Section "Uninstall"
  ; Nothing is removed while a program has one of the installed binaries loaded.
  Call un.RequireIdle
  ; Registrations are removed only where they name this folder: another copy's stay.
  !insertmacro UNREGISTER_OURS "${ECG_CLSID}" "$INSTDIR\bin\EcgViewer.dll"
  !insertmacro UNREGISTER_OURS "${DIALOG_CLSID}" "$INSTDIR\bin\Dovaroz.dll"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  !insertmacro TRIM_BACKSLASH $0
  ${If} $0 == $INSTDIR
    Delete "${MENU_FOLDER}\演示主程序.lnk"
    Delete "${MENU_FOLDER}\设置库检查工具.lnk"
    Delete "${MENU_FOLDER}\卸载.lnk"
    RMDir "${MENU_FOLDER}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${ElseIf} $0 != ""
    DetailPrint "$(MsgNotOurs)"
  ${EndIf}
  ; Harmless when run again: whatever is already gone is simply not found.
  !include "${LISTS}\unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$INSTDIR\.."
SectionEnd
