; The workstation's settings module as a Windows installer: the install tree under Program Files,
; the ECG viewer control registered, Start-menu entries for the demo host and the store inspector,
; an entry in Add/Remove Programs, and an uninstaller that removes exactly what was installed and
; never the settings store (it lives in the common application data folder, not here).
; Built by the build's installer target with -DVERSION, -DSTAGE (the staged install tree),
; -DLISTS (folder of files.nsh and unfiles.nsh) and -DOUTFILE.
Unicode true
SetCompressor /SOLID lzma
!define PRODUCT "Zovoririr 系统设置模块"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dovaroz"
!define MENU_FOLDER "$SMPROGRAMS\Zovoririr 系统设置"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Zovoririr\Dovaroz"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=2052 "LegalCopyright" "Zovoririr"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Install"
  ; Nothing is copied before the folder is known to take files, so a refused folder leaves nothing.
  ClearErrors
  CreateDirectory "$INSTDIR"
  FileOpen $0 "$INSTDIR\dovaroz-write-check.tmp" w
  IfErrors cannot_write
  FileClose $0
  Delete "$INSTDIR\dovaroz-write-check.tmp"
  IfErrors cannot_write

  ; An older version's control goes first, so the registration always names the files installed now.
  ClearErrors
  !include "${LISTS}\files.nsh"
  IfErrors copy_failed
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Registered from a process of its own: a DLL loaded here would stay loaded with its C++ runtime,
  ; and files in use cannot be replaced by an upgrade or removed by the uninstaller.
  ExecWait '"$SYSDIR\regsvr32.exe" /s "$INSTDIR\bin\EcgViewer.dll"' $0
  StrCmp $0 "0" +3
    MessageBox MB_ICONSTOP|MB_OK "ECG 显示控件注册失败：$INSTDIR\bin\EcgViewer.dll" /SD IDOK
    SetErrorLevel 3

  SetOutPath "$INSTDIR\bin"
  CreateDirectory "${MENU_FOLDER}"
  ; The installed demo works on the workstation's own store, not on a store inside Program Files.
  CreateShortCut "${MENU_FOLDER}\演示主程序.lnk" "$INSTDIR\bin\DemoHost.exe" '--store "$APPDATA\Zovoririr\Duzorivu\settings.xml"'
  CreateShortCut "${MENU_FOLDER}\设置库检查工具.lnk" "$SYSDIR\cmd.exe" '/k "$INSTDIR\bin\DuzorivuInspect.exe"'
  CreateShortCut "${MENU_FOLDER}\卸载.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Zovoririr"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\DemoHost.exe"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  Return

cannot_write:
  MessageBox MB_ICONSTOP|MB_OK "无法写入安装目录：$INSTDIR$\n请选择一个可以写入的目录。" /SD IDOK
  RMDir "$INSTDIR"
  SetErrorLevel 2
  Quit
copy_failed:
  MessageBox MB_ICONSTOP|MB_OK "复制文件失败，安装未完成：$INSTDIR" /SD IDOK
  SetErrorLevel 4
  Quit
SectionEnd

Section "Uninstall"
  ; Harmless when run again: whatever is already gone is simply not found.
  IfFileExists "$INSTDIR\bin\EcgViewer.dll" 0 +2
    ExecWait '"$SYSDIR\regsvr32.exe" /s /u "$INSTDIR\bin\EcgViewer.dll"'
  Delete "${MENU_FOLDER}\演示主程序.lnk"
  Delete "${MENU_FOLDER}\设置库检查工具.lnk"
  Delete "${MENU_FOLDER}\卸载.lnk"
  RMDir "${MENU_FOLDER}"
  !include "${LISTS}\unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$INSTDIR\.."
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
