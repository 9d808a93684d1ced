// What a host includes to use the settings module, its store and its ECG control: the headers these
// pull in, and only those, are the SDK's include folder. Besides the dialog, the module's classes a
// host may use on their own: the rules of the image and ECG records and of the modality keys (a
// viewer shows the stored settings as the pages do), and the module's popups and pickers. The two C
// headers serve a host in C or built with another compiler.
#include "CDlgAddModality.h"
#include "CDlgApplyOtherModality.h"
#include "CDlgColorSetting.h"
#include "CDlgFontSetting.h"
#include "CEcgSettingRules.h"
#include "CImageSettingRules.h"
#include "CModalityCatalog.h"
#include "Dovaroz.h"
#include "DovarozC.h"
#include "Duzorivu.h"
#include "DuzorivuC.h"
#include "EcgViewerIds.h"
