// What a host includes to use the settings module, its store and its ECG control: the headers these
// pull in, and only those, are the SDK's include folder.
#include "CImageSettingRules.h"
#include "Dovaroz.h"
#include "Duzorivu.h"
#include "EcgViewerIds.h"
